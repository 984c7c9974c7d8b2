/*
 * Builds the scan condition widgets, fills them from the saved settings and the limits in the test
 * state, and keeps them consistent while the user works. A change of scan type, density or method
 * goes through a rule method that locks or frees the dependent widgets; where the dialog has to
 * act, a command follows. The density is held in the slider, its text and density_, backed by the
 * density pairs of the shared test state; during a drag density_ lags behind until the slider is
 * released.
 */
#include "scanfront/scan_panel_dlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "scanfront/dialog_commands.h"
#include "scanfront/num_edit.h"
#include "scanfront/page_delivery.h"
#include "scanfront/panel_density.h"
#include "scanfront/scan_conditions.h"

namespace scanfront {
namespace {

// One page step is half the distance between two ticks, so two of them go from one tick to the
// next.
constexpr int kSliderPage = 8;
constexpr int kSliderTick = 16;
constexpr int kDelayMaximum = 30;
constexpr int kIntervalMaximum = 30;
// The highest page count accepted when the scan state carries a negative page limit.
constexpr int kPagesWithoutLimit = 999;
// Scan modes whose dialog scans a single page.
constexpr int kOnePageMode = 1;

// In scan type order, so an entry's position is its type and LoadScanTypes can shorten the list
// from the end: two entries leave out colour.
constexpr const char* kScanTypeNames[] = {"OCRｽｷｬﾝ", "ｸﾞﾚｰｽｷｬﾝ", "ｶﾗｰｽｷｬﾝ"};
constexpr const char* kStartDelayText =
    "スキャナ起動遅延秒数には\n0から30までの範囲で入力してください";
constexpr const char* kIntervalText = "間隔秒数には\n0から30までの範囲で入力してください";

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

std::string PagesText(int maximum) {
    return "スキャン枚数には\n1から" + std::to_string(maximum) + "までの範囲" +
           "で入力してください";
}

// Hands the widget back with its own type, so that naming can wrap the construction; 1004 gives
// the name "c1004".
template <typename Widget>
Widget* Named(Widget* widget, int id) {
    widget->setObjectName(QStringLiteral("c%1").arg(id));
    return widget;
}

}  // namespace

CScanPanelDlg::CScanPanelDlg(ScanState& state, const ScannerSettings& settings, QWidget* parent)
    : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("ScanPanelDlg"));
    MakeControls();
    // Needs the widgets of MakeControls and runs before Connect, so that filling them in reaches
    // no handler and sends no command.
    Load(settings);
    Connect();
}

