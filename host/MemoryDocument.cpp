/*
 * Stores text, styles, fold levels and a line index, and keeps them in step through every edit:
 * one style per byte, one level per line start. An edit first looks up its line and tests whether
 * line ends are touched, then changes text and styles, then shifts or rebuilds the index, and last
 * fits the levels to the new line count. Edits pull the styling position back, while the styling
 * calls write at it and move it forward.
 */
#include "MemoryDocument.h"

#include <algorithm>
#include <cstring>

MemoryDocument::MemoryDocument(std::string text_) {
    SetText(std::move(text_));
}

void MemoryDocument::SetText(std::string text_) {
    text.Assign(std::move(text_));
    styles.Assign(std::vector<char>(text.Size(), 0));
    RebuildLines();
    // The levels take their count from the line index, so the index has to be rebuilt first.
    levels.assign(lineStarts.size(), levelBase);
    stylingPosition = 0;
}

void MemoryDocument::RebuildLines() {
    // A line ends at LF, at CR, or at CR LF taken as one.
    lineStarts.clear();
    lineStarts.push_back(0);
    // The entries written below are exact, so no pending shift may remain from earlier edits.
    stepLine = 0;
    stepDelta = 0;
    const std::string &whole = text.Contiguous();
    const char *data = whole.data();
    const size_t size = whole.size();
    for (size_t i = 0; i < size; i++) {
        const char ch = data[i];
        if (ch == '\n') {
            lineStarts.push_back(int32_t(i + 1));
        } else if (ch == '\r') {
            // Skipping the LF gives the pair a single line start: "a\r\nb\n" yields 0, 3 and 5,
            // the last being an empty line at the end of the text.
            if (i + 1 < size && data[i + 1] == '\n')
                i++;
            lineStarts.push_back(int32_t(i + 1));
        }
    }
}

bool MemoryDocument::KeepsLines(int32_t position, int32_t end, const char *bytes, size_t count) const {
    // Bytes without a line end, inserted or deleted anywhere but between a CR and an LF
    // (which they would part or join), change no line.
    if (std::memchr(bytes, '\n', count) || std::memchr(bytes, '\r', count))
        return false;
    // This reads the text as it was before the edit, so callers must ask first. Inserting "x" at 2
    // in "a\r\nb" parts the pair and turns the starts 0, 3 into 0, 2, 4, although "x" holds no
    // line end.
    return !(position > 0 && text.At(size_t(position) - 1) == '\r' && size_t(end) < text.Size() &&
             text.At(size_t(end)) == '\n');
}

void MemoryDocument::ShiftLines(int32_t line, int32_t delta) {
    // The entries between the old step and the new one take the old step's delta (or
    // give it back), so that every start stays what StartOf says.
    if (stepDelta == 0) {
        stepLine = line;
    } else if (line > stepLine) {
        for (int32_t i = stepLine + 1; i <= line; i++)
            lineStarts[size_t(i)] += stepDelta;
        stepLine = line;
    } else if (line < stepLine) {
        for (int32_t i = line + 1; i <= stepLine; i++)
            lineStarts[size_t(i)] -= stepDelta;
        stepLine = line;
    }
    stepDelta += delta;
}

void MemoryDocument::Insert(int32_t position, const std::string &bytes) {
    position = std::clamp<int32_t>(position, 0, int32_t(text.Size()));
    // Looked up while the index still describes the old text. The lookup is recorded like a
    // lexer's own, so an edit adds an entry to an enabled log.
    const int32_t line = LineFromPosition(position);
    const size_t oldLines = lineStarts.size();
    const bool keepsLines = KeepsLines(position, position, bytes.data(), bytes.size());
    text.Insert(size_t(position), bytes.data(), bytes.size());
    styles.Insert(size_t(position), nullptr, bytes.size(), 0);
    if (keepsLines)
        ShiftLines(line, int32_t(bytes.size()));
    else
        RebuildLines();
    // As in the editing component, each line the insertion splits off starts with the
    // level of the line it came from, stale until the lexer writes it.
    const size_t added = lineStarts.size() - std::min(lineStarts.size(), oldLines);
    const int32_t splitLevel = levels[size_t(line)];
    levels.insert(levels.begin() + line + 1, added, splitLevel);
    levels.resize(lineStarts.size(), levelBase);
    if (stylingPosition > position)
        stylingPosition = position;
}

void MemoryDocument::Delete(int32_t position, int32_t length) {
    position = std::clamp<int32_t>(position, 0, int32_t(text.Size()));
    length = std::clamp<int32_t>(length, 0, int32_t(text.Size()) - position);
    const int32_t line = LineFromPosition(position);
    const size_t oldLines = lineStarts.size();
    // A deleted line end takes the level of the line after it along. When the deletion
    // brings a CR and an LF together, the line that began between them goes instead.
    const size_t end = size_t(position + length);
    const bool joinsCrLf = length > 0 && position > 0 && text.At(size_t(position) - 1) == '\r' &&
                           end < text.Size() && text.At(end) == '\n';
    const int32_t firstGone = joinsCrLf && LineStart(line) == position ? line : line + 1;
    // The deleted bytes are copied out because the line test needs them together with the text
    // around them, before the erase.
    std::string gone(size_t(length), '\0');
    text.CopyOut(&gone[0], size_t(position), size_t(length));
    const bool keepsLines = KeepsLines(position, int32_t(end), gone.data(), gone.size());
    text.Erase(size_t(position), size_t(length));
    styles.Erase(size_t(position), size_t(length));
    if (keepsLines)
        ShiftLines(line, -length);
    else
        RebuildLines();
    const size_t removed = oldLines - std::min(oldLines, lineStarts.size());
    levels.erase(levels.begin() + firstGone, levels.begin() + firstGone + int32_t(removed));
    levels.resize(lineStarts.size(), levelBase);
    if (stylingPosition > position)
        stylingPosition = position;
}

