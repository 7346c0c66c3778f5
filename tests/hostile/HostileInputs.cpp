/*
 * Builds the texts that the hostile tests and the memory report run lexers over. HostileCases
 * pairs a name and a lexer's rules with a function that makes the text, so a huge document takes
 * memory only once that function is called. Many of the texts are a short piece, or the lexer's
 * sample files, grown to a size by Repeat. Sample files and open endings are looked up by the
 * lexer's name, and a name without an entry gets an empty list. These lists are function-local
 * statics, built once and returned by reference.
 */
#include "HostileInputs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

using namespace std::string_literals;  // texts with NUL bytes inside

namespace {

constexpr size_t megabyte = 1024 * 1024;

// Appends whole pieces until the text is at least `size` bytes, so it never cuts a piece and may
// overshoot by up to one byte less than a piece: "abc" with size 4 gives 6 bytes. The piece must
// not be empty when size is above 0, or the loop never ends.
std::string Repeat(const std::string &piece, size_t size) {
    std::string text;
    // The last piece may run past `size`, so room for one more piece spares a reallocation that
    // would copy a text of many megabytes.
    text.reserve(size + piece.size());
    while (text.size() < size)
        text += piece;
    return text;
}

// One piece holds the byte values 0 to 255 in order, and 4096 copies of it make exactly one
// megabyte.
std::string AllBytes() {
    std::string piece;
    for (int byte = 0; byte < 256; byte++)
        piece += char(byte);
    return Repeat(piece, megabyte);
}

/// The sample with every line end replaced: "\r", "\n", or the three kinds in turn.
std::string WithLineEnds(const std::string &sample, const char *kind) {
    // Used when `kind` is the empty string. The kinds are handed out in this order, one per line
    // end: "a\nb\r\nc\r" becomes "a\r\nb\rc\n".
    const char *const mixed[] = {"\r\n", "\r", "\n"};
    std::string text;
    int next = 0;
    for (size_t i = 0; i < sample.size(); i++) {
        char ch = sample[i];
        // Without this a CR LF pair would count as two line ends and add a blank line; a CR with
        // no LF after it still counts as a line end of its own.
        if (ch == '\r' && i + 1 < sample.size() && sample[i + 1] == '\n')
            continue;  // the LF that follows stands for the pair
        if (ch == '\r' || ch == '\n')
            text += *kind ? std::string(kind) : std::string(mixed[next++ % 3]);
        else
            text += ch;
    }
    return Repeat(text, megabyte);
}

/// The lexer's sample files one after the other.
std::string Sample(const LexerRules &rules) {
    std::string text;
    // Nothing is put between the files, so one without a final line end would have its last line
    // joined to the next file's first.
    for (const char *path : SampleFiles(rules))
        text += ReadRepositoryFile(path);
    return text;
}

}  // namespace

