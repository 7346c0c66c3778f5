// Helpers shared by the Make lexer tests: lex a text and read its styles as a string.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "MemoryDocument.h"
#include "make/MakeLexer.h"

namespace maketest {

using namespace make;

using Options = std::vector<std::pair<const char *, const char *>>;

/// A Make lexer with the given options set; ended by the caller with Release.
inline MakeLexer *NewLexer(const Options &options = {}) {
    MakeLexer *lexer = static_cast<MakeLexer *>(make::CreateMakeLexer());
    for (const auto &option : options)
        lexer->PropertySet(option.first, option.second);
    return lexer;
}

/// One style per byte, written as a base-36 digit: 0-9, then a=10 ... m=22.
inline std::string StyleString(const MemoryDocument &document) {
    std::string out;
    for (char style : document.Styles()) {
        const int value = static_cast<unsigned char>(style);
        out += char(value < 10 ? '0' + value : 'a' + value - 10);
    }
    return out;
}

/// Lexes the whole text in one call and returns its styles.
inline std::string LexStyles(const std::string &text, const Options &options = {}) {
    MemoryDocument document(text);
    MakeLexer *lexer = NewLexer(options);
    lexer->Lex(0, document.Length(), 0, &document);
    lexer->Release();
    return StyleString(document);
}

/// Lexes the whole text in one call and returns the fold level of every line.
inline std::vector<int32_t> LexLevels(const std::string &text, const Options &options = {}) {
    MemoryDocument document(text);
    MakeLexer *lexer = NewLexer(options);
    lexer->Lex(0, document.Length(), 0, &document);
    lexer->Release();
    return document.Levels();
}

}  // namespace maketest
