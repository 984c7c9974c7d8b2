// The buttons' pictures made when the program was built (by
// make_toolbar_art, from toolbar_glyphs.h), so that a start shows its bars
// without drawing text: each look of each letter at its bar's size, as
// PaintButton paints it, held as premultiplied ARGB32 pixels.
#pragma once

#include <cstdint>
#include <span>

#include "app/button_painting.h"

struct ReadyButtonLook {
    const char* glyph;  // UTF-8
    int imageSize;
    ButtonLook look;
    const std::uint32_t* pixels;  // imageSize x imageSize
};

// Every picture made at build time.
std::span<const ReadyButtonLook> ReadyButtonLooks();
