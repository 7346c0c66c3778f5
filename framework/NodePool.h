// Cheap allocation of context nodes for one lexing pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

struct NodeAllocationProbe;

/// Hands out fixed-size blocks for the nodes of one pass from chunks it keeps on a
/// free list, so opening and freeing a node per word costs no heap call. Every node
/// must be destroyed before its pool.
class NodePool {
public:
    /// `blockSize` is the size of the largest node class the pass makes. `probe`, when
    /// given, may make the N-th allocation fail and receives the number of attempts.
    explicit NodePool(size_t blockSize, NodeAllocationProbe *probe = nullptr);
    ~NodePool();
    NodePool(const NodePool &) = delete;
    NodePool &operator=(const NodePool &) = delete;

    /// A block of `size` bytes, or null when memory ran out or the probe said so.
    void *Allocate(size_t size) {
        attempts++;
        if (failAt != 0 && attempts == failAt)
            return nullptr;
        if (size > blockSize)
            return nullptr;
        if (!freeList && !Grow())
            return nullptr;
        FreeBlock *block = freeList;
        freeList = block->next;
        return block;
    }
    void Free(void *memory) {
        FreeBlock *block = static_cast<FreeBlock *>(memory);
        block->next = freeList;
        freeList = block;
    }

    /// Makes a node of class T (a ContextNode) of `kind` at `start` in the pool, or
    /// gives null. Defined with ContextNode.
    template <class T>
    T *Make(int32_t kind, int32_t start);

    int32_t Attempts() const { return attempts; }

private:
    struct FreeBlock {
        FreeBlock *next;
    };
    struct Chunk {
        Chunk *next;
    };

    bool Grow();

    size_t blockSize;
    FreeBlock *freeList = nullptr;
    Chunk *chunks = nullptr;
    size_t nextChunkBlocks = 32;
    int32_t attempts = 0;
    int32_t failAt = 0;
    NodeAllocationProbe *probe;
};
