// CDlgSearchDate: the date page of the search sheet: which date of a
// document is compared, a relative period that fills the date fields, and
// the start and end dates typed as year, month and day.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "search/relative_date_range.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QRadioButton;

struct SearchDateValues {
    int dateKind = -1;  // 0 none, 1 official, 2 last changed, 3 last read
    int period = -1;    // the list index of the period, 0 "ﾕｰｻﾞｰ指定"
    int within = -1;    // 0 "以内", 1 "以前"
    // From year, month, day, then to year, month, day; "" is none.
    std::array<std::string, 6> fields;
};

class CDlgSearchDate final : public QWidget {
    Q_OBJECT

public:
    using Clock = std::function<search::CalendarDate()>;

    explicit CDlgSearchDate(QWidget* parent = nullptr);

    // The source of today's date (the local date unless a test sets one).
    void SetClock(Clock clock) { today_ = std::move(clock); }

    void Load(const SearchDateValues& values);
    // Writes the page's values into `values`; answers the prompt to show,
    // with nothing written, when a field holds more characters than it may.
    std::optional<std::string> Store(SearchDateValues& values) const;

    // Fills the date fields from the chosen period and "以内" or "以前".
    void FillPeriod();

private:
    void EnableDateControls(bool on);
    void FieldEdited();
    void WriteDate(int first, search::CalendarDate date);

    QButtonGroup* dateKind_;
    QComboBox* period_;
    QRadioButton* within_;
    QRadioButton* before_;
    std::array<QLineEdit*, 6> fields_{};
    bool filling_ = false;
    Clock today_;
};
