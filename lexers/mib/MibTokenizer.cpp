#include "MibTokenizer.h"

#include <cstring>

#if defined(__SSE2__) && defined(__GNUC__)
#include <emmintrin.h>
#endif

#include "LexRequest.h"
#include "MibKinds.h"
#include "MibLexState.h"
#include "MibLexer.h"
#include "ScanCursor.h"

namespace mib {

namespace {

// Character classes as bits, so each test in the hot path is one table load.
enum : uint8_t {
    ClassLetter = 1,       // A to Z, a to z
    ClassDigit = 2,        // 0 to 9
    ClassWord = 4,         // what may follow the first letter of a word: letters, digits, "-"
    ClassBlank = 8,        // space, tab
    ClassHex = 16,         // 0 to 9, a to f, A to F
    ClassStringRun = 32,   // a string byte that can never end or split a string token
    ClassCommentRun = 64,  // a comment byte that can neither end a comment nor begin its end
    ClassBracketRun = 128  // a byte that inside brackets and lists only extends the node
};

constexpr ByteClassTable MakeClasses() {
    ByteClassTable table;
    for (int c = 'A'; c <= 'Z'; c++)
        table.of[c] = ClassLetter | ClassWord;
    for (int c = 'a'; c <= 'z'; c++)
        table.of[c] = ClassLetter | ClassWord;
    for (int c = '0'; c <= '9'; c++)
        table.of[c] = ClassDigit | ClassWord | ClassHex;
    for (int c = 'a'; c <= 'f'; c++)
        table.of[c] |= ClassHex;
    for (int c = 'A'; c <= 'F'; c++)
        table.of[c] |= ClassHex;
    table.of[int('-')] = ClassWord;
    table.of[int(' ')] = ClassBlank;
    table.of[int('\t')] = ClassBlank;
    for (int c = 0; c < 256; c++) {
        if (c != '-' && c != '\r' && c != '\n')
            table.of[c] |= ClassCommentRun;
    }
    for (int c = 1; c < 256; c++) {
        if (c != '"' && c != '\r' && c != '\n' && c != ':' && c != ' ' && c != '\t')
            table.of[c] |= ClassStringRun;
    }
    for (int c = 0; c < 256; c++) {
        if (!(table.of[c] & (ClassLetter | ClassDigit)))
            table.of[c] |= ClassBracketRun;
    }
    for (const char c : {'-', '\'', '\r', '\n', '}', ')', ';', ','})
        table.of[static_cast<unsigned char>(c)] &= uint8_t(~ClassBracketRun);
    return table;
}
constexpr ByteClassTable classes = MakeClasses();

inline bool Is(char ch, uint8_t bits) {
    return (classes[ch] & bits) != 0;
}

inline char At(MibLexState &state, int32_t position, char defaultByte) {
    return state.cursor.At(position, defaultByte);
}

inline void SetToken(MibLexState &state, int32_t kind, int32_t length) {
    state.tokenKind = kind;
    state.tokenLength = length;
}

/// The first position from `from` on, before the document's end, whose byte is not in
/// `bits`: the hot loop of every token.
inline int32_t SkipWhile(MibLexState &state, int32_t from, uint8_t bits) {
    return state.cursor.SkipWhile(from, state.documentLength, classes, bits);
}

/// The number of bytes from `position` on, at least 1, that belong to `bits`; used to
/// take a run of bytes that would each be read alone with the same effect as one token.
inline int32_t RunOf(MibLexState &state, uint8_t bits) {
    return SkipWhile(state, state.position + 1, bits) - state.position;
}

/// The length of the word that begins at `position` with a letter: it and every
/// directly following letter, digit and "-". Looks at 16 bytes at a time where SSE2 is
/// there, since most words end within the first 16.
inline int32_t WordLength(MibLexState &state) {
#if defined(__SSE2__) && defined(__GNUC__)
    // The view of the token holds its first byte, the letter.
    const int32_t from = state.position + 1;
    const char *bytes = state.bytes + 1;
    const int32_t held = state.held - 1;
    int32_t k = 0;
    const __m128i caseBit = _mm_set1_epi8(0x20);
    const __m128i beforeA = _mm_set1_epi8('a' - 1);
    const __m128i afterZ = _mm_set1_epi8('z' + 1);
    const __m128i before0 = _mm_set1_epi8('0' - 1);
    const __m128i after9 = _mm_set1_epi8('9' + 1);
    const __m128i dash = _mm_set1_epi8('-');
    while (k + 16 <= held) {
        // Bytes of 128 and above compare as negative: neither letters nor digits.
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + k));
        const __m128i lower = _mm_or_si128(chunk, caseBit);
        const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(lower, beforeA), _mm_cmplt_epi8(lower, afterZ));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(chunk, before0), _mm_cmplt_epi8(chunk, after9));
        const __m128i word = _mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi8(chunk, dash));
        const int others = ~_mm_movemask_epi8(word) & 0xFFFF;
        if (others != 0)
            return k + __builtin_ctz(unsigned(others)) + 1;
        k += 16;
    }
    return SkipWhile(state, from + k, ClassWord) - state.position;