void CScanPanelDlg::MakeControls() {
    scanType_ = Named(new QComboBox(this), 1004);
    resolutionLabel_ = new QLabel(Text("解像度："), this);
    resolution_ = Named(new QComboBox(this), 1037);
    densityLabel_ = Named(new QLabel(Text("濃度："), this), 1050);
    densityList_ = Named(new QComboBox(this), 1003);
    // An entry's position matters: LoadDensity uses it directly as the index of a density pair.
    for (const char* entry : kDensityEntries)
        densityList_->addItem(Text(entry));

    densityGroup_ = Named(new QGroupBox(Text("濃度調整"), this), 1043);
    slider_ = Named(new QSlider(Qt::Horizontal, densityGroup_), 1028);
    slider_->setRange(kMinimumDensity, kMaximumDensity);
    slider_->setSingleStep(1);
    slider_->setPageStep(kSliderPage);
    slider_->setTickInterval(kSliderTick);
    slider_->setTickPosition(QSlider::TicksBelow);
    densityText_ = Named(new QLabel(densityGroup_), 1042);
    darker_ = Named(new QLabel(Text("-128（濃く）"), densityGroup_), 1039);
    middle_ = Named(new QLabel(QStringLiteral("0"), densityGroup_), 1040);
    lighter_ = Named(new QLabel(Text("128（薄く）"), densityGroup_), 1041);
    auto* marks = new QHBoxLayout;
    marks->addWidget(darker_);
    marks->addStretch();
    marks->addWidget(middle_);
    marks->addStretch();
    marks->addWidget(lighter_);
    auto* groupLayout = new QVBoxLayout(densityGroup_);
    groupLayout->addWidget(densityText_, 0, Qt::AlignHCenter);
    groupLayout->addWidget(slider_);
    groupLayout->addLayout(marks);

    normal_ = Named(new QRadioButton(Text("通常ｽｷｬﾝ"), this), 1032);
    interval_ = Named(new QRadioButton(Text("間欠ｽｷｬﾝ"), this), 1033);
    method_ = new QButtonGroup(this);
    // The button ids are the method values themselves, so checkedId() answers the scan method
    // without a lookup.
    method_->addButton(normal_, kNormalScan);
    method_->addButton(interval_, kIntervalScan);
    feeder_ = Named(new QCheckBox(Text("ADF取込"), this), 1020);
    automaticArea_ = Named(new QCheckBox(Text("ｽｷｬﾝ範囲の自動設定"), this), 1016);
    pagesLabel_ = Named(new QLabel(Text("ｽｷｬﾝ枚数："), this), 1044);
    pages_ = Named(new CNumEdit(this), 1009);
    intervalLabel_ = Named(new QLabel(Text("間隔秒数："), this), 1045);
    intervalSeconds_ = Named(new CNumEdit(this), 1035);
    startDelayLabel_ = Named(new QLabel(Text("ｽｷｬﾅ起動遅延秒数："), this), 1034);
    startDelay_ = Named(new CNumEdit(this), 1036);

    prescan_ = Named(new QPushButton(Text("ﾌﾟﾚｽｷｬﾝ"), this), kPrescanCommand);
    scan_ = Named(new QPushButton(Text("ｽｷｬﾝ"), this), kScanCommand);
    intervalScan_ = Named(new QPushButton(Text("間欠ｽｷｬﾝ開始"), this), kIntervalScanCommand);
    end_ = Named(new QPushButton(Text("終了"), this), kEndCommand);
    cancel_ = Named(new QPushButton(Text("ｷｬﾝｾﾙ"), this), kCancelCommand);
    for (QPushButton* button : {prescan_, scan_, intervalScan_}) {
        QFont bold = button->font();
        bold.setWeight(QFont::Bold);
        button->setFont(bold);
    }
    // Enter does nothing in the panel.
    for (QPushButton* button : {prescan_, scan_, intervalScan_, end_, cancel_})
        button->setAutoDefault(false);
    for (CNumEdit* edit : {pages_, intervalSeconds_, startDelay_})
        edit->SetCancelButton(cancel_);

    auto* grid = new QGridLayout;
    // The row number is raised only by the last widget of a line, so a label and its field share
    // one row.
    int row = 0;
    grid->addWidget(new QLabel(Text("ｽｷｬﾝﾀｲﾌﾟ："), this), row, 0);
    grid->addWidget(scanType_, row++, 1);
    grid->addWidget(resolutionLabel_, row, 0);
    grid->addWidget(resolution_, row++, 1);
    grid->addWidget(densityLabel_, row, 0);
    grid->addWidget(densityList_, row++, 1);
    grid->addWidget(densityGroup_, row++, 0, 1, 2);
    grid->addWidget(automaticArea_, row++, 0, 1, 2);
    grid->addWidget(normal_, row, 0);
    grid->addWidget(feeder_, row++, 1);
    grid->addWidget(interval_, row++, 0, 1, 2);
    grid->addWidget(pagesLabel_, row, 0);
    grid->addWidget(pages_, row++, 1);
    grid->addWidget(intervalLabel_, row, 0);
    grid->addWidget(intervalSeconds_, row++, 1);
    grid->addWidget(startDelayLabel_, row, 0);
    grid->addWidget(startDelay_, row++, 1);
    auto* buttons = new QGridLayout;
    buttons->addWidget(prescan_, 0, 0);
    buttons->addWidget(scan_, 0, 1);
    buttons->addWidget(intervalScan_, 1, 0, 1, 2);
    buttons->addWidget(end_, 2, 0);
    buttons->addWidget(cancel_, 2, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);
}