std::string ReadRepositoryFile(const char *path) {
    // Binary mode keeps CR and LF bytes as they are in the file. A file that can't be opened
    // yields an empty string, which the fixture test reports as a failure.
    std::ifstream file(std::string(TINTWORKS_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Compares the text of the names, case included. An unknown name aborts, because callers take the
// result's address and have no way to handle a missing lexer.
const LexerRules &RulesNamed(const char *name) {
    for (const LexerRules &rules : EveryLexerRules()) {
        if (std::strcmp(rules.name, name) == 0)
            return rules;
    }
    std::fprintf(stderr, "no lexer %s in the list\n", name);
    std::abort();
}

const std::vector<const char *> &SampleFiles(const LexerRules &rules) {
    // Keyed by std::string so that the lookup compares the text of a name and not its pointer.
    // Paths are relative to the source directory that ReadRepositoryFile puts in front.
    static const std::map<std::string, std::vector<const char *>> samples = {
        {"Make", {"examples/Makefile", "fuzz/samples/rules.mk"}},
        {"Mib", {"examples/TINTWORKS-EXAMPLE-MIB.mib", "fuzz/samples/module.mib"}},
    };
    // Static because the function returns a reference, which must stay valid after the call.
    static const std::vector<const char *> none;
    const auto found = samples.find(rules.name);
    return found == samples.end() ? none : found->second;
}

const std::vector<HostileCase> &HostileCases() {
    static const std::vector<HostileCase> cases = [] {
        std::vector<HostileCase> list;
        // A case for every lexer of the list, named after it.
        auto forEveryLexer = [&list](const char *what, bool bounded,
                                     std::string (*make)(const std::string &)) {
            // Each case keeps a pointer and a reference to an element of this list, so the
            // elements must stay in place for as long as the cases are used. `make` is a plain
            // function pointer, so the lambdas passed in can't capture anything. Samples are read
            // when a case's text is made, not while the list is built.
            for (const LexerRules &rules : EveryLexerRules()) {
                list.push_back({LowerCaseName(rules) + "_" + what, &rules,
                                [&rules, make] { return make(Sample(rules)); }, bounded});
            }
        };
        forEveryLexer("50mb", true, [](const std::string &sample) { return Repeat(sample, 50 * megabyte); });
        // Open from the top to the end: what a pass holds must not grow with them.
        list.push_back({"mib_50mb_open_import_list", &RulesNamed("Mib"),
                        [] {
                            // The samples' own semicolons would close the list.
                            std::string sample = Sample(RulesNamed("Mib"));
                            std::replace(sample.begin(), sample.end(), ';', ',');
                            return "IMPORTS\n" + Repeat(sample, 50 * megabyte);
                        },
                        true});
        // The opening quotation mark is the only one in the text, so the string runs across every
        // line to the end of the document.
        list.push_back({"mib_10mb_string_without_end", &RulesNamed("Mib"),
                        [] { return "x \"" + Repeat("text of a string, on many lines\n", 10 * megabyte); },
                        true});
        const LexerRules *make = &RulesNamed("Make");
        const LexerRules *mib = &RulesNamed("Mib");
        // The names are more than labels: the memory report picks the bound for some of the long
        // Make lines by comparing them, and the tests use them as parameter names, which must be
        // unique and hold only letters, digits and underscores.
        const std::vector<HostileCase> aimed = {
            {"make_10mb_line", make, [] { return "x = " + Repeat("a $(b) ${c} $$d e:f ", 10 * megabyte); },
             false},
            {"make_10mb_continued_line", make, [] { return Repeat("a = $(b) c \\\n", 10 * megabyte); },
             false},
            // One line of words holds only its last few words while it is lexed.
            {"make_110mb_line_of_words", make, [] { return Repeat("word ", 110 * megabyte) + "\n"; }, true},
            {"make_4mb_line_of_words_then_a_colon", make,
             [] { return Repeat("w $(x) ", 4 * megabyte) + ": y\n"; }, false},
            {"mib_10mb_line_of_definitions", mib,
             [] { return Repeat("a OBJECT IDENTIFIER ::= { b 1 } ", 10 * megabyte); }, true},
            {"mib_10mb_line_of_words", mib, [] { return Repeat("word ", 10 * megabyte); }, true},
            {"mib_1mb_open_braces", mib, [] { return Repeat("{", megabyte); }, true},
            {"mib_4mb_line_of_braces_and_words", mib,
             [] { return "x ::= {" + Repeat("{ a 1 b } ", 4 * megabyte); }, true},
            {"mib_1mb_quotation_marks", mib, [] { return Repeat("\"", megabyte); }, true},
            {"mib_1mb_strings_closed_and_reopened_on_every_line", mib,
             [] { return "A \"\n" + Repeat("\" \"\n", megabyte); }, true},
            {"mib_1mb_closing_braces", mib, [] { return Repeat("}", megabyte); }, true},
            // A word that the next line may make a definition's name, and an object
            // identifier value's first word, each followed by nothing but comment lines.
            {"mib_10mb_word_then_comment_lines", mib,
             [] { return "word\n" + Repeat("-- a comment line\n", 10 * megabyte); }, true},
            {"mib_10mb_object_identifier_then_comment_lines", mib,
             [] { return "x ::= { iso" + Repeat("-- a comment line\n", 10 * megabyte) + "}\n"; }, true},
            {"make_nul_in_text", make, [] { return Repeat("a\0= $(\0b)\n\t\0x\n"s, megabyte); }, true},
            {"mib_nul_in_text", mib, [] { return Repeat("a\0OBJECT\0::= { \0 }\n"s, megabyte); }, false},
        };
        list.insert(list.end(), aimed.begin(), aimed.end());
        // These makers ignore the sample, so each lexer gets the same bytes. With the lexer's name
        // in front, this one becomes for instance make_1mb_dollar_paren, a name that the memory
        // report looks for.
        forEveryLexer("1mb_dollar_paren", false, [](const std::string &) { return Repeat("$(", megabyte); });
        forEveryLexer("1mb_dollar_brace", false, [](const std::string &) { return Repeat("${", megabyte); });
        forEveryLexer("all_bytes", false, [](const std::string &) { return AllBytes(); });
        forEveryLexer("nul_bytes", false, [](const std::string &) { return std::string(megabyte, '\0'); });
        forEveryLexer("cr_only", true, [](const std::string &sample) { return WithLineEnds(sample, "\r"); });
        forEveryLexer("lf_only", true, [](const std::string &sample) { return WithLineEnds(sample, "\n"); });
        // The empty kind makes WithLineEnds take the three line ends in turn.
        forEveryLexer("mixed_line_ends", true,
                      [](const std::string &sample) { return WithLineEnds(sample, ""); });
        return list;
    }();
    return cases;
}

// The tests are named by an entry's index, so adding a text anywhere but at the end renumbers
// those after it. Each text is typed a byte at a time after the lexer's first sample file, then
// styled as a document of its own, so it has to make sense in both places.
const std::vector<std::string> &OpenConstructEndings(const LexerRules &rules) {
    static const std::vector<std::string> make = {
        "A = $(B",
        "A = ${B",
        "A = $(call f,$(g",
        "A = $",
        "x = a \\",
        "x = a \\ ",
        "# comment \\",
        "define RULE\n",
        "ifeq ($(A),",
        "a: b ; echo",
        "\techo $(",
        "!IF \"$(A)\" ==",
        "!",
        "vpath",
        "include",
        "a:",
        "a: b: c",
        "export",
        "%.o: %.c",
        "override A :=",
        "\t",
        "\\",
        "$$",
        "x ?= \\\r\n",
    };
    static const std::vector<std::string> mib = {
        "\"open string",
        "\"open string\n\n",
        "x ::= { iso 3",
        "x ::= SEQUENCE {",
        "( SIZE (0..",
        "IMPORTS a FROM",
        "IMPORTS a, b",
        "EXPORTS a",
        "obj OBJECT-TYPE\n  SYNTAX",
        "obj OBJECT-TYPE",
        "'0A",
        "'0A'",
        "'01'B",
        "-- comment",
        "- ",
        "x MACRO ::= BEGIN",
        "T ::= TEXTUAL-CONVENTION",
        "INTEGER {",
        "::",
        ":",
        "x ::=",
        "SEQUENCE OF",
        "DEFINITIONS ::= BEGIN",
    };
    static const std::vector<std::string> none;
    // Any other lexer gets the empty list and thus no ending tests, which the fixture test turns
    // into a failure.
    return std::strcmp(rules.name, "Make") == 0 ? make : std::strcmp(rules.name, "Mib") == 0 ? mib : none;
}
