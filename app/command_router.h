// Commands by id: one QAction per command id, shared by menus and bars, and
// the routing of each command to the first target that handles it, in route
// order: the view, the document, the main frame, the application. A
// command that no target handles is disabled. The actions' states are
// brought up to date whenever the event loop goes idle and before a menu
// opens.
#pragma once

#include <QAction>
#include <QObject>
#include <map>
#include <vector>

#include "app/command_target.h"

class CommandRouter : public QObject {
    Q_OBJECT

public:
    explicit CommandRouter(QObject* parent = nullptr);

    // The command's action (made on first use, with its menu text, status
    // text and tooltip).
    QAction* Action(int id);

    enum class Route { View, Document, Frame, Application };

    // Targets are asked by their place in the route, then in the order they
    // were added.
    void AddTarget(CommandTarget* target, Route place);
    void RemoveTarget(CommandTarget* target);

    // Runs the command in the first target that handles it; false when none
    // does.
    bool Execute(int id);

    // Runs the update rules of every action.
    void UpdateActions();

private:
    CommandTarget* TargetOf(int id) const;

    std::map<int, QAction*> actions_;
    std::vector<std::pair<Route, CommandTarget*>> targets_;
};