#else
    return RunOf(state, ClassWord);
#endif
}

/// Whether any of the 8 bytes of `word` is `byte`; may also flag a byte above a true match,
/// which the caller's byte-wise look settles.
inline uint64_t HasByte(uint64_t word, unsigned char byte) {
    const uint64_t ones = 0x0101010101010101ull;
    const uint64_t x = word ^ (ones * byte);
    return (x - ones) & ~x & (ones << 7);
}

/// The first position after the token's first byte, before the document's end, whose byte
/// can end or split a run of string bytes: '"', CR, LF, ':' or NUL. Looks at 16 or 8 bytes
/// at a time, since description texts are much of a module.
inline int32_t SkipStringBytes(MibLexState &state) {
    // The view of the token holds its first byte.
    const int32_t i = state.position + 1;
    const char *bytes = state.bytes + 1;
    const int32_t held = state.held - 1;
    int32_t k = 0;
#if defined(__SSE2__) && defined(__GNUC__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i colon = _mm_set1_epi8(':');
    const __m128i zero = _mm_setzero_si128();
    while (k + 16 <= held) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + k));
        const __m128i hits =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, quote), _mm_cmpeq_epi8(chunk, cr)),
                         _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, lf), _mm_cmpeq_epi8(chunk, colon)),
                                      _mm_cmpeq_epi8(chunk, zero)));
        const int mask = _mm_movemask_epi8(hits);
        if (mask != 0)
            return i + k + __builtin_ctz(unsigned(mask));
        k += 16;
    }
#endif
    while (k + 8 <= held) {
        uint64_t word;
        std::memcpy(&word, bytes + k, sizeof word);
        if (HasByte(word, '"') | HasByte(word, '\r') | HasByte(word, '\n') | HasByte(word, ':') |
            HasByte(word, 0))
            break;
        k += 8;
    }
    return SkipWhile(state, i + k, ClassStringRun | ClassBlank);
}

/// A byte without a meaning of its own; blanks come as one run, since each of them
/// would change nothing alone.
inline void PlainChar(MibLexState &state) {
    SetToken(state, TokChar, Is(state.ch, ClassBlank) ? RunOf(state, ClassBlank) : 1);
}

inline bool IsHexDigit(char c) {
    return Is(c, ClassHex);
}
inline bool IsBinaryDigit(char c) {
    return c == '0' || c == '1';
}

/// A literal in apostrophes whose digits pass `isDigit`, closed by `letter` in either
/// case; of whole octets when its number of digits is a multiple of `octet`.
bool ScanLiteral(MibLexState &state, bool (*isDigit)(char), char letter, int32_t octet) {
    if (state.ch != '\'')
        return false;
    int32_t n = 0;
    for (;;) {
        const char c = At(state, state.position + 1 + n, 0);
        if (c == '\'')
            break;
        if (!isDigit(c))
            return false;
        n++;
    }
    const char closing = At(state, state.position + 2 + n, 0);
    if (closing != letter && closing != letter - 'a' + 'A')
        return false;
    SetToken(state, n % octet == 0 ? TokNumber : TokBadString, n + 3);
    return true;
}

/// One byte: `closing` gives `closingKind`, anything else is a plain byte. Plain bytes
/// that no bracket context tells apart (no letter, digit, line end, closing mark, comma,
/// dash or apostrophe) come as one run, since each alone would only extend the node: a
/// long line of braces costs a few tokens a window.
inline void OneByte(MibLexState &state, char closing, int32_t closingKind) {
    if (state.ch == closing)
        SetToken(state, closingKind, 1);
    else if (Is(state.ch, ClassBracketRun) && !Is(state.ch, ClassBlank))
        SetToken(state, TokChar, RunOf(state, ClassBracketRun));
    else
        PlainChar(state);
}

}  // namespace

bool ScanLineEnd(MibLexState &state) {
    // `ch` is the byte at the position, 0 outside the document.
    if (state.ch == '\n') {
        SetToken(state, TokLineEnd, 1);
        return true;
    }
    if (state.ch == '\r') {
        SetToken(state, TokLineEnd, ByteAfter(state, 1) == '\n' ? 2 : 1);
        return true;
    }
    if (state.position >= state.documentLength) {
        SetToken(state, TokLineEnd, 0);
        state.atDocumentEnd = true;
        return true;
    }
    return false;
}

