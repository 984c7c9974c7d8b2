/*
 * Builds the display page and moves its values between the controls and the settings block. The
 * font size is edited in whole points but stored in tenths, so Load divides and Store multiplies
 * by the same factor. The registration limit takes part in Load and Validate but not in Store, and
 * its field stays hidden until mouseDoubleClickEvent sees the right combination of buttons and
 * keys.
 */
#include "app/dlg_kankyo_show.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <tuple>

#include "app/control_id.h"
#include "app/core/settings_sheet_rules.h"
#include "platform/prompter.h"

namespace {

// A stored 90 is shown as 9, and an entered 9 is stored as 90.
constexpr int kTenthsPerPoint = 10;
constexpr int kSmallestFont = 2;  // points
constexpr int kLargestFont = 12;
constexpr int kShownRegistrationLimit = 500;
constexpr int kSmallestLimit = 10;
constexpr int kLargestLimit = 2000;

}  // namespace

CDlgKankyoShow::CDlgKankyoShow(QWidget* parent)
    : CKankyoPage(10125, parent),
      extMode_(nullptr),
      fontSize_(WithControlId(new QLineEdit(this), 10172)),
      expand_(CheckBox(1074, "起動時に前回終了時のフォルダを表示する")),
      makePrintThumb_(CheckBox(1075,
                               "最新の情報に更新でWord,Excel,PDFの文書が追加される時に、同時にサム"
                               "ネイルも作る")),
      limitLabel_(
          WithControlId(new QLabel(QString::fromUtf8("１フォルダの最大登録可能数"), this), 1000)),
      limit_(WithControlId(new QLineEdit(this), 10173)) {
    // Two digits are enough for the largest font size, 12, and four for the largest limit, 2000.
    fontSize_->setMaxLength(2);
    limit_->setMaxLength(4);
    auto* layout = new QFormLayout(this);
    // The group can be made only now, because its box goes into the layout created just above.
    extMode_ = RadioGroup(Group(*layout, "タイトルの拡張子表示"),
                          {{10170, "表示しない"}, {10171, "表示する"}});
    layout->addRow(QString::fromUtf8("タイトルの表示フォントサイズ"), fontSize_);
    layout->addRow(expand_);
    layout->addRow(makePrintThumb_);
    layout->addRow(limitLabel_, limit_);
    // The label and the field are hidden and shown together, so neither appears without the other.
    limitLabel_->hide();
    limit_->hide();
}

void CDlgKankyoShow::Load(const SettingsBlock& values) {
    SetRadio(extMode_, values.KankyoShowExtMode);
    fontSize_->setText(QString::number(values.KankyoShowFontSize / kTenthsPerPoint));
    SetChecked(expand_, values.KankyoShowExpand);
    SetChecked(makePrintThumb_, values.KankyoShowMakePrintThumb);
    // The limit does not come from the settings: each load puts 500 here, which lies within 10 to
    // 2000 and so lets the hidden field pass Validate.
    limit_->setText(QString::number(kShownRegistrationLimit));
}

bool CDlgKankyoShow::Validate() {
    // Both fields are checked, hidden or not, each with its own range; the first failure stops the
    // loop.
    for (const auto& [field, minimum, maximum] :
         {std::tuple{fontSize_, kSmallestFont, kLargestFont},
          std::tuple{limit_, kSmallestLimit, kLargestLimit}}) {
        const NumberEntry entry = ReadNumberEntry(field->text().toStdString(), minimum, maximum);
        if (!entry.error.empty()) {
            platform::Warn(entry.error);
            field->setFocus();
            return false;
        }
    }
    return true;
}

void CDlgKankyoShow::Store(SettingsBlock& values) const {
    values.KankyoShowExtMode = RadioOf(extMode_);
    // Takes the number without looking at the error, so Validate must have passed before.
    values.KankyoShowFontSize =
        ReadNumberEntry(fontSize_->text().toStdString(), kSmallestFont, kLargestFont).value *
        kTenthsPerPoint;
    values.KankyoShowExpand = CheckedOf(expand_);
    values.KankyoShowMakePrintThumb = CheckedOf(makePrintThumb_);
}

void CDlgKankyoShow::mouseDoubleClickEvent(QMouseEvent* event) {
    constexpr Qt::KeyboardModifiers kChord = Qt::ShiftModifier | Qt::ControlModifier;
    // button() is the button that caused the event and buttons() are those held down. Comparing
    // the masked modifiers with the whole chord demands both Shift and Ctrl; a plain non-zero test
    // would accept either one.
    if (event->button() == Qt::RightButton && (event->buttons() & Qt::LeftButton) &&
        (event->modifiers() & kChord) == kChord) {
        limitLabel_->show();
        limit_->show();
    }
    CKankyoPage::mouseDoubleClickEvent(event);
}
