// The conversions of scanned pages in packed DIBs through the image library:
// grey to black and white, colour to grey, and the colour page saved as a
// JPEG beside its grey version. The behaviour of the exports of the same
// names. On failure the caller's DIB is left byte for byte as it was.
#pragma once

#include <string>

namespace twainport {

// Whether the conversion notice is shown while a conversion runs, and over
// which window.
struct NoticeRequest {
    bool shown = false;
    void* parent = nullptr;
};

// The 1-bit DIB of the 8-bit grey DIB in *out (rows at byte 48); a grey DIB
// whose first colour is black is inverted first (in a copy). 1, or 0 for a
// DIB that is not 8-bit or on failure (message 1 or 101).
int ChangeGrayToBlack(void** out, void* grey, int dpi, int threshold, NoticeRequest notice);

// The 8-bit grey DIB of an 8-bit colour or a 24-bit DIB in *out (rows at
// byte 1064); 1 also when there was nothing to do (*out untouched); 0 on
// failure (message 1 or 100) or for NULL arguments.
int ChangeColorToGray(void** out, void* dib, int dpi, NoticeRequest notice);

// Saves the colour DIB as a JPEG of quality 75 in a new file of the work
// folder and turns *dib into its grey DIB; *colorPath becomes a block with
// the file's path (freed first when it held one). 1, also when there was
// nothing to do; 0 on failure (message 1 or 100), *dib as it was.
int ColorImagePreProc(void** dib, void** colorPath, const std::string& workFolder);

// ColorImagePreProc, then ChangeGrayToBlack into *out; 1 when both worked,
// else 0 with *colorPath freed and cleared.
int MakeBinaryGazou(void** out, void* dib, int dpi, int threshold, NoticeRequest notice,
                    void** colorPath, const std::string& workFolder);

}  // namespace twainport
