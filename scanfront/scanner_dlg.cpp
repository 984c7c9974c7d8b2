/*
 * Runs the scanner dialog as one modal session: Run builds it, Open gets the source, pages and
 * tracker ready, and exec serves commands until End, Cancel or a close calls Stop and then
 * QDialog::done. The panel's commands arrive as ids in RunCommand; PanelNow gathers the panel and
 * tracker into one set of conditions for the prescan and scan loops, which also receive the dialog
 * itself. Prescan images stay in previews_ for redisplay, density changes and area detection. The
 * flags stopped_ and scanning_ keep a command or a close from cutting into a running scan or a
 * dialog already stopped.
 */
#include "scanfront/scanner_dlg.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "scanfront/area_tracker_overlay.h"
#include "scanfront/density_preset_dlg.h"
#include "scanfront/dialog_commands.h"
#include "scanfront/interval_scan_dlg.h"
#include "scanfront/message_popup_wnd.h"
#include "scanfront/owner_window.h"
#include "scanfront/page_delivery.h"
#include "scanfront/qt_owner_window.h"
#include "scanfront/scan_panel_dlg.h"
#include "scanfront/scan_preview.h"
#include "scanfront/scan_register_dlg.h"
#include "scanfront/scanner_settings.h"
#include "twainport/twain_port.h"

