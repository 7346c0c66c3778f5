#include "MakeFastLine.h"

#include <cstring>

#include "LexRequest.h"
#include "MakeByteClasses.h"
#include "MakeLexer.h"

namespace make {

namespace {

/// The styles of one logical line as runs of offsets from its start, kept until the whole
/// line is known to be of a shape taken here.
class LineRuns {
public:
    /// Styles the bytes up to `end` (exclusive) that no run covers yet in `style`.
    bool Add(int32_t end, int style) {
        if (end <= covered)
            return true;
        covered = end;
        if (count > 0 && styles[count - 1] == style) {
            ends[count - 1] = end;
            return true;
        }
        if (count == capacity)
            return false;
        ends[count] = end;
        styles[count] = uint8_t(style);
        count++;
        return true;
    }
    /// Empties the runs; the next one begins at `from`.
    void Reset(int32_t from) {
        count = 0;
        covered = from;
    }
    int Count() const { return count; }
    int32_t End(int k) const { return ends[k]; }
    int Style(int k) const { return styles[k]; }
    /// Sends the runs of the line that begins at `start`.
    void Emit(LexRequest &request, int32_t start) const {
        for (int i = 0; i < count; i++)
            request.ColourTo(start + ends[i] - 1, styles[i]);
    }

private:
    static constexpr int capacity = 64;
    int32_t ends[capacity];
    uint8_t styles[capacity];
    int count = 0;
    int32_t covered = 0;
};

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

/// The offset after the escape, continuation or lone backslash at offset `i`, counting a
/// continuation; -1 for a bad continuation or what the steps must see (CR, the view's end).
int32_t SkipBackslash(const MakeLexer &lexer, const char *b, int32_t i, int32_t &continuations) {
    const char next = b[i + 1];
    if (next == '\\' || next == '#')
        return i + 2;
    if (next == '\n') {
        continuations++;
        return i + 2;
    }
    if (next == 0 || next == '\r')
        return -1;
    if (lexer.badEolCont && IsBlank(next)) {
        int32_t j = i + 1;
        while (IsBlank(b[j]))
            j++;
        if (b[j] == '\n' || b[j] == '\r' || b[j] == 0)
            return -1;  // a bad continuation: the steps mark it
    }
    return i + 1;
}

/// The length of a "$x" whose second byte `next` is no "(", "{" or "$".
int32_t DollarCharLength(char next) {
    switch (next) {
        case '\t':
        case ' ':
        case '#':
        case '*':
        case ':':
        case '=':
        case '\n':
            return 1;
        default:
            return 2;
    }
}

/// Scans the reference whose "$" stands at offset `i` (a "(" or "{" follows), with the
/// references nested in it, to just after its closer: each takes `referenceStyle`, a name
/// `nameStyle` or the function style, and function calls count their brackets as the steps
/// do. -1 for what the steps must take: an unclosed reference, a comment or a reference in
/// a name, a comment inside (unless `hashIsText`), nesting deeper than kept here.
int32_t ScanReference(const MakeLexer &lexer, const char *b, int32_t i, int referenceStyle, int nameStyle,
                      bool hashIsText, LineRuns &runs, int32_t &continuations) {
    struct Open {
        char closer;
        bool inFunctionCall;
        int32_t nesting;
    };
    constexpr int maxDepth = 16;
    Open open[maxDepth];
    int depth = 0;
    for (;;) {
        // Opens the reference at i: its name runs to a blank or a closer.
        if (depth == maxDepth || !runs.Add(i + 2, referenceStyle))
            return -1;
        const bool inherited = depth > 0 && open[depth - 1].inFunctionCall;
        int32_t j = i + 2;
        for (;;) {
            while ((byteClasses[b[j]] & refNameStops) == 0)
                j++;
            if (b[j] != '(' && b[j] != '{')
                break;
            j++;  // an opener is part of a name
        }
        const char stop = b[j];
        const int32_t length = j - (i + 2);
        if ((!IsBlank(stop) && stop != ')' && stop != '}') || length == 0 || length >= 127)
            return -1;
        const bool function = lexer.functionList.Contains(b + i + 2, length);
        if (!runs.Add(j, function ? int(StyleFunction) : nameStyle))
            return -1;
        open[depth++] = Open{b[i + 1] == '(' ? ')' : '}', inherited || function, 1};
        i = j;
        // The reference's text up to its closer, or to a nested reference.
        for (;;) {
            while ((byteClasses[b[i]] & (textDefault | classBracket)) == 0)
                i++;
            Open &top = open[depth - 1];
            const char ch = b[i];
            if (ch == '(' || ch == '{') {
                if (top.inFunctionCall && top.closer == (ch == '(' ? ')' : '}'))
                    top.nesting++;
                i++;
            } else if (ch == ')' || ch == '}') {
                i++;
                if (ch == top.closer && --top.nesting == 0) {
                    if (!runs.Add(i, referenceStyle))
                        return -1;
                    if (--depth == 0)
                        return i;
                }
            } else if (ch == '$') {
                const char next = b[i + 1];
                if (next == '(' || next == '{') {
                    if (!runs.Add(i, referenceStyle))
                        return -1;
                    break;  // opens a nested one
                }
                if (next == '$') {
                    i += 2;
                } else if (next == 0 || next == '\r') {
                    return -1;
                } else {
                    const int32_t end = i + DollarCharLength(next);
                    if (!runs.Add(i, referenceStyle) || !runs.Add(end, StyleIdentifier))
                        return -1;
                    i = end;
                }
            } else if (ch == '#' && hashIsText) {
                i++;
            } else if (ch == '\\') {
                i = SkipBackslash(lexer, b, i, continuations);
                if (i < 0)
                    return -1;
            } else {
                return -1;  // a line end, a comment, CR or the end of the view
            }
        }
    }
}

/// The text of a line's last context (a recipe, an assignment's value, a comment) from
/// offset `i` to its line end: runs, escapes, continuations, "$$", "$x" and references to
/// plain names; in an assignment's value a "#" begins a comment. The offset after the line
/// end, or -1 for anything else.
int32_t ScanText(const MakeLexer &lexer, const char *b, int32_t held, int32_t i, int style, bool inComment,
                 bool hashComments, LineRuns &runs, int32_t &continuations) {
    // The bytes that stop a run of the context (a zero in the text is text, as in the steps;
    // the one after the view ends every scan).
    char stopA = '$', stopB = hashComments ? '#' : '$';
    if (inComment)
        stopA = stopB = '\\';
    for (;;) {
        i += ScanCursor::FindAnyOf(b + i, held - i, '\n', '\r', '\\', stopA, stopB);
        const char ch = b[i];
        const char next = ch ? b[i + 1] : 0;
        switch (ch) {
            case '\n':
                return runs.Add(i + 1, style) ? i + 1 : -1;
            case '\\':
                i = SkipBackslash(lexer, b, i, continuations);
                if (i < 0)
                    return -1;
                break;
            case '#':
                // Only where "#" stops a run: in an assignment's value.
                if (!runs.Add(i, style))
                    return -1;
                style = StyleComment;
                stopA = stopB = '\\';
                i++;
                break;
            case '$':
                if (next == '(' || next == '{') {
                    const int referenceStyle = ClosedReferenceStyle(lexer, style);
                    const int nameStyle = lexer.varInIdent && referenceStyle == StyleIdentifier
                                              ? StyleVariable
                                              : referenceStyle;
                    if (!runs.Add(i, style))
                        return -1;
                    i = ScanReference(lexer, b, i, referenceStyle, nameStyle, style == StyleRecipe, runs,
                                      continuations);
                    if (i < 0)
                        return -1;
                } else if (next == '$') {
                    i += 2;
                } else if (next == 0 || next == '\r') {
                    return -1;
                } else {
                    const int32_t end = i + DollarCharLength(next);
                    if (!runs.Add(i, style) || !runs.Add(end, StyleIdentifier))
                        return -1;
                    i = end;
                }
                break;
            default:  // CR and the end of the view, which the steps take
                return -1;
        }
    }
}

/// The shape of a line taken here: its styles, and the line's fold depth and blankness.
struct FastLine {
    LineRuns runs;
    int32_t continuations = 0;
    int32_t level = 0;
    bool blank = false;
};

/// A line led by a tab: blank, or a recipe from its first byte on. The offset after its line
/// end, or -1.
int32_t ScanTabLine(const MakeLexer &lexer, const char *b, int32_t held, FastLine &line) {
    int32_t i = 1;
    while (IsBlank(b[i]))
        i++;
    if (b[i] == '\n') {
        line.blank = true;
        return line.runs.Add(i + 1, StyleDefault) ? i + 1 : -1;
    }
    if (b[i] == '\r' || b[i] == 0)
        return -1;
    // Whatever stands first is recipe text, even the start of an escape.
    line.level = 2;
    return ScanText(lexer, b, held, i + 1, StyleRecipe, false, false, line.runs, line.continuations);
}

/// The length of the assignment operator at offset `i`, or 0.
int32_t AssignOpLength(const char *b, int32_t i) {
    if (b[i] == '=')
        return 1;
    if ((b[i] == ':' || b[i] == '+' || b[i] == '?') && b[i + 1] == '=')
        return 2;
    return 0;
}

/// What a word of a directive line has become.
enum WordKind : uint8_t { WordPlain, WordDirective, WordVpath, WordInclude, WordVariable, WordVpathArg };

int WordStyle(WordKind kind) {
    switch (kind) {
        case WordDirective:
        case WordVpath:
        case WordInclude:
            return StyleDirective;
        case WordVariable:
            return StyleVariable;
        case WordVpathArg:
            return StyleVpathArg;
        default:
            return StyleDefault;
    }
}

/// A word of a directive line, with the references and "$x" in it, styled once its kind is
/// final (the word before an assignment operator becomes a variable).
struct Word {
    static constexpr int capacity = 8;
    int32_t start = 0;
    int32_t end = 0;
    WordKind kind = WordPlain;
    int count = 0;
    // Per piece: its start, the end of a reference's name (0 for "$x") and its end.
    int32_t pieceStart[capacity];
    int32_t nameEnd[capacity];
    int32_t pieceEnd[capacity];

