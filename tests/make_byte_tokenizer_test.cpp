// The fast tokenizers (runs of plain bytes, blank runs, reads straight from the window)
// against a byte-by-byte tokenizer that takes every plain byte as its own TokChar: both
// drive the same context machine, and must give the same styles and fold levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "LexRequest.h"
#include "MemoryDocument.h"
#include "make/MakeContextMachine.h"
#include "make/MakeKinds.h"
#include "make/MakeLexState.h"
#include "make/MakeLexer.h"
#include "make/MakePass.h"
#include "make_test_support.h"

using namespace make;

namespace {

// A deliberately plain tokenizer: one byte per token wherever a byte has no meaning,
// comment text as one run, no look at the read window.
namespace plain {

// The default byte stands in for a position outside the document. LineEnd and Escape pass 0, while
// the comment run passes '\n' so that it stops at the end of the text.
char At(MakeLexState &state, int32_t position, char defaultByte) {
    return state.request->accessor.CharAt(position, defaultByte);
}

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

void Set(MakeLexState &state, int32_t kind, int32_t length) {
    state.tokenKind = kind;
    state.tokenLength = length;
}

// Sets a token and returns true when a line end or the end of the document is at the position;
// otherwise the token is left as it was, which Escape relies on. The end is judged by position and
// not by the byte, because a NUL inside the text also reads as 0.
bool LineEnd(MakeLexState &state, int32_t position) {
    const char here = At(state, position, 0);
    if (here == '\n') {
        Set(state, TokLineEnd, 1);
    } else if (here == '\r') {
        // CR LF is one token of two bytes, so it ends one line and not two; a lone CR is one byte.
        Set(state, TokLineEnd, At(state, position + 1, 0) == '\n' ? 2 : 1);
    } else if (position >= state.docLength) {
        // The end of the document closes the last line with a token of no length, and atEnd tells
        // it apart from a real line end.
        Set(state, TokLineEnd, 0);
        state.atEnd = true;
    } else {
        return false;
    }
    return true;
}

// Tries what means the same in all contexts: line ends, backslashes and dollars. True means that
// the token is set; false leaves the byte to the caller, which decides what it means in its own
// context.
bool Escape(MakeLexState &state) {
    if (LineEnd(state, state.pos))
        return true;
    if (state.ch == '\\') {
        // The pair is taken whole so that its second byte loses its meaning. In two backslashes
        // followed by a line end, the second one continues nothing and the line ends there.
        if (state.chNext == '\\' || state.chNext == '#') {
            Set(state, TokEscape, 2);
            return true;
        }
        // This must come before the LineEnd test below: one past the last byte LineEnd answers
        // true with length 0, which would turn a final backslash into a continuation.
        if (state.pos + 1 >= state.docLength) {  // the last byte continues nothing
            Set(state, TokChar, 1);
            return true;
        }
        if (LineEnd(state, state.pos + 1)) {
            // LineEnd has just stored the length of the line end, so the continuation is 2 bytes
            // with LF or a lone CR and 3 with CR LF.
            Set(state, TokContinuation, 1 + state.tokenLength);
            return true;
        }
        // The plain byte is the fallback, and it stands unless blanks and then a line end follow.
        Set(state, TokChar, 1);
        if (state.lexer->badEolCont) {
            int32_t blanks = 0;
            while (IsBlank(At(state, state.pos + 1 + blanks, 0)))
                blanks++;
            // LineEnd overwrites the token when it succeeds, so the line below sets it anew. The
            // new length covers the backslash and the blanks but not the line end: a backslash,
            // two blanks and LF give 3, and the LF is read as the next token.
            if (blanks > 0 && LineEnd(state, state.pos + 1 + blanks))
                Set(state, TokBadContinuation, 1 + blanks);
        }
        return true;
    }
    // A dollar takes the byte after it along, as in "$@", unless that byte is a blank, a line end
    // or one of # * : =. Then the token is the dollar alone and the next byte keeps its meaning,
    // so "A = $" still ends its line.
    if (state.ch == '$') {
        const char next = state.chNext;
        if (next == '(')
            Set(state, TokParenRef, 2);
        else if (next == '{')
            Set(state, TokBraceRef, 2);
        else if (next == '$')
            Set(state, TokDollarDollar, 2);
        else if (next == '\t' || next == ' ' || next == '#' || next == '*' || next == ':' || next == '=' ||
                 next == '\r' || next == '\n')
            Set(state, TokDollarChar, 1);
        else
            Set(state, TokDollarChar, 2);
        return true;
    }
    return false;
}

// For contexts where ':' and '=' are ordinary text.
void Generic(MakeLexState &state) {
    if (!Escape(state))
        Set(state, TokChar, 1);
}

// Escapes go first, then the longest operator wins: ":=" and "::" are two bytes, a lone ':' is
// one. "::=" therefore reads as "::" and then "=". A '+' or '?' without '=' after it is a plain
// byte.
void AssignOp(MakeLexState &state) {
    if (Escape(state))
        return;
    const char ch = state.ch;
    const char next = state.chNext;
    if (ch == '=')
        Set(state, TokAssignOp, 1);
    else if (ch == ':')
        Set(state,
            next == ':'   ? TokDoubleColon
            : next == '=' ? TokAssignOp
                          : TokColon,
            next == ':' || next == '=' ? 2 : 1);
    else if ((ch == '+' || ch == '?') && next == '=')
        Set(state, TokAssignOp, 2);
    else
        Set(state, TokChar, 1);
}

// Judges the token already set, so a tokenizer call must come first. The blank test needs TokChar
// as well, since state.ch is just the first byte of the token.
bool Separator(MakeLexState &state) {
    const int32_t kind = state.tokenKind;
    return kind == TokLineEnd || kind == TokContinuation || kind == TokBadContinuation ||
           (kind == TokChar && IsBlank(state.ch));
}

// Reads a byte between words. Blanks, line ends, continuations and colons are passed on as they
// are; anything else, even an assignment operator or a reference, begins a word.
void Line(MakeLexState &state) {
    AssignOp(state);
    const int32_t kind = state.tokenKind;
    if (Separator(state) || kind == TokColon || kind == TokDoubleColon)
        return;
    // With length 0 the position stays put, so the same byte is read again in the context the
    // machine moves to.
    Set(state, TokWordStart, 0);
}

// Picks the token rules by the kind of the innermost context. Several cases first tokenize the
// byte in the general way and then narrow or replace the result, so the order of the calls inside
// a case matters.
void Tokenize(MakeLexState &state) {
    switch (state.currentKind) {
        case CtxLineStart:
            Line(state);
            // Line has already made a word start of the '!', so the mark is recognised from the
            // byte itself, and only while nothing of the line has been taken.
            if (state.tokenKind == TokWordStart && state.ch == '!' && state.current->length == 0)
                Set(state, TokNmakeMark, 1);
            return;
        case CtxPlainLine:
        case CtxDirectiveLine:
            Line(state);
            return;
        case CtxNmakeLine:
            AssignOp(state);
            if (Separator(state))
                return;
            // Operators and colons have no meaning on these lines. They become plain runs and keep
            // their length, so "::" is a run of two bytes.
            if (state.tokenKind == TokAssignOp || state.tokenKind == TokColon ||
                state.tokenKind == TokDoubleColon)
                state.tokenKind = TokRun;
            else
                Set(state, TokWordStart, 0);
            return;
        case CtxTabLine:
            Generic(state);
            // Blanks and the line end leave the context as it is. Any other token, a continuation
            // or an escape included, is replaced by the one-byte recipe start below.
            if (state.tokenKind == TokLineEnd || (state.tokenKind == TokChar && IsBlank(state.ch)))
                return;
            Set(state, TokRecipeStart, 1);
            return;
        case CtxPrerequisites:
            AssignOp(state);
            // Among prerequisites just the colon of ":=" counts: it is cut to one byte, and the
            // '=' is then read by itself and becomes a run. "+=" and "?=" become runs of two
            // bytes.
            if (state.tokenKind == TokAssignOp) {
                if (state.ch == ':')
                    Set(state, TokColon, 1);
                else
                    state.tokenKind = TokRun;
            }
            return;
        case CtxWord:
            AssignOp(state);
            if (state.tokenKind == TokAssignOp) {
                // An operator ends a word that has bytes, but is itself the token in an empty one.
                // In "A=1" the '=' first ends the word "A" with length 0; Line then starts a new
                // word at the same '=', and there the operator is taken. Without the length test
                // the two zero-length tokens would alternate without moving on.
                if (state.current->length > 0)
                    Set(state, TokWordEnd, 0);
            } else if (state.tokenKind == TokColon || state.tokenKind == TokDoubleColon) {
                // A colon ends the word early on a directive line; under any other parent the
                // colon token goes to the machine from inside the word.
                if (state.parentKind == CtxDirectiveLine)
                    Set(state, TokWordEnd, 0);
            } else if (Separator(state)) {
                // The separator is not consumed here: it is read again after the word has ended.
                Set(state, TokWordEnd, 0);
            }
            return;
        case CtxComment: {
            const char ch = state.ch;
            // A NUL goes through Generic because state.ch is also 0 at the end of the document,
            // which LineEnd must see. A NUL further on in a run does not stop it.
            if (ch == '\n' || ch == '\r' || ch == '\\' || ch == 0) {
                Generic(state);
                return;
            }
            int32_t count = 0;
            // The first byte has passed the test above, so the count is at least 1 and the run
            // always moves the position on.
            for (char b = ch; b != '\n' && b != '\r' && b != '\\'; b = At(state, state.pos + count, '\n'))
                count++;
            Set(state, TokRun, count);
            return;
        }
        case CtxRefName:
            Generic(state);
            // The name ends before the blank, line end or closing bracket, with length 0, so that
            // the enclosing context gets to read that byte.
            if (Separator(state) || (state.tokenKind == TokChar && (state.ch == ')' || state.ch == '}')))
                Set(state, TokNameEnd, 0);
            return;
        default:
            Generic(state);
            return;
    }
}

/// One Lex call with the plain tokenizer: the pass loop as written, one step per token.
void Lex(MakeLexer *lexer, MemoryDocument &document, int32_t start, int32_t length) {
    const int32_t size = document.Length();
    // The start is clamped first, so that size - start below cannot be negative.
    start = std::min(start, size);
    length = std::max(0, std::min(length, size - start));
    LexRequest request(&document, lexer, start, length);
    int32_t restart = FindRestartLine(request, start);
    // A fold header depends on the line after it, so with folding the pass also redoes the logical
    // line before. restart - 1 is a byte of that line.
    if (lexer->fold && restart > 0)
        restart = FindRestartLine(request, restart - 1);
    {
        MakeLexState state(request, *lexer, restart);
        request.RestartAt(state.pos);
        InitLineState(state);
        state.current = state.tree.OpenChildAtEnd(&state.root, CtxLineStart, 0);
        while (state.current && !request.done) {
            state.currentKind = state.current->kind;
            // The parent matters for words, where a colon is treated differently on a directive
            // line.
            state.parentKind = state.current->parent ? state.current->parent->kind : 0;
            state.ch = request.accessor.CharAt(state.pos, 0);
            state.chNext = request.accessor.CharAt(state.pos + 1, 0);
            Tokenize(state);
            // The machine gets the token while the position is still at its first byte; the
            // position moves afterwards.
            state.current = ApplyToken(state, state.current);
            state.pos += state.tokenLength;
        }
        FlushFoldLevels(state);
        WriteEmptyLastLine(state);
    }
    request.accessor.Flush();
}

}  // namespace plain

/// Pieces that mean something somewhere, so that random texts reach every context.
const std::vector<std::string> &Pieces() {
    // The NUL piece is built by count, since a "\0" literal converted to a string would be empty.
    static const std::vector<std::string> pieces = {"a",         "b",         "x",
                                                    " ",         "\t",        "\n",
                                                    "\r",        "\r\n",      "\\",
                                                    "$",         "(",         ")",
                                                    "{",         "}",         "#",
                                                    ":",         "=",         "+",
                                                    "?",         ";",         "!",
                                                    ",",         "*",         "%",
                                                    "\x80",      "\xff",      std::string(1, '\0'),
                                                    "$(",        "${",        "$$",
                                                    "\\\n",      "\\ \n",     "include ",
                                                    "vpath ",    "export ",   "define ",
                                                    "patsubst ", "if ",       "!include ",
                                                    "!IF ",      "::",        ":=",
                                                    "+=",        "?=",        "a: ",
                                                    "A = ",      "$(a)",      "${b}",
                                                    "$@",        "ifdef ",    "endif",
                                                    "\\#",       "include a", "$($(a)_b)",
                                                    "$(a$(b",    "${$(c)}"};
    return pieces;
}

struct Variant {
    const char *name;
    maketest::Options options;
};

// GoogleTest finds this by argument lookup and prints the variant's name in failures instead of
// its raw bytes.
void PrintTo(const Variant &variant, std::ostream *out) {
    *out << variant.name;
}

class MakeByteTokenizer : public ::testing::TestWithParam<Variant> {};

TEST_P(MakeByteTokenizer, RunsChangeNoStyleAndNoLevel) {
    // A fixed seed with plain remainders gives the same texts with any standard library, so the
    // round number in a failure is enough to find the text again.
    std::mt19937 random(20261221);
    const std::vector<std::string> &pieces = Pieces();
    for (int round = 0; round < 1500; round++) {
        std::string text;
        // The count can be 0, which brings the empty document into the test.
        const int count = int(random() % 60);
        for (int i = 0; i < count; i++)
            text += pieces[random() % pieces.size()];
        if (round % 10 == 0) {
            // Long texts, so that runs meet the ends of the 4000-byte read window.
            const std::string unit = text.empty() ? std::string("a") : text;
            while (text.size() < 9000)
                text += unit;
        }
        MemoryDocument fast(text);
        MemoryDocument bytewise(text);
        // One lexer serves both sides, so the options and word lists cannot differ between them.
        MakeLexer *lexer = maketest::NewLexer(GetParam().options);
        lexer->Lex(0, fast.Length(), 0, &fast);
        plain::Lex(lexer, bytewise, 0, bytewise.Length());
        ASSERT_EQ(maketest::StyleString(fast), maketest::StyleString(bytewise)) << "round " << round;
        ASSERT_EQ(fast.Levels(), bytewise.Levels()) << "round " << round;
        // A restyle from inside the text reads the window from elsewhere.
        const int32_t start = text.empty() ? 0 : int32_t(random() % text.size());
        // The range may run past the end of the text: start 8 with length 10 in a text of 10
        // bytes. plain::Lex cuts that to 2, and the fast lexer has to come to the same result.
        const int32_t length = int32_t(random() % (text.size() + 1));
        lexer->Lex(unsigned(start), length, 0, &fast);
        plain::Lex(lexer, bytewise, start, length);
        ASSERT_EQ(maketest::StyleString(fast), maketest::StyleString(bytewise)) << "round " << round;
        ASSERT_EQ(fast.Levels(), bytewise.Levels()) << "round " << round;
        lexer->Release();
    }
}

/// Both ways of styling a text, whole and from inside it, must give the same bytes and levels.
void ExpectSameAsBytewise(const maketest::Options &options, const std::string &text, std::mt19937 &random,
                          const std::string &what) {
    MemoryDocument fast(text);
    MemoryDocument bytewise(text);
    MakeLexer *lexer = maketest::NewLexer(options);
    lexer->Lex(0, fast.Length(), 0, &fast);
    plain::Lex(lexer, bytewise, 0, bytewise.Length());
    // EXPECT and not ASSERT, so that the second pass still runs and the lexer is released after a
    // mismatch.
    EXPECT_EQ(maketest::StyleString(fast), maketest::StyleString(bytewise)) << what;
    EXPECT_EQ(fast.Levels(), bytewise.Levels()) << what;
    const int32_t start = text.empty() ? 0 : int32_t(random() % text.size());
    lexer->Lex(unsigned(start), fast.Length() - start, 0, &fast);
    plain::Lex(lexer, bytewise, start, bytewise.Length() - start);
    EXPECT_EQ(maketest::StyleString(fast), maketest::StyleString(bytewise)) << what << ", from " << start;
    EXPECT_EQ(fast.Levels(), bytewise.Levels()) << what << ", from " << start;
    lexer->Release();
}

// Expects text with bare LF ends; an existing CR LF would become CR CR LF.
std::string WithCrLf(const std::string &text) {
    std::string converted;
    for (char ch : text) {
        if (ch == '\n')
            converted += '\r';
        converted += ch;
    }
    return converted;
}

TEST(MakeByteTokenizerWords, EveryLengthAndListEntryGetsTheAnswerOfTheSteps) {
    // Lists with words about the lengths where a word stops fitting the copy it is looked
    // up in (64 bytes for a directive, 128 for a function) and with prefix entries.
    const std::string d63(63, 'd'), d64(64, 'd'), d80(80, 'd');
    const std::string f63(63, 'f'), f64(64, 'f'), f80(80, 'f');
    // Each pair holds the directive list and the function list of one lexer. The third has a
    // prefix mark with no letters behind it in both.
    const std::vector<std::pair<std::string, std::string>> lists = {
        {"define endef export " + d63 + " " + d64 + " " + d80 + " " + std::string(62, 'd'),
         "patsubst " + f63 + " " + f64 + " " + f80},
        {"export define ^ddd ^" + d63 + " ^" + std::string(70, 'd'), "^fff ^" + f64},
        {"^", "^"},
        {"include ^" + d64, "^" + std::string(79, 'f')},
    };
    // Each 'W' is replaced by a random word of its own, so the two in "W W" usually differ. The
    // shapes put words in directive, target, assignment, recipe and reference positions.
    const std::vector<std::string> shapes = {
        "W\n",          "W = v\n",      "W: p\n",      "W x\n",
        "export W\n",   "define W x\n", "W W\n",       "\tW\n",
        "a = $(W x)\n", "$(W)\n",       "include W\n", "W#c\n",
        "W \\\n x\n",   "x: $(W a)\n",  "W := $(W)\n", "ifdef W\nendif\n",
    };
    std::mt19937 random(17);
    for (size_t l = 0; l < lists.size(); l++) {
        const maketest::Options options = {{"lexer.makefile.directives", lists[l].first.c_str()},
                                           {"lexer.makefile.functions", lists[l].second.c_str()}};
        for (int round = 0; round < 40; round++) {
            std::string text;
            for (int line = 0; line < 40; line++) {
                const std::string &shape = shapes[random() % shapes.size()];
                for (char ch : shape) {
                    if (ch != 'W') {
                        text += ch;
                        continue;
                    }
                    // A word of 1 to 80 bytes, mostly of the byte the lists' long words are made of.
                    const size_t length = 1 + random() % 80;
                    const char letter = random() % 2 ? 'd' : 'f';
                    text += std::string(length, letter);
                    // A changed last byte gives near-misses: 63 times 'd' and then 'x' shares all
                    // but its last byte with the 64-byte entry, yet still begins with the 63-byte
                    // prefix.
                    if (random() % 4 == 0)
                        text.back() = 'x';
                }
            }
            const std::string what = "list " + std::to_string(l) + ", round " + std::to_string(round);
            ExpectSameAsBytewise(options, text, random, what + ", LF");
            ExpectSameAsBytewise(options, WithCrLf(text), random, what + ", CR LF");
            // Stops at the first failing round, as later ones would mostly repeat the same
            // difference.
            if (HasFailure())
                return;
        }
    }
}

// With bad.eol.cont off, Escape yields no TokBadContinuation, and with fold off the pass does not
// step back a further line, so the last variant takes the other side of both branches.
const Variant variants[] = {
    {"Defaults", {}},
    {"EveryIdentOption",
     {{"lexer.makefile.unterminated.ident", "1"},
      {"lexer.makefile.var.in.ident", "1"},
      {"lexer.makefile.ident.in.target", "1"},
      {"lexer.makefile.ident.in.recipe", "1"},
      {"lexer.makefile.ident.in.pre.requisite", "1"}}},
    {"FoldAndBadContinuationsOff", {{"fold", "0"}, {"lexer.makefile.bad.eol.cont", "0"}}},
};

// The name becomes part of the test name, where GoogleTest accepts no blanks or punctuation; hence
// the run-together variant names.
INSTANTIATE_TEST_SUITE_P(Make, MakeByteTokenizer, ::testing::ValuesIn(variants),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
