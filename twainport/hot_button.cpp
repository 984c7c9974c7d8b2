/*
 * Passes a scanner button request from one process to the main window of another, with a settings
 * file as the shared state. Register stores the time, the state and the endpoint ids as hex text;
 * Forward reads them back, and posts through the endpoints if the marker, the time, the state and
 * the id all allow it. Nothing is cached in the object, so each call sees what other processes
 * last wrote.
 */
#include "twainport/hot_button.h"

#include <chrono>
#include <optional>
#include "twainport/hex_text.h"

#include "platform/private_profile.h"

namespace twainport {
namespace {

namespace profile = platform::profile;

constexpr std::string_view kSection = "HOTBUTTON";
constexpr std::string_view kState = "STATE";
constexpr std::string_view kMainFrame = "MAINFRAMEHAND";
constexpr std::string_view kApplication = "APPLICATIONHAND";
constexpr std::string_view kTickCount = "TICKCOUNT";
constexpr std::string_view kMarker = "Scanning:";
// The part of a forwarded command line that is looked at.
constexpr std::size_t kForwardedLength = 511;
constexpr std::int64_t kRepeatLockSeconds = 5;

bool HoldsMarker(const char* commandLine, std::size_t limit) {
    if (commandLine == nullptr) return false;
    const std::string_view text(commandLine);
    // The whole marker must lie within the limit: with 511 bytes, its 9 characters may start at
    // offset 502 at the latest.
    return text.substr(0, limit).find(kMarker) != std::string_view::npos;
}

// The leading hex digits of a value ("%x"); 0 without any, nothing beyond
// 64 bits.
std::optional<std::uint64_t> LeadingHex(std::string_view text) {
    // Leading blanks are skipped, and parsing stops at the first other character: "1F4 x" gives
    // 500. With only blanks the start is npos and the loop never runs.
    const std::size_t start = text.find_first_not_of(" \t");
    std::uint64_t value = 0;
    int digits = 0;
    for (std::size_t i = start; i < text.size(); ++i) {
        const char c = text[i];
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            break;
        }
        // Leading zeros are free, and the first significant digit is not counted because value is
        // still 0 then. That allows 16 significant digits, exactly 64 bits; a 17th gives nothing.
        if (value != 0 && ++digits > 15) return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(digit);
    }
    return value;
}

// The value of a key that is present and not empty.
std::optional<std::string> Present(std::string_view key, const std::string& file) {
    std::string value = profile::GetString(kSection, key, "", file);
    if (value.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The endpoints are held by reference and must outlive this object.
HotButton::HotButton(std::string settingsFile, WindowEndpoints& endpoints, SecondsClock clock)
    : file_(std::move(settingsFile)), endpoints_(endpoints), clock_(std::move(clock)) {}

// The stored time stays, so a repeat lock already running is not shortened.
void HotButton::Lock() {
    profile::WriteString(kSection, kState, "0", file_);
    profile::WriteString(kSection, kMainFrame, "", file_);
    profile::WriteString(kSection, kApplication, "", file_);
}

// For Forward only 0 blocks; other numbers let requests through.
void HotButton::SetBusyState(int state) {
    profile::WriteString(kSection, kState, std::to_string(state), file_);
}

std::string HotButton::EndpointText(void* window) {
    // A null window and an endpoint that could not be opened (id 0) both become empty text, which
    // Forward later reads as no window.
    const std::uint32_t id = window != nullptr ? endpoints_.Open(window) : 0;
    return id != 0 ? HexText(id) : std::string();
}

bool HotButton::Register(void* mainFrame, void* application, const char* commandLine) {
    // Storing the time here also starts the repeat lock, so a forward right after registration
    // comes back as TooSoon.
    profile::WriteString(kSection, kTickCount, HexText(static_cast<std::uint64_t>(clock_())),
                         file_);
    profile::WriteString(kSection, kState, mainFrame != nullptr ? "1" : "0", file_);
    profile::WriteString(kSection, kMainFrame, EndpointText(mainFrame), file_);
    profile::WriteString(kSection, kApplication, EndpointText(application), file_);
    // Here the whole command line is searched, unlike in Forward.
    return HoldsMarker(commandLine, std::string_view::npos);
}

// Within five seconds of the time kept nothing is forwarded; past them the
// time kept becomes now (only when there was one to read).
bool HotButton::PastTheRepeatLock() {
    const auto kept = Present(kTickCount, file_);
    if (!kept) return true;
    const std::int64_t now = clock_();
    const auto then = LeadingHex(*kept);
    // With 996 kept, a request at 1000 is refused (4 seconds) and one at 1001 passes. A value too
    // long to parse does not block and is replaced below.
    if (then && now - static_cast<std::int64_t>(*then) < kRepeatLockSeconds) return false;
    profile::WriteString(kSection, kTickCount, HexText(static_cast<std::uint64_t>(now)), file_);
    return true;
}

HotButtonForward HotButton::Forward(const char* commandLine, std::int64_t wParam,
                                    std::int64_t lParam) {
    // Tested first, so that a command line without the marker leaves the stored time alone.
    if (!HoldsMarker(commandLine, kForwardedLength)) return HotButtonForward::NotFromButton;
    // This may renew the time before the checks below, so an attempt that ends as Blocked or
    // NoWindow still starts a new five-second lock.
    if (!PastTheRepeatLock()) return HotButtonForward::TooSoon;
    const auto handle = LeadingHex(profile::GetString(kSection, kMainFrame, "", file_));
    // GetInt alone would return its default 0 for a missing state and block; the presence test
    // limits blocking to a state that was really written.
    const bool blocked =
        Present(kState, file_).has_value() && profile::GetInt(kSection, kState, 0, file_) == 0;
    if (blocked) return HotButtonForward::Blocked;
    // The range check comes before the cast, which would otherwise cut a larger number down to
    // some other id.
    if (!handle || *handle == 0 || *handle > UINT32_MAX) return HotButtonForward::NoWindow;
    switch (endpoints_.Post(static_cast<std::uint32_t>(*handle), wParam, lParam)) {
        case EndpointAnswer::Delivered:
            return HotButtonForward::Posted;
        case EndpointAnswer::WindowDisabled:
            return HotButtonForward::WindowDisabled;
        case EndpointAnswer::NoAnswer:
            break;
    }
    return HotButtonForward::NoAnswer;
}

}  // namespace twainport
