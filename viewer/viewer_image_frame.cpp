/*
 * Loads the page file of the viewer state into one imaging control, shows it at a zoom step and
 * writes it back when it was changed. Loading derives the fitting step and the grey threshold;
 * after that, loading, zooming and resizing all end in Show, which places one control and hides
 * the other. A 1-bit page goes through the second control, filled by PrepareDisplayControl or,
 * inside Show, by BuildGrayImage. Both read zoomPerMille_, so it must be set before they run,
 * while zoomIndex_ must hold the old step until Show has computed its anchor. A successful save
 * consumes the loaded image.
 */
#include "viewer/viewer_image_frame.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "app/core/settings_block.h"
#include "import/image_formats.h"
#include "import/thumbnail.h"
#include "platform/imaging/file_formats.h"
#include "platform/kvtimgio/pict_record.h"
#include "platform/prompter.h"
#include "platform/wait_cursor.h"
#include "store/folder_db.h"
#include "viewer/scale_to_gray.h"
#include "viewer/viewer_state.h"
#include "viewer/zoom_rules.h"

namespace {

constexpr int kControlId = 2000;
// Counted in bytes, not characters; a path of exactly 260 bytes still passes.
constexpr std::size_t kMaxPathBytes = 260;
constexpr int kPlainBmpResolution = 150;
constexpr char kLoadCaption[] = "画像の読み込み";
constexpr char kSaveCaption[] = "画像の保存";

// The formats whose failed save is tried once more as a plain TIFF.
constexpr std::array<short, 15> kTiffFallbackFormats = {11, 17, 22, 24, 25, 27, 28, 29,
                                                        85, 86, 87, 88, 93, 94, 95};

QColor FromColorRef(int colour) {
    return QColor(imaging::RgbFromColorRef(static_cast<imaging::ColorRef>(colour)));
}

// A rectangle's edges: top and left in `topLeft`, bottom and right in
// `bottomRight`.
void Draw3dRect(QPainter& painter, const QRect& r, const QColor& topLeft,
                const QColor& bottomRight) {
    // The top and left lines stop one pixel short, so the top right and bottom left corners take
    // the second colour. For a rectangle 10 wide at x 0 the top line covers x 0 to 8 and the right
    // line is x 9.
    painter.fillRect(r.left(), r.top(), r.width() - 1, 1, topLeft);
    painter.fillRect(r.left(), r.top(), 1, r.height() - 1, topLeft);
    painter.fillRect(r.left() + r.width() - 1, r.top(), 1, r.height(), bottomRight);
    painter.fillRect(r.left(), r.top() + r.height() - 1, r.width(), 1, bottomRight);
}

// The page's 1-bit rows with a set bit for every inked pixel: the image's
// own rows when its index 1 is the darker colour, else an inverted copy.
QImage InkedRows(const imaging::Image& page) {
    // Equal greys count index 1 as ink. The returned QImage then shares the page's rows instead of
    // copying them.
    if (qGray(page.pixels.color(1)) <= qGray(page.pixels.color(0))) return page.pixels;
    // The inversion works on a copy because the page itself may still be shown or saved.
    QImage inverted = page.pixels.copy();
    inverted.invertPixels();
    return inverted;
}

// The grey reduction as an image whose index i is the grey 255 - i.
std::optional<imaging::Image> GreyImageOf(const CPictInfo& grey, const imaging::Image& page) {
    QImage pixels(grey.width, grey.height, QImage::Format_Indexed8);
    if (pixels.isNull()) return std::nullopt;
    // Rows are copied one at a time because QImage pads its scan lines to four bytes, which need
    // not match bytesPerRow: a width of 10 takes 12 bytes in the QImage.
    for (int y = 0; y < grey.height; ++y)
        std::copy_n(grey.rows + static_cast<std::ptrdiff_t>(y) * grey.bytesPerRow, grey.width,
                    pixels.scanLine(y));
    QList<QRgb> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = qRgb(255 - i, 255 - i, 255 - i);
    pixels.setColorTable(table);
    imaging::Image image = imaging::MakeImage(std::move(pixels), 8, page.xRes, page.yRes);
    if (image.isNull()) return std::nullopt;
    return image;
}

}  // namespace

