// A fresh scan state for each test, with a private settings folder, recorded
// messages, an owner window that records what the front end does to it, and
// the fake TWAIN manager behind the TWAIN library.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/global_block.h"
#include "platform/private_profile.h"
#include "scanfront/owner_window.h"
#include "scanfront/page_delivery.h"
#include "scanfront/scan_state.h"
#include "scanfront/scanner_settings.h"
#include "tests/support/recording_prompter.h"
#include "tests/support/test_environment.h"
#include "tests/twainport/fake_dsm/fake_dsm.h"

namespace scanfront_testing {

// An owner window the test declares: keeps every message it is sent (and
// frees the blocks that came with them), its enabled state and its raises.
class RecordingOwner final : public scanfront::OwnerWindow {
public:
    struct Message {
        std::intptr_t code;
        std::intptr_t lParam;
    };

    ~RecordingOwner() override {
        for (const Message& message : messages) {
            if (message.code == scanfront::ScanMsgPage ||
                message.code == scanfront::ScanMsgColorPath)
                GlobalBlockFree(reinterpret_cast<void*>(message.lParam));
        }
    }

    bool IsEnabled(void* owner) const override { return !disabled.contains(owner); }
    void SetEnabled(void* owner, bool enabled) override {
        if (enabled) {
            disabled.erase(owner);
        } else {
            disabled.insert(owner);
        }
    }
    void RaiseWithoutFocus(void* owner) override { raised.push_back(owner); }
    bool Send(void* owner, int message, std::intptr_t wParam, std::intptr_t lParam) override {
        if (message != scanfront::PageMessage() || owner == nullptr) return false;
        messages.push_back({wParam, lParam});
        return true;
    }

    std::vector<std::intptr_t> codes() const {
        std::vector<std::intptr_t> result;
        for (const Message& message : messages)
            result.push_back(message.code);
        return result;
    }

    std::vector<Message> messages;
    std::set<void*> disabled;
    std::vector<void*> raised;
};

class ScanTest : public ::testing::Test {
protected:
    ScanTest() : install_(owner_) {
        FakeDsmReset();
        scanfront::CurrentScanState() = {};
    }
    ~ScanTest() override { scanfront::CurrentScanState() = {}; }

    void* owner() { return &ownerWindow_; }

    // "TwainScanner.ini" of the private settings folder.
    static scanfront::ScannerSettings Settings() {
        return scanfront::ScannerSettings::InSettingsFolder();
    }

    // Makes `name` the default TWAIN source and a source of the manager.
    static void SetDefaultSource(const char* name) {
        FakeDsmAddSource(name, "Maker", "Family");
        Settings().Write("Current Source Sec", "SourceName", name);
    }

    testing_support::TempDir config_;
    testing_support::ScopedEnvironment configHome_{"XDG_CONFIG_HOME", config_.path()};
    testing_support::ScopedEnvironment manager_{"MORTENAB_TWAIN_DSM", FAKE_DSM_PATH};
    testing_support::RecordingPrompterScope prompts_;
    RecordingOwner owner_;

private:
    scanfront::ScopedOwnerWindow install_;
    int ownerWindow_ = 0;
};

// A packed DIB of `bits` per pixel, 8 x 2 pixels, with the resolution given
// in pixels per metre.
inline void* MakePage(int bits, std::int32_t pelsPerMeter) {
    const std::uint32_t colours = bits <= 8 ? 1u << bits : 0;
    const std::uint32_t stride = ((bits * 8 + 31) / 32) * 4;
    void* block = GlobalBlockAlloc(40 + colours * 4 + stride * 2);
    auto* bytes = static_cast<std::uint8_t*>(GlobalBlockData(block));
    const std::int32_t header[] = {40, 8, 2};
    std::memcpy(bytes, header, sizeof header);
    const std::uint16_t planes = 1;
    const std::uint16_t bitCount = static_cast<std::uint16_t>(bits);
    std::memcpy(bytes + 12, &planes, 2);
    std::memcpy(bytes + 14, &bitCount, 2);
    std::memcpy(bytes + 24, &pelsPerMeter, 4);
    std::memcpy(bytes + 28, &pelsPerMeter, 4);
    return block;
}

inline std::uint16_t BitCountOf(std::intptr_t page) {
    std::uint16_t bits = 0;
    std::memcpy(&bits,
                static_cast<std::uint8_t*>(GlobalBlockData(reinterpret_cast<void*>(page))) + 14, 2);
    return bits;
}

inline std::int32_t PelsPerMeterOf(std::intptr_t page, size_t offset) {
    std::int32_t value = 0;
    std::memcpy(&value,
                static_cast<std::uint8_t*>(GlobalBlockData(reinterpret_cast<void*>(page))) + offset,
                4);
    return value;
}

}  // namespace scanfront_testing