// The activated, clicked and idClicked signals do not fire for setCurrentIndex or setChecked, so
// code that changes those widgets calls the matching rule itself. The slider's valueChanged does
// fire for setValue, which is why such calls are wrapped in a QSignalBlocker.
void CScanPanelDlg::Connect() {
    connect(densityList_, &QComboBox::activated, this, [this] { OnDensitySelected(); });
    connect(scanType_, &QComboBox::activated, this, [this] { OnScanTypeChanged(); });
    connect(resolution_, &QComboBox::activated, this, [this] { OnResolutionChosen(); });
    connect(slider_, &QSlider::valueChanged, this, [this](int value) { OnSliderMoved(value); });
    connect(slider_, &QSlider::sliderReleased, this, [this] { OnSliderEnd(); });
    connect(method_, &QButtonGroup::idClicked, this, [this](int id) { SwitchMethod(id); });
    connect(prescan_, &QPushButton::clicked, this, [this] { OnPrescan(); });
    connect(scan_, &QPushButton::clicked, this, [this] { OnScan(kScanCommand); });
    connect(intervalScan_, &QPushButton::clicked, this, [this] { OnScan(kIntervalScanCommand); });
    connect(end_, &QPushButton::clicked, this, [this] { emit command(kEndCommand); });
    connect(cancel_, &QPushButton::clicked, this, [this] { emit command(kCancelCommand); });
    connect(automaticArea_, &QCheckBox::clicked, this,
            [this] { emit command(kAutomaticAreaCommand); });
}

void CScanPanelDlg::Load(const ScannerSettings& settings) {
    const twainport::TwainTestState& test = state_.testState;
    // Any saved value other than kIntervalScan counts as a normal scan. The group has buttons for
    // these two ids only, so an unfiltered value would make button() return null below.
    int method = settings.ReadInt(kCtlPanelSection, kScanOptionKey, kNormalScan) == kIntervalScan
                     ? kIntervalScan
                     : kNormalScan;
    // One-page mode overrides the saved method. The disabled radio button also serves later as the
    // mark by which SetMethod refuses an interval scan.
    if (state_.mode == kOnePageMode) {
        method = kNormalScan;
        interval_->setEnabled(false);
    }
    method_->button(method)->setChecked(true);
    LoadResolutions(settings);
    feeder_->setChecked(settings.ReadInt(kCtlPanelSection, kAdfKey, 0) != 0);
    pages_->SetValue(settings.ReadInt(kCtlPanelSection, kPageSumKey, 50));
    intervalSeconds_->SetValue(settings.ReadInt(kCtlPanelSection, kTimeSumKey, 5));
    startDelay_->SetValue(settings.ReadInt(kCtlPanelSection, kStartTimeKey, 5));
    // The scan type has to be chosen before LoadDensity, which asks IsGreyOrColour which density
    // pair applies.
    LoadScanTypes(settings);
    LoadDensity(settings);
    automaticArea_->setChecked(settings.ReadInt(kCtlPanelSection, kRangeAutoKey, 0) != 0);
    if ((test.unsupportedPixelTypes & kNoGreyPixels) != 0) {
        for (QWidget* widget :
             std::initializer_list<QWidget*>{slider_, densityText_, darker_, middle_, lighter_})
            widget->setEnabled(false);
    }
    LoadRanges();
    prescan_->setEnabled((test.flags0 & kNoAreaNorFeeder) == 0);
    // Set before SwitchMethod below, which reads noFeeder_ to decide whether the feeder box may be
    // enabled. A saved feeder choice is dropped for a scanner without one.
    noFeeder_ = (test.flags4 & twainport::kNoFeeder) != 0;
    if (noFeeder_) feeder_->setChecked(false);
    SwitchMethod(method);
}

void CScanPanelDlg::LoadResolutions(const ScannerSettings& settings) {
    resolutions_ = BuildResolutionList(state_.testState, state_.option);
    for (int value : resolutions_.values)
        resolution_->addItem(QString::number(value));
    resolution_->setEnabled(resolutions_.enabled);
    resolutionLabel_->setEnabled(resolutions_.enabled);
    // The list was filled in the order of resolutions_.values, so one index serves both.
    const int selected =
        SelectedResolution(resolutions_, settings.ReadInt(kCtlPanelSection, kScanDpiKey));
    // Without an entry to select, scanResolution_ keeps its initial 400.
    if (selected < 0) return;
    resolution_->setCurrentIndex(selected);
    scanResolution_ = resolutions_.values[static_cast<size_t>(selected)];
}

