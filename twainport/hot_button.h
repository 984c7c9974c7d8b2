// The scanner button's request and the busy state, kept in the [HOTBUTTON]
// section of "TwainScanner.ini" so that every process sees them: the main
// program registers its main window (and clears or sets the state), and a
// program started by the button forwards its request to that window at most
// once in five seconds, unless the state says locked or busy.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "twainport/window_endpoints.h"

namespace twainport {

// Seconds since 1970-01-01 00:00 UTC.
using SecondsClock = std::function<std::int64_t()>;
std::int64_t SystemSeconds();

// What a forward came to.
enum class HotButtonForward {
    NotFromButton,   // the command line holds no "Scanning:"
    TooSoon,         // within five seconds of the last registration or forward
    Blocked,         // the state is 0 (locked or busy)
    NoWindow,        // no main window registered
    WindowDisabled,  // the window's endpoint answered that it takes nothing now
    NoAnswer,        // no endpoint answered
    Posted,
};

class HotButton {
public:
    HotButton(std::string settingsFile, WindowEndpoints& endpoints,
              SecondsClock clock = SystemSeconds);

    // State 0, no windows.
    void Lock();
    void SetBusyState(int state);
    // Registers the main and application windows (either may be null): the
    // time, state 1 with a main window and 0 without, their endpoint ids.
    // True when the command line holds "Scanning:".
    bool Register(void* mainFrame, void* application, const char* commandLine);
    // Forwards a request of the scanner button (a command line holding
    // "Scanning:" within its first 511 bytes) to the registered main window.
    HotButtonForward Forward(const char* commandLine, std::int64_t wParam, std::int64_t lParam);

private:
    std::string EndpointText(void* window);
    bool PastTheRepeatLock();

    std::string file_;
    WindowEndpoints& endpoints_;
    SecondsClock clock_;
};

}  // namespace twainport
