/*
 * Carves malloc'd chunks into equal blocks threaded on a free list; chunks go back to the heap
 * only when the pool is destroyed, which also reports the attempts to the probe.
 */
#include "NodePool.h"

#include <cstdlib>

#include "PluginLexer.h"

namespace {

constexpr size_t blockAlignment = alignof(std::max_align_t);
constexpr size_t maxChunkBlocks = 4096;

size_t RoundUp(size_t size) {
    return (size + blockAlignment - 1) / blockAlignment * blockAlignment;
}

}  // namespace

// A free block holds the list link in its own bytes, so it is never smaller than a FreeBlock.
NodePool::NodePool(size_t blockSize_, NodeAllocationProbe *probe_)
    : blockSize(RoundUp(blockSize_ < sizeof(FreeBlock) ? sizeof(FreeBlock) : blockSize_)),
      failAt(probe_ ? probe_->failAt : 0),
      probe(probe_) {}

NodePool::~NodePool() {
    while (chunks) {
        Chunk *next = chunks->next;
        std::free(chunks);
        chunks = next;
    }
    if (probe)
        probe->lastPassCount = attempts;
}

bool NodePool::Grow() {
    // Chunks double in size, so a deep line costs few heap calls and a short one little memory.
    const size_t header = RoundUp(sizeof(Chunk));
    char *memory = static_cast<char *>(std::malloc(header + nextChunkBlocks * blockSize));
    if (!memory)
        return false;
    Chunk *chunk = reinterpret_cast<Chunk *>(memory);
    chunk->next = chunks;
    chunks = chunk;
    // Freed from last to first, so Allocate hands out the lowest address first.
    for (size_t i = nextChunkBlocks; i-- > 0;)
        Free(memory + header + i * blockSize);
    if (nextChunkBlocks < maxChunkBlocks)
        nextChunkBlocks *= 2;
    return true;
}