namespace {

inline int32_t CommentEndFrom(ScanCursor &cursor, int32_t position, int32_t documentLength) {
    // Up to the line end (the end of the document counts as one) or through the next "--";
    // the bytes between dashes and line ends are found sixteen at a time.
    int32_t i = position + 2;
    char previous = 0;
    for (;;) {
        const char *bytes;
        const int32_t held = i < documentLength ? cursor.View(i, bytes) : 0;
        if (held == 0)
            break;
        int32_t k = 0;
        while (k < held) {
            const int32_t run = ScanCursor::FindAnyOf(bytes + k, held - k, '-', '\r', '\n', '\n', '\n');
            if (run > 0)
                previous = 0;  // the bytes skipped are no dashes
            k += run;
            if (k == held)
                break;
            const char c = bytes[k];
            if (c == '\r' || c == '\n')
                return i + k;
            k++;
            if (previous == '-' && c == '-')
                return i + k;
            previous = c;
        }
        i += k;
    }
    return i;
}

}  // namespace

int32_t CommentEnd(ScanCursor &cursor, int32_t position, int32_t documentLength) {
    return CommentEndFrom(cursor, position, documentLength);
}

bool ScanComment(MibLexState &state) {
    if (state.ch != '-' || ByteAfter(state, 1) != '-')
        return false;
    SetToken(state, TokComment,
             CommentEndFrom(state.cursor, state.position, state.documentLength) - state.position);
    return true;
}

bool ScanHexString(MibLexState &state) {
    return ScanLiteral(state, IsHexDigit, 'h', 2);
}

bool ScanBinaryString(MibLexState &state) {
    return ScanLiteral(state, IsBinaryDigit, 'b', 8);
}

bool ScanWordOrNumber(MibLexState &state) {
    const char ch = state.ch;
    if (ch == '\'')
        return ScanHexString(state) || ScanBinaryString(state);
    if (Is(ch, ClassDigit)) {
        SetToken(state, TokNumber, RunOf(state, ClassDigit));
        return true;
    }
    if (Is(ch, ClassLetter)) {
        SetToken(state, TokWord, WordLength(state));
        return true;
    }
    return false;
}

bool ScanAssign(MibLexState &state) {
    if (state.ch != ':' || ByteAfter(state, 1) != ':' || ByteAfter(state, 2) != '=')
        return false;
    SetToken(state, TokAssign, 3);
    return true;
}

// The scanners are tried only where their first byte fits, so that the usual token costs
// one test of `ch` per scanner and no look at the bytes after it.
inline bool MayBeComment(MibLexState &state) {
    return state.ch == '-' && ScanComment(state);
}

void TokenizeGeneral(MibLexState &state) {
    // Words first: they are the commonest token here, and no other scanner takes a letter.
    if (Is(state.ch, ClassLetter)) {
        SetToken(state, TokWord, WordLength(state));
        return;
    }
    if (ScanLineEnd(state) || MayBeComment(state) || ScanWordOrNumber(state) ||
        (state.ch == ':' && ScanAssign(state)))
        return;
    switch (state.ch) {
        case '"':
            SetToken(state, TokQuoteOpen, 1);
            break;
        case '(':
            SetToken(state, TokParenOpen, 1);
            break;
        case '{':
            SetToken(state, TokBraceOpen, 1);
            break;
        default:
            PlainChar(state);
            break;
    }
}

void TokenizeString(MibLexState &state) {
    // Quotation mark: there is no escape, every one ends the string.
    if (state.ch == '"') {
        SetToken(state, TokQuoteClose, 1);
        return;
    }
    // Line end: with helper 1 a line of blanks ends the string before its line end.
    if (ScanLineEnd(state)) {
        if (state.blankLine && state.lexer->stringHelperMode == 1)
            SetToken(state, TokQuoteClose, 0);
        return;
    }
    // "::=": with helper 2 it ends the string as an error.
    if (state.ch == ':' && state.lexer->stringHelperMode == 2 && ScanAssign(state)) {
        SetToken(state, TokStringAssign, 3);
        return;
    }
    // Ordinary string bytes come as one token while each alone would have the same effect:
    // the line bookkeeping looks only at whether a token's first byte is blank. A run that
    // begins with a blank while the line may still be blank holds blanks only.
    if (!Is(state.ch, ClassStringRun | ClassBlank)) {
        SetToken(state, TokStringChar, 1);
        return;
    }
    const bool lineMayBeBlank = state.blankLine || state.commentLine;
    const uint8_t run = Is(state.ch, ClassBlank) && lineMayBeBlank ? ClassBlank : ClassStringRun | ClassBlank;
    const int32_t end =
        run == ClassBlank ? SkipWhile(state, state.position + 1, run) : SkipStringBytes(state);
    SetToken(state, TokStringChar, end - state.position);
}

