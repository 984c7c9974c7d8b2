/*
 * Builds the three edits with their unit labels and passes their texts in and out without
 * converting them. Only the kind and number of characters typed are limited here; whether they
 * make a real date is for the functions on DateTexts to tell.
 */
#include "panes/official_date_edits.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

QLineEdit* NumberEdit(int id, int digits, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    // Id 10285 gives the object name "c10285".
    edit->setObjectName(QStringLiteral("c%1").arg(id));
    edit->setMaxLength(digits);
    // The pattern also matches an empty text, so a field can be cleared. The edit owns the
    // validator.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    // Leaves room for two digits more than allowed: six zeros and 12 pixels for the year.
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (digits + 2) +
                        12);
    return edit;
}

}  // namespace

COfficialDateEdits::COfficialDateEdits(int firstId, QWidget* parent)
    : QWidget(parent),
      year_(NumberEdit(firstId, 4, this)),
      month_(NumberEdit(firstId + 1, 2, this)),
      day_(NumberEdit(firstId + 2, 2, this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    for (const auto& [edit, unit] : {std::pair{year_, "年"}, {month_, "月"}, {day_, "日"}}) {
        row->addWidget(edit);
        row->addWidget(new QLabel(QString::fromUtf8(unit), this));
    }
    row->addStretch();
}

void COfficialDateEdits::SetTexts(const DateTexts& texts) {
    // The length limit holds for texts set here too: a year "20240" is kept as "2024".
    year_->setText(QString::fromStdString(texts.year));
    month_->setText(QString::fromStdString(texts.month));
    day_->setText(QString::fromStdString(texts.day));
}

DateTexts COfficialDateEdits::Texts() const {
    return {year_->text().toStdString(), month_->text().toStdString(), day_->text().toStdString()};
}
