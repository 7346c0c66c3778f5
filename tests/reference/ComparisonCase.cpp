/*
 * Plays one scripted session on two lexers side by side and words their first disagreement.
 * CompareCase gives each lexer an EditorSession over the same text, applies options and steps to
 * both, and after each step hands the two documents to FirstDifference, which looks at styles,
 * then fold levels, then the styled position. Playing stops at the first difference, so each step
 * starts from documents that agreed on all that was compared. Quoted and DescribeCase turn bytes
 * and whole cases into printable text for the reports.
 */
#include "ComparisonCase.h"

#include <algorithm>
#include <cstdio>

#include "EditorSession.h"

namespace {

// Pads to four digits, so 0x400 reads 0400; a negative value goes through unsigned and takes eight
// digits, which the buffer still holds.
std::string Hex(int32_t value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04x", unsigned(value));
    return buffer;
}

/// "position 12 (line 3, column 4, in "text of the line")", lines counted from 1.
std::string Where(const MemoryDocument &document, int32_t position) {
    const int32_t line = document.LineFromPosition(position);
    const int32_t start = document.LineStart(line);
    const int32_t end = document.LineStart(line + 1);
    return "position " + std::to_string(position) + " (line " + std::to_string(line + 1) + ", column " +
           std::to_string(position - start + 1) + ", in " +
           Quoted(document.Text().substr(size_t(start), size_t(end - start)), 120) + ")";
}

/// Whether a value of "fold" turns folding on, as the lexers read a boolean: a decimal
/// number other than 0.
bool FoldOn(const std::string &value) {
    // Skips blanks and one sign, then reads digits up to the first other character: "007" and "-1"
    // turn folding on, while "", "-0", "0x1" and "yes" do not.
    size_t i = value.find_first_not_of(" \t\n\r\v\f");
    if (i == std::string::npos)
        return false;
    if (value[i] == '+' || value[i] == '-')
        i++;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; i++) {
        if (value[i] != '0')
            return true;
    }
    return false;
}

/// `withLevels` while folding is on: with it off neither lexer writes a level, and what the
/// document holds is left from before.
std::string FirstDifference(const MemoryDocument &reference, const MemoryDocument &candidate,
                            bool withLevels) {
    const std::vector<char> &referenceStyles = reference.Styles();
    const std::vector<char> &candidateStyles = candidate.Styles();
    // The candidate is walked from its beginning with no end of its own, so this relies on both
    // documents having the same length, as the same text and edits give them.
    const auto styles =
        std::mismatch(referenceStyles.begin(), referenceStyles.end(), candidateStyles.begin());
    if (styles.first != referenceStyles.end()) {
        const int32_t position = int32_t(styles.first - referenceStyles.begin());
        // Printed through unsigned char, since style 200 held in a signed char would read as -56.
        return "style at " + Where(reference, position) + ": reference " +
               std::to_string(static_cast<unsigned char>(*styles.first)) + ", candidate " +
               std::to_string(static_cast<unsigned char>(*styles.second));
    }
    const std::vector<int32_t> &referenceLevels = reference.Levels();
    const std::vector<int32_t> &candidateLevels = candidate.Levels();
    // The levels of the lines that the editor has styled: a line that begins at or after
    // the styled position has not been read for the window, and its level is not yet the
    // lexer's answer (a pass may stop reading as soon as the window is styled, or read on
    // to the end of a definition). The last step of every session styles everything.
    const int32_t styled = std::min(reference.StylingPosition(), candidate.StylingPosition());
    int32_t styledLines = reference.LineCount();
    if (styled < reference.Length()) {
        // With styling stopped at 10, a line that starts at 10 is left out, but one that starts at
        // 7 has been begun and counts, which makes line + 1 lines to compare.
        const int32_t line = reference.LineFromPosition(styled);
        styledLines = reference.LineStart(line) == styled ? line : line + 1;
    }
    if (!withLevels)
        styledLines = 0;
    // Bounded by the levels really held as well as by the styled lines; the candidate must hold at
    // least as many.
    const auto end = referenceLevels.begin() + std::min<size_t>(referenceLevels.size(), size_t(styledLines));
    const auto levels = std::mismatch(referenceLevels.begin(), end, candidateLevels.begin());
    if (levels.first != end) {
        const int32_t line = int32_t(levels.first - referenceLevels.begin());
        return "fold level of line " + std::to_string(line + 1) + " (at " +
               Where(reference, reference.LineStart(line)) + "): reference " + Hex(*levels.first) +
               ", candidate " + Hex(*levels.second);
    }
    // Comes last, so a differing style or level is reported in preference to a differing position.
    if (reference.StylingPosition() != candidate.StylingPosition())
        return "styled up to " + std::to_string(reference.StylingPosition()) + " in the reference, " +
               std::to_string(candidate.StylingPosition()) + " in the candidate";
    return std::string();
}