// Builds both controls as children of the frame. A control that cannot be created is skipped and
// stays empty, which is why the other methods test the controls before they use them.
CViewerImageFrame::CViewerImageFrame(const ViewerState& state, const SettingsBlock& settings,
                                     QWidget* parent)
    : QWidget(parent), state_(state), settings_(settings), beep_([] { QApplication::beep(); }) {
    setFocusPolicy(Qt::ClickFocus);
    // Qt no longer clears the background, so paintEvent has to fill the whole frame.
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (CLead* lead : {&imageCtrl_, &displayCtrl_}) {
        if (!lead->Create(true, QRect(), this, kControlId)) continue;
        (*lead)->SetBackColor(imaging::ColorRefFromRgb(palette().color(QPalette::Button).rgb()));
        // The control windows cover the page and receive its mouse presses themselves; the filter
        // lets the frame learn of them.
        lead->GetControlWindow()->installEventFilter(this);
    }
    if (imageCtrl_) InitImagingControl(imageCtrl_);
}

CViewerImageFrame::~CViewerImageFrame() = default;

// The order matters: the step needs the loaded image's size, and the grey threshold and
// zoomPerMille_ must both be set before PrepareDisplayControl decides between a copy and a grey
// reduction. Nothing is scrolled, so the page starts at its top left corner.
void CViewerImageFrame::LoadPageImage() {
    imageChanged_ = false;
    if (!imageCtrl_ || !displayCtrl_) return;
    for (CLead* lead : {&imageCtrl_, &displayCtrl_}) {
        (*lead)->SetAutoRepaint(false);
        (*lead)->SetBitmap(nullptr);
    }
    if (state_.item.ImageLevel != 1) {
        ClearImageWindow();
        return;
    }
    imagePath_ = state_.folderPath + "/" + state_.item.Title + "." + state_.item.ItemExt;
    if (!CheckPageFile() || !LoadImage()) return;
    zoomIndex_ = FitWidthStep(size(), ImageSize());
    fileFormat_ = imageCtrl_->GetInfoFormat();
    fileBits_ = imageCtrl_->GetInfoBits();
    saveQuality_ = 2;
    // Read from the file now, because a later save can write a resolution into it; MakeThumbnail
    // needs to know what the file stated before.
    bmpWithoutResolution_ = fileFormat_ == imaging::kFormatBmp && GetBmpDpi(imagePath_) == 0;
    SetGrayThreshold();
    zoomPerMille_ = viewer::ZoomPerMille(zoomIndex_);
    if (OneBitPage()) {
        PrepareDisplayControl();
        BuildDisplayImage(zoomIndex_, false, QPoint());
    } else {
        ShowAtZoom(zoomIndex_, false, QPoint());
    }
}

