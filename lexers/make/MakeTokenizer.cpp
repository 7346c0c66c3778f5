#include "MakeTokenizer.h"

#include "MakeByteClasses.h"
#include "MakeLexer.h"

namespace make {

namespace {

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

void SetToken(MakeLexState &state, int32_t kind, int32_t length) {
    state.tokenKind = kind;
    state.tokenLength = length;
}

char ByteAt(MakeLexState &state, int32_t position, char defaultByte) {
    return state.cursor.At(position, defaultByte);
}

uint8_t ClassOf(char ch) {
    return byteClasses[ch];
}

/// The length of the run from `pos` of bytes outside the classes `stops`, at least 1:
/// the caller knows the byte at `pos` is outside them. Every stop set holds byte 0, so a
/// NUL in the text ends a run too; the step after it takes it as a plain byte.
int32_t RunLength(MakeLexState &state, uint8_t stops) {
    return state.cursor.SkipToStop(state.pos + 1, byteClasses, stops) - state.pos;
}

/// Bytes that would each be a TokChar without effect become one TokRun.
bool ScanRun(MakeLexState &state, uint8_t stops) {
    if (ClassOf(state.ch) & stops)
        return false;
    SetToken(state, TokRun, RunLength(state, stops));
    return true;
}

/// What a classified line makes of a token: separators and colons stand, anything
/// else begins a word.
void WordStartUnlessSeparator(MakeLexState &state) {
    switch (state.tokenKind) {
        case TokChar:
            if (IsBlank(state.ch))
                return;
            break;
        case TokLineEnd:
        case TokContinuation:
        case TokBadContinuation:
        case TokColon:
        case TokDoubleColon:
            return;
        default:
            break;
    }
    SetToken(state, TokWordStart, 0);
}

/// Blanks between the words of a classified line become one TokRun.
bool ScanBlankRun(MakeLexState &state) {
    if ((ClassOf(state.ch) & classBlank) == 0)
        return false;
    SetToken(state, TokRun,
             state.cursor.SkipWhile(state.pos + 1, state.docLength, byteClasses, classBlank) - state.pos);
    return true;
}

}  // namespace

bool ScanLineEnd(MakeLexState &state, int32_t position) {
    // At the step's position the pass has read both bytes already.
    const bool atPos = position == state.pos;
    const char here = atPos ? state.ch : ByteAt(state, position, 0);
    if (here == '\n') {
        SetToken(state, TokLineEnd, 1);
        return true;
    }
    if (here == '\r') {
        const char next = atPos ? state.chNext : ByteAt(state, position + 1, 0);
        SetToken(state, TokLineEnd, next == '\n' ? 2 : 1);
        return true;
    }
    if (position >= state.docLength) {
        SetToken(state, TokLineEnd, 0);
        state.atEnd = true;
        return true;
    }
    return false;
}

bool ScanEscape(MakeLexState &state) {
    if ((ClassOf(state.ch) & classEscape) == 0)
        return false;
    if (ScanLineEnd(state, state.pos))
        return true;
    const char ch = state.ch;
    const char next = state.chNext;
    if (ch == '\\') {
        if (next == '\\' || next == '#') {
            SetToken(state, TokEscape, 2);
        } else if (state.pos + 1 >= state.docLength) {
            // The document's last byte continues nothing; the end ends the line as usual.
            SetToken(state, TokChar, 1);
        } else if (ScanLineEnd(state, state.pos + 1)) {
            SetToken(state, TokContinuation, 1 + state.tokenLength);
        } else {
            SetToken(state, TokChar, 1);
            if (state.lexer->badEolCont) {
                int32_t blanks = 0;
                while (IsBlank(ByteAt(state, state.pos + 1 + blanks, 0)))
                    blanks++;
                if (blanks > 0 && ScanLineEnd(state, state.pos + 1 + blanks))
                    SetToken(state, TokBadContinuation, 1 + blanks);
            }
        }
        return true;
    }
    if (ch == '$') {
        switch (next) {
            case '(':
                SetToken(state, TokParenRef, 2);
                break;
            case '{':
                SetToken(state, TokBraceRef, 2);
                break;
            case '$':
                SetToken(state, TokDollarDollar, 2);
                break;
            default:  // a line end after a lone "$" still ends the line
                SetToken(state, TokDollarChar, DollarCharLength(next));
                break;
        }
        return true;
    }
    return false;
}

void ScanGeneric(MakeLexState &state) {
    if (!ScanEscape(state))
        SetToken(state, TokChar, 1);
}

void ScanAssignOp(MakeLexState &state) {
    if (ScanEscape(state))
        return;
    switch (state.ch) {
        case '=':
            SetToken(state, TokAssignOp, 1);
            break;
        case ':':
            if (state.chNext == ':')
                SetToken(state, TokDoubleColon, 2);
            else if (state.chNext == '=')
                SetToken(state, TokAssignOp, 2);
            else
                SetToken(state, TokColon, 1);
            break;
        case '+':
        case '?':
            SetToken(state, state.chNext == '=' ? TokAssignOp : TokChar, state.chNext == '=' ? 2 : 1);
            break;
        default:
            SetToken(state, TokChar, 1);
            break;
    }
}

bool IsSeparator(const MakeLexState &state) {
    switch (state.tokenKind) {
        case TokLineEnd:
        case TokContinuation:
        case TokBadContinuation:
            return true;
        case TokChar:
            return IsBlank(state.ch);
        default:
            return false;
    }
}

void TokenizeText(MakeLexState &state) {
    if (!ScanRun(state, textStops[state.currentKind]))
        ScanGeneric(state);
}

void TokenizeLine(MakeLexState &state) {
    if (ScanBlankRun(state))
        return;
    ScanAssignOp(state);
    WordStartUnlessSeparator(state);
}

void TokenizeLineStart(MakeLexState &state) {
    // Byte by byte: a tab that is the line's first byte makes it a tab-led line.
    ScanAssignOp(state);
    WordStartUnlessSeparator(state);
    // Only a "!" as the very first byte makes an nmake preprocessor line.
    if (state.tokenKind == TokWordStart && state.ch == '!' && state.current->length == 0)
        SetToken(state, TokNmakeMark, 1);
}

void TokenizeNmakeLine(MakeLexState &state) {
    if (ScanBlankRun(state))
        return;
    ScanAssignOp(state);
    switch (state.tokenKind) {
        case TokChar:
            if (!IsBlank(state.ch))
                SetToken(state, TokWordStart, 0);
            break;
        case TokLineEnd:
        case TokContinuation:
        case TokBadContinuation:
            break;
        case TokAssignOp:
        case TokColon:
        case TokDoubleColon:
            state.tokenKind = TokRun;
            break;
        default:
            SetToken(state, TokWordStart, 0);
            break;
    }
}

void TokenizeTabLine(MakeLexState &state) {
    ScanGeneric(state);
    if (state.tokenKind == TokLineEnd || (state.tokenKind == TokChar && IsBlank(state.ch)))
        return;
    // Only the first byte is taken: whatever begins here is scanned again as recipe text.
    SetToken(state, TokRecipeStart, 1);
}

void TokenizePrerequisites(MakeLexState &state) {
    if (ScanRun(state, prerequisiteStops))
        return;
    ScanAssignOp(state);
    if (state.tokenKind == TokAssignOp) {
        if (state.ch == ':')
            SetToken(state, TokColon, 1);  // ":=" is a colon followed by "="
        else
            state.tokenKind = TokRun;
    }
}

void TokenizeWord(MakeLexState &state) {
    if (ScanRun(state, wordStops))
        return;
    ScanAssignOp(state);
    switch (state.tokenKind) {
        case TokAssignOp:
            if (state.current->length > 0)
                SetToken(state, TokWordEnd, 0);
            break;
        case TokColon:
        case TokDoubleColon:
            if (state.parentKind == CtxDirectiveLine)
                SetToken(state, TokWordEnd, 0);
            break;
        default:
            if (IsSeparator(state))
                SetToken(state, TokWordEnd, 0);
            break;
    }
}

void TokenizeComment(MakeLexState &state) {
    const char ch = state.ch;
    if (ch == '\n' || ch == '\r' || ch == '\\' || ch == 0) {
        ScanGeneric(state);
        return;
    }
    // Comment text is one run up to the next line end or backslash; "$" means nothing here.
    SetToken(state, TokRun, RunLength(state, classLineEnd));
}

void TokenizeRefName(MakeLexState &state) {
    if (ScanRun(state, refNameStops))
        return;
    ScanGeneric(state);
    if (IsSeparator(state) || (state.tokenKind == TokChar && (state.ch == ')' || state.ch == '}')))
        SetToken(state, TokNameEnd, 0);
}

void Tokenize(MakeLexState &state) {
    // A switch rather than a table of functions, so that each tokenizer is inlined here.
    switch (state.currentKind) {
        case CtxLineStart:
            TokenizeLineStart(state);
            break;
        case CtxPlainLine:
        case CtxDirectiveLine:
            TokenizeLine(state);
            break;
        case CtxNmakeLine:
            TokenizeNmakeLine(state);
            break;
        case CtxTabLine:
            TokenizeTabLine(state);
            break;
        case CtxPrerequisites:
            TokenizePrerequisites(state);
            break;
        case CtxWord:
            TokenizeWord(state);
            break;
        case CtxComment:
            TokenizeComment(state);
            break;
        case CtxRefName:
            TokenizeRefName(state);
            break;
        default:  // the text contexts; the root is never current
            TokenizeText(state);
            break;
    }
}

}  // namespace make
