/*
 * Keeps six date fields in step with a relative period and a direction, and moves the page's state
 * to and from SearchDateValues. Picking a period or direction runs FillPeriod, which computes a
 * range from the clock and writes it into the fields. Typing in a field goes the other way:
 * FieldEdited puts the period back to index 0, the user-defined entry. Since setText emits the
 * same textChanged signal as typing, filling_ tells the two apart and must be set around writes
 * made by code.
 */
#include "search_pages/dlg_search_date.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "search/criteria_text_rules.h"
#include "search_pages/search_page_text.h"

namespace {

// The longest text of each field: year, month, day, year, month, day.
constexpr std::array<int, 6> kFieldChars = {4, 2, 2, 4, 2, 2};
// Indexes of the year field of the start and end dates; month and day follow at +1 and +2.
constexpr int kFromFields = 0;
constexpr int kToFields = 3;

search::CalendarDate LocalToday() {
    const QDate today = QDate::currentDate();
    return {today.year(), today.month(), today.day()};
}

// A zero part is shown as an empty field. Other numbers get no padding, so March is "3".
QString FieldText(int number) {
    return number == 0 ? QString() : QString::number(number);
}

}  // namespace

CDlgSearchDate::CDlgSearchDate(QWidget* parent)
    : QWidget(parent),
      dateKind_(new QButtonGroup(this)),
      period_(new QComboBox(this)),
      within_(new QRadioButton(QString::fromUtf8("以内"), this)),
      before_(new QRadioButton(QString::fromUtf8("以前"), this)),
      today_(LocalToday) {
    period_->setObjectName("period");
    within_->setObjectName("within");
    before_->setObjectName("before");
    auto* kinds = new QGroupBox(QString::fromUtf8("対象日付の種別"), this);
    auto* kindLayout = new QVBoxLayout(kinds);
    const char* kindTexts[] = {"指定なし", "正式発行日", "最終更新日", "最終参照日"};
    for (int kind = 0; kind < 4; ++kind) {
        auto* radio = new QRadioButton(QString::fromUtf8(kindTexts[kind]), kinds);
        // The button ids are the dateKind values, so Load and Store can use them unconverted.
        dateKind_->addButton(radio, kind);
        kindLayout->addWidget(radio);
    }
    for (const char* period : {"ﾕｰｻﾞｰ指定", "過去３日", "過去１週間", "過去１ヶ月", "過去３ヶ月",
                               "過去６ヶ月", "過去１年"}) {
        period_->addItem(QString::fromUtf8(period));
    }
    // A group of its own makes the two directions exclude each other; its ids 0 and 1 match
    // SearchDateValues::within.
    auto* direction = new QButtonGroup(this);
    direction->addButton(within_, 0);
    direction->addButton(before_, 1);

    auto* dates = new QGridLayout;
    dates->addWidget(new QLabel(QString::fromUtf8("対象期間："), this), 0, 0);
    dates->addWidget(period_, 0, 1, 1, 4);
    dates->addWidget(within_, 0, 5);
    dates->addWidget(before_, 0, 6);
    const char* units[] = {"年", "月", "日"};
    for (int side = 0; side < 2; ++side) {
        const int row = side + 1;
        dates->addWidget(new QLabel(QString::fromUtf8(side == 0 ? "開始日：" : "終了日："), this),
                         row, 0);
        for (int part = 0; part < 3; ++part) {
            auto* field = new QLineEdit(this);
            field->setObjectName(QString("date%1").arg(side * 3 + part));
            // Start fields take indexes 0 to 2, end fields 3 to 5: the end month is 1 * 3 + 1 = 4,
            // named "date4". In the grid each field is followed by its unit label, so fields sit
            // in columns 1, 3 and 5.
            fields_[side * 3 + part] = field;
            dates->addWidget(field, row, 1 + part * 2);
            dates->addWidget(new QLabel(QString::fromUtf8(units[part]), this), row, 2 + part * 2);
            connect(field, &QLineEdit::textChanged, this, &CDlgSearchDate::FieldEdited);
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(kinds);
    layout->addLayout(dates);
    layout->addStretch();

    connect(dateKind_, &QButtonGroup::idClicked, this,
            [this](int kind) { EnableDateControls(kind != 0); });
    // activated and idClicked come from user action only, so setting these controls in code does
    // not recompute the dates.
    connect(period_, &QComboBox::activated, this, &CDlgSearchDate::FillPeriod);
    connect(direction, &QButtonGroup::idClicked, this, &CDlgSearchDate::FillPeriod);
}

void CDlgSearchDate::Load(const SearchDateValues& values) {
    if (QAbstractButton* kind = dateKind_->button(values.dateKind)) kind->setChecked(true);
    filling_ = true;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->setText(PageText(values.fields[i]));
    filling_ = false;
    // Setting the index in code does not emit activated, so the loaded dates stay as they were
    // stored instead of being computed afresh from today.
    period_->setCurrentIndex(values.period);
    within_->setChecked(values.within == 0);
    before_->setChecked(values.within == 1);
    EnableDateControls(values.dateKind != 0);
}

std::optional<std::string> CDlgSearchDate::Store(SearchDateValues& values) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // All lengths are checked before the first write, which keeps `values` untouched on
        // refusal. A year of "20245" has 5 characters against 4 and returns the prompt for 4.
        // Whether the text is a real date is not examined here.
        if (fields_[i]->text().size() > kFieldChars[i]) return search::LengthPrompt(kFieldChars[i]);
    }
    values.dateKind = dateKind_->checkedId();
    values.period = period_->currentIndex();
    values.within = within_->isChecked() ? 0 : before_->isChecked() ? 1 : -1;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        values.fields[i] = fields_[i]->text().toStdString();
    }
    return std::nullopt;
}

void CDlgSearchDate::FillPeriod() {
    const int period = period_->currentIndex();
    within_->setEnabled(period != 0);
    before_->setEnabled(period != 0);
    const search::DateRange range = search::ComputeRelativeDateRange(period, today_());
    // Without the flag the first setText would run FieldEdited, which would reset the period just
    // chosen and disable the direction.
    filling_ = true;
    // "以内" fills both ends. Otherwise the start of the range becomes the end date: for a range
    // from 2024-03-01 to 2024-03-08, the end fields get 2024, 3, 1 and the start fields get a
    // default date.
    if (within_->isChecked()) {
        WriteDate(kFromFields, range.from);
        WriteDate(kToFields, range.to);
    } else {
        WriteDate(kFromFields, {});
        WriteDate(kToFields, range.from);
    }
    filling_ = false;
}

void CDlgSearchDate::EnableDateControls(bool on) {
    period_->setEnabled(on);
    for (QLineEdit* field : fields_)
        field->setEnabled(on);
    // A direction has meaning only for a relative period, so index 0 keeps both buttons disabled
    // even when the page's dates are on.
    const bool direction = on && period_->currentIndex() != 0;
    within_->setEnabled(direction);
    before_->setEnabled(direction);
}

void CDlgSearchDate::FieldEdited() {
    if (filling_) return;
    // This does not emit activated, so FillPeriod does not run and overwrite what is being typed.
    period_->setCurrentIndex(0);
    within_->setEnabled(false);
    before_->setEnabled(false);
}

// `first` must be kFromFields or kToFields, as three consecutive fields are written. Callers set
// filling_ around the call.
void CDlgSearchDate::WriteDate(int first, search::CalendarDate date) {
    fields_[first]->setText(FieldText(date.year));
    fields_[first + 1]->setText(FieldText(date.month));
    fields_[first + 2]->setText(FieldText(date.day));
}