/// Gives the reference the candidate's level of the empty line after a final line end, as
/// if it had written it too: that line is then not compared, and lines later split off
/// from it start alike on both sides.
void TakeLastEmptyLineLevel(MemoryDocument &reference, const MemoryDocument &candidate) {
    // The last line starts at the document's length only when it has no bytes, as after a final
    // line end or in an empty document. Otherwise its level is left alone and gets compared.
    const int32_t lastLine = reference.LineCount() - 1;
    if (reference.LineStart(lastLine) == reference.Length())
        reference.SetLevel(lastLine, candidate.Levels()[size_t(lastLine)]);
}

}  // namespace

CaseDifference CompareCase(LexerFactoryFunction reference, LexerFactoryFunction candidate,
                           const ComparisonCase &c, const CompareSettings &settings) {
    CaseDifference difference;
    ILexer *referenceLexer = reference ? reference() : nullptr;
    ILexer *candidateLexer = candidate ? candidate() : nullptr;
    // Two missing lexer objects count as agreement and give an empty difference; one missing is
    // itself the difference. The object that was made is released here, as no session has been set
    // up for it yet.
    if (!referenceLexer || !candidateLexer) {
        if (referenceLexer)
            referenceLexer->Release();
        if (candidateLexer)
            candidateLexer->Release();
        if (bool(referenceLexer) != bool(candidateLexer))
            difference.what = std::string("only the ") + (referenceLexer ? "reference" : "candidate") +
                              " made a lexer object";
        return difference;
    }
    EditorSession referenceSession(referenceLexer, c.text);
    EditorSession candidateSession(candidateLexer, c.text);
    // Starts true, so levels are compared until a "fold" setting is accepted with a value that
    // FoldOn reads as off.
    bool foldOn = true;
    const auto setOption = [&](const std::string &name, const std::string &value) {
        // Both lexers get the setting before the answers are compared. A negative answer from both
        // is agreement too, and leaves foldOn and the styling as they were.
        const int referenceAnswer = referenceLexer->PropertySet(name.c_str(), value.c_str());
        const int candidateAnswer = candidateLexer->PropertySet(name.c_str(), value.c_str());
        if (referenceAnswer != candidateAnswer) {
            difference.what = "PropertySet(" + Quoted(name) + ", " + Quoted(value, 80) + ") answered " +
                              std::to_string(referenceAnswer) + " in the reference, " +
                              std::to_string(candidateAnswer) + " in the candidate";
            return false;
        }
        if (name == "fold" && referenceAnswer >= 0)
            foldOn = FoldOn(value);
        // The editor restyles from the position the lexer answers.
        if (referenceAnswer >= 0) {
            // The answers are known to be equal by now, so one value serves both sessions.
            referenceSession.Invalidate(referenceAnswer);
            candidateSession.Invalidate(referenceAnswer);
        }
        return true;
    };
    // An option answered differently here returns with difference.step still at -1, which tells it
    // from a difference during the session.
    for (const auto &option : c.options) {
        if (!setOption(option.first, option.second))
            return difference;
    }
    for (size_t index = 0; index < c.steps.size(); index++) {
        const SessionStep &step = c.steps[index];
        // Set before the step runs, so that the early return for SetOption names this step. After
        // a session without differences it stays at the last index, so a caller must ask Found()
        // and not look at the step.
        difference.step = int32_t(index);
        switch (step.kind) {
            case SessionStep::Show:
                referenceSession.ShowWindow(step.position, step.length);
                candidateSession.ShowWindow(step.position, step.length);
                break;
            case SessionStep::Insert:
                referenceSession.Insert(step.position, step.bytes);
                candidateSession.Insert(step.position, step.bytes);
                break;
            case SessionStep::Delete:
                referenceSession.Delete(step.position, step.length);
                candidateSession.Delete(step.position, step.length);
                break;
            case SessionStep::SetOption:
                if (!setOption(step.name, step.bytes))
                    return difference;
                break;
        }
        // Has to come before the comparison, which then sees equal levels on that line; doing it
        // after every step also lets the next edit start from equal levels.
        if (settings.ignoreLastEmptyLineLevel)
            TakeLastEmptyLineLevel(referenceSession.Document(), candidateSession.Document());
        difference.what = FirstDifference(referenceSession.Document(), candidateSession.Document(), foldOn);
        if (difference.Found())
            return difference;
    }
    return difference;
}

