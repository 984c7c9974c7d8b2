/* Movable memory blocks that cross library boundaries: the image and list
   blocks the scanner libraries hand to their callers and the containers a
   TWAIN manager hands back. A block is named by an opaque handle that stays
   the same when the block is resized. Blocks live on the C heap, so any
   module of the process may free a block that another allocated; each block
   is freed exactly once. No function throws. */
#ifndef PLATFORM_GLOBAL_BLOCK_H
#define PLATFORM_GLOBAL_BLOCK_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A new block of `size` zero bytes; NULL when memory is short. A block of
   size 0 is a valid handle whose data is NULL. */
void* GlobalBlockAlloc(size_t size);

/* Gives the block `size` bytes, keeping its first bytes; bytes gained are
   zero. 1 done; 0 (the block unchanged) for a NULL handle or when memory is
   short. The handle stays the same; the data may move. */
int GlobalBlockResize(void* block, size_t size);

/* The block's size in bytes; 0 for NULL. */
size_t GlobalBlockSize(const void* block);

/* The block's bytes; NULL for a NULL handle or an empty block. */
void* GlobalBlockData(const void* block);

/* Frees the block; NULL is ignored. */
void GlobalBlockFree(void* block);

#ifdef __cplusplus
}

#include <memory>

namespace platform {

struct GlobalBlockRelease {
    void operator()(void* block) const { GlobalBlockFree(block); }
};

// Owns one block until it is released to a receiver.
using UniqueGlobalBlock = std::unique_ptr<void, GlobalBlockRelease>;

}  // namespace platform
#endif

#endif
