#include "app/core/print_placement.h"

namespace {

constexpr double kMmPerInch = 25.4;

// Image pixels at `imageDpi` as printer pixels at `printerDpi`, rounded.
int PrinterPixels(int pixels, int imageDpi, int printerDpi) {
    if (imageDpi <= 0) return pixels;
    return static_cast<int>(static_cast<double>(pixels) / imageDpi * printerDpi + 0.5);
}

// An image wider than high on a sheet higher than wide and wider than the
// sheet, or the other way round.
bool NeedsTurn(QSize size, QSize paper) {
    if (size.width() > size.height())
        return paper.height() > paper.width() && size.width() > paper.width();
    if (size.height() > size.width())
        return paper.width() > paper.height() && size.height() > paper.height();
    return false;
}

int MarginPixels(int mm, int dpi, int offset) {
    return static_cast<int>(mm * dpi / kMmPerInch - offset);
}

}  // namespace

PrintPlacement PlaceOnPaper(const PrintPlacementFacts& facts) {
    PrintPlacement placed;
    placed.size = {
        PrinterPixels(facts.imagePixels.width(), facts.imageDpi.width(), facts.printerDpi.width()),
        PrinterPixels(facts.imagePixels.height(), facts.imageDpi.height(),
                      facts.printerDpi.height())};
    placed.turned = facts.rotate && NeedsTurn(placed.size, facts.paper);
    if (placed.turned) placed.size.transpose();
    placed.position = {MarginPixels(facts.marginXMm, facts.printerDpi.width(), facts.offset.x()),
                       MarginPixels(facts.marginYMm, facts.printerDpi.height(), facts.offset.y())};
    return placed;
}
