// The fifth-interface adapters against the version-0 objects they wrap: the same session
// through both leaves the same document, and direct calls with positions of any width,
// 64-bit ones included, stay inside it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Document5Adapter.h"
#include "EditorSession5.h"
#include "Lexer5Catalogue.h"
#include "SessionScript.h"

namespace {

// Ends the process through abort, which the fuzzer records as a crash on the current input. Since
// it never returns, code after a failed check can rely on what was checked.
[[noreturn]] void Fail(const char *lexer, const std::string &what) {
    std::fprintf(stderr, "%s through the fifth interface: %s\n", lexer, what.c_str());
    std::abort();
}

// An empty string means that both documents agree. Styles are compared first, so when both differ
// only the styles are named.
std::string Differs(const MemoryDocument &old, const MemoryDocument &adapted) {
    if (old.Styles() != adapted.Styles())
        return "styles differ from the version-0 object's";
    if (old.Levels() != adapted.Levels())
        return "levels differ from the version-0 object's";
    return std::string();
}

}  // namespace

// Input: a byte choosing the lexer (its index in the list, modulo their number: 0 Make,
// 1 Mib), then a session script.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Without a first byte there is no lexer to choose, and size - 1 below would wrap to a huge
    // length.
    if (size == 0)
        return 0;
    const std::vector<LexerRules> &lexers = EveryLexerRules();
    const size_t choice = data[0] % lexers.size();
    const LexerRules &rules = lexers[choice];
    // Built on the first input and kept for the run, in the order of the lexer list, so that one
    // index serves both. Each text is copied into a string before its object is released.
    static const std::vector<std::string> names = [&lexers] {
        std::vector<std::string> list;
        for (const LexerRules &lexer : lexers) {
            ILexer *object = lexer.create();
            list.push_back(object->PropertyNames());
            object->Release();
        }
        return list;
    }();
    const SessionScript script = DecodeScript(data + 1, size - 1, names[choice].c_str());

    EditorSession old(rules.create(), script.text);
    EditorSession5 adapted(CreateLexer5ByName(rules.name), script.text);
    // Checked before the options, whose loop calls both lexers without asking again.
    if (!old.Lexer() || !adapted.Lexer())
        Fail(rules.name, "no lexer made");
    for (const auto &[name, value] : script.options) {
        if (old.Lexer()->PropertySet(name.c_str(), value.c_str()) !=
            adapted.Lexer()->PropertySet(name.c_str(), value.c_str()))
            Fail(rules.name, "PropertySet answers differ for " + name);
    }
    MemoryDocument &document = adapted.Document();
    for (const ScriptStep &step : script.steps) {
        // Taken afresh for each step, since edits change the length. The extra one makes the end
        // reachable and avoids a division by zero in an empty document: with ten bytes, 10 stays
        // at the end and 11 becomes 0.
        const int32_t position = step.position % (document.Length() + 1);
        switch (step.kind) {
            case ScriptStep::Show:
                old.ShowWindow(position, step.length % 2048);
                adapted.ShowWindow(position, step.length % 2048);
                break;
            case ScriptStep::Insert:
                old.Insert(position, step.bytes);
                adapted.Insert(position, step.bytes);
                break;
            case ScriptStep::Delete:
                old.Delete(position, step.length % 64);
                adapted.Delete(position, step.length % 64);
                break;
            case ScriptStep::StyleAll:
                old.StyleAll();
                adapted.StyleAll();
                break;
            case ScriptStep::PageThrough:
                // The added one turns a remainder of 0 into a page of 1: a length of 1024 gives 1,
                // and 1023 gives 1024.
                old.PageThrough(step.length % 1024 + 1);
                adapted.PageThrough(step.length % 1024 + 1);
                break;
            case ScriptStep::SetOption:
                old.Lexer()->PropertySet(step.name.c_str(), step.bytes.c_str());
                adapted.Lexer()->PropertySet(step.name.c_str(), step.bytes.c_str());
                // An option can change the styling of any line, so both sides drop their results
                // from the start and stay comparable.
                old.Invalidate(0);
                document.InvalidateFrom(0);
                break;
            case ScriptStep::RawCall: {
                // Any start and length of the wide interface; the high bits come from the
                // step's own bytes, so positions far beyond 32 bits are tried too. A call
                // that fits 32 bits reaches the version-0 object unchanged; the adapter
                // refuses any other whole.
                const WideUnsignedPosition start =
                    WideUnsignedPosition(step.position) * 3 | WideUnsignedPosition(step.length & 0x3) << 33;
                // The 16 bits are read as signed, so negative lengths occur, and bit 4 moves the
                // length far below the 32-bit range. A step length of 16 gives 128 minus 2^40; a
                // step at 100 with length 1 gives start 300 + 2^33 and length 8.
                const WidePosition length =
                    WidePosition(int16_t(step.length)) * 8 - (step.length & 0x10 ? WidePosition(1) << 40 : 0);
                if (Document5Adapter::Fits(&adapted.Document5(), start, length)) {
                    // A negative length that fits is passed to the version-0 object as 0.
                    const int narrowLength = length > 0 ? int(length) : 0;
                    old.Lexer()->Lex(unsigned(start), narrowLength, 0, &old.Document());
                    old.Lexer()->Fold(unsigned(start), narrowLength, 0, &old.Document());
                }
                // Called even when the range does not fit; the old document is then untouched, so
                // the comparison after the switch shows whether the adapter wrote anything.
                adapted.Lexer()->Lex(start, length, 0, &adapted.Document5());
                adapted.Lexer()->Fold(start, length, 0, &adapted.Document5());
                if (document.outOfRangeWrites != 0)
                    Fail(rules.name, "a direct call wrote outside the document");
                // The whole document is examined, not just the requested range. The cast keeps
                // styles above 127 from turning negative where char is signed.
                for (char style : document.Styles()) {
                    if (!rules.Defines(static_cast<unsigned char>(style)))
                        Fail(rules.name, "a direct call wrote a style the lexer does not define");
                }
                for (int32_t level : document.Levels()) {
                    if (!IsValidFoldLevel(level))
                        Fail(rules.name, "a direct call wrote an invalid fold level");
                }
                break;
            }
        }
        // Compared after every step, so a difference is reported at the step that first shows it,
        // before later styling can hide it.
        const std::string fault = Differs(old.Document(), document);
        if (!fault.empty())
            Fail(rules.name, fault);
    }
    return 0;
}
