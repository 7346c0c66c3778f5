// ReadMibRecord: the definitions of a MIB text, read off the styles that the Mib lexer gives
// it. Comments and strings are where the lexer styles them; a name is an object's or a
// value's where the lexer styles it as a defined name, a macro's where it styles it as a
// macro name; type assignments are the words that "::=" follows at the top level.
#include <algorithm>
#include <cstdint>
#include <new>

#include "MibKinds.h"
#include "MibLexer.h"
#include "MibRecord.h"
#include "WholeTextStyles.h"

namespace mib {

namespace {

enum class TokenKind : uint8_t { End, Word, Number, String, Assign, Punct };

/// One token of the text as the reader sees it: comments are gone, a string is one token.
struct Token {
    TokenKind kind = TokenKind::End;
    char style = 0;  // the lexer's style of the token's last byte
    int32_t start = 0;
    int32_t length = 0;
    std::string_view text;

    bool Is(std::string_view word) const { return kind == TokenKind::Word && text == word; }
    bool IsPunct(char c) const { return kind == TokenKind::Punct && text[0] == c; }
    /// "::=" where the lexer styles it as an assignment (not inside an open import list).
    bool IsAssign() const { return kind == TokenKind::Assign && style == StyleAssign; }
    /// A word the lexer styles as a keyword.
    bool IsKeyword(std::string_view word) const { return Is(word) && style == StyleKeyword; }
    int32_t End() const { return start + length; }
};

// Byte classes of the reader's scanner, as bits.
enum ByteClass : uint8_t { ClassBlank = 1, ClassLetter = 2, ClassDigit = 4, ClassWord = 8 };

/// The classes of every byte; a byte of 128 and above is in none.
struct ByteClasses {
    uint8_t of[256] = {};
    constexpr ByteClasses() {
        for (const char c : {' ', '\t', '\n', '\r', '\f', '\v'})
            of[uint8_t(c)] = ClassBlank;
        for (int c = 'a'; c <= 'z'; c++) {
            of[c] = ClassLetter | ClassWord;
            of[c - 'a' + 'A'] = ClassLetter | ClassWord;
        }
        for (int c = '0'; c <= '9'; c++)
            of[c] = ClassDigit | ClassWord;
        of[uint8_t('-')] = ClassWord;
        // Not ASN.1, but vendors' modules have names with underscores, and MIB compilers
        // take them whole; the lexer styles the part after the last one.
        of[uint8_t('_')] = ClassWord;
    }
};
constexpr ByteClasses byteClasses;

bool Is(char c, ByteClass byteClass) {
    return (byteClasses.of[uint8_t(c)] & byteClass) != 0;
}

/// The macros whose invocation defines an object, with the kind each gives.
struct MacroKind {
    const char *name;
    MibKind kind;
};
constexpr MacroKind macroKinds[] = {
    {"OBJECT-TYPE", KindObjectType},
    {"MODULE-IDENTITY", KindModuleIdentity},
    {"OBJECT-IDENTITY", KindObjectIdentity},
    {"NOTIFICATION-TYPE", KindNotificationType},
    {"TRAP-TYPE", KindTrapType},
    {"OBJECT-GROUP", KindObjectGroup},
    {"NOTIFICATION-GROUP", KindNotificationGroup},
    {"MODULE-COMPLIANCE", KindModuleCompliance},
    {"AGENT-CAPABILITIES", KindAgentCapabilities},
};

/// The keywords that begin a clause of a macro invocation: where a SYNTAX ends.
constexpr const char *clauseKeywords[] = {
    "UNITS",        "MAX-ACCESS",   "ACCESS",       "STATUS",  "DESCRIPTION", "REFERENCE",    "INDEX",
    "AUGMENTS",     "DEFVAL",       "DISPLAY-HINT", "OBJECTS", "ENTERPRISE",  "VARIABLES",    "LAST-UPDATED",
    "ORGANIZATION", "CONTACT-INFO", "REVISION",     "MODULE",  "SYNTAX",      "WRITE-SYNTAX", "MIN-ACCESS",
};

bool IsValueNameStyle(char style) {
    return style == StyleValueName || style == StyleTableObject;
}

/// Reads tokens off the text and its styles, with as much look-ahead as the grammar needs.
class TokenReader {
public:
    TokenReader(std::string_view text, const WholeTextStyles &styled)
        : text(text), styles(styled.styles), styled(styled) {}

