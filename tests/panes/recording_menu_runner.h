// Stands in for showing a context menu: keeps what each menu held and
// answers the command the test chose; and writes a menu down as lines that a
// test compares: "id text" per entry, "----" per separator, "> title" per
// sub-menu with its entries indented below it, "(grey) " before a greyed
// entry or sub-menu.
#pragma once

#include <QAction>
#include <QMenu>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "panes/popup_menu_runner.h"

namespace pane_testing {

inline void DescribeInto(const QMenu& menu, const std::string& indent,
                         std::vector<std::string>& lines) {
    for (const QAction* action : menu.actions()) {
        const std::string grey = action->isEnabled() ? "" : "(grey) ";
        if (action->isSeparator()) {
            lines.push_back(indent + "----");
        } else if (const QMenu* sub = action->menu()) {
            lines.push_back(indent + grey + "> " + sub->title().toStdString());
            DescribeInto(*sub, indent + "  ", lines);
        } else {
            lines.push_back(indent + grey + std::to_string(action->data().toInt()) + " " +
                            action->text().toStdString());
        }
    }
}

inline std::vector<std::string> Describe(const QMenu& menu) {
    std::vector<std::string> lines;
    DescribeInto(menu, "", lines);
    return lines;
}

// The command ids of the greyed entries, sub-menus' entries included.
inline std::set<int> GreyedIds(const QMenu& menu) {
    std::set<int> greyed;
    for (const QAction* action : menu.actions()) {
        if (const QMenu* sub = action->menu()) {
            const std::set<int> inner = GreyedIds(*sub);
            greyed.insert(inner.begin(), inner.end());
        } else if (!action->isSeparator() && !action->isEnabled()) {
            greyed.insert(action->data().toInt());
        }
    }
    return greyed;
}

class RecordingMenuRunner final : public PopupMenuRunner {
public:
    int Run(QMenu& menu, QPoint global) override {
        shown.push_back(Describe(menu));
        greyed.push_back(GreyedIds(menu));
        at.push_back(global);
        return answer;
    }

    // The command chosen in every menu shown; 0 dismisses it.
    int answer = 0;
    std::vector<std::vector<std::string>> shown;
    std::vector<std::set<int>> greyed;
    std::vector<QPoint> at;

private:
    ScopedPopupMenuRunner installed_{*this};
};

// Answers each menu shown through a function of the test's, for as long as
// it lives.
class MenuRunnerFunction final : public PopupMenuRunner {
public:
    using Function = std::function<int(QMenu& menu, QPoint global)>;
    explicit MenuRunnerFunction(Function function) : function_(std::move(function)) {}
    int Run(QMenu& menu, QPoint global) override { return function_(menu, global); }

private:
    Function function_;
    ScopedPopupMenuRunner installed_{*this};
};

}  // namespace pane_testing
