// Pages for the tests of the searchable PDF files: image records drawn
// pixel by pixel, the outside readers run on a written file, and a walk of
// qpdf's JSON form of the file that checks its references and structure.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/kvtimgio/kvtimgio.h"

namespace pdf_testing {

// A library record that clears itself.
class Picture {
public:
    Picture(int width, int height, int bits, int dpi);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    const CPictInfo& record() const { return record_; }
    int width() const { return record_.width; }
    int height() const { return record_.height; }

    // Sets pixel (x, y), y counted from the top: for 1 bit dark or light,
    // for 8 bits the brightness (0 black), for 24 bits R, G, B.
    void Set(int x, int y, int red, int green = 0, int blue = 0);
    // Saves the record as an uncompressed TIFF (or G4 for 1 bit).
    bool SaveTiff(const std::string& path) const;

private:
    CPictInfo record_;
};

// A picture with a pattern that shows its orientation: for 1 bit a dark
// frame, a dark block in the upper left quarter and diagonal dots; grey
// and colour a gradient with a dark block.
void DrawPattern(Picture& picture);

// The brightness (0 black .. 255 white) the pattern gives pixel (x, y).
int PatternBrightness(const Picture& picture, int x, int y);

struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs an outside program found on PATH, no shell between.
ToolRun RunTool(const std::vector<std::string>& arguments);

// The faults the walk of `qpdf --json` finds in the file; empty when none:
// references to missing or null objects, a parent tree index unlike the
// page's StructParents, a structure element whose /Pg is no page, and a
// page whose marked-content numbers do not run 0..n-1 in content order.
std::vector<std::string> StructureFaults(const std::string& pdf);

// An 8-bit grey image read from a PGM or PNG file.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    int At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
GreyImage ReadGreyImage(const std::string& path);

}  // namespace pdf_testing
