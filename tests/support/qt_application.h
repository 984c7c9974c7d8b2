// Test support for widget tests: one QApplication per test program, made on
// first use, with the application title as its display name.
#pragma once

#include <QApplication>

namespace testing_support {

QApplication& EnsureApplication();

}  // namespace testing_support
