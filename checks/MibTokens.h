// The tokens of a MIB module as the checks read them: words, numbers, strings, "::=" and
// punctuation, with comments skipped.
#pragma once

#include <cstdint>
#include <string_view>

/// What a token is.
enum class MibTokenKind : uint8_t {
    End = 0,         // the text has ended
    Word = 1,        // a name or a keyword: letters, digits, "-" and "_", beginning with a letter
    Number = 2,      // digits
    String = 3,      // "...", possibly over lines
    OpenString = 4,  // a string the text ends in
    Assign = 5,      // ::=
    Other = 6,       // one byte of punctuation, a range "..", a '...'H string
};

/// One token: its kind and its bytes in the text.
struct MibToken {
    MibTokenKind kind = MibTokenKind::End;
    size_t position = 0;
    std::string_view text;

    bool Is(std::string_view word) const { return kind == MibTokenKind::Word && text == word; }
    bool IsPunctuation(char c) const {
        return kind == MibTokenKind::Other && text.size() == 1 && text[0] == c;
    }
    /// A word that begins with a capital letter: a type, a macro or a module.
    bool Capitalised() const { return kind == MibTokenKind::Word && text[0] >= 'A' && text[0] <= 'Z'; }
    /// A word that begins with a small letter: a value such as an object's name.
    bool LowerCase() const { return kind == MibTokenKind::Word && text[0] >= 'a' && text[0] <= 'z'; }
};

/// Reads the tokens of a text one after the other.
class MibTokenizer {
public:
    explicit MibTokenizer(std::string_view text) : text_(text) {}

    /// The next token; kind End once the text is read.
    MibToken Next();

private:
    void SkipBlanksAndComments();

    std::string_view text_;
    size_t position_ = 0;
};