    /// The token `k` places ahead (k below lookAhead), not taken.
    const Token &Peek(size_t k = 0) {
        while (held <= k)
            ahead[(first + held++) % lookAhead] = Scan();
        return ahead[(first + k) % lookAhead];
    }

    Token Take() {
        Peek();
        const Token token = ahead[first];
        first = (first + 1) % lookAhead;
        held--;
        return token;
    }

    bool AtEnd() { return Peek().kind == TokenKind::End; }

    /// The line of a token's first byte.
    int32_t LineOf(const Token &token) const { return styled.LineOf(token.start); }

    /// The text from `begin` to `end` with comments left out and every run of blanks one space.
    std::string Compact(int32_t begin, int32_t end) const {
        std::string out;
        bool blank = false;
        for (int32_t i = begin; i < end; i++) {
            const char c = text[size_t(i)];
            if (styles[size_t(i)] == StyleComment || Is(c, ClassBlank)) {
                blank = true;
                continue;
            }
            if (blank && !out.empty())
                out += ' ';
            blank = false;
            out += c;
        }
        return out;
    }

private:
    char StyleAt(size_t i) const { return styles[i]; }

    Token Scan() {
        const size_t size = text.size();
        // Blanks, and comments where the lexer styles them.
        size_t i = position;
        while (i < size && (Is(text[i], ClassBlank) || StyleAt(i) == StyleComment))
            i++;
        Token token;
        token.start = int32_t(i);
        if (i >= size) {
            position = size;
            return token;
        }
        const char c = text[i];
        size_t end = i + 1;
        if (c == '"' && StyleAt(i) == StyleString) {
            // It ends at the next quotation mark, or with the text.
            token.kind = TokenKind::String;
            const size_t close = text.find('"', end);
            end = close == std::string_view::npos ? size : close + 1;
            if (StyleAt(end - 1) != StyleString) {
                // Not as the lexer has it: as far as its string style goes.
                end = i + 1;
                while (end < size && StyleAt(end) == StyleString) {
                    if (text[end++] == '"')
                        break;
                }
            }
        } else if (Is(c, ClassLetter)) {
            // As the lexer reads a word: a letter, then letters, digits and dashes (and
            // underscores: see ByteClasses).
            token.kind = TokenKind::Word;
            while (end < size && Is(text[end], ClassWord))
                end++;
        } else if (Is(c, ClassDigit)) {
            token.kind = TokenKind::Number;
            while (end < size && Is(text[end], ClassDigit))
                end++;
        } else if (c == ':' && i + 2 < size && text[i + 1] == ':' && text[i + 2] == '=') {
            token.kind = TokenKind::Assign;
            end = i + 3;
        } else {
            token.kind = TokenKind::Punct;
        }
        token.length = int32_t(end - i);
        token.style = StyleAt(end - 1);
        token.text = text.substr(i, end - i);
        position = end;
        return token;
    }

    std::string_view text;
    const std::vector<char> &styles;
    const WholeTextStyles &styled;
    size_t position = 0;
    // The grammar looks at most three tokens ahead.
    static constexpr size_t lookAhead = 4;
    Token ahead[lookAhead];
    size_t first = 0;
    size_t held = 0;
};

/// Builds the record from the token stream.
class RecordBuilder {
public:
    RecordBuilder(std::string_view text, const WholeTextStyles &styled) : tokens(text, styled) {}

    MibRecord Build() {
        while (!tokens.AtEnd())
            TopLevel();
        return std::move(record);
    }

private:
    MibModule &Module() {
        if (module < 0) {
            record.modules.emplace_back();
            module = int32_t(record.modules.size()) - 1;
        }
        return record.modules[size_t(module)];
    }

