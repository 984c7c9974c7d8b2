/*
 * Lays two choosers with their labels and buttons in two rows over an empty slot in a tool bar,
 * and reports their use as command ids through one sink. The bar's layout knows only the slot; the
 * controls are children of the bar itself and are moved along whenever the slot moves.
 * CreateControls has to run before the placing methods, which read the slot. Qt's parent links tie
 * the lifetime of this object and its controls to the bar.
 */
#include "viewer/viewer_title_bar.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

#include "app/core/command_ids.h"
#include "panes/pane_art.h"

namespace {

constexpr int kBarHeight = 47;
// The slot reserves 228 to 568, and the rightmost controls end at 502 + 40 = 542, so they stay
// inside it.
constexpr int kSlotWidth = 340;
// Where the slot begins in a bar whose buttons are 41 pixels wide; the
// controls' places count from there.
constexpr int kSlotLeft = 228;
constexpr int kSlotSeparatorId = 50;
constexpr int kLabelId = 65535;
constexpr int kDocumentComboId = kCmdViewerDocumentCombo;
constexpr int kPageComboId = kCmdViewerPageCombo;
constexpr int kDocumentTitleId = kCmdViewerDocumentTitleButton;
constexpr int kPageTitleId = kCmdViewerPageTitleButton;
constexpr int kPreviousPageId = kCmdViewerPreviousPage;
constexpr int kNextPageId = kCmdViewerNextPage;
// The closed height of a chooser; its list opens up to the height the
// control table gives it (200 pixels).
constexpr int kComboHeight = 20;
constexpr int kListHeight = 200;

// The bar's Japanese sans-serif face, 12 pixels high, regular weight.
QFont TitleBarFont() {
    QFont font(pane_art::kJapaneseFamily);
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

}  // namespace

CViewerTitleBar::CViewerTitleBar(QToolBar& bar, CommandSink send)
    : QObject(&bar), bar_(bar), send_(std::move(send)) {}

void CViewerTitleBar::CreateControls() {
    bar_.setFixedHeight(kBarHeight);
    bar_.setFont(TitleBarFont());
    slot_ = new QWidget(&bar_);
    slot_->setObjectName("TitleControlSlot");
    slot_->setProperty("controlId", kSlotSeparatorId);
    slot_->setFixedWidth(kSlotWidth);
    bar_.addSeparator();
    bar_.addWidget(slot_);
    // The rectangles are in the bar's coordinates for a slot at kSlotLeft. The document chooser
    // covers rows 0 to 19 and the page chooser starts at row 21, so the strip fills row 20 between
    // them. It is made last and therefore lies on top of its siblings.
    places_ = {
        {NewLabel("文書タイトル"), {228, 2, 70, 20}},
        {documentCombo_ = NewCombo(kDocumentComboId), {298, 0, 200, kComboHeight}},
        {documentTitle_ = NewButton("変更", kDocumentTitleId), {502, 1, 40, 17}},
        {NewLabel("頁タイトル"), {228, 24, 70, 20}},
        {previousPage_ = NewButton("<", kPreviousPageId), {298, 22, 19, 19}},
        {pageCombo_ = NewCombo(kPageComboId), {318, 21, 160, kComboHeight}},
        {nextPage_ = NewButton(">", kNextPageId), {478, 22, 19, 19}},
        {pageTitle_ = NewButton("変更", kPageTitleId), {502, 23, 40, 17}},
        {NewCoverStrip(), {318, 20, 160, 1}},
    };
    // Children added to a widget that is already visible stay hidden until they are shown.
    for (const Place& place : places_)
        place.control->show();
    // The filter catches later moves; the call after it places the controls for where the slot is
    // now.
    slot_->installEventFilter(this);
    PlaceControls();
}

// A slot at x = 240 gives a shift of 12, so the document chooser moves from 298 to 310. Rows do
// not shift.
QPoint CViewerTitleBar::SlotOffset() const {
    return {slot_->x() - kSlotLeft, 0};
}

void CViewerTitleBar::PlaceControls() {
    for (const Place& place : places_)
        place.control->setGeometry(place.rect.translated(SlotOffset()));
}

bool CViewerTitleBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == slot_ && event->type() == QEvent::Move) PlaceControls();
    // The move is only observed; the event still goes on to the slot.
    return QObject::eventFilter(watched, event);
}

// A strip in the button-face colour over the line between the two choosers.
QWidget* CViewerTitleBar::NewCoverStrip() {
    auto* strip = new QWidget(&bar_);
    strip->setObjectName("CoverStrip");
    strip->setBackgroundRole(QPalette::Button);
    // A plain child widget paints no background by itself, so without this the strip would cover
    // nothing.
    strip->setAutoFillBackground(true);
    return strip;
}

QLabel* CViewerTitleBar::NewLabel(const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), &bar_);
    label->setProperty("controlId", kLabelId);
    return label;
}

QComboBox* CViewerTitleBar::NewCombo(int id) {
    auto* combo = new QComboBox(&bar_);
    combo->setObjectName(id == kDocumentComboId ? "DocumentCombo" : "PageCombo");
    combo->setProperty("controlId", id);
    combo->setFocusPolicy(Qt::StrongFocus);
    // 200 less the closed chooser's 20 leaves 180, which is 9 lines of 20.
    combo->setMaxVisibleItems((kListHeight - kComboHeight) / kComboHeight);
    // `activated` comes from the user's choice and not from setCurrentIndex, so the viewer mode
    // can set a line without setting off another step. It also comes when the shown line is picked
    // again, which the receiver has to expect.
    connect(combo, &QComboBox::activated, this, [this, id] { send_(id); });
    return combo;
}

QPushButton* CViewerTitleBar::NewButton(const char* text, int id) {
    auto* button = new QPushButton(QString::fromUtf8(text), &bar_);
    button->setProperty("controlId", id);
    // A click leaves the keyboard focus where it was, for instance in the text frame, whose edit
    // commands need it.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this, id] { send_(id); });
    return button;
}
