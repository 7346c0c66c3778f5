// Lines that make a pass's tree reach its limit are read to their end first and lexed again
// knowing how they end: every style and level must be those of a lexer without the limit, in
// one whole-document call and after every step of an editing session.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "EditorSession.h"
#include "document_difference.h"
#include "make_test_support.h"

namespace {

using maketest::Options;

/// A lexer whose tree may hold `limit` nodes for a line, with `options` set, that keeps lines
/// of 128 bytes or more (and folds repeated references in them); SIZE_MAX: a lexer that keeps
/// every node of every line, as the steps made them.
make::MakeLexer *Limited(size_t limit, const Options &options) {
    make::MakeLexer *lexer = maketest::NewLexer(options);
    lexer->lineNodeLimit = limit;
    lexer->shortestKeptLine = 128;
    lexer->foldRepeats = limit != SIZE_MAX;
    return lexer;
}

struct Shape {
    const char *name;
    std::string line;  // the long line, without its line end
};

void PrintTo(const Shape &shape, std::ostream *out) {
    *out << shape.name;
}

/// About 30 KB of each: far past a limit of a few hundred nodes.
std::vector<Shape> Shapes() {
    const size_t size = 30 * 1024;
    return {
        {"words_with_references_then_a_colon", Repeat("w $(x) ", size) + ": y"},
        {"words_with_references_then_two_colons", Repeat("w ${x}y $z ", size) + ":: y"},
        {"words_with_references_and_no_colon", Repeat("w $(x) ", size)},
        {"words_with_references_then_an_assignment", Repeat("w $(x) ", size) + "= v $(w)"},
        {"words_with_references_then_a_comment", Repeat("w $(x) ", size) + "# c: d"},
        {"words_with_references_then_a_colon_after_a_blank_first_word",
         " $(a)" + Repeat(" w$(x)", size) + ":"},
        {"prerequisites_of_references", "a: " + Repeat("$(x) ${y} $z ", size)},
        {"prerequisites_then_a_pattern", "a: " + Repeat("$(x) %.o ", size) + ": %.c $(y)"},
        {"prerequisites_then_a_recipe", "a: " + Repeat("$(x) ", size) + "; echo $(y)"},
        {"continued_words_then_a_colon", Repeat("w $(x) \\\n", size) + ": y"},
        {"continued_prerequisites", "a: " + Repeat("$(x) \\\r\n", size) + "z"},
        {"directive_with_references", "ifeq " + Repeat("($(x),$(y)) ", size)},
        {"nmake_directive_with_references", "!if " + Repeat("$(x) ", size)},
        {"function_calls_then_a_colon", Repeat("$(call f,$(x),(y)) ", size) + ":"},
        {"words_holding_open_references", Repeat("w $(x $(y) ", size) + ": z"},
        {"open_references", Repeat("$(", size)},
        {"open_references_then_closed", Repeat("${", size / 2) + Repeat("}", size / 2) + ": x"},
        {"open_references_a_third_closed", Repeat("$(", size) + Repeat(")", size / 6) + " w: $(x"},
        {"open_references_with_names", "x = " + Repeat("$(a ", size)},
        {"open_function_calls", "\t" + Repeat("$(call f,$(x) (y)", size)},
        {"open_function_calls_with_parentheses", Repeat("$(if (a),", size) + Repeat(")", 100)},
        {"open_references_in_a_recipe", "\t" + Repeat("${", size)},
        {"open_references_then_a_colon_inside", Repeat("$(a:", size)},
        {"open_references_in_turn", Repeat("$(${", size)},
        {"open_references_in_an_assignment_value", "{= " + Repeat("\"${= ", size)},
        {"references_in_one_word", "w" + Repeat("$(x)", size) + ": y"},
        {"bad_continuations_between_references", Repeat("w $(x)\\ ", size) + ": y"},
        {"nul_bytes", Repeat(std::string("w $(\0x) ", 9), size) + ": y"},
    };
}

const std::vector<Options> &OptionSets() {
    static const std::vector<Options> sets = {
        {{"fold", "1"}},
        {{"fold", "1"}, {"lexer.makefile.unterminated.ident", "1"}, {"lexer.makefile.ident.in.target", "1"}},
        {{"lexer.makefile.unterminated.ident", "0"},
         {"lexer.makefile.ident.in.pre.requisite", "1"},
         {"lexer.makefile.var.in.ident", "1"},
         {"lexer.makefile.bad.eol.cont", "1"}},
    };
    return sets;
}

class MakeBoundedLine : public ::testing::TestWithParam<Shape> {};

TEST_P(MakeBoundedLine, OneWholeLexStylesAsWithoutTheLimit) {
    const std::string text = "a: b\n\tc\n" + GetParam().line + "\nx = y\n\td\n";
    for (const Options &options : OptionSets()) {
        for (size_t limit : {size_t(200), size_t(1000)}) {
            MemoryDocument expected(text);
            make::MakeLexer *plain = Limited(SIZE_MAX, options);
            plain->Lex(0, expected.Length(), 0, &expected);
            plain->Release();
            MemoryDocument actual(text);
            make::MakeLexer *limited = Limited(limit, options);
            limited->Lex(0, actual.Length(), 0, &actual);
            limited->Release();
            ASSERT_EQ(StyleOrLevelDifference(expected, actual), "")
                << "limit " << limit << ", option set " << &options;
        }
    }
}

TEST_P(MakeBoundedLine, EveryStepOfASessionStylesAsWithoutTheLimit) {
    const std::string before = "a: b\n";
    const std::string text = before + GetParam().line + "\n\tc\n";
    const int32_t start = int32_t(before.size());
    const int32_t length = int32_t(GetParam().line.size());
    const Options options = {{"fold", "1"}};
    EditorSession expected(Limited(SIZE_MAX, options), text);
    EditorSession actual(Limited(300, options), text);
    // Windows inside and after the line, and edits that change how it ends or that open and
    // close references before its end.
    std::vector<std::function<void(EditorSession &)>> steps = {
        [](EditorSession &s) { s.ShowWindow(0, 4096); },
        [](EditorSession &s) { s.PageThrough(7000); },
    };
    const int32_t middle = start + length / 2;
    for (const char *bytes : {":", "=", "$(", ")", "#", "\n", ":"}) {
        const std::string inserted = bytes;
        steps.push_back([=](EditorSession &s) { s.Insert(middle, inserted); });
        steps.push_back([=](EditorSession &s) { s.ShowWindow(middle - 1000, 3000); });
        steps.push_back([=](EditorSession &s) { s.ShowWindow(0, 1 << 30); });
        steps.push_back([=](EditorSession &s) { s.Delete(middle, int32_t(inserted.size())); });
        steps.push_back([=](EditorSession &s) { s.ShowWindow(middle - 1000, 3000); });
    }
    steps.push_back([=](EditorSession &s) { s.Insert(start + length, " : q"); });
    steps.push_back([=](EditorSession &s) { s.ShowWindow(start + length - 2000, 4000); });
    steps.push_back([=](EditorSession &s) { s.ShowWindow(0, 1 << 30); });
    for (size_t k = 0; k < steps.size(); k++) {
        steps[k](expected);
        steps[k](actual);
        ASSERT_EQ(StyleOrLevelDifference(expected.Document(), actual.Document()), "")
            << "after step " << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Make, MakeBoundedLine, ::testing::ValuesIn(Shapes()),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
