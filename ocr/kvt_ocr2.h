// The recognising control of the OCR dialogs: it owns an OcrEngine and shows
// the engine's image at 1/n of its size, with scroll bars where it does not
// fit. In area mode 1 a drag over the image chooses the recognition area.
// The interactive OCR dialog shows it; the other dialogs keep it hidden.
#pragma once

#include <QLabel>
#include <QPoint>
#include <QScrollArea>
#include <string>

#include "ocr/ocr_engine.h"

class QRubberBand;

class CKvtOcr2 : public QScrollArea {
    Q_OBJECT

public:
    explicit CKvtOcr2(QWidget* parent = nullptr);

    // The engine, for every setting and for recognising. Images go through
    // SetImageFile below, so that the display follows them.
    ocr::OcrEngine& engine() { return engine_; }

    // Loads the image into the engine and shows it; the result is the
    // engine's.
    short SetImageFile(const std::string& path);
    // Shows the image at 1/n for n = 1, 2, 4, 8 or 16; other values are
    // ignored.
    void SetDisplayScale(short scale);
    short displayScale() const { return scale_; }
    void SetAreaMode(short mode);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowImage();
    // The engine's area from the drag between two points of the display.
    void ChooseArea(QPoint from, QPoint to);

    ocr::OcrEngine engine_;
    QLabel* image_;
    QRubberBand* band_;
    QPoint dragStart_;
    short scale_ = 1;
    short areaMode_ = 0;
};