std::string Quoted(const std::string &bytes, size_t limit) {
    std::string text = "\"";
    for (size_t i = 0; i < bytes.size(); i++) {
        // The limit counts source bytes, not escaped characters, and is tested only while a byte
        // remains: with a limit of 80, a text of 80 bytes comes out whole, and one of 81 as its
        // first 80 followed by the full size.
        if (i == limit) {
            text += "\"... (" + std::to_string(bytes.size()) + " bytes)";
            return text;
        }
        // Unsigned, so that a high byte keeps its value when printed in octal: 0xe9 gives \351.
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        switch (byte) {
            case '\n':
                text += "\\n";
                break;
            case '\r':
                text += "\\r";
                break;
            case '\t':
                text += "\\t";
                break;
            case '"':
                text += "\\\"";
                break;
            case '\\':
                text += "\\\\";
                break;
            default:
                if (byte < 0x20 || byte >= 0x7f) {
                    // Three octal digits: a following digit cannot extend the escape.
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\%03o", unsigned(byte));
                    text += escape;
                } else {
                    text += char(byte);
                }
        }
    }
    return text + "\"";
}

// Texts are quoted here without a limit, because a shortened one could not be replayed.
std::string DescribeCase(const ComparisonCase &c) {
    std::string text = "lexer: " + c.lexer + "\n";
    text += "from: " + c.origin + "\n";
    text += "options:";
    if (c.options.empty())
        text += " (defaults)";
    for (const auto &option : c.options)
        text += "\n  PropertySet(" + Quoted(option.first) + ", " + Quoted(option.second) + ")";
    text += "\ndocument (" + std::to_string(c.text.size()) + " bytes): " + Quoted(c.text) + "\n";
    text += "steps:";
    for (size_t index = 0; index < c.steps.size(); index++) {
        const SessionStep &step = c.steps[index];
        // Numbered from 1, while CaseDifference::step counts from 0: step 4 there is item 5 here.
        text += "\n  " + std::to_string(index + 1) + ". ";
        switch (step.kind) {
            case SessionStep::Show:
                // toTheEnd is a marker and not a real length, so it is put in words instead of as
                // 2147483647.
                text += "show window " + std::to_string(step.position) + " + " +
                        (step.length == toTheEnd ? std::string("to the end") : std::to_string(step.length));
                break;
            case SessionStep::Insert:
                text += "insert at " + std::to_string(step.position) + ": " + Quoted(step.bytes);
                break;
            case SessionStep::Delete:
                text += "delete " + std::to_string(step.length) + " at " + std::to_string(step.position);
                break;
            case SessionStep::SetOption:
                text += "PropertySet(" + Quoted(step.name) + ", " + Quoted(step.bytes) + ")";
                break;
        }
    }
    return text + "\n";
}