// The checks before the load: the path's length, the file, reading it, and
// whether it may be written.
bool CViewerImageFrame::CheckPageFile() {
    if (imagePath_.size() > kMaxPathBytes) {
        FailLoad("画像ファイルのパスがが不正です。\n画像が読み込めません。");
        return false;
    }
    struct stat status {};
    // stat follows symbolic links, so a link to a regular file passes, while a directory is
    // refused.
    if (::stat(imagePath_.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        FailLoad("画像ファイルが存在していません。");
        return false;
    }
    // Opening the file is the test of whether it can be read; the descriptor is closed again at
    // once and the imaging control loads by path.
    const int fd = ::open(imagePath_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        FailLoad("画像ファイルがロックされています。画像が読み込めません。");
        return false;
    }
    ::close(fd);
    // A write-protected file is no failure: the user is warned, the page still loads and the
    // access becomes kViewOnly. AT_EACCESS checks with the effective user and group ids, as a real
    // write would.
    if (::faccessat(AT_FDCWD, imagePath_.c_str(), W_OK, AT_EACCESS) != 0) {
        platform::Warn("画像ファイルが書き込み禁止になっています。\n画像の編集は出来ません。",
                       kLoadCaption);
        access_ = PageAccess::kViewOnly;
    } else {
        access_ = PageAccess::kEditable;
    }
    return true;
}

bool CViewerImageFrame::LoadImage() {
    imaging::Status status = 0;
    {
        // The inner block ends the wait cursor's life before a failure message can appear.
        const WaitCursor wait;
        imageCtrl_->SetEnableProgressEvent(true);
        status = imageCtrl_->Load(imagePath_, 0, 1, 1);
        imageCtrl_->SetEnableProgressEvent(false);
    }
    if (status == imaging::kStatusNoMemory) {
        FailLoad("メモリ不足で画像が開けません。");
        return false;
    }
    if (status != imaging::kStatusOk) {
        FailLoad("画像の読み込み中にエラーが発生しました。");
        return false;
    }
    return true;
}

// Empties the frame before the message box opens, so no old page stands behind it. Setting kNone
// also overrides the access that CheckPageFile has already granted when it is the load that fails.
void CViewerImageFrame::FailLoad(const char* message) {
    imageCtrl_->SetBitmap(nullptr);
    ClearImageWindow();
    platform::Warn(message, kLoadCaption);
    access_ = PageAccess::kNone;
}

// The frame without a page: the image control, empty, over the whole client
// area.
void CViewerImageFrame::ClearImageWindow() {
    displayCtrl_.GetControlWindow()->hide();
    imageCtrl_.GetControlWindow()->setGeometry(rect());
    imageCtrl_.GetControlWindow()->show();
    imageCtrl_->SetAutoRepaint(true);
    update();
}

bool CViewerImageFrame::OneBitPage() const {
    return imageCtrl_->GetBitsPerPixel() == 1;
}

// Measures the image control even when the display control is showing, since the latter may hold a
// grey reduction of another size.
QSize CViewerImageFrame::ImageSize() const {
    return {static_cast<int>(imageCtrl_->GetBitmapWidth()),
            static_cast<int>(imageCtrl_->GetBitmapHeight())};
}

int CViewerImageFrame::ScrollBarExtent() const {
    return style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

int CViewerImageFrame::FitWidthStep(QSize client, QSize image) const {
    return viewer::FitWidthStep(client, image, ScrollBarExtent());
}

int CViewerImageFrame::FitHeightStep(QSize client, QSize image) const {
    return viewer::FitHeightStep(client, image, ScrollBarExtent());
}

void CViewerImageFrame::SetGrayThreshold() {
    grayThreshold_ = viewer::GrayThreshold(imageCtrl_->GetBitmapXRes());
}

// The display control's image before a 1-bit display: none when the grey
// reduction is to be built, else a copy of the page.
void CViewerImageFrame::PrepareDisplayControl() {
    // Uses zoomPerMille_ rather than zoomIndex_, so callers set it first. In the grey case the
    // control is left empty here and Show fills it through BuildGrayImage.
    if (viewer::ShownGray(zoomPerMille_, grayThreshold_, grayScaling_))
        displayCtrl_->SetBitmap(nullptr);
    else
        displayCtrl_->SetBitmap(imageCtrl_->GetBitmap());
}

int CViewerImageFrame::ShowAtZoom(int step, bool keep, QPoint at) {
    return Show(imageCtrl_, step, keep, at);
}

int CViewerImageFrame::BuildDisplayImage(int step, bool keep, QPoint at) {
    return Show(displayCtrl_, step, keep, at);
}

// Puts the grey reduction of the page at the current zoom into the display
// control; should it fail, the display control shows the page itself.
void CViewerImageFrame::BuildGrayImage() {
    const imaging::Image& page = imageCtrl_->image();
    // A local that must outlive the ScaleToGray call, because source.rows points straight into its
    // pixels.
    const QImage inked = InkedRows(page);
    CPictInfo source;
    InitCPictInfo(&source);
    source.rows = const_cast<std::uint8_t*>(inked.constBits());
    source.width = inked.width();
    source.height = inked.height();
    source.bytesPerRow = static_cast<std::int32_t>(inked.bytesPerLine());
    source.bitsPerPixel = 1;
    source.resolution = static_cast<std::int16_t>(page.xRes);
    PictRecord grey;
    std::optional<imaging::Image> shown;
    // The zoom is passed as a factor: 500 per mille becomes 0.5.
    if (ScaleToGray(&source, grey.get(), zoomPerMille_ * 0.001) == ScaleToGrayResult::kDone)
        shown = GreyImageOf(*grey.get(), page);
    if (shown)
        displayCtrl_->SetBitmap(std::make_shared<const imaging::Image>(std::move(*shown)));
    else
        displayCtrl_->SetBitmap(imageCtrl_->GetBitmap());
}

// Common end of every display. Hides both controls, then places, scrolls and shows the one given,
// so that one window at most is visible and DisplayingControl can find it. Returns the step it was
// given.
int CViewerImageFrame::Show(CLead& shown, int step, bool keep, QPoint at) {
    const imaging::ImagingControl& control = shown.GetControlWindow()->control();
    // The destination rectangle moves opposite to the scroll: a top of -300 means the page is
    // scrolled down by 300 pixels.
    const QPoint scroll(-static_cast<int>(control.GetDstLeft()),
                        -static_cast<int>(control.GetDstTop()));
    // Has to come before zoomIndex_ is overwritten, since the point under `at` is found with the
    // zoom shown until now.
    const QPoint anchor =
        keep ? viewer::ZoomAnchor(at, scroll, viewer::ZoomPerMille(zoomIndex_)) : QPoint();
    const QSize image = ImageSize();
    const int zoom = viewer::ZoomPerMille(step);
    zoomIndex_ = step;
    // The grey test reads the member zoomPerMille_, while the geometry below uses the zoom of
    // `step`; callers keep the two in agreement. A resize sets noGrayRebuild_ to reuse the
    // reduction already built.
    if (&shown == &displayCtrl_ && !noGrayRebuild_ &&
        viewer::ShownGray(zoomPerMille_, grayThreshold_, grayScaling_))
        BuildGrayImage();
    const QSize scaled(viewer::Scaled(image.width(), zoom), viewer::Scaled(image.height(), zoom));
    imageCtrl_.GetControlWindow()->hide();
    displayCtrl_.GetControlWindow()->hide();
    // Repainting stays off until both rectangles are set, so no state with just one of them
    // changed is painted.
    shown->SetAutoRepaint(false);
    shown.GetControlWindow()->setGeometry(viewer::PlaceDisplay(size(), scaled, ScrollBarExtent()));
    update();
    const QPoint offset = keep ? viewer::ScrollKeeping(anchor, at, zoom) : QPoint();
    const QRect display(-offset.x(), -offset.y(), scaled.width(), scaled.height());
    shown->SetDstRect(display.x(), display.y(), display.width(), display.height());
    shown->SetDstClipRect(display.x(), display.y(), display.width(), display.height());
    shown->SetAutoRepaint(true);
    shown.GetControlWindow()->show();
    return step;
}

// Clamping turns a step past either end into no change, which beeps: at step 18 a delta of 1 gives
// 18 again. An accepted step stores zoomPerMille_ before the display control is prepared, but
// leaves zoomIndex_ to Show, which still needs the old value.
int CViewerImageFrame::ZoomStep(int delta, bool keep, QPoint at) {
    if (!imageCtrl_ || imageCtrl_->image().isNull()) return zoomIndex_;
    const int next =
        std::clamp(zoomIndex_ + delta, viewer::kSmallestZoomStep, viewer::kLargestZoomStep);
    if (next == zoomIndex_ || !viewer::ZoomStepTaken(zoomIndex_, next, ImageSize())) {
        beep_();
        return zoomIndex_;
    }
    zoomPerMille_ = viewer::ZoomPerMille(next);
    if (!OneBitPage()) return ShowAtZoom(next, keep, at);
    // Keeps the new bitmap from being painted in the old rectangle; Show turns repainting on
    // again.
    displayCtrl_->SetAutoRepaint(false);
    PrepareDisplayControl();
    return BuildDisplayImage(next, keep, at);
}

CLead* CViewerImageFrame::DisplayingControl() {
    // isVisibleTo asks whether the control would be visible if the frame were, so the answer holds
    // while the frame itself is hidden. An empty frame shows the image control, so a result that
    // is not null does not mean there is a page.
    for (CLead* lead : {&displayCtrl_, &imageCtrl_})
        if (*lead && lead->GetControlWindow()->isVisibleTo(this)) return lead;
    return nullptr;
}

void CViewerImageFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!imageCtrl_ || !displayCtrl_) return;
    if (imageCtrl_->image().isNull()) {
        imageCtrl_.GetControlWindow()->setGeometry(rect());
        displayCtrl_.GetControlWindow()->hide();
    } else if (OneBitPage()) {
        displayCtrl_->SetAutoRepaint(false);
        // The grey reduction depends on the zoom and not on the frame's size, so a resize moves
        // the existing one instead of computing it again. The flag must be cleared afterwards, or
        // later zoom steps would show a stale reduction.
        noGrayRebuild_ = true;
        BuildDisplayImage(zoomIndex_, true, QPoint(1, 1));
        noGrayRebuild_ = false;
    } else {
        ShowAtZoom(zoomIndex_, true, QPoint(1, 1));
    }
}

void CViewerImageFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), FromColorRef(settings_.KankyoColorBackColor));
    const CLead* shown = DisplayingControl();
    if (!shown) return;
    // Two nested outlines around the control. For a control of 100 by 80 at (10, 10) the first is
    // 102 by 82 at (9, 9); the second grows by one pixel to the right and bottom, so its grey top
    // and left lines run over the first ones and its black lines lie just outside the light ones.
    QRect edge = shown->GetControlWindow()->geometry().adjusted(-1, -1, 1, 1);
    Draw3dRect(painter, edge, QColor(0x80, 0x80, 0x80), QColor(0xC0, 0xC0, 0xC0));
    edge.adjust(0, 0, 1, 1);
    Draw3dRect(painter, edge, QColor(0x80, 0x80, 0x80), Qt::black);
}

void CViewerImageFrame::wheelEvent(QWheelEvent* event) {
    // Accepted even when nothing scrolls, so the event does not pass on to the parent widget.
    event->accept();
    CLead* shown = DisplayingControl();
    // The wheel is ignored while a widget holds the mouse, as during a drag, and on an empty
    // frame.
    if (QWidget::mouseGrabber() || !shown || (*shown)->image().isNull()) return;
    imaging::ImagingControl& control = shown->GetControlWindow()->control();
    const int top = static_cast<int>(control.GetDstTop());
    const int height = static_cast<int>(control.GetDstHeight());
    const int next =
        viewer::WheelTop(top, event->angleDelta().y(), height, shown->GetControlWindow()->height());
    if (next == top) return;
    const float left = control.GetDstLeft();
    const float width = control.GetDstWidth();
    control.SetAutoRepaint(false);
    control.SetDstClipRect(left, static_cast<float>(next), width, static_cast<float>(height));
    control.SetDstRect(left, static_cast<float>(next), width, static_cast<float>(height));
    control.SetAutoRepaint(true);
}