    /// Whether the token begins a definition at the top level, where a clause of the one
    /// before must stop.
    bool BeginsDefinition(size_t k) {
        const Token &token = tokens.Peek(k);
        if (token.kind != TokenKind::Word)
            return false;
        if (IsValueNameStyle(token.style) || token.style == StyleMacroName)
            return true;
        if (token.IsKeyword("END") || token.IsKeyword("IMPORTS") || token.IsKeyword("EXPORTS"))
            return true;
        const Token &next = tokens.Peek(k + 1);
        return next.IsAssign() || next.Is("DEFINITIONS");
    }

    void TopLevel() {
        const Token token = tokens.Take();
        if (token.kind == TokenKind::Punct && (token.IsPunct('{') || token.IsPunct('('))) {
            SkipBalanced(token.text[0]);
            return;
        }
        if (token.kind != TokenKind::Word)
            return;
        if (tokens.Peek().Is("DEFINITIONS")) {
            BeginModule(token);
            return;
        }
        if (token.IsKeyword("IMPORTS")) {
            ReadImports();
            return;
        }
        if (token.IsKeyword("EXPORTS")) {
            while (!tokens.AtEnd() && !tokens.Take().IsPunct(';')) {
            }
            return;
        }
        if (token.IsKeyword("END")) {
            if (module >= 0)
                record.modules[size_t(module)].ended = true;
            module = -1;
            return;
        }
        if (token.style == StyleMacroName) {
            ReadMacro(token);
            return;
        }
        if (IsValueNameStyle(token.style)) {
            ReadValueDefinition(token);
            return;
        }
        if (tokens.Peek().IsAssign() && token.text[0] >= 'A' && token.text[0] <= 'Z')
            ReadTypeAssignment(token);
    }

    /// Skips to the bracket that closes `open`, which was taken.
    void SkipBalanced(char open) {
        const char close = open == '{' ? '}' : open == '(' ? ')' : ']';
        int32_t depth = 1;
        while (depth > 0 && !tokens.AtEnd()) {
            const Token token = tokens.Take();
            if (token.IsPunct(open))
                depth++;
            else if (token.IsPunct(close))
                depth--;
        }
    }

    MibDefinition &Begin(const Token &name, MibKind kind) {
        MibModule &into = Module();
        into.definitions.emplace_back();
        MibDefinition &definition = into.definitions.back();
        definition.name = std::string(name.text);
        definition.kind = kind;
        definition.line = tokens.LineOf(name);
        definition.position = name.start;
        definition.length = name.length;
        return definition;
    }

    void BeginModule(const Token &name) {
        record.modules.emplace_back();
        module = int32_t(record.modules.size()) - 1;
        MibModule &begun = record.modules.back();
        begun.name = std::string(name.text);
        begun.line = tokens.LineOf(name);
        begun.position = name.start;
        begun.length = name.length;
        // DEFINITIONS [tags] ::= BEGIN
        while (!tokens.AtEnd()) {
            const Token token = tokens.Take();
            if (token.Is("BEGIN") || BeginsDefinition(0))
                break;
        }
    }

    void ReadImports() {
        MibModule &into = Module();
        size_t pending = into.imports.size();
        while (!tokens.AtEnd()) {
            const Token &next = tokens.Peek();
            // A list without its semicolon stops where an assignment shows the module going
            // on; the words since the last FROM were the assignment's, not symbols.
            if (next.kind == TokenKind::Assign || next.IsKeyword("END")) {
                into.imports.erase(into.imports.begin() + std::ptrdiff_t(pending), into.imports.end());
                return;
            }
            const Token token = tokens.Take();
            if (token.IsPunct(';'))
                return;
            if (token.kind != TokenKind::Word || token.Is("FROM"))
                continue;
            if (token.style == StyleModuleName) {
                for (; pending < into.imports.size(); pending++)
                    into.imports[pending].module = std::string(token.text);
                continue;
            }
            MibImport import;
            import.symbol = std::string(token.text);
            import.line = tokens.LineOf(token);
            import.position = token.start;
            into.imports.push_back(std::move(import));
        }
    }

