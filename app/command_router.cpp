/*
 * Keeps one action per id and a list of targets sorted by route. Running a command and refreshing
 * its state both look up the target afresh, so a target added or removed counts from the next
 * lookup.
 */
#include "app/command_router.h"

#include <QAbstractEventDispatcher>
#include <algorithm>

#include "app/core/command_strings.h"

CommandRouter::CommandRouter(QObject* parent) : QObject(parent) {
    // Without an event dispatcher in this thread there is no idle refresh, and UpdateActions runs
    // only when called.
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                &CommandRouter::UpdateActions);
    }
}

QAction* CommandRouter::Action(int id) {
    if (const auto it = actions_.find(id); it != actions_.end()) return it->second;
    auto* action = new QAction(QString::fromUtf8(CommandMenuText(id)), this);
    action->setObjectName(QString("Command%1").arg(id));
    action->setData(id);
    const std::string_view prompt = CommandPrompt(id);
    action->setStatusTip(QString::fromUtf8(StatusTipOfPrompt(prompt)));
    action->setToolTip(QString::fromUtf8(ToolTipOfPrompt(prompt)));
    action->setEnabled(TargetOf(id) != nullptr);
    // The id is captured, not the target, so the route is searched when the action is triggered.
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    actions_.emplace(id, action);
    return action;
}

// Inserting before the first entry of a later place keeps equal places in order of adding: with
// View, Frame present, a second Frame goes last and a Document between them.
void CommandRouter::AddTarget(CommandTarget* target, Route place) {
    const auto after =
        std::upper_bound(targets_.begin(), targets_.end(), place,
                         [](Route route, const std::pair<Route, CommandTarget*>& entry) {
                             return route < entry.first;
                         });
    targets_.insert(after, {place, target});
}

// The router holds plain pointers it does not own, so a target must be removed before it is
// destroyed.
void CommandRouter::RemoveTarget(CommandTarget* target) {
    std::erase_if(targets_, [target](const auto& entry) { return entry.second == target; });
}

CommandTarget* CommandRouter::TargetOf(int id) const {
    for (const auto& [place, target] : targets_) {
        if (target->HasCommand(id)) return target;
    }
    return nullptr;
}

bool CommandRouter::Execute(int id) {
    CommandTarget* target = TargetOf(id);
    if (target == nullptr) return false;
    target->OnCommand(id);
    return true;
}

void CommandRouter::UpdateActions() {
    for (const auto& [id, action] : actions_) {
        CommandTarget* target = TargetOf(id);
        CommandState state;
        state.enabled = target != nullptr;
        if (target != nullptr) target->OnUpdateCommand(id, state);
        action->setEnabled(state.enabled);
        // Checkable comes first, as a check mark shows only on a checkable action. setChecked does
        // not emit triggered, so a refresh never runs the command.
        action->setCheckable(state.checked.has_value());
        if (state.checked) action->setChecked(*state.checked);
    }
}