void CScanPanelDlg::LoadScanTypes(const ScannerSettings& settings) {
    // A scan type of 0 in the state offers black and white alone; otherwise grey is added, and
    // colour too unless RGB pixels are unsupported.
    int count = 1;
    if (state_.scanType != 0)
        count = (state_.testState.unsupportedPixelTypes & kNoRgbPixels) != 0 ? 2 : 3;
    for (int i = 0; i < count; ++i)
        scanType_->addItem(Text(kScanTypeNames[i]));
    int selected = state_.scanType != 0 ? settings.ReadInt(kCtlPanelSection, kScanTypeIndexKey, -1)
                                        : kPanelBlackAndWhite;
    // A saved index can lie outside the list: colour is 2, and with only two entries it falls back
    // to black and white. The -1 of a missing key ends the same way.
    if (selected < 0 || selected >= count) selected = kPanelBlackAndWhite;
    scanType_->setCurrentIndex(selected);
}

void CScanPanelDlg::LoadDensity(const ScannerSettings& settings) {
    int selected = kAutoDensityEntry;
    // The entry is looked up by its saved text. Text that matches no entry gives -1 from findText,
    // which max turns into the first entry; a missing key selects the automatic entry instead.
    if (settings.IsPresent(kCtlPanelSection, kNoudoStringKey)) {
        selected =
            std::max(densityList_->findText(
                         QString::fromStdString(settings.Read(kCtlPanelSection, kNoudoStringKey)),
                         Qt::MatchExactly),
                     0);
    }
    densityList_->setCurrentIndex(selected);
    if (IsGreyOrColour()) {
        densityLabel_->setEnabled(false);
        densityList_->setEnabled(false);
        // Grey and colour have density pairs of their own after the automatic one: type 1 reads
        // kPresetAuto + 1 and type 2 reads kPresetAuto + 2. The slider stays locked for them here.
        SetDensity(CurrentPair(state_.testState, kPresetAuto + scanType_->currentIndex()).density,
                   false);
        return;
    }
    SetDensity(CurrentPair(state_.testState, selected).density, selected == kUserDensityEntry);
}

void CScanPanelDlg::LoadRanges() {
    startDelay_->SetRange(0, kDelayMaximum, kStartDelayText);
    intervalSeconds_->SetRange(0, kIntervalMaximum, kIntervalText);
    // A limit of 20 gives the range 1 to 20 and puts 20 into the message as well; a negative limit
    // gives 1 to 999.
    const int pagesMaximum = state_.pageLimit >= 0 ? state_.pageLimit : kPagesWithoutLimit;
    pages_->SetRange(1, pagesMaximum, PagesText(pagesMaximum));
}

// Shows a density chosen by a rule, not by the slider. `user` tells whether the slider group may
// then be moved by hand.
void CScanPanelDlg::SetDensity(int value, bool user) {
    densityText_->setText(QString::number(value));
    {
        // Without the blocker, setValue would run OnSliderMoved, which overwrites the user pair
        // and can send a reapply command for a change the user never made.
        const QSignalBlocker quiet(slider_);
        slider_->setValue(value);
    }
    density_ = value;
    for (QWidget* widget : std::initializer_list<QWidget*>{slider_, densityText_, darker_, middle_,
                                                           lighter_, densityGroup_})
        widget->setEnabled(user);
}

// Enables the controls of one method and disables those of the other. Anything but kIntervalScan
// counts as normal, including the -1 that checkedId() gives when no button is checked.
void CScanPanelDlg::SwitchMethod(int method) {
    const bool normal = method != kIntervalScan;
    feeder_->setEnabled(normal && !noFeeder_);
    scan_->setEnabled(normal);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{pagesLabel_, intervalLabel_, pages_, intervalSeconds_,
                                         intervalScan_, startDelayLabel_, startDelay_})
        widget->setEnabled(!normal);
}

bool CScanPanelDlg::IsGreyOrColour() const {
    const int type = scanType_->currentIndex();
    return type == kPanelGrey || type == kPanelColour;
}

// Locks the density list, as grey and colour do not let the user pick an entry, and shows the
// selection, value and slider state that DensityForChoice answers for the type.
void CScanPanelDlg::ApplyGreyOrColourRule() {
    const PanelDensity choice =
        DensityForChoice(state_.testState, scanType_->currentIndex(), densityList_->currentIndex());
    densityList_->setCurrentIndex(choice.selection);
    densityLabel_->setEnabled(false);
    densityList_->setEnabled(false);
    SetDensity(choice.value, choice.user);
}

