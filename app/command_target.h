// An object that handles commands by id: the main frame, the view, the
// document and the application each are one, and the command router offers
// every command to them in route order.
#pragma once

#include <optional>

// What an update handler says of a command's menu item and button.
struct CommandState {
    bool enabled = true;
    std::optional<bool> checked;  // set: the item shows a check mark when true
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // True when this target handles the command.
    virtual bool HasCommand(int id) const = 0;
    virtual void OnCommand(int id) = 0;
    // Adjusts the state of a command this target handles; a handled
    // command without an update rule stays enabled.
    virtual void OnUpdateCommand(int id, CommandState& state) {
        static_cast<void>(id);
        static_cast<void>(state);
    }
};
