// The fast tokenizers of the Mib lexer (runs of string and blank bytes, blanks read with
// the token before them, reads straight from the window, scanners tried on their first
// byte) against plain ones that read every byte through CharAt and take every plain byte
// as its own token: both run in the lexer's own token loop and context machine and must
// write the same styles, fold levels and restart points.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "LexRequest.h"
#include "MemoryDocument.h"
#include "mib/MibContextMachine.h"
#include "mib/MibKinds.h"
#include "mib/MibLexState.h"
#include "mib/MibLexer.h"
#include "mib/MibPass.h"
#include "mib_test_support.h"

using namespace mib;

namespace {

namespace plain {

// Holds a byte-at-a-time model of the Mib tokenizers and the tests that compare it with the
// lexer's normal pass. Each reader of one form, such as Comment or Assign, either records a token
// through Set and returns true, or returns false with the state untouched, so that callers can
// chain them with "||". Tokenize picks the reader for the current context, PlainReader puts it
// into a token reader, and Pass runs that from the start of the document. LexWith produces an
// Outcome by either route, and the tests require equal Outcomes for random text, generated
// definitions and corpus files.
char At(MibLexState &state, int32_t position, char defaultByte) {
    return state.request->accessor.CharAt(position, defaultByte);
}

// A length of 0 is allowed and means that the token takes no bytes. The end-of-document flag is
// not touched here; LineEnd sets it.
void Set(MibLexState &state, int32_t kind, int32_t length) {
    state.tokenKind = kind;
    state.tokenLength = length;
}

// Plain ASCII ranges, so the locale has no say and bytes from 0x80 up are never letters.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
bool IsBinary(char c) {
    return c == '0' || c == '1';
}

// The byte is tested before the position. At the end CharAt returns the default 0, which is no
// line end, and the position check then decides; a real zero byte inside the document fails that
// check and stays ordinary text.
bool LineEnd(MibLexState &state) {
    const char c = At(state, state.position, 0);
    if (c == '\n') {
        Set(state, TokLineEnd, 1);
        return true;
    }
    if (c == '\r') {
        // CR LF is one token of 2 bytes. A CR that is the last byte gets the default 0 for its
        // neighbour and has length 1.
        Set(state, TokLineEnd, At(state, state.position + 1, 0) == '\n' ? 2 : 1);
        return true;
    }
    if (state.position >= state.documentLength) {
        Set(state, TokLineEnd, 0);
        state.atDocumentEnd = true;
        return true;
    }
    return false;
}

bool Comment(MibLexState &state) {
    if (state.ch != '-' || state.chNext != '-')
        return false;
    // Starts behind the opening "--" with no previous byte, so the opening hyphens cannot count
    // towards the closing pair. "---" is therefore still open after 3 bytes, while "----" closes
    // at 4.
    int32_t i = 2;
    int previous = -1;
    for (;;) {
        // The default '\n' makes the end of the document stop the loop just as a line end does.
        // The line end itself is not part of the comment.
        const char c = At(state, state.position + i, '\n');
        if (c == '\r' || c == '\n')
            break;
        // The second hyphen of a pair closes the comment and belongs to it: "-- c --" has length
        // 7, and text after it on the line is read normally.
        if (previous == '-' && c == '-') {
            i++;
            break;
        }
        i++;
        previous = static_cast<unsigned char>(c);
    }
    Set(state, TokComment, i);
    return true;
}

// Reads a quoted number with its radix letter. The octet argument is the number of digits that
// fill one byte, 2 for hex and 8 for binary. "'0A'H" has 2 digits and is a TokNumber of length 5;
// "'ABC'H" has 3, which 2 does not divide, and is a TokBadString of length 6. "''H" passes, since
// 0 divides evenly.
bool Literal(MibLexState &state, bool (*isDigit)(char), char letter, int32_t octet) {
    if (state.ch != '\'')
        return false;
    int32_t n = 0;
    for (;;) {
        const char c = At(state, state.position + 1 + n, 0);
        if (c == '\'')
            break;
        // Also ends an unclosed literal: neither a line end nor the default 0 at the end of the
        // document is a digit.
        if (!isDigit(c))
            return false;
        n++;
    }
    const char closing = At(state, state.position + 2 + n, 0);
    // The letter is passed in lower case; the second comparison derives its capital, so "h" and
    // "H" both match.
    if (closing != letter && closing != letter - 'a' + 'A')
        return false;
    Set(state, n % octet == 0 ? TokNumber : TokBadString, n + 3);
    return true;
}

bool WordOrNumber(MibLexState &state) {
    // Binary digits are hex digits too, so "'101'B" passes the digit loop of the first call and
    // fails only at its letter. The second call then starts again with the binary rules.
    if (state.ch == '\'')
        return Literal(state, IsHex, 'h', 2) || Literal(state, IsBinary, 'b', 8);
    int32_t n = 1;
    if (IsDigit(state.ch)) {
        while (IsDigit(At(state, state.position + n, 0)))
            n++;
        Set(state, TokNumber, n);
        return true;
    }
    if (IsLetter(state.ch)) {
        // Hyphens continue a word even in pairs, so "a--b" is one word of 4 bytes and starts no
        // comment.
        for (char c = At(state, state.position + n, 0); IsLetter(c) || IsDigit(c) || c == '-';
             c = At(state, state.position + n, 0))
            n++;
        Set(state, TokWord, n);
        return true;
    }
    return false;
}

// Looks at three bytes at once, so "::" without "=" is refused and its colons are read singly.
bool Assign(MibLexState &state) {
    if (state.ch != ':' || state.chNext != ':' || state.chNext2 != '=')
        return false;
    Set(state, TokAssign, 3);
    return true;
}

void General(MibLexState &state) {
    if (LineEnd(state) || Comment(state) || WordOrNumber(state) || Assign(state))
        return;
    const char c = state.ch;
    // Reached by any byte that starts none of the forms above, including an apostrophe whose
    // literal turned out to be invalid.
    Set(state, c == '"' ? TokQuoteOpen : c == '(' ? TokParenOpen : c == '{' ? TokBraceOpen : TokChar, 1);
}

void String(MibLexState &state) {
    if (state.ch == '"') {
        Set(state, TokQuoteClose, 1);
    } else if (LineEnd(state)) {
        // In mode 1 a blank line closes the string. The length goes back to 0, so the line end
        // LineEnd had found is not taken and is read again outside the string.
        if (state.blankLine && state.lexer->stringHelperMode == 1)
            Set(state, TokQuoteClose, 0);
    } else if (state.lexer->stringHelperMode == 2 && Assign(state)) {
        // Replaces the TokAssign that Assign has just recorded, giving "::=" inside a string its
        // own kind.
        Set(state, TokStringAssign, 3);
    } else {
        Set(state, TokStringChar, 1);
    }
}

void Parens(MibLexState &state) {
    if (LineEnd(state)) {
        // A line end closes the parentheses with length 0, which leaves the line end itself to the
        // context outside.
        Set(state, TokParenClose, 0);
        return;
    }
    if (Comment(state))
        return;
    if (WordOrNumber(state)) {
        if (state.tokenKind == TokWord)
            state.tokenKind = TokParenWord;
        return;
    }
    Set(state, state.ch == ')' ? TokParenClose : TokChar, 1);
}

// Also the base for named numbers and sequence items, where Tokenize renames some of its tokens.
// Assign is not tried, so "::=" in braces comes out as three single bytes.
void Braces(MibLexState &state) {
    if (LineEnd(state) || Comment(state) || WordOrNumber(state))
        return;
    Set(state, state.ch == '}' ? TokBraceClose : TokChar, 1);
}

void OidValue(MibLexState &state) {
    if (LineEnd(state) || Comment(state))
        return;
    // Only the first word becomes the parent. Later words and all numbers fall through to the last
    // line, which overwrites the token just found: after "iso", the "org" of "org(3)" is taken one
    // byte at a time.
    if (WordOrNumber(state) && state.tokenKind == TokWord && state.current->wordCount == 0) {
        state.tokenKind = TokOidParent;
        return;
    }
    Set(state, state.ch == '}' ? TokBraceClose : TokChar, 1);
}

void SymbolList(MibLexState &state) {
    if (LineEnd(state) || Comment(state))
        return;
    // Every word here is a symbol; a number falls through and becomes a single TokChar.
    if (WordOrNumber(state) && state.tokenKind == TokWord) {
        state.tokenKind = TokSymbol;
        return;
    }
    Set(state, state.ch == ';' ? TokSemicolon : TokChar, 1);
}

void Tokenize(MibLexState &state) {
    switch (state.contextKind) {
        case CtxString:
            return String(state);
        case CtxBraces:
            return Braces(state);
        case CtxNamedNumbers:
            Braces(state);
            if (state.tokenKind == TokWord)
                state.tokenKind = TokNamedNumber;
            return;
        case CtxSequenceItem:
            Braces(state);
            if (state.tokenKind == TokChar && state.ch == ',')
                state.tokenKind = TokComma;
            return;
        case CtxOidValue:
            return OidValue(state);
        case CtxParens:
            return Parens(state);
        case CtxSymbolList:
            return SymbolList(state);
        default:
            return General(state);
    }
}

/// The plain tokenizers in the lexer's own token loop, which then takes every plain byte
/// as its own token.
struct PlainReader {
    // Every context gets the same function, because Tokenize does its own switch on the context
    // kind.
    PlainReader() { std::fill(std::begin(tokenizers), std::end(tokenizers), Tokenize); }
    // Must stay declared before reader, which is initialized from it.
    MibTokenizer tokenizers[mibContextCount];
    MibTokenReader reader{tokenizers, false};
};

/// One pass from position 0 over the requested range, a token per step, every byte read
/// through CharAt.
void Pass(MibLexer &lexer, LexRequest &request) {
    static const PlainReader plainReader;
    MibLexState state(request, &lexer, 0);
    state.line = 0;
    request.RestartAt(0);
    RunPass(state, plainReader.reader, false);
}

}  // namespace plain

struct Outcome {
    std::string styles;
    std::vector<int32_t> levels;
    std::vector<int32_t> points;
};

Outcome LexWith(const std::string &text, int mode, bool extras, int32_t length, bool plainPass) {
    MemoryDocument document(text);
    MibLexer *lexer = mibtest::NewMib();
    lexer->PropertySet("lexer.mib.string.termination.helper.mode", std::to_string(mode).c_str());
    if (extras)
        lexer->PropertySet("lexer.mib.extra.keywords", "^X- INTEGER");
    if (plainPass) {
        LexRequest request(&document, lexer, 0, length);
        plain::Pass(*lexer, request);
        // The plain route bypasses Lex, so the accessor has to be flushed here before the styles
        // are read from the document.
        request.accessor.Flush();
    } else {
        lexer->Lex(0, length, 0, &document);
    }
    // Collected before Release, since the restart points come from the lexer.
    Outcome outcome{mibtest::StyleText(document.Styles()), document.Levels(), mibtest::RestartPoints(*lexer)};
    lexer->Release();
    return outcome;
}

// Pieces of modules and of broken text, chosen to cross every run the fast pass takes.
const char *const pieces[] = {
    " ",
    "  ",
    "\t",
    "        ",
    "\n",
    "\r\n",
    "\r",
    "\n\n",
    "   \n",
    "\t \r\n",
    "\"",
    "\"text with words\"",
    "\"  \"",
    "::=",
    " ::= ",
    ":",
    "::",
    "{",
    "}",
    "(",
    ")",
    ",",
    ";",
    "-",
    "--",
    "---",
    "----",
    "-- c --",
    "-- comment to the end",
    "--x--y",
    "- -",
    "'0A'H",
    "'ABC'H",
    "'101'B",
    "'10101010'B",
    "''H",
    "'12'B",
    "'",
    "'0a'h",
    "x",
    "ifIndex",
    "ifIndex-2",
    "a--b",
    "X-Foo",
    "X-",
    "OBJECT-TYPE",
    "SYNTAX",
    "SEQUENCE",
    "OF",
    "OBJECT",
    "IDENTIFIER",
    "INTEGER",
    "DESCRIPTION",
    "IMPORTS",
    "EXPORTS",
    "FROM",
    "END",
    "MACRO",
    "TEXTUAL-CONVENTION",
    "read-only",
    "current",
    "Integer32",
    "DisplayString",
    "SIZE",
    "12345",
    "7",
    "\x80\xff",
};

std::string Piece(std::mt19937 &random) {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out;
        for (const char *piece : pieces)
            out.push_back(piece);
        // Added as a std::string because a zero byte in the C string table would end the piece at
        // once.
        out.push_back(std::string(1, '\0'));
        // Lengths just below and at 64 and 128 put run ends on both sides of those sizes.
        out.push_back(std::string(63, 'q'));
        out.push_back(std::string(64, 'q'));
        out.push_back("X-" + std::string(70, 'z'));
        out.push_back(std::string(127, 'k'));
        out.push_back(std::string(128, 'k'));
        out.push_back(std::string(40, ' '));
        out.push_back("\"" + std::string(300, 's') + " " + std::string(20, ' ') + "x\"");
        return out;
    }();
    return all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(random)];
}