// Brings the density widgets in line with the current scan type. For black and white the entry now
// standing in the list decides, so callers that want another entry have to select it first. No
// command is sent from here.
void CScanPanelDlg::ApplyScanTypeRule() {
    if (IsGreyOrColour()) return ApplyGreyOrColourRule();
    densityLabel_->setEnabled(true);
    densityList_->setEnabled(true);
    const PanelDensity choice =
        DensityForChoice(state_.testState, kPanelBlackAndWhite, densityList_->currentIndex());
    SetDensity(choice.value, choice.user);
}

// Makes the slider's position the user density: it goes into the user pair of the test state as
// well as into the text and density_.
void CScanPanelDlg::TakeSliderPosition() {
    const int value = slider_->value();
    densityText_->setText(QString::number(value));
    SetCurrentDensity(state_.testState, kPresetUser, value);
    density_ = value;
}

void CScanPanelDlg::OnDensitySelected() {
    if (IsGreyOrColour()) return ApplyGreyOrColourRule();
    // The rule has to run first, because it moves the slider to the density of the new entry.
    // TakeSliderPosition then copies that into the user pair: an entry with density -32 leaves -32
    // there too. In the other order the previous entry's density would be copied.
    ApplyScanTypeRule();
    TakeSliderPosition();
    emit command(kReapplyDensityCommand);
}

void CScanPanelDlg::OnScanTypeChanged() {
    // Runs before the command goes out, so that Values() already answers the new type's density.
    ApplyScanTypeRule();
    emit command(kScanTypeCommand);
}

void CScanPanelDlg::OnSliderMoved(int value) {
    densityText_->setText(QString::number(value));
    SetCurrentDensity(state_.testState, kPresetUser, value);
    // A drag raises valueChanged for each step, so going from 0 to 40 updates the text and the
    // user pair all the way but leaves density_ and the reapply command to the release. A keyboard
    // step has no release and is finished here.
    if (!slider_->isSliderDown()) OnSliderEnd();
}

// The end of a drag, or a step by the keyboard or a click on the groove.
void CScanPanelDlg::OnSliderEnd() {
    density_ = slider_->value();
    // Grey and colour keep the value in their own pair, and no reapply command is sent for them.
    if (IsGreyOrColour()) {
        SetCurrentDensity(state_.testState, kPresetAuto + scanType_->currentIndex(), density_);
        return;
    }
    emit command(kReapplyDensityCommand);
}

void CScanPanelDlg::OnResolutionChosen() {
    scanResolution_ = resolution_->currentText().toInt();
}

void CScanPanelDlg::OnPrescan() {
    emit command(kPrescanCommand);
    // A locked slider shows a preset's density; taking it here would overwrite the user pair, so
    // both steps are skipped.
    if (slider_->isEnabled()) {
        TakeSliderPosition();
        emit command(kReapplyDensityCommand);
    }
    emit previewErased();
}

void CScanPanelDlg::OnScan(int id) {
    // Stored before the command is sent, so the count is in place for whatever runs on it. Only
    // the normal scan command in one-page mode gives 1; each other combination asks for all pages.
    state_.pagesToScan = id == kScanCommand && state_.mode == kOnePageMode ? 1 : kAllPages;
    emit command(id);
    emit ownerRepaintRequested();
}

// Collects the state at the moment of the call. During a drag densityText can be ahead of density,
// and with an empty resolution list resolutionText is empty while resolution still holds a number.
ScanPanelValues CScanPanelDlg::Values() const {
    ScanPanelValues values;
    values.scanType = scanType_->currentIndex();
    values.densitySelection = densityList_->currentIndex();
    values.densitySelectionText = densityList_->currentText().toStdString();
    values.densityText = densityText_->text().toStdString();
    values.density = density_;
    values.resolution = scanResolution_;
    values.resolutionText = resolution_->currentText().toStdString();
    values.feeder = feeder_->isChecked();
    values.method = method_->checkedId() == kIntervalScan ? kIntervalScan : kNormalScan;
    values.pages = pages_->Value();
    values.intervalSeconds = intervalSeconds_->Value();
    values.startDelaySeconds = startDelay_->Value();
    values.automaticArea = automaticArea_->isChecked();
    return values;
}

