#include "SessionScript.h"

#include <algorithm>
#include <memory>

namespace {

/// Fragments that inserts draw from: the bytes that open, close and continue
/// constructs in either language, so that edits reach deep states quickly.
const char *const fragments[] = {
    "$(",
    "${",
    ")",
    "}",
    "$",
    "$$",
    "\\\n",
    "\\ \n",
    "\\\r\n",
    "\n",
    "\r",
    "\r\n",
    "\t",
    " ",
    ":",
    "::",
    "=",
    ":=",
    "?=",
    "+=",
    "!=",
    ";",
    "#",
    "!",
    "!if",
    "ifeq",
    "endif",
    "define",
    "endef",
    "include ",
    "vpath ",
    "export ",
    "%.o",
    "$(call ",
    "$(shell ",
    "--",
    "-- \n",
    "\"",
    "{",
    "(",
    "::=",
    "'0A'H",
    "'01'B",
    "END",
    "BEGIN",
    "IMPORTS ",
    "FROM ",
    "OBJECT-TYPE",
    "SYNTAX ",
    "SEQUENCE OF ",
    "INTEGER ",
    "DESCRIPTION ",
    "MACRO",
    "TEXTUAL-CONVENTION",
    "OBJECT IDENTIFIER",
    "{ iso 3 }",
    "x",
    "Ab1",
    "\0",
    "\xff",
};
constexpr size_t fragmentCount = sizeof fragments / sizeof fragments[0];

/// Integer-like values that the lexers' options react to differently.
const char *const numbers[] = {"0", "1", "2", "3", "-1", "", " 7x", "2147483648", "-99999999999", "+1"};
constexpr size_t numberCount = sizeof numbers / sizeof numbers[0];

/// Reads bytes from the front; past the end every read gives 0.
class Reader {
public:
    Reader(const uint8_t *data_, size_t size_) : data(data_), size(size_) {}
    uint8_t Byte() { return offset < size ? data[offset++] : 0; }
    uint16_t Word() {
        const uint16_t low = Byte();
        return uint16_t(low | Byte() << 8);
    }
    std::string Bytes(size_t count) {
        count = std::min(count, size - offset);
        std::string text(reinterpret_cast<const char *>(data + offset), count);
        offset += count;
        return text;
    }
    std::string Rest() { return Bytes(size - offset); }

private:
    const uint8_t *data;
    size_t size;
    size_t offset = 0;
};

std::vector<std::string> SplitNames(const char *propertyNames) {
    std::vector<std::string> names;
    std::string name;
    for (const char *p = propertyNames ? propertyNames : ""; *p; p++) {
        if (*p == '\n') {
            names.push_back(name);
            name.clear();
        } else {
            name += *p;
        }
    }
    return names;
}

void ReadOption(Reader &reader, const std::vector<std::string> &names, std::string &name,
                std::string &value) {
    const uint8_t selector = reader.Byte();
    if (selector < 224 && !names.empty())
        name = names[selector % names.size()];
    else
        name = reader.Bytes(selector % 32);
    const uint8_t valueSelector = reader.Byte();
    if (valueSelector < 192)
        value = reader.Bytes(valueSelector % 48);
    else
        value = numbers[valueSelector % numberCount];
}

}  // namespace

const std::vector<std::string> &ScriptFragments() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> pieces;
        for (const char *fragment : fragments)
            pieces.push_back(*fragment ? std::string(fragment) : std::string(1, '\0'));
        return pieces;
    }();
    return all;
}

