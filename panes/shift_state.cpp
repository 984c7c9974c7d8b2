/*
 * Answers from `given` while it holds a value, even false, and otherwise asks Qt for the
 * keyboard's present state.
 */
#include "panes/shift_state.h"

#include <QGuiApplication>

namespace {

std::optional<bool> given;

}  // namespace

bool ShiftHeld() {
    if (given) return *given;
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

ScopedShiftState::ScopedShiftState(bool held) : previous_(given) {
    given = held;
}

ScopedShiftState::~ScopedShiftState() {
    given = previous_;
}
