#include "MakeFastLine.h"

#include <cstring>

#include "LexRequest.h"
#include "MakeByteClasses.h"
#include "MakeLexer.h"
#include "MakeNodeText.h"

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
        if (style == last) {
            ends[count - 1] = end;
            return true;
        }
        if (count == capacity)
            return false;
        ends[count] = end;
        styles[count] = RunStyle(style);
        last = style;
        count++;
        return true;
    }
    /// Empties the runs; the next one begins at `from`.
    void Reset(int32_t from) {
        count = 0;
        covered = from;
        last = noRun;
    }
    int Count() const { return count; }
    /// Gives the runs in the styles that stand for an enclosing node's those inside a node
    /// of style `base` (defined with Resolve below).
    void Resolve(const MakeLexer &lexer, int base);
    int32_t End(int k) const { return ends[k]; }
    int Style(int k) const { return styles[k]; }
    /// Sends the runs of the line that begins at `start`.
    void Emit(LexRequest &request, int32_t start) const {
        request.ColourRuns(start, ends, reinterpret_cast<const uint8_t *>(styles), count);
    }

private:
    static constexpr int capacity = 64;
    int32_t ends[capacity];
    // Not a byte type: a store to it cannot change the count or the ends, so they stay in
    // registers. The request reads them as bytes.
    enum RunStyle : uint8_t {};
    RunStyle styles[capacity];
    static constexpr int noRun = -1;  // a style no run has
    int count = 0;
    int32_t covered = 0;
    int last = noRun;  // the last run's style
};

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

/// The length of the line end at offset `i`: 1 for LF or a CR alone, 2 for CR LF; 0 for
/// none, and for a CR before a zero, which may be the end of the view (the steps take it).
int32_t LineEndLength(const char *b, int32_t i) {
    if (b[i] == '\n')
        return 1;
    if (b[i] != '\r')
        return 0;
    return b[i + 1] == '\n' ? 2 : b[i + 1] != 0 ? 1 : 0;
}

/// The offset of the first byte from offset `i` on with a class in `stops`, which hold the
/// zero that ends the view; `StopBytes` covers them. The first byte is tested alone: many
/// runs are empty (the text of "$(CC)" after its name).
template <class StopBytes>
int32_t Stop(const char *b, int32_t i, uint8_t stops) {
    if (byteClasses[b[i]] & stops)
        return i;
    return int32_t(ScanCursor::StopInBlocks<StopBytes>(b + i + 1, byteClasses, stops) - b);
}