// Takes the focus and reports the press, then passes the event on, so the control still handles
// its own click.
bool CViewerImageFrame::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        setFocus(Qt::MouseFocusReason);
        emit activated();
    }
    return QWidget::eventFilter(watched, event);
}

bool CViewerImageFrame::SavePageImage() {
    if (!imageChanged_ || !imageCtrl_) return false;
    if (!SaveWithFallbacks()) {
        platform::Warn("画像ファイルの保存に失敗しました。\n変更は保存されていません。",
                       kSaveCaption);
        return false;
    }
    // Hidden first because MakeThumbnail takes the image out of the control. From here on the page
    // counts as stored, whatever becomes of its thumbnail.
    imageCtrl_.GetControlWindow()->hide();
    MakeThumbnail();
    imageChanged_ = false;
    return true;
}

// The page in its format at its current depth; for the TIFF family, as a
// plain TIFF (format 3) under the page's own name; last, in its format at
// the depth it had when loaded.
bool CViewerImageFrame::SaveWithFallbacks() {
    // SaveFile reports success as 0. A page loaded in format 11 with 1 bit and now holding 8 is
    // tried as format 11 with 8 bits, as TIFF with 8 bits, then as format 11 with 1 bit.
    const short bits = imageCtrl_->GetBitsPerPixel();
    if (imageCtrl_.SaveFile(imagePath_, fileFormat_, bits, saveQuality_, 0) == 0) return true;
    if (std::ranges::find(kTiffFallbackFormats, fileFormat_) != kTiffFallbackFormats.end() &&
        imageCtrl_.SaveFile(imagePath_, imaging::kFormatTiff, bits, saveQuality_, 0) == 0)
        return true;
    return imageCtrl_.SaveFile(imagePath_, fileFormat_, fileBits_, saveQuality_, 0) == 0;
}

// The page's thumbnail made from the image control (whose image it
// consumes) and stored over the old one; a failure to store it is shown. A
// BMP whose file stated no resolution when it was loaded (the save has just
// written one) is measured at the settings' BMP resolution.
void CViewerImageFrame::MakeThumbnail() {
    // The resolution must be replaced before CreateThumbnail reads the control. An image at
    // another resolution than 150 keeps its own.
    if (bmpWithoutResolution_ && imageCtrl_->GetBitmapXRes() == kPlainBmpResolution) {
        const auto dpi = static_cast<short>(settings_.KankyoBmpRes);
        imageCtrl_->SetBitmapXRes(dpi);
        imageCtrl_->SetBitmapYRes(dpi);
    }
    // Without a folder database no thumbnail is made, but the image is released all the same.
    if (state_.folderDb) {
        CFolderDB& db = *state_.folderDb;
        CreateThumbnail({}, imageCtrl_.GetControlWindow()->control(), state_.item,
                        [&db](const ThumbInfo& thumb) { return db.SetThumbInfo(thumb); });
    }
    imageCtrl_->SetBitmap(nullptr);
}

// Drops unsaved changes together with the images, so SavePageImage has to run first if they are to
// be kept. The grey display setting and the zoom step stay; the next page that loads computes its
// own step.
void CViewerImageFrame::ReleasePage() {
    for (CLead* lead : {&imageCtrl_, &displayCtrl_})
        if (*lead) (*lead)->SetBitmap(nullptr);
    imagePath_.clear();
    fileFormat_ = 0;
    fileBits_ = 0;
    saveQuality_ = 0;
    bmpWithoutResolution_ = false;
    imageChanged_ = false;
    access_ = PageAccess::kEditable;
    zoomPerMille_ = 1000;
    grayThreshold_ = 0;
    noGrayRebuild_ = false;
    update();
}
