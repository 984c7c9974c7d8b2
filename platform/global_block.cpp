/*
 * Keeps each block as a small heap record that points to its bytes, so the record's address can
 * serve as the handle while the bytes move. Size and bytes change together, and an empty block has
 * null bytes and size 0.
 */
#include "platform/global_block.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct Block {
    unsigned char* bytes;
    size_t size;
};

// No object may be larger than the largest pointer difference, so larger
// sizes are refused before the heap is asked.
bool PossibleSize(size_t size) {
    return size <= static_cast<size_t>(PTRDIFF_MAX);
}

}  // namespace

extern "C" {

void* GlobalBlockAlloc(size_t size) {
    if (!PossibleSize(size)) return nullptr;
    auto* block = static_cast<Block*>(std::malloc(sizeof(Block)));
    if (block == nullptr) return nullptr;
    block->size = size;
    block->bytes = nullptr;
    if (size != 0) {
        block->bytes = static_cast<unsigned char*>(std::calloc(size, 1));
        if (block->bytes == nullptr) {
            std::free(block);
            return nullptr;
        }
    }
    return block;
}

int GlobalBlockResize(void* handle, size_t size) {
    auto* block = static_cast<Block*>(handle);
    if (block == nullptr || !PossibleSize(size)) return 0;
    // Handled apart because realloc with size 0 may free the bytes and return null, which would
    // look like a failure below.
    if (size == 0) {
        std::free(block->bytes);
        block->bytes = nullptr;
        block->size = 0;
        return 1;
    }
    auto* bytes = static_cast<unsigned char*>(std::realloc(block->bytes, size));
    // A failed realloc leaves the old bytes valid, so the block is still whole.
    if (bytes == nullptr) return 0;
    // Growing from 10 to 16 bytes clears the 6 at offset 10; block->size must still hold the old
    // size here.
    if (size > block->size) std::memset(bytes + block->size, 0, size - block->size);
    block->bytes = bytes;
    block->size = size;
    return 1;
}

size_t GlobalBlockSize(const void* handle) {
    return handle == nullptr ? 0 : static_cast<const Block*>(handle)->size;
}

void* GlobalBlockData(const void* handle) {
    return handle == nullptr ? nullptr : static_cast<const Block*>(handle)->bytes;
}

void GlobalBlockFree(void* handle) {
    auto* block = static_cast<Block*>(handle);
    if (block == nullptr) return;
    std::free(block->bytes);
    std::free(block);
}

}  // extern "C"
