// The main scanner dialog's three preview images, colour, grey and black and
// white, as packed DIB blocks that it owns; two of them may be one block,
// which is still freed only once.
#pragma once

namespace scanfront {

class PreviewImages {
public:
    enum Kind { Colour, Grey, BlackAndWhite, kKinds };

    PreviewImages() = default;
    ~PreviewImages();
    PreviewImages(const PreviewImages&) = delete;
    PreviewImages& operator=(const PreviewImages&) = delete;

    void* Get(Kind kind) const { return blocks_[kind]; }
    // Takes `block` for `kind`; the block it held is freed unless another
    // kind still holds it.
    void Set(Kind kind, void* block);
    // Frees every block once and empties all three.
    void Clear();

    // The image the preview shows for a panel scan type: the colour image for
    // colour, the grey image for grey, when they exist; else the black and
    // white image; null when there is none.
    void* Shown(int panelScanType) const;

private:
    void* blocks_[kKinds] = {};
};

}  // namespace scanfront