TEST(MibBytePassTest, FastPassEqualsAPlainPassOnBrokenText) {
    // The fixed seed makes a failing document number repeatable with the same standard library;
    // the distributions may give other texts with another one.
    std::mt19937 random(4);
    for (int doc = 0; doc < 400; doc++) {
        std::string text;
        const size_t target = std::uniform_int_distribution<size_t>(1, 12000)(random);
        while (text.size() < target)
            text += Piece(random);
        const int mode = doc % 3;
        // Every fourth document is lexed only up to a random length, which may be 0 or cut a token
        // in two. These documents have odd numbers, so they always run with the extra keywords.
        const int32_t length = doc % 4 == 3
                                   ? int32_t(std::uniform_int_distribution<size_t>(0, text.size())(random))
                                   : int32_t(text.size());
        const bool extras = doc % 2 == 1;
        const Outcome fast = LexWith(text, mode, extras, length, false);
        const Outcome slow = LexWith(text, mode, extras, length, true);
        // Stops at the first difference, as later documents would only add more very long strings
        // to the output.
        ASSERT_EQ(fast.styles, slow.styles) << "document " << doc << " mode " << mode;
        ASSERT_EQ(fast.levels, slow.levels) << "document " << doc << " mode " << mode;
        ASSERT_EQ(fast.points, slow.points) << "document " << doc << " mode " << mode;
    }
}