bool CScanPanelDlg::SaveConditions(ScannerSettings& settings) const {
    const ScanPanelValues v = Values();
    const auto number = [&](const char* key, int value) {
        return settings.WriteInt(kCtlPanelSection, key, value);
    };
    const auto text = [&](const char* key, const std::string& value) {
        return settings.Write(kCtlPanelSection, key, value);
    };
    // The &= operator does not short-circuit, so a key that fails does not stop the later ones
    // from being written, yet the result stays false.
    bool written = number(kScanOptionKey, v.method);
    written &= text(kScanDpiKey, v.resolutionText);
    written &= number(kAdfKey, v.feeder ? 1 : 0);
    written &= number(kPageSumKey, v.pages);
    written &= number(kTimeSumKey, v.intervalSeconds);
    written &= number(kStartTimeKey, v.startDelaySeconds);
    written &= text(kNoudoKey, v.densityText);
    written &= number(kNoudoIndexKey, v.densitySelection);
    // LoadDensity restores the entry from this text and not from the index saved above.
    written &= text(kNoudoStringKey, v.densitySelectionText);
    written &= number(kScanTypeIndexKey, v.scanType);
    written &= number(kRangeAutoKey, v.automaticArea ? 1 : 0);
    return written;
}

int CScanPanelDlg::ScanTypeCount() const {
    return scanType_->count();
}

void CScanPanelDlg::SelectResolution(int dpi) {
    const int found = resolution_->findText(QString::number(dpi), Qt::MatchExactly);
    // Without a match the second entry is taken, or the only one if there is just one: three
    // entries give 1, one entry gives 0, and an empty list gives -1, which changes nothing.
    const int index = found >= 0 ? found : std::min(1, resolution_->count() - 1);
    if (index < 0) return;
    resolution_->setCurrentIndex(index);
    // setCurrentIndex does not raise activated, so scanResolution_ has to be updated by hand.
    OnResolutionChosen();
}

void CScanPanelDlg::SetFeeder(bool on) {
    // A recalled feeder choice is ignored when the scanner has no feeder, as in Load.
    feeder_->setChecked(on && !noFeeder_);
}

void CScanPanelDlg::SetMethod(int method) {
    // The interval button is disabled in one-page mode, so recalled interval conditions become a
    // normal scan there.
    if (method == kIntervalScan && !interval_->isEnabled()) method = kNormalScan;
    method_->button(method == kIntervalScan ? kIntervalScan : kNormalScan)->setChecked(true);
    SwitchMethod(method);
}

void CScanPanelDlg::SelectScanType(int scanType, int densitySelection) {
    // Conditions recalled for colour may meet a list without that entry; they fall back to black
    // and white.
    if (scanType < 0 || scanType >= scanType_->count()) scanType = kPanelBlackAndWhite;
    scanType_->setCurrentIndex(scanType);
    // Done before ApplyScanTypeRule, which reads the density from the list's current entry. For
    // grey and colour densitySelection is not used, since their rule sets the list itself.
    if (scanType == kPanelBlackAndWhite)
        densityList_->setCurrentIndex(
            DensityForChoice(state_.testState, scanType, densitySelection).selection);
    ApplyScanTypeRule();
    emit command(kScanTypeCommand);
}

// Follows SelectScanType in a recall, because that call replaces the density with the one of the
// chosen entry. The pairs in the test state are not touched, unlike in TakeSliderPosition.
void CScanPanelDlg::SetDensityValue(int value) {
    densityText_->setText(QString::number(value));
    const QSignalBlocker quiet(slider_);
    slider_->setValue(value);
    // Read back from the slider, which clamps to its range, so density_ cannot leave that range
    // here.
    density_ = slider_->value();
}

QWidget* CScanPanelDlg::slider() const {
    return slider_;
}

QWidget* CScanPanelDlg::firstControl() const {
    return prescan_;
}

QWidget* CScanPanelDlg::lastControl() const {
    return cancel_;
}

// Shown again: the method's controls and the density as a new selection
// would set them.
void CScanPanelDlg::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    SwitchMethod(method_->checkedId());
    ApplyScanTypeRule();
}

// Returning without the base class leaves Esc and Enter accepted, so the parent dialog does not
// act on them a second time. The base class ignores other keys, which passes them on to the
// parent.
void CScanPanelDlg::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
            emit command(kCancelCommand);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

}  // namespace scanfront
