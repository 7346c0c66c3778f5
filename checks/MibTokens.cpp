/*
 * Splits MIB text into tokens in one forward pass. Next first skips blanks and comments, then
 * chooses the kind from the first byte and moves position_ past the token. Each token's text is a
 * view into the tokenizer's text, which must therefore outlive the tokens. Whenever text is left,
 * at least one byte is consumed, so a loop that reads until End finishes.
 */
#include "MibTokens.h"

namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

}  // namespace

void MibTokenizer::SkipBlanksAndComments() {
    while (position_ < text_.size()) {
        const char c = text_[position_];
        if (c == ' ' || c == '\t' || IsLineEnd(c) || c == '\f' || c == '\v') {
            position_++;
            continue;
        }
        // "--" starts a comment that ends at the next "--" or at the line's end.
        if (c == '-' && position_ + 1 < text_.size() && text_[position_ + 1] == '-') {
            // Stepping over both hyphens keeps the opening pair from being taken as the closing
            // one. So "----" is a complete, empty comment, and "-- a -- b" leaves b to be read as
            // a token.
            position_ += 2;
            while (position_ < text_.size() && !IsLineEnd(text_[position_])) {
                if (text_[position_] == '-' && position_ + 1 < text_.size() && text_[position_ + 1] == '-') {
                    position_ += 2;
                    break;
                }
                position_++;
            }
            continue;
        }
        return;
    }
}

MibToken MibTokenizer::Next() {
    SkipBlanksAndComments();
    MibToken token;
    // Taken after the skipping, so it is the token's own first byte; for End it is the text's
    // length.
    token.position = position_;
    if (position_ >= text_.size())
        return token;
    const size_t start = position_;
    const char c = text_[position_];
    if (IsLetter(c)) {
        // A word; "--" inside it begins a comment instead.
        position_++;
        while (position_ < text_.size()) {
            const char d = text_[position_];
            if (d == '-' && position_ + 1 < text_.size() && text_[position_ + 1] == '-')
                break;
            if (!IsLetter(d) && !IsDigit(d) && d != '-' && d != '_')
                break;
            position_++;
        }
        token.kind = MibTokenKind::Word;
    } else if (IsDigit(c)) {
        while (position_ < text_.size() && IsDigit(text_[position_]))
            position_++;
        token.kind = MibTokenKind::Number;
    } else if (c == '"') {
        // A quote written twice stands for one inside the string.
        position_++;
        // Assumed open until a closing quote is met; if the text runs out first, this kind stays.
        token.kind = MibTokenKind::OpenString;
        while (position_ < text_.size()) {
            if (text_[position_] == '"') {
                if (position_ + 1 < text_.size() && text_[position_ + 1] == '"') {
                    // The pair stays in the token's bytes as written: "a""b" is one token of six
                    // bytes.
                    position_ += 2;
                    continue;
                }
                position_++;
                token.kind = MibTokenKind::String;
                break;
            }
            position_++;
        }
    } else if (c == ':' && text_.compare(position_, 3, "::=") == 0) {
        position_ += 3;
        token.kind = MibTokenKind::Assign;
    } else if (c == '\'') {
        // '0F'H and '0101'B; a quote without its closing one on the line is one byte.
        size_t end = position_ + 1;
        while (end < text_.size() && text_[end] != '\'' && !IsLineEnd(text_[end]))
            end++;
        // Without a closing quote only the opening one is consumed, and what follows is read as
        // tokens of its own.
        position_ = end < text_.size() && text_[end] == '\'' ? end + 1 : position_ + 1;
        // Takes the suffix letter: '0F'H starting at 0 ends its quotes at 4 and the token at 5.
        // The test against start + 1 keeps a lone quote from swallowing the letter after it.
        if (position_ < text_.size() && IsLetter(text_[position_]) && text_[position_ - 1] == '\'' &&
            position_ > start + 1)
            position_++;
        token.kind = MibTokenKind::Other;
    } else if (c == '.' && position_ + 1 < text_.size() && text_[position_ + 1] == '.') {
        position_ += 2;
        token.kind = MibTokenKind::Other;
    } else {
        position_++;
        token.kind = MibTokenKind::Other;
    }
    token.text = text_.substr(start, position_ - start);
    return token;
}