/// The offset after the escape, continuation or lone backslash at offset `i`, counting a
/// continuation; -1 for a bad continuation or what the steps must see (a zero after it,
/// which may be the end of the view).
int32_t SkipBackslash(const MakeLexer &lexer, const char *b, int32_t i, int32_t &continuations) {
    const char next = b[i + 1];
    if (next == '\\' || next == '#')
        return i + 2;
    if (const int32_t lineEnd = LineEndLength(b, i + 1)) {
        continuations++;
        return i + 1 + lineEnd;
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

/// After a "$" at offset `i` that opens no reference: "$$" is text in the style around it,
/// "$x" (or a lone "$") an identifier. The offset after it, or -1 where the steps must take
/// the line (a zero after the "$").
int32_t ScanDollar(const char *b, int32_t i, int style, LineRuns &runs) {
    const char next = b[i + 1];
    if (next == '$')
        return i + 2;
    if (next == 0)
        return -1;
    const int32_t end = i + DollarCharLength(next);
    return runs.Add(i, style) && runs.Add(end, StyleIdentifier) ? end : -1;
}

/// Scans the reference whose "$" stands at offset `i` (a "(" or "{" follows), with the
/// references nested in it, to just after its closer: each takes `referenceStyle`, a name
/// `nameStyle` or the function style, and function calls count their brackets as the steps
/// do. A name that holds a reference takes `referenceStyle`. -1 for what the steps must
/// take: an unclosed reference, a comment or any other "$" in a name, a name that holds a
/// reference and names a function, a comment inside (unless `hashIsText`), nesting deeper
/// than kept here.
int32_t ScanReference(const MakeLexer &lexer, const char *b, int32_t i, int referenceStyle, int nameStyle,
                      bool hashIsText, LineRuns &runs, int32_t &continuations) {
    struct Open {
        char closer;
        bool inFunctionCall;
        bool inName;      // its name is still being scanned
        bool nameHasRef;  // a reference stands in its name
        int32_t nesting;
        int32_t nameStart;
    };
    constexpr int maxDepth = 16;
    Open open[maxDepth];
    int depth = 0;
    for (;;) {
        // Opens the reference at i; a reference in a name inherits what its own does.
        if (depth == maxDepth || !runs.Add(i + 2, referenceStyle))
            return -1;
        const bool inherited = depth > 0 && open[depth - 1].inFunctionCall;
        open[depth++] = Open{b[i + 1] == '(' ? ')' : '}', inherited, true, false, 1, i + 2};
        i += 2;
        // Its name runs to a blank or a closer; an opener is part of it.
        Open *top = &open[depth - 1];
        for (;;) {
            i = Stop<RefNameStopBytes>(b, i, refNameStops);
            if (b[i] == '(' || b[i] == '{') {
                i++;
                continue;
            }
            const char stop = b[i];
            if (stop == '$' && (b[i + 1] == '(' || b[i + 1] == '{')) {
                top->nameHasRef = true;
                if (!runs.Add(i, referenceStyle))
                    return -1;
                break;  // opens the one in the name
            }
            const int32_t length = i - top->nameStart;
            if ((!IsBlank(stop) && stop != ')' && stop != '}') || length == 0 || length >= 127)
                return -1;
            const bool function = lexer.functionList.ContainsInView(b + top->nameStart, length);
            if (top->nameHasRef && function)
                return -1;
            if (!runs.Add(i, top->nameHasRef ? referenceStyle : function ? int(StyleFunction) : nameStyle))
                return -1;
            top->inName = false;
            top->inFunctionCall = top->inFunctionCall || function;
            // The reference's text up to its closer, or to a nested reference.
            for (;;) {
                i = Stop<RefTextStopBytes>(b, i, refTextStops);
                const char ch = b[i];
                if (ch == '(' || ch == '{') {
                    if (top->inFunctionCall && top->closer == (ch == '(' ? ')' : '}'))
                        top->nesting++;
                    i++;
                } else if (ch == ')' || ch == '}') {
                    i++;
                    if (ch == top->closer && --top->nesting == 0) {
                        if (!runs.Add(i, referenceStyle))
                            return -1;
                        if (--depth == 0)
                            return i;
                        top = &open[depth - 1];
                        if (top->inName)
                            break;  // back in the name that held it
                    }
                } else if (ch == '$') {
                    const char next = b[i + 1];
                    if (next == '(' || next == '{') {
                        if (!runs.Add(i, referenceStyle))
                            return -1;
                        break;  // opens a nested one
                    }
                    i = ScanDollar(b, i, referenceStyle, runs);
                    if (i < 0)
                        return -1;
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
            if (!top->inName)
                break;  // a nested reference opens at i
        }
    }
}

/// After a "$" at offset `i` in text of `style`: a reference, its parts in `referenceStyle`
/// and `nameStyle` (see ScanReference), or what ScanDollar takes. The offset after it, or -1.
int32_t ScanDollarOrReference(const MakeLexer &lexer, const char *b, int32_t i, int style, int referenceStyle,
                              int nameStyle, bool hashIsText, LineRuns &runs, int32_t &continuations) {
    const char next = b[i + 1];
    if (next != '(' && next != '{')
        return ScanDollar(b, i, style, runs);
    if (!runs.Add(i, style))
        return -1;
    return ScanReference(lexer, b, i, referenceStyle, nameStyle, hashIsText, runs, continuations);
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
        switch (ch) {
            case '\n':
            case '\r': {
                const int32_t end = i + LineEndLength(b, i);
                return end > i && runs.Add(end, style) ? end : -1;
            }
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
            case '$': {
                const int referenceStyle = ClosedReferenceStyle(lexer, style);
                const int nameStyle =
                    lexer.varInIdent && referenceStyle == StyleIdentifier ? StyleVariable : referenceStyle;
                i = ScanDollarOrReference(lexer, b, i, style, referenceStyle, nameStyle, style == StyleRecipe,
                                          runs, continuations);
                if (i < 0)
                    return -1;
                break;
            }
            default:  // the end of the view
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
    if (const int32_t lineEnd = LineEndLength(b, i)) {
        line.blank = true;
        return line.runs.Add(i + lineEnd, StyleDefault) ? i + lineEnd : -1;
    }
    if (b[i] == '\r' || b[i] == 0)
        return -1;
    // Whatever stands first is recipe text, even the start of an escape.
    line.level = 2;
    return ScanText(lexer, b, held, i + 1, StyleRecipe, false, false, line.runs, line.continuations);
}

/// The length of the assignment operator at offset `i`, or 0.
int32_t AssignOpLength(const char *b, int32_t i) {
    if ((byteClasses[b[i]] & classOperator) == 0)
        return 0;  // the usual: one test
    if (b[i] == '=')
        return 1;
    if ((b[i] == ':' || b[i] == '+' || b[i] == '?') && b[i + 1] == '=')
        return 2;
    return 0;
}

/// Styles that stand for "the style of the enclosing node", "a reference in it" and "a
/// name in such a reference" while that node's kind may still change.
constexpr int enclosingStyle = 250, enclosingReferenceStyle = 251, enclosingNameStyle = 252;

/// The style `style` stands for inside a node of style `base` (which may itself stand for
/// its enclosing node's).
int Resolve(const MakeLexer &lexer, int style, int base) {
    if (style < enclosingStyle || base >= enclosingStyle)
        return style;
    if (style == enclosingStyle)
        return base;
    const int referenceStyle = ClosedReferenceStyle(lexer, base);
    if (style == enclosingReferenceStyle)
        return referenceStyle;
    return lexer.varInIdent && referenceStyle == StyleIdentifier ? StyleVariable : referenceStyle;
}

void LineRuns::Resolve(const MakeLexer &lexer, int base) {
    for (int k = 0; k < count; k++)
        styles[k] = RunStyle(make::Resolve(lexer, styles[k], base));
    if (count > 0)
        last = styles[count - 1];
}

/// Appends the runs of `from` to `to`, resolved inside a node of style `base`.
bool AppendResolved(const MakeLexer &lexer, const LineRuns &from, int base, LineRuns &to) {
    for (int k = 0; k < from.Count(); k++) {
        if (!to.Add(from.End(k), Resolve(lexer, from.Style(k), base)))
            return false;
    }
    return true;
}

/// What a word of a line has become.
enum WordKind : uint8_t { WordPlain, WordDirective, WordVpath, WordInclude, WordVariable, WordVpathArg };

/// A word's style; a plain word takes its line's.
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
            return enclosingStyle;
    }
}

/// A word of a line, its pieces styled once its kind is final (the word before an
/// assignment operator becomes a variable).
struct Word {
    int32_t start = 0;
    int32_t end = 0;
    WordKind kind = WordPlain;
    LineRuns runs;  // from its start, in the styles that stand for its own

    bool Flush(const MakeLexer &lexer, LineRuns &lineRuns, int style) const {
        return lineRuns.Add(start, enclosingStyle) && AppendResolved(lexer, runs, style, lineRuns);
    }
    bool Flush(const MakeLexer &lexer, LineRuns &lineRuns) const {
        if (kind == WordPlain && runs.Count() == 1 && runs.Style(0) == enclosingStyle)
            return lineRuns.Add(runs.End(0), enclosingStyle);  // the usual word: the line's style
        return Flush(lexer, lineRuns, WordStyle(kind));
    }
};

/// What ended a word.
enum WordStop { StopSeparator, StopHash, StopOperator, StopColon };

/// Scans the word from offset `i`: runs, escapes, "$$", "$x" and references. Its stop, or -1
/// for a shape the steps take.
int ScanWord(const MakeLexer &lexer, const char *b, int32_t i, Word &word, int32_t &continuations) {
    word.start = i;
    word.runs.Reset(i);
    for (;;) {
        i = Stop<WordStopBytes>(b, i, wordStops);
        const char ch = b[i];
        const char next = ch ? b[i + 1] : 0;
        word.end = i;
        switch (ch) {
            case ' ':
            case '\t':
            case '\n':
            case '\r':  // the line's scan reads the line end
                return word.runs.Add(i, enclosingStyle) ? StopSeparator : -1;
            case '#':
                return word.runs.Add(i, enclosingStyle) ? StopHash : -1;
            case '=':
                return word.runs.Add(i, enclosingStyle) ? StopOperator : -1;
            case ':':
                return word.runs.Add(i, enclosingStyle) ? (next == '=' ? StopOperator : StopColon) : -1;
            case '+':
            case '?':
                if (next == '=')
                    return word.runs.Add(i, enclosingStyle) ? StopOperator : -1;
                i++;
                break;
            case '\\':
                if (next == '\n' || next == '\r')
                    return word.runs.Add(i, enclosingStyle) ? StopSeparator : -1;
                i = SkipBackslash(lexer, b, i, continuations);
                if (i < 0)
                    return -1;
                break;
            case '$':
                i = ScanDollarOrReference(lexer, b, i, enclosingStyle, enclosingReferenceStyle,
                                          enclosingNameStyle, false, word.runs, continuations);
                if (i < 0)
                    return -1;
                break;
            default:  // the end of the view
                return -1;
        }
    }
}

/// Whether the `length` bytes at `text` (in view, no zero among them) are a word of `list`
/// as a copy of them into a buffer of `size` bytes (128 at most) reads: a text that does not
/// fit is the empty word, which a "^" entry may still hold. The steps look their words up so.
bool InListAsCopied(const WordList &list, const char *text, int32_t length, int32_t size) {
    return length > 0 && length < size ? list.ContainsInView(text, length) : list.Contains("", 0);
}

/// The kind a directive word's text gives it.
WordKind DirectiveKind(const MakeLexer &lexer, const char *text, int32_t length) {
    if (length == 5 && std::memcmp(text, "vpath", 5) == 0)
        return WordVpath;
    return InListAsCopied(lexer.includeList, text, length, directiveTextSize) ? WordInclude : WordDirective;
}

/// A rule's prerequisites from offset `i` (after its colon) to the line end: a static
/// pattern's second colon, references, a comment, a recipe after ";". The offset after the
/// line end, or -1. Out of line: the pass, which inlines every call, then keeps more of its
/// registers for the scans of the other lines.
[[gnu::noinline]] int32_t ScanPrerequisites(const MakeLexer &lexer, const char *b, int32_t held, int32_t i,
                                            LineRuns &runs, int32_t &continuations) {
    // Until a second colon the part may still become a target pattern.
    LineRuns part;
    part.Reset(i);
    bool patterns = false;  // after a second colon: the prerequisite patterns
    for (;;) {
        LineRuns &out = patterns ? runs : part;
        const int style = patterns ? int(StylePrereqPattern) : enclosingStyle;
        i = patterns ? Stop<PatternStopBytes>(b, i, patternStops)
                     : Stop<PrerequisiteStopBytes>(b, i, prerequisiteStops);
        const char ch = b[i];
        const char next = ch ? b[i + 1] : 0;
        if (ch == ':' && !patterns) {
            // A static pattern: what came before is the target pattern.
            const int32_t end = i + (next == ':' ? 2 : 1);
            if (!part.Add(end, enclosingStyle) || !AppendResolved(lexer, part, StyleTargetPattern, runs))
                return -1;
            patterns = true;
            i = end;
            continue;
        }
        if (ch == '=' || ch == '+' || ch == '?') {
            i++;  // text here, even as an assignment operator
            continue;
        }
        if (ch == '\\') {
            i = SkipBackslash(lexer, b, i, continuations);
            if (i < 0)
                return -1;
            continue;
        }
        if (ch == '$') {
            i = ScanDollarOrReference(lexer, b, i, style, Resolve(lexer, enclosingReferenceStyle, style),
                                      Resolve(lexer, enclosingNameStyle, style), false, out, continuations);
            if (i < 0)
                return -1;
            continue;
        }
        const int32_t lineEnd = LineEndLength(b, i);
        if (lineEnd == 0 && ch != '#' && ch != ';')
            return -1;  // the end of the view
        if (!out.Add(i, style) || (!patterns && !AppendResolved(lexer, part, StylePrerequisite, runs)))
            return -1;
        if (lineEnd > 0) {
            const int32_t end = i + lineEnd;
            return runs.Add(end, patterns ? int(StylePrereqPattern) : int(StylePrerequisite)) ? end : -1;
        }
        if (ch == '#')
            return ScanText(lexer, b, held, i + 1, StyleComment, true, false, runs, continuations);
        return ScanText(lexer, b, held, i, StyleRecipe, false, false, runs, continuations);
    }
}

/// A line of words from offset `i`, its first non-blank byte: an assignment, a rule, a
/// directive line, or words alone; a comment may end it. The offset after its line end,
/// or -1.
int32_t ScanWordsLine(const MakeLexer &lexer, const char *b, int32_t held, int32_t i, FastLine &line) {
    enum LineKind { LineStart, PlainLine, DirectiveLine };
    LineKind kind = LineStart;
    LineRuns &runs = line.runs;  // the line's own bytes and plain words in enclosingStyle
    Word words[2];               // the last word and the one being scanned
    Word *pending = nullptr;     // the line's last word, whose style an assignment may still change
    int32_t p = i;
    // Resolves the line's styles once its kind is known.
    auto finish = [&](int lineStyle) {
        if (pending && !pending->Flush(lexer, runs))
            return false;
        pending = nullptr;
        runs.Resolve(lexer, lineStyle);
        return true;
    };
    for (;;) {
        const char ch = b[p];
        // A word's first byte, the usual, takes one test; the bytes of blanks, line ends,
        // continuations, comments, operators and colons are all stops of a word.
        if (byteClasses[ch] & wordStops) {
            const char next = ch ? b[p + 1] : 0;
            if (IsBlank(ch)) {
                p++;
                continue;
            }
            if (const int32_t lineEnd = LineEndLength(b, p)) {
                line.blank = kind == LineStart;
                if (!finish(StyleDefault) || !runs.Add(p + lineEnd, StyleDefault))
                    return -1;
                return p + lineEnd;
            }
            if (ch == '\\' && (next == '\n' || next == '\r')) {
                const int32_t lineEnd = LineEndLength(b, p + 1);
                if (lineEnd == 0)
                    return -1;
                line.continuations++;
                p += 1 + lineEnd;
                continue;
            }
            if (ch == '#') {
                line.blank = kind == LineStart;
                if (!finish(StyleDefault) || !runs.Add(p, StyleDefault))
                    return -1;
                return ScanText(lexer, b, held, p + 1, StyleComment, true, false, runs, line.continuations);
            }
            const int32_t opLength = AssignOpLength(b, p);
            if (opLength > 0) {
                line.blank = kind == LineStart;
                if (pending) {
                    pending->kind = WordVariable;
                    if (!pending->Flush(lexer, runs))
                        return -1;
                    pending = nullptr;
                }
                if (!finish(StyleDefault) || !runs.Add(p, StyleDefault) ||
                    !runs.Add(p + opLength, StyleOperator))
                    return -1;
                return ScanText(lexer, b, held, p + opLength, StyleAssignValue, false, true, runs,
                                line.continuations);
            }
            if (ch == ':') {
                const int32_t end = p + (next == ':' ? 2 : 1);
                if (kind != DirectiveLine) {
                    // A rule: everything up to the colon names its targets.
                    if (!finish(StyleTarget) || !runs.Add(end, StyleTarget))
                        return -1;
                    return ScanPrerequisites(lexer, b, held, end, runs, line.continuations);
                }
                // A colon is a word of its own.
                if (pending && !pending->Flush(lexer, runs))
                    return -1;
                pending = &words[pending == &words[0] ? 1 : 0];
                pending->start = p;
                pending->end = end;
                pending->kind = WordPlain;
                pending->runs.Reset(p);
                pending->runs.Add(end, enclosingStyle);
                p = end;
                continue;
            }
            if (ch == '\r' || ch == 0)
                return -1;
        }
        if (ch == '!' && p == 0)
            return -1;  // an nmake preprocessor line
        Word &word = words[pending == &words[0] ? 1 : 0];
        const int stop = ScanWord(lexer, b, p, word, line.continuations);
        if (stop < 0)
            return -1;
        p = word.end;
        const Word *previous = pending;
        if (previous && !previous->Flush(lexer, runs))
            return -1;
        pending = &word;
        if (stop == StopColon && kind != DirectiveLine)
            continue;  // a rule's colon ends the word unclassified
        if (stop == StopHash || kind == PlainLine) {
            word.kind = WordPlain;  // a comment begins inside it, or later words stay plain
            continue;
        }
        const int32_t length = word.end - word.start;
        if (InListAsCopied(lexer.directiveList, b + word.start, length, directiveTextSize)) {
            word.kind = DirectiveKind(lexer, b + word.start, length);
            kind = DirectiveLine;
        } else if (kind == LineStart) {
            word.kind = WordPlain;
            kind = PlainLine;
        } else if (previous && previous->kind == WordDirective &&
                   InListAsCopied(lexer.variableDirectiveList, b + previous->start,
                                  previous->end - previous->start, wordTextSize)) {
            word.kind = WordVariable;
        } else if (previous && previous->kind == WordVpath) {
            word.kind = WordVpathArg;
        } else if (previous && previous->kind == WordInclude) {
            // The rest of the logical line is the file part.
            pending = nullptr;
            if (!finish(StyleDefault) || !runs.Add(word.start, StyleDefault) ||
                !word.Flush(lexer, runs, StyleIncludeArg))
                return -1;
            return ScanText(lexer, b, held, p, StyleIncludeArg, false, true, runs, line.continuations);
        } else {
            word.kind = WordPlain;
        }
    }
}

/// Any other line: blank, a comment, or a line of words. The offset after its line end, or
/// -1.
int32_t ScanOtherLine(const MakeLexer &lexer, const char *b, int32_t held, FastLine &line) {
    int32_t i = 0;
    while (IsBlank(b[i]))
        i++;
    if (const int32_t lineEnd = LineEndLength(b, i)) {
        line.blank = true;
        return line.runs.Add(i + lineEnd, StyleDefault) ? i + lineEnd : -1;
    }
    if (b[i] == '#') {
        line.blank = true;
        line.runs.Add(i, StyleDefault);
        return ScanText(lexer, b, held, i + 1, StyleComment, true, false, line.runs, line.continuations);
    }
    return ScanWordsLine(lexer, b, held, 0, line);
}

/// Whether the logical line that begins the view of `held` bytes runs past its end: no
/// line end in view follows an even run of backslashes (an odd one continues the line).
/// Only such a line can gain from a window reloaded at its start.
bool CutByView(const char *b, int32_t held) {
    for (int32_t i = 0;;) {
        const int32_t end = i + ScanCursor::FindAnyOf(b + i, held - i, '\n', '\r', '\r', '\r', '\r');
        if (end >= held)
            return true;
        int32_t backslashes = 0;
        while (end - backslashes > i && b[end - backslashes - 1] == '\\')
            backslashes++;
        if (backslashes % 2 == 0)
            return false;
        if (b[end] == '\r' && end + 1 >= held)
            return true;  // its LF may follow
        i = end + (b[end] == '\r' && b[end + 1] == '\n' ? 2 : 1);
    }
}

}  // namespace

bool LexFastLine(MakeLexState &state, const char *&bytes, int32_t &held) {
    const MakeLexer &lexer = *state.lexer;
    FastLine line;
    int32_t end;
    for (bool reloaded = false;; reloaded = true) {
        end = bytes[0] == '\t' ? ScanTabLine(lexer, bytes, held, line)
                               : ScanOtherLine(lexer, bytes, held, line);
        if (end >= 0)
            break;
        // A line cut off by the end of the read window gets a window that begins at it; any
        // other is the steps' at once.
        if (reloaded || held >= DocumentAccessor::windowSize - DocumentAccessor::fillLookBehind ||
            state.pos + held >= state.docLength || !CutByView(bytes, held))
            return false;
        held = state.cursor.Refill(state.pos, bytes);
        if (held <= 0)
            return false;
        line = FastLine();
    }
    if (lexer.fold)
        WriteLineLevels(state, line.level, line.continuations, line.blank);
    line.runs.Emit(*state.request, state.pos);
    state.pos += end;
    return true;
}

}  // namespace make
