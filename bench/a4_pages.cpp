/*
 * The first request for a resolution paints and saves all four kinds at once; later ones only
 * build the name. The single instance keeps its temporary folder until the process exits.
 */
#include "bench/a4_pages.h"

#include <QPainter>

#include "platform/imaging/imaging_control.h"

A4Pages& A4Pages::Get() {
    static A4Pages pages;
    return pages;
}

// `kind` must be one that Write saves, or the path has no file behind it. "g4" at 300 gives
// "g4300", without an extension.
std::string A4Pages::Path(const std::string& kind, int dpi) {
    if (written_.insert(dpi).second) Write(dpi);
    return dir_.filePath(QString::fromStdString(kind + std::to_string(dpi))).toStdString();
}

void A4Pages::Write(int dpi) {
    const auto path = [&](const char* kind) {
        return dir_.filePath(QString(kind) + QString::number(dpi)).toStdString();
    };
    // A4 in hundredths of an inch: 300 dpi gives 2481 x 3507 pixels.
    const int w = 827 * dpi / 100;
    const int h = 1169 * dpi / 100;
    QImage page(w, h, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    for (int y = h / 12; y < h * 11 / 12; y += dpi / 6)
        for (int x = w / 10; x < w * 9 / 10; x += dpi / 3)
            painter.fillRect(x, y, dpi / 4 - (x + y) % (dpi / 12), dpi / 12,
                             QColor((x / 7) % 256, (y / 11) % 256, 90));
    painter.fillRect(w / 10, h / 20, w / 3, h / 30, QColor(30, 120, 200));
    painter.end();
    imaging::ImagingControl control;
    control.SetBitmap(std::make_shared<imaging::Image>(imaging::Image{page, 24, dpi, dpi}));
    control.Save(path("jpeg"), 10, 24, 60, 0);
    // Turns the control's page grey for the next two saves, so the colour JPEG has to be written
    // before it.
    control.Grayscale(8);
    control.Save(path("grey"), 17, 8, 0, 0);
    control.Save(path("greypng"), 75, 8, 0, 0);
    // The 1-bit page: black text-like strokes on white.
    QImage text(w, h, QImage::Format_RGB32);
    text.fill(Qt::white);
    QPainter pen(&text);
    // At 300 dpi strokes start every 25 pixels and are 15 to 26 wide. `dpi` must be at least 25,
    // or the remainder divides by zero.
    for (int y = h / 12; y < h * 11 / 12; y += dpi / 6)
        for (int x = w / 10; x < w * 9 / 10; x += dpi / 12)
            pen.fillRect(x, y, dpi / 20 + (x + y) % (dpi / 25), dpi / 10, Qt::black);
    pen.end();
    control.SetBitmap(std::make_shared<imaging::Image>(imaging::Image{text, 24, dpi, dpi}));
    control.Save(path("g4"), 29, 1, 0, 0);
}