int TW_METHOD MemoryDocument::Version() const {
    return 0;
}

void TW_METHOD MemoryDocument::SetErrorStatus(int) {
    unexpectedCalls++;
}

int TW_METHOD MemoryDocument::Length() const {
    return int32_t(text.Size());
}

void TW_METHOD MemoryDocument::GetCharRange(char *buffer, int position, int length) const {
    Record(DocumentCall::GetCharRange, position, length);
    // The component copies what lies inside the document and leaves the rest alone.
    if (length <= 0)
        return;
    // A request for 5 bytes from -2 copies the bytes 0 to 2 to the buffer from index 2 on, so each
    // byte keeps its offset from the requested position. The 64-bit sum cannot overflow for large
    // arguments.
    const int64_t begin = std::max<int64_t>(position, 0);
    const int64_t end = std::min<int64_t>(int64_t(position) + length, int64_t(text.Size()));
    if (begin < end)
        text.CopyOut(buffer + (begin - position), size_t(begin), size_t(end - begin));
}

char TW_METHOD MemoryDocument::StyleAt(int position) const {
    if (position < 0 || position >= int32_t(styles.Size()))
        return 0;
    return styles.At(size_t(position));
}

int TW_METHOD MemoryDocument::LineFromPosition(int position) const {
    Record(DocumentCall::LineFromPosition, position, 0);
    if (position <= 0)
        return 0;
    // The last line that starts at or before `position`.
    size_t low = 0;
    size_t high = lineStarts.size();
    // The line at low starts at or before the position, and high is either the line count or a
    // line that starts after it. For starts 0, 3, 6 and position 4, low becomes 1, then high
    // becomes 2, and the answer is 1. A position past the end gives the last line.
    while (high - low > 1) {
        const size_t middle = low + (high - low) / 2;
        if (StartOf(middle) <= position)
            low = middle;
        else
            high = middle;
    }
    return int32_t(low);
}

int TW_METHOD MemoryDocument::LineStart(int line) const {
    if (line <= 0)
        return 0;
    // One line past the last answers the text length, so the start of the next line works as an
    // end for the last line too.
    if (line >= int32_t(lineStarts.size()))
        return int32_t(text.Size());
    return StartOf(size_t(line));
}

int TW_METHOD MemoryDocument::GetLevel(int line) const {
    Record(DocumentCall::GetLevel, line, 0);
    if (line < 0 || line >= int32_t(levels.size()))
        return levelBase;
    return levels[size_t(line)];
}

int TW_METHOD MemoryDocument::SetLevel(int line, int level) {
    Record(DocumentCall::SetLevel, line, level);
    if (line < 0 || line >= int32_t(levels.size())) {
        outOfRangeWrites++;
        return levelBase;
    }
    const int32_t previous = levels[size_t(line)];
    levels[size_t(line)] = level;
    return previous;
}

int TW_METHOD MemoryDocument::GetLineState(int) const {
    unexpectedCalls++;
    return 0;
}

int TW_METHOD MemoryDocument::SetLineState(int, int) {
    unexpectedCalls++;
    return 0;
}

void TW_METHOD MemoryDocument::StartStyling(int position, char) {
    Record(DocumentCall::StartStyling, position, 0);
    // The end of the text is a valid place to start. Anything beyond is counted, and the position
    // is still clamped so that later writes stay inside the styles.
    if (position < 0 || position > int32_t(text.Size()))
        outOfRangeWrites++;
    stylingPosition = std::clamp<int32_t>(position, 0, int32_t(text.Size()));
}

bool TW_METHOD MemoryDocument::SetStyleFor(int length, char style) {
    Record(DocumentCall::SetStyleFor, length, static_cast<unsigned char>(style));
    // A run that does not fit is refused whole: at position 8 of 10 bytes, a length of 2 is
    // written and moves the position to 10, while a length of 3 writes nothing and leaves it at 8.
    if (length < 0 || int64_t(stylingPosition) + length > int64_t(text.Size())) {
        outOfRangeWrites++;
        return false;
    }
    styles.Write(size_t(stylingPosition), nullptr, size_t(length), style);
    stylingPosition += length;
    return true;
}

bool TW_METHOD MemoryDocument::SetStyles(int length, const char *bytes) {
    Record(DocumentCall::SetStyles, length, 0);
    if (length < 0 || int64_t(stylingPosition) + length > int64_t(text.Size())) {
        outOfRangeWrites++;
        return false;
    }
    styles.Write(size_t(stylingPosition), bytes, size_t(length));
    stylingPosition += length;
    return true;
}

void TW_METHOD MemoryDocument::DecorationSetCurrentIndicator(int) {
    unexpectedCalls++;
}

void TW_METHOD MemoryDocument::DecorationFillRange(int, int, int) {
    unexpectedCalls++;
}

void TW_METHOD MemoryDocument::ChangeLexerState(int, int) {
    unexpectedCalls++;
}

int TW_METHOD MemoryDocument::CodePage() const {
    unexpectedCalls++;
    return 0;
}

bool TW_METHOD MemoryDocument::IsDBCSLeadByte(char) const {
    unexpectedCalls++;
    return false;
}

const char *TW_METHOD MemoryDocument::BufferPointer() {
    unexpectedCalls++;
    // Closing the gap gives the caller one terminated run of bytes; the pointer holds only until
    // the next edit.
    return text.Contiguous().c_str();
}

int TW_METHOD MemoryDocument::GetLineIndentation(int) {
    unexpectedCalls++;
    return 0;
}
