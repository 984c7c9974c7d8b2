// Test support: the manager library loaded as the TWAIN library loads it,
// over SANE's "test" backend alone (a configuration folder of the test's own,
// named by SANE_CONFIG_DIR), with the triplets sent through DSM_Entry.
#pragma once

#include <string>
#include <vector>

#include "tests/support/test_environment.h"
#include "twainport/twain_protocol.h"

namespace twaindsm_test {

// A container the source answered, copied out of its block (which is freed).
struct Container {
    TW_UINT16 returnCode = TWRC_FAILURE;
    TW_UINT16 conType = 0;
    std::vector<unsigned char> bytes;

    TW_ONEVALUE OneValue() const;
    TW_RANGE Range() const;
    // The items of an enumeration as numbers.
    std::vector<double> Items() const;
    // The one value as a number.
    double Value() const;
};

class SaneManager {
public:
    // `testConf`: the test backend's settings, one "option value" a line.
    explicit SaneManager(const std::string& testConf = "");
    ~SaneManager();
    SaneManager(const SaneManager&) = delete;
    SaneManager& operator=(const SaneManager&) = delete;

    TW_UINT16 Call(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data);
    // A triplet to the open source.
    TW_UINT16 Source(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data);
    // The condition code of the last failure (DAT_STATUS).
    TW_UINT16 Condition();

    TW_UINT16 OpenManager();
    // Opens the source of that product name; TWRC_SUCCESS when it opened.
    TW_UINT16 OpenSource(const std::string& productName);

    // The source opened by product name with the manager (asserts both).
    void OpenManagerAndSource(const std::string& productName);
    Container GetCapability(TW_UINT16 cap, TW_UINT16 msg);
    // Sets a one-value capability; the return code.
    TW_UINT16 SetCapability(TW_UINT16 cap, TW_UINT16 itemType, double value);

    TW_IDENTITY& source() { return source_; }

private:
    testing_support::ScopedEnvironment configDir_;
    TW_IDENTITY application_{};
    TW_IDENTITY source_{};
};

}  // namespace twaindsm_test
