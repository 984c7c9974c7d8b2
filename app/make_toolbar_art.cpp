// Paints every look of every letter in toolbar_glyphs.h and writes them as
// the C++ source of ReadyButtonLooks(), to the file named by its argument.
// Run when the program is built, with the offscreen platform.
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/button_painting.h"
#include "app/toolbar_glyphs.h"

namespace {

// Reads each pixel as one 32-bit word, so the image must be in a 32-bit format; main converts it
// first. The comma is left out only where x + y is 0, the first pixel: pixels 5, 6, 7 become
// {5u,6u,7u}.
void WritePixels(std::ofstream& out, const QImage& image, int index) {
    out << "const std::uint32_t kLook" << index << "[] = {";
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            out << (x + y == 0 ? "" : ",") << line[x] << 'u';
    }
    out << "};\n";
}

}  // namespace

int main(int argc, char* argv[]) {
    // Created before any painting, since Qt's fonts and pixmaps need the application object.
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_toolbar_art OUTPUT.cpp\n");
        return 1;
    }
    std::ofstream out(argv[1]);
    out << "// Made by make_toolbar_art when the program was built.\n"
           "#include \"app/ready_button_looks.h\"\n\nnamespace {\n\n";
    // The table rows are collected here while the pixel arrays go straight to the file, because
    // the rows name arrays that must be declared before them.
    std::string table;
    int index = 0;
    for (const ToolBarGlyphs& bar : kAllToolBarGlyphs) {
        for (const char* glyph : bar.glyphs) {
            for (int look = 0; look < kButtonLookCount; ++look) {
                const QImage image =
                    PaintButton(QString::fromUtf8(glyph), bar.imageSize, ButtonLook(look))
                        .toImage()
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
                WritePixels(out, image, index);
                table += "    {\"" + std::string(glyph) + "\", " + std::to_string(bar.imageSize) +
                         ", ButtonLook(" + std::to_string(look) + "), kLook" +
                         std::to_string(index) + "},\n";
                // Runs on across glyphs and bars, so every array name is unique: look 1 of the
                // second glyph gets kButtonLookCount + 1.
                ++index;
            }
        }
    }
    // The generated array is static, so the returned span stays valid after the call.
    out << "\n}  // namespace\n\nstd::span<const ReadyButtonLook> ReadyButtonLooks() {\n"
           "    static const ReadyButtonLook looks[] = {\n"
        << table << "    };\n    return looks;\n}\n";
    // Closing flushes the last output, so the test below also catches a failed final write,
    // besides a file that could not be opened.
    out.close();
    return out ? 0 : 1;
}
