// COfficialDateEdits: the year, month and day edits of an official date in
// the property dialogs (digits only, at most 4, 2 and 2 of them), with their
// "年", "月" and "日" labels in one row.
#pragma once

#include <QWidget>

#include "panes/official_date.h"

class QLineEdit;

class COfficialDateEdits final : public QWidget {
public:
    // `firstId` names the year edit; the month and day edits take the next
    // two numbers.
    COfficialDateEdits(int firstId, QWidget* parent);

    void SetTexts(const DateTexts& texts);
    DateTexts Texts() const;

    QLineEdit& Year() const { return *year_; }
    QLineEdit& Month() const { return *month_; }
    QLineEdit& Day() const { return *day_; }

private:
    QLineEdit* year_;
    QLineEdit* month_;
    QLineEdit* day_;
};