TEST(MibBytePassTest, FastPassEqualsAPlainPassOnRealModules) {
    const std::string text = mibtest::Definitions(60);
    for (int mode = 0; mode < 3; mode++) {
        const Outcome fast = LexWith(text, mode, false, int32_t(text.size()), false);
        const Outcome slow = LexWith(text, mode, false, int32_t(text.size()), true);
        EXPECT_EQ(fast.styles, slow.styles);
        EXPECT_EQ(fast.levels, slow.levels);
        EXPECT_EQ(fast.points, slow.points);
    }
}

TEST(MibBytePassTest, FastPassEqualsAPlainPassOnTheCorpus) {
    const std::string dir = std::string(TINTWORKS_CORPUS_DIR) + "/mib";
    DIR *handle = opendir(dir.c_str());
    if (!handle)
        GTEST_SKIP() << "no corpus at " << dir;
    std::vector<std::string> names;
    while (dirent *entry = readdir(handle)) {
        // Skips "." and "..", and hidden files with them.
        if (entry->d_name[0] != '.')
            names.push_back(entry->d_name);
    }
    closedir(handle);
    for (const std::string &name : names) {
        // Binary mode keeps CR LF pairs as they are in the file.
        std::ifstream in(dir + "/" + name, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string text = buffer.str();
        const Outcome fast = LexWith(text, 2, false, int32_t(text.size()), false);
        const Outcome slow = LexWith(text, 2, false, int32_t(text.size()), true);
        EXPECT_EQ(fast.styles, slow.styles) << name;
        EXPECT_EQ(fast.levels, slow.levels) << name;
        EXPECT_EQ(fast.points, slow.points) << name;
    }
}

}  // namespace
