// The viewer's image frame: the window that shows the current page of the
// viewer state. It holds two imaging controls: the image control with the
// page at full resolution, and the display control that shows 1-bit pages,
// either as a copy or, below the page's grey threshold, as its grey
// reduction (0 white, 255 black). Pages of more bits are shown by the image
// control itself. The displaying control is placed in the frame at the zoom
// step (3 to 18, 12 is 100 %) and scrolled through its display rectangle.
// The frame stores a changed page back and remakes its thumbnail.
// User-interface thread only.
#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <functional>
#include <string>

#include "app/lead.h"

struct SettingsBlock;
struct ViewerState;

// What may be done to the page shown.
enum class PageAccess {
    kNone = 0,      // nothing shown, or the page could not be loaded
    kEditable = 1,  // also before any page was loaded
    kViewOnly = 2,  // the page file is write-protected
};

class CViewerImageFrame : public QWidget {
    Q_OBJECT

public:
    // Reads the page from `state` and the background colour and the BMP
    // resolution from `settings`; both must outlive the frame.
    CViewerImageFrame(const ViewerState& state, const SettingsBlock& settings,
                      QWidget* parent = nullptr);
    ~CViewerImageFrame() override;

    // Loads the state's page and shows it at the step that fits its width.
    // A page that is no image leaves the frame empty without a message; a
    // page that cannot be loaded is told with the caption "画像の読み込み"
    // and leaves the frame empty with access kNone.
    void LoadPageImage();
    // Stores the page when it was changed: in its format with its current
    // depth, then (for the formats that may) as TIFF under its own name,
    // then in its format with the depth read at load; then its thumbnail is
    // made anew and replaces the old one, and the image control's image is
    // released (the page is loaded again before it is shown again). True
    // when the page was stored; false when it was not changed, or when
    // every save failed, which is told and leaves the page marked changed
    // and its thumbnail as it was.
    bool SavePageImage();
    // Releases both images and resets the page's facts (the viewer is left).
    void ReleasePage();

    // Shows the page at `step` (ShowAtZoom for pages of more than one bit,
    // BuildDisplayImage for 1-bit pages); with `keep` the image point under
    // window point `at` of the displaying control stays there. The new step.
    int ShowAtZoom(int step, bool keep, QPoint at);
    int BuildDisplayImage(int step, bool keep, QPoint at);
    // One zoom step in or out; a step beyond 3 or 18, or one that would
    // make a side 32 pixels or less (or 32768 or more) only beeps. The step
    // shown afterwards.
    int ZoomStep(int delta, bool keep, QPoint at);
    // The fit steps for this frame's scroll bars.
    int FitWidthStep(QSize client, QSize image) const;
    int FitHeightStep(QSize client, QSize image) const;
    // The grey threshold from the image's horizontal resolution.
    void SetGrayThreshold();

    // Grey display of 1-bit pages (on after construction); takes effect at
    // the next display.
    void SetGrayScaling(bool on) { grayScaling_ = on; }
    bool GrayScaling() const { return grayScaling_; }
    // The page was changed (by a tool) and is to be stored.
    void SetImageChanged() { imageChanged_ = true; }
    bool ImageChanged() const { return imageChanged_; }
    PageAccess Access() const { return access_; }
    int ZoomIndex() const { return zoomIndex_; }
    int ZoomPerMille() const { return zoomPerMille_; }
    int GrayThreshold() const { return grayThreshold_; }
    const std::string& ImagePath() const { return imagePath_; }
    // The page file was renamed: the frame stores the page under `path`.
    void SetImagePath(const std::string& path) { imagePath_ = path; }
    // The file format of the page read at load.
    int FileFormat() const { return fileFormat_; }
    CLead& ImageControl() { return imageCtrl_; }
    CLead& DisplayControl() { return displayCtrl_; }
    // The control whose window shows the page now; null when none does.
    CLead* DisplayingControl();

    // Replaces the system beep (the zoom limits beep through it).
    void SetBeep(std::function<void()> beep) { beep_ = std::move(beep); }

signals:
    // The user pressed a mouse button in the frame: the container makes it
    // the active frame.
    void activated();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool CheckPageFile();
    bool LoadImage();
    void FailLoad(const char* message);
    void ClearImageWindow();
    bool OneBitPage() const;
    void PrepareDisplayControl();
    void BuildGrayImage();
    int Show(CLead& shown, int step, bool keep, QPoint at);
    bool SaveWithFallbacks();
    void MakeThumbnail();
    int ScrollBarExtent() const;
    QSize ImageSize() const;

    const ViewerState& state_;
    const SettingsBlock& settings_;
    std::string imagePath_;
    short fileFormat_ = 0;
    short fileBits_ = 0;
    short saveQuality_ = 0;
    bool bmpWithoutResolution_ = false;  // a BMP page whose file stated no resolution
    CLead imageCtrl_;
    CLead displayCtrl_;
    int zoomIndex_ = 12;
    bool imageChanged_ = false;
    PageAccess access_ = PageAccess::kEditable;
    bool grayScaling_ = true;
    int zoomPerMille_ = 1000;
    int grayThreshold_ = 0;
    bool noGrayRebuild_ = false;
    std::function<void()> beep_;
};
