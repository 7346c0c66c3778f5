// Helpers the Mib lexer's tests share: lexing a text whole and reading the results.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MemoryDocument.h"
#include "mib/MibLexer.h"

namespace mibtest {

using namespace mib;

/// A fresh Mib lexer object, owned by the caller (end it with Release).
inline MibLexer *NewMib() {
    return static_cast<MibLexer *>(mib::CreateMibLexer());
}

/// The styles as text, one character per byte: '0' to '9', then 'a' for 10 to 'g' for 16.
inline std::string StyleText(const std::vector<char> &styles) {
    static const char digits[] = "0123456789abcdefghijklmnopqrstuv";
    std::string out;
    out.reserve(styles.size());
    for (char style : styles)
        out += digits[static_cast<unsigned char>(style) & 31];
    return out;
}

/// Owns a lexer object; declared before anything that uses it, so it goes last.
struct OwnedLexer {
    OwnedLexer() : lexer(NewMib()) {}
    ~OwnedLexer() { lexer->Release(); }
    OwnedLexer(const OwnedLexer &) = delete;
    OwnedLexer &operator=(const OwnedLexer &) = delete;
    MibLexer *operator->() const { return lexer; }
    MibLexer &operator*() const { return *lexer; }
    MibLexer *lexer;
};

struct Lexed {
    std::string styles;
    std::vector<int32_t> levels;
    std::vector<int32_t> restartPoints;
};

inline std::vector<int32_t> RestartPoints(const MibLexer &lexer) {
    const MibRestartTable &table = lexer.restarts;
    if (!table.restartPoints)
        return {};
    return std::vector<int32_t>(table.restartPoints, table.restartPoints + table.restartCount);
}

/// Lexes `text` whole in one call with a lexer whose options `setup` may change.
template <class Setup>
Lexed LexWhole(const std::string &text, Setup setup) {
    MemoryDocument document(text);
    MibLexer *lexer = NewMib();
    setup(*lexer);
    lexer->Lex(0, document.Length(), 0, &document);
    Lexed result{StyleText(document.Styles()), document.Levels(), RestartPoints(*lexer)};
    lexer->Release();
    return result;
}

inline Lexed LexWhole(const std::string &text) {
    return LexWhole(text, [](MibLexer &) {});
}

/// A text of `count` copies of a definition of about 300 bytes, each naming its own object.
inline std::string Definitions(int count) {
    std::string text = "TEST-MIB DEFINITIONS ::= BEGIN\n\n";
    for (int i = 0; i < count; i++) {
        const std::string n = std::to_string(i);
        text += "obj" + n +
                " OBJECT-TYPE\n    SYNTAX      Integer32 (0..255)\n    MAX-ACCESS  read-only\n"
                "    STATUS      current\n    DESCRIPTION\n        \"Object number " +
                n + ", described in a string of a few words.\"\n    ::= { testEntry " + n + " }\n\n";
    }
    return text + "END\n";
}

}  // namespace mibtest
