#include "MakeFastLine.h"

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
    /// Sends the runs of the line that begins at `start`.
    void Emit(LexRequest &request, int32_t start) const {
        for (int i = 0; i < count; i++)
            request.ColourTo(start + ends[i] - 1, styles[i]);
    }

private:
    static constexpr int capacity = 48;
    int32_t ends[capacity];
    uint8_t styles[capacity];
    int count = 0;
    int32_t covered = 0;
};

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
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
                if (next == '\\' || next == '#') {
                    i += 2;
                } else if (next == '\n') {
                    continuations++;
                    i += 2;
                } else if (next == 0 || next == '\r') {
                    return -1;
                } else {
                    if (lexer.badEolCont && IsBlank(next)) {
                        int32_t j = i + 1;
                        while (IsBlank(b[j]))
                            j++;
                        if (b[j] == '\n' || b[j] == '\r' || b[j] == 0)
                            return -1;  // a bad continuation: the steps mark it
                    }
                    i += 1;
                }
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
                switch (next) {
                    case '$':
                        i += 2;
                        break;
                    case '(':
                    case '{': {
                        const char closer = next == '(' ? ')' : '}';
                        int32_t j = i + 2;
                        while ((byteClasses[b[j]] & refNameStops) == 0)
                            j++;
                        const int32_t length = j - (i + 2);
                        if (b[j] != closer || length == 0 || length >= 127 ||
                            lexer.functionList.Contains(b + i + 2, length))
                            return -1;
                        const int referenceStyle = ClosedReferenceStyle(lexer, style);
                        const int nameStyle = lexer.varInIdent && referenceStyle == StyleIdentifier
                                                  ? StyleVariable
                                                  : referenceStyle;
                        if (!runs.Add(i, style) || !runs.Add(i + 2, referenceStyle) ||
                            !runs.Add(j, nameStyle) || !runs.Add(j + 1, referenceStyle))
                            return -1;
                        i = j + 1;
                        break;
                    }
                    case 0:
                    case '\r':
                        return -1;
                    case '\t':
                    case ' ':
                    case '#':
                    case '*':
                    case ':':
                    case '=':
                    case '\n':
                        if (!runs.Add(i, style) || !runs.Add(i + 1, StyleIdentifier))
                            return -1;
                        i += 1;
                        break;
                    default:
                        if (!runs.Add(i, style) || !runs.Add(i + 2, StyleIdentifier))
                            return -1;
                        i += 2;
                        break;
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
    if (length == 0 || length >= 63 || lexer.directiveList.Contains(b + i, length))
        return -1;
    int32_t op = wordEnd;
    while (IsBlank(b[op]))
        op++;
    int32_t opLength;
    if (b[op] == '=')
        opLength = 1;
    else if ((b[op] == ':' || b[op] == '+' || b[op] == '?') && b[op + 1] == '=')
        opLength = 2;
    else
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