    void ReadMacro(const Token &name) {
        Begin(name, KindMacro);
        while (!tokens.AtEnd()) {
            if (tokens.Take().IsKeyword("END"))
                return;
        }
    }

    void ReadValueDefinition(const Token &name) {
        MibKind kind = KindObjectIdentifier;
        const Token &next = tokens.Peek();
        for (const MacroKind &macro : macroKinds) {
            if (next.Is(macro.name))
                kind = macro.kind;
        }
        MibDefinition &definition = Begin(name, kind);
        const size_t at = Module().definitions.size() - 1;
        if (kind != KindObjectIdentifier) {
            tokens.Take();
        } else if (next.Is("OBJECT") && tokens.Peek(1).Is("IDENTIFIER")) {
            tokens.Take();
            tokens.Take();
        }
        ReadClauses(definition);
        AddArcs(at);
    }

    /// The named arcs of the OID value of definition `at`: org(3) and dod(6) of
    /// { iso org(3) dod(6) 1 } name the nodes they lead to, as MIB compilers list them.
    void AddArcs(size_t at) {
        std::vector<MibDefinition> &definitions = Module().definitions;
        for (size_t i = 0; i < definitions[at].oid.size(); i++) {
            // `definitions` may move as arcs are added: read through it each time.
            const std::vector<MibOidComponent> &oid = definitions[at].oid;
            if (oid[i].name.empty() || !oid[i].numbered)
                continue;
            MibDefinition arc;
            arc.name = oid[i].name;
            arc.kind = KindArc;
            arc.line = oid[i].line;
            arc.position = oid[i].position;
            arc.length = int32_t(oid[i].name.size());
            arc.oid.assign(oid.begin(), oid.begin() + std::ptrdiff_t(i) + 1);
            arc.oidComplete = true;
            definitions.push_back(std::move(arc));
        }
    }

    void ReadTypeAssignment(const Token &name) {
        tokens.Take();  // "::="
        if (tokens.Peek().Is("TEXTUAL-CONVENTION")) {
            tokens.Take();
            ReadClauses(Begin(name, KindTextualConvention));
            return;
        }
        MibDefinition &definition = Begin(name, KindType);
        int32_t begin = -1;
        int32_t end = -1;
        while (!tokens.AtEnd() && !BeginsDefinition(0)) {
            const Token token = tokens.Take();
            if (begin < 0)
                begin = token.start;
            if (token.IsPunct('{') || token.IsPunct('(') || token.IsPunct('['))
                SkipBalanced(token.text[0]);
            end = tokens.Peek().start;
        }
        if (begin >= 0)
            definition.syntax = tokens.Compact(begin, end);
    }

    /// The word after a clause keyword.
    std::string WordAfter() {
        if (tokens.Peek().kind != TokenKind::Word)
            return std::string();
        return std::string(tokens.Take().text);
    }

    /// A SYNTAX clause's type, up to the next clause.
    std::string ReadSyntax() {
        const int32_t begin = tokens.Peek().start;
        int32_t end = begin;
        while (!tokens.AtEnd()) {
            const Token &next = tokens.Peek();
            if (next.IsAssign() || IsClause(next) || BeginsDefinition(0))
                break;
            const Token token = tokens.Take();
            if (token.IsPunct('{') || token.IsPunct('('))
                SkipBalanced(token.text[0]);
            end = tokens.Peek().start;
        }
        return tokens.Compact(begin, end);
    }

    static bool IsClause(const Token &token) {
        if (token.kind != TokenKind::Word || token.style != StyleKeyword)
            return false;
        for (const char *keyword : clauseKeywords) {
            if (token.text == keyword)
                return true;
        }
        return false;
    }

