// Test support for widget tests: one QApplication per test program, made on
// first use, with the application title as its display name.
#pragma once

#include <QApplication>
#include <functional>

namespace testing_support {

QApplication& EnsureApplication();

// Lets the application run until `done` holds, at most `milliseconds`;
// whether it holds.
bool RunEventsUntil(const std::function<bool()>& done, int milliseconds);

}  // namespace testing_support
