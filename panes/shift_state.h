// The Shift key's state at the moment a command asks for it (the desktop's
// keyboard); while a ScopedShiftState lives, the state it was given, so
// that tests decide what the command sees.
#pragma once

#include <optional>

bool ShiftHeld();

class ScopedShiftState {
public:
    explicit ScopedShiftState(bool held);
    ~ScopedShiftState();
    ScopedShiftState(const ScopedShiftState&) = delete;
    ScopedShiftState& operator=(const ScopedShiftState&) = delete;

private:
    std::optional<bool> previous_;
};
