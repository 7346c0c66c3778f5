// The styles of the last long logical line a pass finished, kept by the lexer object so
// that a later pass over the same text writes them again instead of lexing the line anew.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "IDocument.h"

namespace make {

class MakeLexer;

/// The option values a line's styles follow from; a record holds only for the values it was
/// made under.
struct MakeOptionValues {
    explicit MakeOptionValues(const MakeLexer &lexer);
    MakeOptionValues() = default;
    bool operator==(const MakeOptionValues &other) const;

    std::string functions;
    std::string directives;
    std::string nmakeDirectives;
    int32_t unterminatedIdent = 0;
    uint8_t flags = 0;  // the boolean options, one bit each
};

/// Collects the styles of one emission as runs: the style of every byte up to each end.
class StyleRuns {
public:
    /// Starts over for text that begins at `from`; a run past `capacity` runs fails it.
    void Reset(int32_t from, size_t capacity);
    /// Styles the bytes from the end of the last run up to `position` inclusive.
    void ColourTo(int32_t position, int style) {
        if (position < covered || failed)
            return;
        covered = position + 1;
        if (!styles.empty() && styles.back() == style) {
            ends.back() = covered;
            return;
        }
        if (ends.size() == capacity) {
            failed = true;
            return;
        }
        Append(style);
    }
    bool Failed() const { return failed; }

    std::vector<int32_t> ends;  // document positions, rising
    std::vector<uint8_t> styles;

private:
    /// A new run; out of memory, the runs fail instead.
    void Append(int style);

    int32_t covered = 0;
    size_t capacity = 0;
    bool failed = false;
};

/// A long logical line as the pass that finished it styled it: its extent, a hash of its
/// text, the styles of all its bytes and what its fold levels were made of. It holds for
/// one document, under the options it was made with, while the text is the same.
class MakeLineRecord {
public:
    /// Lines shorter than this are lexed again at no great cost and are not kept.
    static constexpr int32_t shortestLine = 64 * 1024;
    /// The most runs a record keeps (about 5 bytes each); a line of more is lexed every time.
    static constexpr size_t mostRuns = 3 * 1024 * 1024;

    /// Forgets the line, and its memory, when the document or the options differ.
    void Check(IDocument *document, const MakeLexer &lexer);
    /// Whether the line begins at `start` and its text there is still the same.
    bool HoldsAt(IDocument *document, int32_t start, int32_t documentLength) const;
    /// Keeps the line from `start` to `end` (after its line end), styled in `runs`, with
    /// its fold depth, continuations and blankness; `atEnd`: the document's end ended it.
    void Keep(IDocument *document, const MakeLexer &lexer, int32_t start, int32_t end, bool atEnd,
              StyleRuns &runs, int32_t level, int32_t continuations, bool blank);
    void Clear();

    int32_t start = -1;
    int32_t end = 0;
    bool atEnd = false;
    int32_t level = 0;
    int32_t continuations = 0;
    bool blank = false;
    std::vector<int32_t> ends;
    std::vector<uint8_t> styles;

private:
    IDocument *document = nullptr;
    MakeOptionValues options;
    uint64_t hash = 0;
};

/// A hash of the document's bytes from `start` to `end` (exclusive).
uint64_t HashText(IDocument *document, int32_t start, int32_t end);

}  // namespace make