namespace scanfront {
namespace {

constexpr const char* kCaption = "ｽｷｬﾅ取り込み";
// Open pairs these with its pages array by index, so both must keep the same order.
constexpr const char* kTabTexts[] = {"ｽｷｬﾝﾊﾟﾈﾙ（&S）", "濃度設定（&N）", "登録／呼出（&D）"};
constexpr const char* kPrescanAgainText =
    "ﾌﾟﾚｽｷｬﾝの画像が異なっています\nもう一度ﾌﾟﾚｽｷｬﾝを行って下さい";

// The preview's height; its width follows the scan area.
constexpr int kPreviewHeight = 420;
constexpr int kMargin = 7;

QString Text(const char* text) {
    return QString::fromUtf8(text);
}

// The horizontal pair comes first, unlike scanArea with its left, top, right, bottom. Right and
// bottom lie one past the last pixel, where QRect::right() would be one less: a rect at 0,0 of 100
// by 50 gives 0, 100, 0, 50.
PreviewRect RectOf(const QRect& rect) {
    return {rect.left(), rect.left() + rect.width(), rect.top(), rect.top() + rect.height()};
}

}  // namespace

// Without an owner no dialog is built; a null parent is replaced by the owner. Both early answers
// come before exec, so the caller can tell them from the result of a dialog that ran.
int CScannerDlg::Run(ScanState& state, QWidget* owner, QWidget* parent) {
    if (owner == nullptr) return kDialogNoOwner;
    CScannerDlg dialog(state, owner, parent != nullptr ? parent : owner);
    if (!dialog.Open()) return kDialogSourceFailed;
    return dialog.exec();
}

CScannerDlg::CScannerDlg(ScanState& state, QWidget* owner, QWidget* parent)
    : QDialog(parent),
      state_(state),
      owner_(owner),
      preview_(new CScanPreview(this)),
      status_(new QLabel(this)),
      tabs_(new QTabWidget(this)) {
    setObjectName(QStringLiteral("ScannerDlg"));
    status_->setObjectName(QStringLiteral("c1031"));
    tabs_->setObjectName(QStringLiteral("c1012"));
    setWindowTitle(
        QStringLiteral("%1 ： [%2]").arg(Text(kCaption), QString::fromStdString(state.sourceName)));
}

// Covers a failed Open, after which neither End nor Cancel has run. Stop copes with a half-built
// dialog because it tests sourceOpen_ and register_.
CScannerDlg::~CScannerDlg() {
    if (!stopped_) Stop();
}

bool CScannerDlg::Open() {
    // The state record outlives the dialog, so a flag left by an earlier run has to be cleared.
    state_.feederPageCropped = false;
    if (state_.scannerType != kScannerDirectDrive) {
        if (!OpenDialogSource(state_, this, sourceOpen_)) return false;
        sourceOpen_ = true;
    } else {
        const twainport::TwainTestState& test = state_.testState;
        // Equal opposite edges mean an empty area, and the scan area already in the state is then
        // kept: left 0 and right 0 change nothing, whatever top and bottom hold.
        if (test.areaLeft != test.areaRight && test.areaTop != test.areaBottom)
            state_.scanArea = {test.areaLeft, test.areaTop, test.areaRight, test.areaBottom};
    }
    const ScannerSettings settings = ScannerSettings::InSettingsFolder();
    panel_ = new CScanPanelDlg(state_, settings, tabs_);
    density_ = new CDensityPresetDlg(*this, state_.testState, tabs_);
    register_ = new CScanRegisterDlg(*this, state_.testState, tabs_);
    QWidget* const pages[] = {panel_, density_, register_};
    for (int tab = 0; tab < 3; ++tab)
        tabs_->addTab(pages[tab], Text(kTabTexts[tab]));
    // Connected after the pages are added, because QTabWidget emits currentChanged for the first
    // tab it receives and OnTabChanged would run during construction.
    connect(tabs_, &QTabWidget::currentChanged, this, &CScannerDlg::OnTabChanged);
    connect(panel_, &CScanPanelDlg::command, this, &CScannerDlg::RunCommand);
    connect(panel_, &CScanPanelDlg::previewErased, preview_, qOverload<>(&QWidget::repaint));
    connect(panel_, &CScanPanelDlg::ownerRepaintRequested, this, &CScannerDlg::RepaintOwner);
    popup_ = new CMessagePopupWnd(this);
    LayOut();
    // Made after LayOut, which gives the preview the size that the tracker's rectangle relates to.
    tracker_ = new CAreaTrackerOverlay(preview_);
    tracker_->Attach(settings.ReadRect(kPreviewSection, kRectKey));
    connect(tracker_, &CAreaTrackerOverlay::pressed, popup_, &QWidget::hide);
    status_->clear();
    ShowPreview();
    return true;
}

// The preview keeps its height and is never wider than tall; the tabs stand
// to its right.
void CScannerDlg::LayOut() {
    const int width = PreviewWidth(kPreviewHeight, state_.scanArea);
    preview_->setGeometry(kMargin, kMargin, width + 4, kPreviewHeight + 4);
    status_->setGeometry(11, kPreviewHeight + 15, width + 4, status_->sizeHint().height());
    const QSize tabs = tabs_->sizeHint().expandedTo(QSize(360, kPreviewHeight));
    tabs_->setGeometry(width + 20, kMargin, tabs.width() + 3, tabs.height() + 3);
    setFixedSize(width + 4 + tabs.width() + 35,
                 std::max(kPreviewHeight + 15 + status_->height(), tabs.height()) + kMargin + 3);
    Place();
}

// Where the dialog was left, else centred in the screen's available area.
void CScannerDlg::Place() {
    const ScannerSettings settings = ScannerSettings::InSettingsFolder();
    const std::optional<int> x = settings.ReadInt(kWindowPosSection, kStartPosXKey);
    const std::optional<int> y = settings.ReadInt(kWindowPosSection, kStartPosYKey);
    // A saved place off every screen (a screen since removed, or junk) is
    // not taken.
    if (x && y && QGuiApplication::screenAt(QPoint(*x, *y)) != nullptr) {
        move(*x, *y);
        return;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    // Uses the size LayOut has just fixed: on an area 1920 wide starting at 0, a dialog 700 wide
    // goes to x 610.
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}

void CScannerDlg::RunCommand(int id) {
    // Wait runs an event loop, so a command can arrive in the middle of a scan; it is dropped, not
    // queued.
    if (stopped_ || scanning_) return;
    switch (id) {
        case kPrescanCommand:
            Prescan();
            break;
        case kScanCommand:
            Scan(DialogScanKind::Scan);
            break;
        case kIntervalScanCommand:
            Scan(DialogScanKind::IntervalScan);
            break;
        case kEndCommand:
            End();
            break;
        case kCancelCommand:
            Cancel();
            break;
        case kReapplyDensityCommand:
            ReapplyDensityToPreview();
            break;
        case kAutomaticAreaCommand:
            AutomaticAreaStep();
            break;
        case kScanTypeCommand:
            ShowPreview();
            break;
        default:
            break;
    }
}

void CScannerDlg::SelectTab(int index) {
    tabs_->setCurrentIndex(index);
}

PreviewRect CScannerDlg::TrackerRect() const {
    return tracker_->Rect();
}

void CScannerDlg::SetTrackerRect(const PreviewRect& rect) {
    tracker_->SetRect(rect);
}

int CScannerDlg::ScanTypeCount() const {
    return panel_->ScanTypeCount();
}

// The density value is set last, so the recalled value stands whatever the scan type and preset
// selection put there before it.
void CScannerDlg::ApplyToPanel(const PanelRecall& recall) {
    panel_->SelectResolution(recall.resolution);
    panel_->SetFeeder(recall.feeder != 0);
    panel_->SetMethod(recall.method);
    panel_->SelectScanType(recall.scanType, recall.densityIndex);
    panel_->SetDensityValue(recall.density);
}

// A snapshot: panel changes made later do not reach it. No density selection (a negative index)
// becomes 0, and an empty tracker leaves the area at its default instead of passing an empty
// rectangle.
PanelConditions CScannerDlg::PanelNow() const {
    const ScanPanelValues values = panel_->Values();
    PanelConditions conditions;
    conditions.choice = {values.scanType, std::max(values.densitySelection, 0)};
    conditions.resolution = values.resolution;
    conditions.density = values.density;
    conditions.feeder = values.feeder;
    conditions.pages = values.pages;
    conditions.intervalSeconds = values.intervalSeconds;
    conditions.startDelaySeconds = values.startDelaySeconds;
    const PreviewRect area = tracker_->Rect();
    if (!area.IsEmpty()) conditions.area = area;
    conditions.preview = RectOf(preview_->rect());
    return conditions;
}

void CScannerDlg::ShowPreview() {
    preview_->ShowImage(previews_.Shown(panel_->Values().scanType));
}

void CScannerDlg::Prescan() {
    if (state_.scannerType == kScannerDirectDrive) {
        EnableControls(false);
        void* image = nullptr;
        CurrentScanSeams().RunDirectDialogScan(state_, DialogScanKind::Prescan, &image);
        // A null image means the library delivered none; the earlier previews then stay.
        if (image != nullptr) {
            // Images of an earlier prescan go first, or one of another depth would remain beside
            // the new page. One bit is stored as black and white, 8 as grey, and any other depth,
            // such as 24, as colour.
            previews_.Clear();
            const int bits = PageBitCount(image);
            previews_.Set(bits == 1   ? PreviewImages::BlackAndWhite
                          : bits == 8 ? PreviewImages::Grey
                                      : PreviewImages::Colour,
                          image);
        }
        EnableControls(true);
    } else {
        prescanDpi_ = RunPrescan(state_, previews_, PanelNow(), *this);
    }
    // EnableControls(true) does not enable the owner, and it must stay disabled for as long as
    // this dialog is up.
    CurrentOwnerWindow().SetEnabled(owner_, false);
    // Returns early when automatic area is off or there is no black-and-white image, so the
    // preview is still shown separately afterwards.
    AutomaticAreaStep();
    ShowPreview();
    setFocus();
}

void CScannerDlg::Scan(DialogScanKind kind) {
    AfterScan after = AfterScan::StayOpen;
    if (state_.scannerType == kScannerDirectDrive) {
        EnableControls(false);
        CurrentScanSeams().RunDirectDialogScan(state_, kind, nullptr);
        EnableControls(true);
        // No pages left to scan ends the dialog for either kind. Otherwise mode -100 ends it after
        // a plain scan only: with 3 pages and mode -100, Scan closes the dialog and IntervalScan
        // leaves it open.
        const bool stays = state_.pagesToScan != 0 &&
                           (kind == DialogScanKind::IntervalScan || state_.mode != -100);
        after = stays ? AfterScan::StayOpen : AfterScan::EndDialog;
    } else if (kind == DialogScanKind::Scan) {
        after = RunDialogScan(state_, PanelNow(), *this);
    } else {
        after = RunIntervalScan(state_, PanelNow(), *this);
    }
    if (after == AfterScan::EndDialog) {
        End();
        return;
    }
    activateWindow();
    setFocus();
}

// Works from the grey image. With only a black-and-white one the density cannot be applied again,
// so the popup asks for a new prescan; with neither, nothing happens.
void CScannerDlg::ReapplyDensityToPreview() {
    if (previews_.Get(PreviewImages::Grey) != nullptr) {
        QWidget* slider = panel_->slider();
        const bool sliderEnabled = slider->isEnabled();
        // Holds off further slider moves while the image is worked on. A disabled widget loses the
        // focus, so it is given back below, but only to a slider that was enabled before.
        slider->setEnabled(false);
        if (ReapplyDensity(state_, previews_, prescanDpi_, panel_->Values().density))
            AutomaticAreaStep();
        ShowPreview();
        slider->setEnabled(sliderEnabled);
        if (sliderEnabled) slider->setFocus();
        return;
    }
    if (previews_.Get(PreviewImages::BlackAndWhite) == nullptr) return;
    // A third of the way into the preview, in screen coordinates: a preview of 300 by 424 gives
    // the point 100, 141 from its corner.
    const QPoint at = preview_->mapToGlobal(QPoint(preview_->width() / 3, preview_->height() / 3));
    popup_->ShowMessage(at.x(), at.y(), QRect(), Text(kPrescanAgainText));
}

// Detection reads the black-and-white image even when another one is on show. If it finds no area,
// the tracker keeps its rectangle.
void CScannerDlg::AutomaticAreaStep() {
    void* black = previews_.Get(PreviewImages::BlackAndWhite);
    if (!panel_->Values().automaticArea || black == nullptr) return;
    if (const std::optional<PreviewRect> area = AutomaticArea(black, RectOf(preview_->rect())))
        tracker_->SetRect(*area);
    ShowPreview();
}

void CScannerDlg::accept() {
    if (!stopped_ && !scanning_) End();
}

// QDialog sends Escape here, so that key cancels through Stop like the cancel command and is
// ignored during a scan.
void CScannerDlg::reject() {
    if (!stopped_ && !scanning_) Cancel();
}

// Enter ends the dialog as "終了" does, wherever it is not taken.
void CScannerDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CScannerDlg::closeEvent(QCloseEvent* event) {
    // The running scan still uses this dialog, so the close is refused until the controls are
    // enabled again. An accepted close saves no conditions, as with Cancel.
    if (scanning_) {
        event->ignore();
        return;
    }
    if (!stopped_) Stop();
    QDialog::done(kDialogCancelled);
    event->accept();
}

void CScannerDlg::moveEvent(QMoveEvent* event) {
    // A move can arrive before Open has made the popup. The popup is placed in screen coordinates
    // and would not follow the dialog.
    if (popup_ != nullptr) popup_->hide();
    QDialog::moveEvent(event);
}

void CScannerDlg::mousePressEvent(QMouseEvent* event) {
    popup_->hide();
    QDialog::mousePressEvent(event);
}

// The one way out that writes the settings; Cancel and closing the window leave them as they were.
void CScannerDlg::End() {
    SaveConditions();
    Stop();
    QDialog::done(kDialogEnded);
}

void CScannerDlg::Cancel() {
    Stop();
    QDialog::done(kDialogCancelled);
}

// Place reads the window position back at the next run, and Open hands the kRectKey rectangle to
// the tracker. That rectangle is in preview coordinates, so the preview's full rectangle is stored
// with it.
void CScannerDlg::SaveConditions() {
    ScannerSettings settings = ScannerSettings::InSettingsFolder();
    panel_->SaveConditions(settings);
    WriteIniForTestStatNoudo(state_.testState.sourceName, &state_.testState);
    settings.WriteInt(kWindowPosSection, kStartPosXKey, x());
    settings.WriteInt(kWindowPosSection, kStartPosYKey, y());
    settings.WriteRect(kPreviewSection, kRectKey, tracker_->Rect());
    settings.WriteRect(kPreviewSection, kFullRectKey, RectOf(preview_->rect()));
}

void CScannerDlg::Stop() {
    // Set first, so that commands are refused from here on. The TWAIN source is closed only if
    // this dialog opened it, and clearing sourceOpen_ keeps a repeated call from closing it twice.
    stopped_ = true;
    if (state_.scannerType != kScannerDirectDrive && sourceOpen_) CloseTwain();
    sourceOpen_ = false;
    if (register_ != nullptr) register_->CloseFile();
    previews_.Clear();
}

void CScannerDlg::OnTabChanged(int index) {
    // Taken afresh at each visit, because the page keeps a copy that does not follow the panel.
    if (index == kSavedTab) register_->SetCurrentConditions(CurrentOfPanel());
    tabs_->tabBar()->setFocus();
}

// The panel's conditions as the saved-conditions page shows them: the
// preset is 7 for grey, 8 for colour, else the density selection (none
// counts as 0), with that preset's contrast.
CurrentConditions CScannerDlg::CurrentOfPanel() const {
    const ScanPanelValues values = panel_->Values();
    CurrentConditions current;
    // atoi reads the leading number and drops the rest: "300 dpi" gives 300, and text without a
    // leading number gives 0.
    current.resolution = std::atoi(values.resolutionText.c_str());
    current.feeder = values.feeder ? 1 : 0;
    current.density = std::atoi(values.densityText.c_str());
    current.method = static_cast<std::uint8_t>(values.method);
    current.presetIndex = values.scanType == kPanelBlackAndWhite
                              ? std::max(values.densitySelection, 0)
                              : kPresetAuto + values.scanType;
    current.contrast = CurrentPair(state_.testState, current.presetIndex).contrast;
    return current;
}

QWidget* CScannerDlg::FirstControlOf(int tab) const {
    if (tab == kPanelTab) return panel_->firstControl();
    if (tab == kDensityTab) return density_->firstControl();
    return register_->firstControl();
}

QWidget* CScannerDlg::LastControlOf(int tab) const {
    if (tab == kPanelTab) return panel_->lastControl();
    if (tab == kDensityTab) return density_->lastControl();
    return register_->lastControl();
}

// Tab from the tabs goes into the page shown, and from the page's last
// control back to the tabs; Shift+Tab the other way.
bool CScannerDlg::focusNextPrevChild(bool next) {
    QWidget* focus = QApplication::focusWidget();
    const int tab = tabs_->currentIndex();
    QWidget* target = nullptr;
    if (focus == tabs_->tabBar()) target = next ? FirstControlOf(tab) : LastControlOf(tab);
    // Tested after the tab bar case: going forward, the page's last control leads back to the
    // tabs; going backward, its first one does. Any other focus is left to Qt's own order.
    if (focus == (next ? LastControlOf(tab) : FirstControlOf(tab))) target = tabs_->tabBar();
    if (target == nullptr) return QDialog::focusNextPrevChild(next);
    target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Brackets a scan: call with false before it and true after it, or scanning_ stays set and the
// dialog refuses every command and close.
void CScannerDlg::EnableControls(bool enabled) {
    scanning_ = !enabled;
    tabs_->setEnabled(enabled);
    tracker_->SetTracking(enabled);
    if (!enabled) CurrentOwnerWindow().SetEnabled(owner_, false);
    activateWindow();
    CurrentOwnerWindow().RaiseWithoutFocus(owner_);
}

void* CScannerDlg::PreviewWindow() {
    return preview_;
}

void CScannerDlg::SetStatusText(const std::string& text) {
    status_->setText(QString::fromStdString(text));
}

// Events are still handled while waiting, so the window repaints and input arrives; the scanning_
// checks rely on being set during such a wait.
void CScannerDlg::Wait(int milliseconds) {
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

int CScannerDlg::RunIntervalCountdown(int pages, int seconds) {
    return CIntervalScanDlg::Run(pages, seconds, this);
}

void CScannerDlg::BringToTop() {
    raise();
    activateWindow();
}

void CScannerDlg::RepaintOwner() {
    if (QWidget* owner = OwnerWidget(owner_)) owner->repaint();
}

}  // namespace scanfront