    /// The clauses of a definition up to and including its value after "::=".
    void ReadClauses(MibDefinition &definition) {
        while (!tokens.AtEnd()) {
            if (BeginsDefinition(0))
                return;  // broken off: what was read stands
            const Token token = tokens.Take();
            if (token.IsAssign()) {
                ReadValue(definition);
                return;
            }
            if (token.IsPunct('{') || token.IsPunct('(')) {
                SkipBalanced(token.text[0]);
                continue;
            }
            if (token.kind != TokenKind::Word || token.style != StyleKeyword)
                continue;
            if (token.text == "SYNTAX") {
                std::string syntax = ReadSyntax();
                if (definition.syntax.empty())
                    definition.syntax = std::move(syntax);
            } else if (token.text == "MAX-ACCESS" || token.text == "ACCESS") {
                std::string access = WordAfter();
                if (definition.maxAccess.empty())
                    definition.maxAccess = std::move(access);
            } else if (token.text == "STATUS") {
                std::string status = WordAfter();
                if (definition.status.empty())
                    definition.status = std::move(status);
            } else if (token.text == "DESCRIPTION") {
                if (tokens.Peek().kind == TokenKind::String && definition.description.empty())
                    definition.description = Unquoted(tokens.Take().text);
            } else if (token.text == "ENTERPRISE") {
                definition.enterprise = WordAfter();
            }
        }
    }

    static std::string Unquoted(std::string_view string) {
        if (!string.empty() && string.front() == '"')
            string.remove_prefix(1);
        if (!string.empty() && string.back() == '"')
            string.remove_suffix(1);
        return std::string(string);
    }

    static bool ReadNumber(std::string_view digits, uint32_t &number) {
        uint64_t value = 0;
        for (const char c : digits) {
            value = value * 10 + uint64_t(c - '0');
            if (value > 0xFFFFFFFFu)
                return false;
        }
        number = uint32_t(value);
        return true;
    }

    /// The value after "::=": an OID value in braces, or TRAP-TYPE's number.
    void ReadValue(MibDefinition &definition) {
        const Token &next = tokens.Peek();
        if (next.kind == TokenKind::Number) {
            uint32_t number = 0;
            if (ReadNumber(tokens.Take().text, number))
                definition.trapNumber = number;
            return;
        }
        if (!next.IsPunct('{'))
            return;
        const int32_t begin = tokens.Take().start;
        int32_t end = begin + 1;
        while (!tokens.AtEnd() && !BeginsDefinition(0)) {
            const Token token = tokens.Take();
            end = token.End();
            if (token.IsPunct('}')) {
                definition.oidComplete = true;
                break;
            }
            MibOidComponent component;
            component.line = tokens.LineOf(token);
            component.position = token.start;
            if (token.kind == TokenKind::Number) {
                component.numbered = ReadNumber(token.text, component.number);
                if (!component.numbered)
                    component.name = std::string(token.text);  // too large for an arc: kept as written
            } else if (token.kind == TokenKind::Word) {
                component.name = std::string(token.text);
                if (tokens.Peek().IsPunct('(') && tokens.Peek(1).kind == TokenKind::Number &&
                    tokens.Peek(2).IsPunct(')')) {
                    tokens.Take();
                    component.numbered = ReadNumber(tokens.Take().text, component.number);
                    end = tokens.Take().End();
                }
            } else {
                continue;
            }
            definition.oid.push_back(std::move(component));
        }
        definition.oidText = tokens.Compact(begin, end);
    }

    TokenReader tokens;
    MibRecord record;
    int32_t module = -1;  // index of the module being read in `record`, -1 outside one
};

}  // namespace

MibRecord ReadMibRecord(std::string_view text) {
    // Positions are 32-bit, as in the editor.
    if (text.size() > size_t(INT32_MAX))
        text = text.substr(0, size_t(INT32_MAX));
    ILexer *lexer = CreateMibLexer();
    if (!lexer)
        throw std::bad_alloc();
    // The string helpers are a help while typing, for a quotation mark not yet closed; a
    // module is read as the language has it: a string ends only at its closing mark.
    lexer->PropertySet("lexer.mib.string.termination.helper.mode", "0");
    WholeTextStyles styles;
    try {
        styles = StylesOfWholeText(*lexer, text);
    } catch (...) {
        lexer->Release();
        throw;
    }
    lexer->Release();
    return RecordBuilder(text, styles).Build();
}

}  // namespace mib
