/*
 * Keeps the styles of one long line together with what is needed to tell whether they still hold:
 * the document, the option values and hashes of the text in pieces. A pass collects runs in a
 * StyleRuns, and Keep takes them over with the checkpoints and hashes the line. Before a later
 * pass relies on the record, Check drops it if the document or an option differs; changed text
 * shows only in the hashes.
 */
#include "MakeLineRecord.h"

#include <new>

#include "MakeLexer.h"
#include "TextHash.h"

namespace make {

namespace {

// Packs the options by their place in the array, the first in bit 0. The lexer's defaults give 1 +
// 32 + 64 + 128 = 225. Eight values fill the byte, so a ninth would be cut off by the cast and
// needs a wider type.
uint8_t FlagsOf(const MakeLexer &lexer) {
    const bool values[] = {lexer.fold,
                           lexer.varInIdent,
                           lexer.identInTarget,
                           lexer.identInRecipe,
                           lexer.identInPreRequisite,
                           lexer.identInVariable,
                           lexer.identInAssignSource,
                           lexer.badEolCont};
    uint8_t flags = 0;
    for (size_t k = 0; k < sizeof values / sizeof values[0]; k++)
        flags = uint8_t(flags | (values[k] ? 1u << k : 0u));
    return flags;
}

}  // namespace

MakeOptionValues::MakeOptionValues(const MakeLexer &lexer)
    : functions(lexer.functions),
      directives(lexer.directives),
      nmakeDirectives(lexer.nmakeDirectives),
      unterminatedIdent(lexer.unterminatedIdent),
      flags(FlagsOf(lexer)) {}

// Compares the numbers first, so the strings are read only when those agree. An option that
// affects styles must be part of this comparison, or a record would outlive a change of it.
bool MakeOptionValues::operator==(const MakeOptionValues &other) const {
    return unterminatedIdent == other.unterminatedIdent && flags == other.flags &&
           functions == other.functions && directives == other.directives &&
           nmakeDirectives == other.nmakeDirectives;
}

void StyleRuns::Reset(int32_t from, size_t capacity_) {
    ends.clear();
    styles.clear();
    covered = from;
    capacity = capacity_;
    failed = false;
}

// If the second push_back throws, ends is already one entry longer than styles and the two no
// longer pair up. The failed flag makes ColourTo ignore further calls until Reset.
void StyleRuns::Append(int style) {
    try {
        ends.push_back(covered);
        styles.push_back(uint8_t(style));
    } catch (const std::bad_alloc &) {
        failed = true;
    }
}

uint64_t HashText(IDocument *document, int32_t start, int32_t end) {
    TextHash hash;
    // A multiple of the hash's block, so that every piece but the last is whole blocks.
    char buffer[8 * TextHash::blockBytes];
    for (int32_t position = start;;) {
        const int32_t left = end > position ? end - position : 0;
        const int32_t count = left < int32_t(sizeof buffer) ? left : int32_t(sizeof buffer);
        if (count > 0)
            document->GetCharRange(buffer, position, count);
        position += count;
        // The last piece goes to Finish even when it fills the buffer: a text of exactly two
        // buffers is one Blocks call and one Finish. An empty range reaches Finish with a count of
        // 0.
        if (position >= end)
            return hash.Finish(buffer, size_t(count));
        hash.Blocks(buffer, size_t(count));
    }
}

void MakeLineRecord::Check(IDocument *document_, const MakeLexer &lexer) {
    if (start >= 0 && (document_ != document || !(options == MakeOptionValues(lexer))))
        Clear();
}

// The points must be in rising order, as each hash starts where the point before ends. With the
// line at 0, a point at 1000 gets a nearHash over 744 to 1000, and one at 200 over 0 to 200.
void MakeLineRecord::HashCheckpoints(IDocument *document_, int32_t start_, CheckpointList &list) {
    int32_t from = start_;
    for (Checkpoint &point : list.points) {
        if (!point.hashed) {
            point.hash = HashText(document_, from, point.position);
            const int32_t near = point.position - start_ > Checkpoint::nearBytes
                                     ? point.position - Checkpoint::nearBytes
                                     : start_;
            point.nearHash = HashText(document_, near, point.position);
            point.hashed = true;
        }
        // Moves on past points that were already hashed too, so that the next hash covers only its
        // own piece.
        from = point.position;
    }
}

void MakeLineRecord::Keep(IDocument *document_, const MakeLexer &lexer, int32_t start_, int32_t end_,
                          bool atEnd_, StyleRuns &runs, int32_t level_, int32_t continuations_, bool blank_,
                          CheckpointList &checkpoints_) {
    document = document_;
    options = MakeOptionValues(lexer);
    start = start_;
    end = end_;
    atEnd = atEnd_;
    level = level_;
    continuations = continuations_;
    blank = blank_;
    documentLength = document->Length();
    // Swapping avoids copying long vectors, but leaves the record's former runs in the caller's
    // object, which needs a Reset before it collects again.
    ends.swap(runs.ends);
    styles.swap(runs.styles);
    checkpoints.points.swap(checkpoints_.points);
    checkpoints.nodes.swap(checkpoints_.nodes);
    checkpoints_.Clear();
    HashCheckpoints(document, start, checkpoints);
    // The tail starts at the last checkpoint, so the pieces together cover the line without gaps.
    // For a line ending at 70000 in a longer document, it reaches to 70001.
    const int32_t last = checkpoints.points.empty() ? start : checkpoints.points.back().position;
    tailHash = HashText(document, last, HashedEnd(end, documentLength));
}

// A start of -1 marks the record as empty, and Check then skips its comparison. Swapping with
// temporaries gives the memory back, where clear() would keep the capacity.
void MakeLineRecord::Clear() {
    start = -1;
    document = nullptr;
    std::vector<int32_t>().swap(ends);
    std::vector<uint8_t>().swap(styles);
    std::vector<Checkpoint>().swap(checkpoints.points);
    std::vector<SavedNode>().swap(checkpoints.nodes);
}

}  // namespace make
