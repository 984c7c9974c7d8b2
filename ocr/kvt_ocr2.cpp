/*
 * Shows the engine's grey image in a label inside a scroll area and turns mouse drags into a
 * recognition area. Loading an image or changing the scale hides the rubber band and redraws
 * through ShowImage. In area mode 1 the event filter on the label passes drags to ChooseArea,
 * which converts display points to image pixels for the engine.
 */
#include "ocr/kvt_ocr2.h"

#include <QImage>
#include <QMouseEvent>
#include <QPixmap>
#include <QRubberBand>
#include <optional>

#include "platform/imaging/image.h"
#include "platform/imaging/transforms.h"

CKvtOcr2::CKvtOcr2(QWidget* parent)
    : QScrollArea(parent),
      image_(new QLabel),
      band_(new QRubberBand(QRubberBand::Rectangle, image_)) {
    image_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The label receives the mouse events, so their positions are already relative to the image,
    // however far it is scrolled. The band is a child of the label and shares these coordinates.
    image_->installEventFilter(this);
    setWidget(image_);
    setBackgroundRole(QPalette::Dark);
}

short CKvtOcr2::SetImageFile(const std::string& path) {
    const short status = engine_.SetImageFile(path);
    band_->hide();
    ShowImage();
    return status;
}

void CKvtOcr2::SetDisplayScale(short scale) {
    if (scale != 1 && scale != 2 && scale != 4 && scale != 8 && scale != 16) return;
    scale_ = scale;
    band_->hide();
    ShowImage();
}

void CKvtOcr2::SetAreaMode(short mode) {
    areaMode_ = mode;
    engine_.SetAreaMode(mode);
    // The band marks an area chosen by dragging, which only mode 1 allows.
    if (mode != 1) band_->hide();
}

void CKvtOcr2::ShowImage() {
    const int width = engine_.GetImageWidth();
    const int height = engine_.GetImageHeight();
    if (width == 0 || height == 0) {
        image_->setPixmap(QPixmap());
        image_->resize(0, 0);
        return;
    }
    // The engine's levels as the indexes of a grey ramp, reduced by averaging
    // each n x n block: as smooth as Qt's smooth scaling, many times faster
    // on a page of A4.
    QImage levels(engine_.GetGreyPixels().data(), width, height, width, QImage::Format_Indexed8);
    levels.setColorTable(imaging::GreyRamp(8));
    const imaging::Image grey{levels, 8};
    // Division rounds down, so a side of 5 pixels at scale 16 would become 0; one pixel is the
    // least shown.
    const QSize shown(std::max(1, width / scale_), std::max(1, height / scale_));
    const std::optional<imaging::Image> reduced =
        scale_ == 1 ? grey : imaging::Resize(grey, shown.width(), shown.height(), true);
    image_->setPixmap(reduced ? QPixmap::fromImage(reduced->pixels) : QPixmap());
    image_->resize(shown);
}

void CKvtOcr2::ChooseArea(QPoint from, QPoint to) {
    const QRect shown = QRect(from, to).normalized().intersected(image_->rect());
    band_->setGeometry(shown);
    band_->setVisible(!shown.isEmpty());
    // A drag wholly outside the image leaves the engine's area as it was.
    if (shown.isEmpty()) return;
    // Takes in the whole block behind the last shown pixel: at scale 4, shown pixels 0 to 9 become
    // 0 to 39. The limit matters for an image smaller than one block, where a width of 5 at scale
    // 16 would give 15 instead of 4.
    const int right = std::min(engine_.GetImageWidth() - 1, (shown.right() + 1) * scale_ - 1);
    const int bottom = std::min(engine_.GetImageHeight() - 1, (shown.bottom() + 1) * scale_ - 1);
    engine_.SetArea(shown.left() * scale_, shown.top() * scale_, right, bottom);
}

bool CKvtOcr2::eventFilter(QObject* watched, QEvent* event) {
    if (watched != image_ || areaMode_ != 1 || engine_.GetImageWidth() == 0)
        return QScrollArea::eventFilter(watched, event);
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);
    // Tests the buttons held down, so moving without the left button does not change the area.
    if (mouse == nullptr || (mouse->buttons() & Qt::LeftButton) == 0)
        return QScrollArea::eventFilter(watched, event);
    // Only a press sets the start; later moves stretch the area from that same point.
    if (event->type() == QEvent::MouseButtonPress) dragStart_ = mouse->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove) {
        ChooseArea(dragStart_, mouse->position().toPoint());
        return true;
    }
    return QScrollArea::eventFilter(watched, event);
}
