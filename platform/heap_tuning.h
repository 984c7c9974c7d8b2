// How the program's heap treats the large buffers of page images.
#pragma once

namespace platform {

// A decoded A4 page at 300 dpi in colour takes 26 to 35 MB. The C library
// serves such blocks with a fresh memory mapping each time and returns it
// on free, so every page pays again for faulting in zeroed memory, which
// costs more than decoding the page. Raising the mapping and trimming
// thresholds above a page's size keeps those buffers in the heap for the
// next page. The threads share that one heap: the OCR worker thread, with
// a heap of its own, had its page buffers mapped and given back again and
// recognised a fifth slower than the main thread. The program's few other
// threads allocate little. Called once at start, before any page is decoded
// and before any thread starts.
void KeepPageBuffersInTheHeap();

}  // namespace platform
