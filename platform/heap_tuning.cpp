#include "platform/heap_tuning.h"

#include <malloc.h>

namespace platform {

namespace {
// Above the largest page buffer the import decodes (a colour A4 page at
// 300 dpi with its working copy), yet small enough that an idle program
// gives larger blocks back.
constexpr int kPageBufferLimit = 64 * 1024 * 1024;
}  // namespace

void KeepPageBuffersInTheHeap() {
    mallopt(M_MMAP_THRESHOLD, kPageBufferLimit);
    mallopt(M_TRIM_THRESHOLD, kPageBufferLimit);
    mallopt(M_ARENA_MAX, 1);
}

}  // namespace platform
