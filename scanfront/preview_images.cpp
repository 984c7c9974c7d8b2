/*
 * Lets several kinds share one image block by comparing pointers, and does every release through
 * Set.
 */
#include "scanfront/preview_images.h"

#include "platform/global_block.h"
#include "scanfront/page_delivery.h"

namespace scanfront {

PreviewImages::~PreviewImages() {
    Clear();
}

void PreviewImages::Set(Kind kind, void* block) {
    void* old = blocks_[kind];
    blocks_[kind] = block;
    if (old == nullptr || old == block) return;
    // The slot already holds its new value here, so a match means another kind still uses the old
    // block; the last kind to drop it frees it.
    for (void* held : blocks_) {
        if (held == old) return;
    }
    GlobalBlockFree(old);
}

void PreviewImages::Clear() {
    for (int kind = 0; kind < kKinds; ++kind)
        Set(static_cast<Kind>(kind), nullptr);
}

void* PreviewImages::Shown(int panelScanType) const {
    if (panelScanType == kPanelColour && blocks_[Colour] != nullptr) return blocks_[Colour];
    if (panelScanType == kPanelGrey && blocks_[Grey] != nullptr) return blocks_[Grey];
    return blocks_[BlackAndWhite];
}

}  // namespace scanfront