SessionScript DecodeScript(const uint8_t *data, size_t size, const char *propertyNames) {
    const std::vector<std::string> names = SplitNames(propertyNames);
    Reader reader(data, size);
    SessionScript script;
    const int optionCount = reader.Byte() % 8;
    for (int i = 0; i < optionCount; i++) {
        std::string name, value;
        ReadOption(reader, names, name, value);
        script.options.emplace_back(std::move(name), std::move(value));
    }
    const int stepCount = reader.Byte() % 32;
    for (int i = 0; i < stepCount; i++) {
        const uint8_t selector = reader.Byte();
        ScriptStep step{ScriptStep::Kind(selector % scriptStepKinds), reader.Word(), reader.Word(), {}, {}};
        if (step.kind == ScriptStep::Insert) {
            // Mostly fragments, repeated; now and then raw bytes from the input.
            const uint8_t choice = reader.Byte();
            if (choice < 240) {
                const std::string &piece = ScriptFragments()[choice % fragmentCount];
                for (int repeat = step.length % 4; repeat >= 0; repeat--)
                    step.bytes += piece;
            } else {
                step.bytes = reader.Bytes(step.length % 16);
            }
        } else if (step.kind == ScriptStep::SetOption) {
            ReadOption(reader, names, step.name, step.bytes);
        }
        script.steps.push_back(std::move(step));
    }
    script.text = reader.Rest();
    return script;
}

std::string PlayScript(const LexerRules &rules, const SessionScript &script) {
    EditorSession session(rules.create(), script.text);
    ILexer *lexer = session.Lexer();
    if (!lexer)
        return "the factory made no lexer";
    OptionList applied = script.options;
    PassInvariants invariants(rules, session);
    invariants.foldOn = ApplyOptions(lexer, script.options);
    MemoryDocument &document = session.Document();
    for (const ScriptStep &step : script.steps) {
        const int32_t position = step.position % (document.Length() + 1);
        switch (step.kind) {
            case ScriptStep::Show:
                session.ShowWindow(position, step.length % 2048);
                break;
            case ScriptStep::Insert:
                session.Insert(position, step.bytes);
                break;
            case ScriptStep::Delete:
                session.Delete(position, step.length % 64);
                break;
            case ScriptStep::StyleAll:
                session.StyleAll();
                break;
            case ScriptStep::PageThrough:
                session.PageThrough(step.length % 1024 + 1);
                break;
            case ScriptStep::RawCall: {
                // Any start, beyond the document or the signed range too, and any length.
                const uint32_t start = step.position >= 0xff00 ? 0xffffffffu - uint32_t(step.position & 0xff)
                                                               : uint32_t(step.position) * 3;
                const int32_t length = step.length == 0x7fff ? INT32_MAX : int32_t(int16_t(step.length)) * 8;
                const int32_t before = session.StyledUpTo();
                const int32_t seen = int32_t(std::min<int64_t>(start, document.Length()));
                document.ClearLog();
                lexer->Lex(start, length, 0, &document);
                invariants.AfterCall(StylingCall{false, seen, length});
                lexer->Fold(start, length, 0, &document);
                invariants.AfterCall(StylingCall{true, seen, length});
                // The editor never asks for styles beyond its styled position, so what
                // lies between that and this call's restart is still stale; and the level
                // of the last line a pass reaches is provisional until a pass goes on from
                // there, so the editor's next pass goes over this one's lines again.
                session.Invalidate(std::min(before, document.LineStart(document.LineFromPosition(seen))));
                break;
            }
            case ScriptStep::SetOption:
                invariants.foldOn = ApplyOptions(lexer, {{step.name, step.bytes}}, invariants.foldOn);
                applied.emplace_back(step.name, step.bytes);
                session.Invalidate(0);
                break;
        }
        if (!invariants.Holds())
            return invariants.Report();
    }
    // An edit at the very end leaves nothing stale by position, so the editor asks for no
    // styles although the last line's earlier bytes, and the fold header of the line
    // before it, may now come out differently; the next keystroke there restyles them,
    // as this does.
    const int32_t lastLine = document.LineFromPosition(session.StyledUpTo());
    session.Invalidate(document.LineStart(lastLine > 0 ? lastLine - 1 : 0));
    session.StyleAll();
    if (!invariants.Holds())
        return invariants.Report();
    const Styling fresh = StyleFresh(rules, applied, document.Text());
    // Levels written while fold was on stay when it is turned off, as in the editor.
    std::string fault = CompareStyling(document, fresh, invariants.foldOn, rules.writesEmptyLastLine);
    if (!fault.empty())
        return std::string(rules.name) + ": incremental styling differs from a fresh lex: " + fault;
    fault = CheckRepeatable(rules, applied, document.Text());
    if (!fault.empty())
        return std::string(rules.name) + ": styling is not repeatable: " + fault;
    return std::string();
}
