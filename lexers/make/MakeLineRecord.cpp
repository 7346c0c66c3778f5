#include "MakeLineRecord.h"

#include <cstring>
#include <new>

#include "MakeLexer.h"

namespace make {

namespace {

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

uint64_t Mix(uint64_t h, uint64_t word) {
    h ^= word;
    h = (h << 29) | (h >> 35);
    return h * 0x9E3779B97F4A7C15ull;
}

}  // namespace

MakeOptionValues::MakeOptionValues(const MakeLexer &lexer)
    : functions(lexer.functions),
      directives(lexer.directives),
      nmakeDirectives(lexer.nmakeDirectives),
      unterminatedIdent(lexer.unterminatedIdent),
      flags(FlagsOf(lexer)) {}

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

void StyleRuns::Append(int style) {
    try {
        ends.push_back(covered);
        styles.push_back(uint8_t(style));
    } catch (const std::bad_alloc &) {
        failed = true;
    }
}

uint64_t HashText(IDocument *document, int32_t start, int32_t end) {
    // Four lanes over blocks of 32 bytes, so that the multiplications overlap.
    uint64_t lanes[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                         0x082EFA98EC4E6C89ull};
    char buffer[8192];
    for (int32_t position = start; position < end;) {
        const int32_t count =
            end - position < int32_t(sizeof buffer) ? end - position : int32_t(sizeof buffer);
        document->GetCharRange(buffer, position, count);
        int32_t i = 0;
        for (; i + 32 <= count; i += 32) {
            for (int lane = 0; lane < 4; lane++) {
                uint64_t word;
                std::memcpy(&word, buffer + i + 8 * lane, sizeof word);
                lanes[lane] = Mix(lanes[lane], word);
            }
        }
        for (; i < count; i++)
            lanes[0] = Mix(lanes[0], static_cast<unsigned char>(buffer[i]) | 0x100u);
        position += count;
    }
    uint64_t h = uint64_t(end - start);
    for (uint64_t lane : lanes)
        h = Mix(h, lane);
    return h;
}

void MakeLineRecord::Check(IDocument *document_, const MakeLexer &lexer) {
    if (start >= 0 && (document_ != document || !(options == MakeOptionValues(lexer))))
        Clear();
}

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
    ends.swap(runs.ends);
    styles.swap(runs.styles);
    checkpoints.points.swap(checkpoints_.points);
    checkpoints.nodes.swap(checkpoints_.nodes);
    checkpoints_.Clear();
    HashCheckpoints(document, start, checkpoints);
    const int32_t last = checkpoints.points.empty() ? start : checkpoints.points.back().position;
    tailHash = HashText(document, last, HashedEnd(end, documentLength));
}

void MakeLineRecord::Clear() {
    start = -1;
    document = nullptr;
    std::vector<int32_t>().swap(ends);
    std::vector<uint8_t>().swap(styles);
    std::vector<Checkpoint>().swap(checkpoints.points);
    std::vector<SavedNode>().swap(checkpoints.nodes);
}

}  // namespace make