    bool Flush(const MakeLexer &lexer, LineRuns &runs, int style) const {
        const int referenceStyle = ClosedReferenceStyle(lexer, style);
        const int nameStyle =
            lexer.varInIdent && referenceStyle == StyleIdentifier ? StyleVariable : referenceStyle;
        if (!runs.Add(start, StyleDefault))  // the blanks before it are the line's
            return false;
        for (int k = 0; k < count; k++) {
            if (!runs.Add(pieceStart[k], style))
                return false;
            if (nameEnd[k] == 0) {
                if (!runs.Add(pieceEnd[k], StyleIdentifier))
                    return false;
            } else if (!runs.Add(pieceStart[k] + 2, referenceStyle) || !runs.Add(nameEnd[k], nameStyle) ||
                       !runs.Add(pieceEnd[k], referenceStyle)) {
                return false;
            }
        }
        return runs.Add(end, style);
    }
    bool Flush(const MakeLexer &lexer, LineRuns &runs) const { return Flush(lexer, runs, WordStyle(kind)); }
};

/// What ended a word of a directive line.
enum WordStop { StopSeparator, StopHash, StopOther };

/// Scans the word from offset `i` of a directive line: runs, escapes, "$$", "$x" and
/// references to plain names. Its stop, or -1 for a shape the steps take.
int ScanWord(const MakeLexer &lexer, const char *b, int32_t i, Word &word) {
    word.start = i;
    word.count = 0;
    for (;;) {
        while ((byteClasses[b[i]] & wordStops) == 0)
            i++;
        const char ch = b[i];
        const char next = ch ? b[i + 1] : 0;
        word.end = i;
        switch (ch) {
            case ' ':
            case '\t':
            case '\n':
                return StopSeparator;
            case '#':
                return StopHash;
            case '=':
            case ':':
                return StopOther;
            case '+':
            case '?':
                if (next == '=')
                    return StopOther;
                i++;
                break;
            case '\\':
                if (next == '\n')
                    return StopSeparator;
                if (next == '\\' || next == '#') {
                    i += 2;
                } else if (next == 0 || next == '\r') {
                    return -1;
                } else {
                    if (lexer.badEolCont && IsBlank(next)) {
                        int32_t j = i + 1;
                        while (IsBlank(b[j]))
                            j++;
                        if (b[j] == '\n' || b[j] == '\r' || b[j] == 0)
                            return -1;
                    }
                    i++;
                }
                break;
            case '$': {
                if (next == '$') {
                    i += 2;
                    break;
                }
                if (next == 0 || next == '\r' || word.count == Word::capacity)
                    return -1;
                const int k = word.count++;
                word.pieceStart[k] = i;
                word.nameEnd[k] = 0;
                if (next == '(' || next == '{') {
                    const char closer = next == '(' ? ')' : '}';
                    int32_t j = i + 2;
                    while ((byteClasses[b[j]] & refNameStops) == 0)
                        j++;
                    const int32_t length = j - (i + 2);
                    if (b[j] != closer || length == 0 || length >= 127 ||
                        lexer.functionList.Contains(b + i + 2, length))
                        return -1;
                    word.nameEnd[k] = j;
                    i = j + 1;
                } else if (next == '\t' || next == ' ' || next == '#' || next == '*' || next == ':' ||
                           next == '=' || next == '\n') {
                    i += 1;
                } else {
                    i += 2;
                }
                word.pieceEnd[k] = i;
                break;
            }
            default:  // CR and the end of the view
                return -1;
        }
    }
}

/// The kind a directive word's text gives it.
WordKind DirectiveKind(const MakeLexer &lexer, const char *text, int32_t length) {
    if (length == 5 && std::memcmp(text, "vpath", 5) == 0)
        return WordVpath;
    return lexer.includeList.Contains(text, length) ? WordInclude : WordDirective;
}

/// A line whose first word, from `i` to `wordEnd`, is a directive: its words, colons, an
/// assignment or an include's file part, and a comment. The offset after its line end, or -1.
int32_t ScanDirectiveLine(const MakeLexer &lexer, const char *b, int32_t held, int32_t i, int32_t wordEnd,
                          FastLine &line) {
    LineRuns &runs = line.runs;
    runs.Add(i, StyleDefault);
    Word pending;  // the line's last word, whose style an assignment may still change
    pending.start = i;
    pending.end = wordEnd;
    pending.kind = DirectiveKind(lexer, b + i, wordEnd - i);
    int32_t p = wordEnd;
    for (;;) {
        const char ch = b[p];
        const char next = ch ? b[p + 1] : 0;
        if (IsBlank(ch)) {
            p++;
            continue;
        }
        if (ch == '\n') {
            if (!pending.Flush(lexer, runs) || !runs.Add(p + 1, StyleDefault))
                return -1;
            return p + 1;
        }
        if (ch == '\\' && next == '\n') {
            line.continuations++;
            p += 2;
            continue;
        }
        if (ch == '#') {
            if (!pending.Flush(lexer, runs))
                return -1;
            runs.Add(p, StyleDefault);
            return ScanText(lexer, b, held, p + 1, StyleComment, true, false, runs, line.continuations);
        }
        const int32_t opLength = AssignOpLength(b, p);
        if (opLength > 0) {
            if (!pending.Flush(lexer, runs, StyleVariable) || !runs.Add(p, StyleDefault) ||
                !runs.Add(p + opLength, StyleOperator))
                return -1;
            return ScanText(lexer, b, held, p + opLength, StyleAssignValue, false, true, runs,
                            line.continuations);
        }
        if (ch == ':') {
            // A colon is a word of its own.
            if (!pending.Flush(lexer, runs))
                return -1;
            pending.start = p;
            pending.count = 0;
            pending.kind = WordPlain;
            p += next == ':' ? 2 : 1;
            pending.end = p;
            continue;
        }
        if (ch == '\r' || ch == 0)
            return -1;
        if (!pending.Flush(lexer, runs))
            return -1;
        const WordKind previous = pending.kind;
        const int32_t previousStart = pending.start;
        const int32_t previousLength = pending.end - pending.start;
        const int stop = ScanWord(lexer, b, p, pending);
        if (stop < 0)
            return -1;
        p = pending.end;
        if (stop == StopHash) {
            pending.kind = WordPlain;  // the comment begins inside it: it is never classified
            continue;
        }
        const int32_t length = pending.end - pending.start;
        if (length < 63 && lexer.directiveList.Contains(b + pending.start, length)) {
            pending.kind = DirectiveKind(lexer, b + pending.start, length);
        } else if (previous == WordDirective &&
                   lexer.variableDirectiveList.Contains(b + previousStart, previousLength)) {
            pending.kind = WordVariable;
        } else if (previous == WordVpath) {
            pending.kind = WordVpathArg;
        } else if (previous == WordInclude) {
            // The rest of the logical line is the file part.
            if (!pending.Flush(lexer, runs, StyleIncludeArg))
                return -1;
            return ScanText(lexer, b, held, p, StyleIncludeArg, false, true, runs, line.continuations);
        } else {
            pending.kind = WordPlain;
        }
    }
}

/// Any other line: blank, a comment, or "name op value" with a plain name that is no
/// directive. The offset after its line end, or -1.
int32_t ScanOtherLine(const MakeLexer &lexer, const char *b, int32_t held, FastLine &line) {
    int32_t i = 0;
    while (IsBlank(b[i]))
        i++;
    if (b[i] == '\n') {
        line.blank = true;
        return line.runs.Add(i + 1, StyleDefault) ? i + 1 : -1;
    }
    if (b[i] == '#') {
        line.blank = true;
        line.runs.Add(i, StyleDefault);
        return ScanText(lexer, b, held, i + 1, StyleComment, true, false, line.runs, line.continuations);
    }
    if (i == 0 && b[0] == '!')
        return -1;  // an nmake preprocessor line
    int32_t wordEnd = i;
    while ((byteClasses[b[wordEnd]] & wordStops) == 0)
        wordEnd++;
    const int32_t length = wordEnd - i;
    if (length == 0 || length >= 63)
        return -1;
    if (lexer.directiveList.Contains(b + i, length)) {
        // Only where the word truly ends: any other byte continues it.
        const char stop = b[wordEnd];
        if (!IsBlank(stop) && stop != '\n' && !(stop == '\\' && b[wordEnd + 1] == '\n') &&
            AssignOpLength(b, wordEnd) == 0)
            return -1;
        return ScanDirectiveLine(lexer, b, held, i, wordEnd, line);
    }
    int32_t op = wordEnd;
    while (IsBlank(b[op]))
        op++;
    const int32_t opLength = AssignOpLength(b, op);
    if (opLength == 0)
        return -1;
    LineRuns &runs = line.runs;
    runs.Add(i, StyleDefault);
    runs.Add(wordEnd, StyleVariable);
    runs.Add(op, StyleDefault);
    runs.Add(op + opLength, StyleOperator);
    return ScanText(lexer, b, held, op + opLength, StyleAssignValue, false, true, runs, line.continuations);
}

}  // namespace

bool LexFastLine(MakeLexState &state, const char *bytes, int32_t held) {
    const MakeLexer &lexer = *state.lexer;
    FastLine line;
    const int32_t end =
        bytes[0] == '\t' ? ScanTabLine(lexer, bytes, held, line) : ScanOtherLine(lexer, bytes, held, line);
    if (end < 0)
        return false;
    if (lexer.fold) {
        state.lineLevel = line.level;
        state.continuations = line.continuations;
        FlushLineLevels(state, line.blank);
    }
    line.runs.Emit(*state.request, state.pos);
    state.continuations = 0;
    state.pos += end;
    return true;
}

}  // namespace make