void TokenizeParens(MibLexState &state) {
    // Line end: parentheses never span one, they end just before it.
    if (ScanLineEnd(state)) {
        SetToken(state, TokParenClose, 0);
        return;
    }
    if (MayBeComment(state))
        return;
    if (ScanWordOrNumber(state)) {
        if (state.tokenKind == TokWord)
            state.tokenKind = TokParenWord;
        return;
    }
    OneByte(state, ')', TokParenClose);
}

void TokenizeBraces(MibLexState &state) {
    if (ScanLineEnd(state) || MayBeComment(state) || ScanWordOrNumber(state))
        return;
    OneByte(state, '}', TokBraceClose);
}

void TokenizeNamedNumbers(MibLexState &state) {
    TokenizeBraces(state);
    if (state.tokenKind == TokWord)
        state.tokenKind = TokNamedNumber;
}

void TokenizeSequenceItem(MibLexState &state) {
    TokenizeBraces(state);
    if (state.tokenKind == TokChar && state.ch == ',')
        SetToken(state, TokComma, 1);
}

void TokenizeOidValue(MibLexState &state) {
    if (ScanLineEnd(state) || MayBeComment(state))
        return;
    // Only the first word counts; anything else would be scanned and then dropped for
    // its first byte, so it is read as that byte straight away (scanning it only to drop
    // it would cost its whole length at every byte).
    if (state.current->wordCount == 0 && Is(state.ch, ClassLetter)) {
        SetToken(state, TokOidParent, WordLength(state));
        return;
    }
    OneByte(state, '}', TokBraceClose);
}

void TokenizeSymbolList(MibLexState &state) {
    if (ScanLineEnd(state) || MayBeComment(state))
        return;
    // Only words count; numbers and literals are read byte by byte (as above).
    if (Is(state.ch, ClassLetter)) {
        SetToken(state, TokSymbol, WordLength(state));
        return;
    }
    OneByte(state, ';', TokSemicolon);
}

void TokenizeInContext(MibLexState &state) {
    // As mibTokenizers.
    switch (state.contextKind) {
        case CtxString:
            return TokenizeString(state);
        case CtxBraces:
            return TokenizeBraces(state);
        case CtxNamedNumbers:
            return TokenizeNamedNumbers(state);
        case CtxSequenceItem:
            return TokenizeSequenceItem(state);
        case CtxOidValue:
            return TokenizeOidValue(state);
        case CtxParens:
            return TokenizeParens(state);
        case CtxSymbolList:
            return TokenizeSymbolList(state);
        default:
            return TokenizeGeneral(state);
    }
}

const MibTokenizer mibTokenizers[] = {
    TokenizeGeneral,       // CtxRoot
    TokenizeGeneral,       // CtxWord
    TokenizeGeneral,       // CtxDefinedName
    TokenizeGeneral,       // CtxTableName
    TokenizeGeneral,       // CtxValueName
    TokenizeGeneral,       // CtxNamedNumber
    TokenizeGeneral,       // CtxTypeName
    TokenizeGeneral,       // CtxError
    TokenizeGeneral,       // CtxOidParent
    TokenizeGeneral,       // CtxNumber
    TokenizeString,        // CtxString
    TokenizeGeneral,       // CtxKeyword
    TokenizeGeneral,       // CtxSequenceOf
    TokenizeGeneral,       // CtxBaseType
    TokenizeGeneral,       // CtxAccessValue
    TokenizeGeneral,       // CtxModuleName
    TokenizeGeneral,       // CtxUnused
    TokenizeGeneral,       // CtxAssign
    TokenizeBraces,        // CtxBraces
    TokenizeNamedNumbers,  // CtxNamedNumbers
    TokenizeSequenceItem,  // CtxSequenceItem
    TokenizeOidValue,      // CtxOidValue
    TokenizeParens,        // CtxParens
    TokenizeSymbolList,    // CtxSymbolList
    TokenizeGeneral,       // CtxMacroName
    TokenizeGeneral,       // CtxComment
    TokenizeGeneral,       // CtxCommentRun
};
static_assert(sizeof mibTokenizers / sizeof mibTokenizers[0] == mibContextCount,
              "one tokenizer per context kind");

}  // namespace mib
