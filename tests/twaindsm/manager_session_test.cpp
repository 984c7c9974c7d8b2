// The manager's sources and its protocol states, over SANE's test backend.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/twaindsm/sane_manager.h"

namespace {

using twaindsm_test::SaneManager;

const std::string kFirst = "Noname frontend-tester";
const std::string kSecond = "Noname frontend-tester #2";

// Starts with MSG_GETFIRST and then asks MSG_GETNEXT until a call returns something other than
// TWRC_SUCCESS. The end of the list and a failure stop it alike, so a caller that must tell them
// apart checks the return code itself.
std::vector<std::string> ListedNames(SaneManager& manager) {
    std::vector<std::string> names;
    TW_IDENTITY identity{};
    for (TW_UINT16 msg = MSG_GETFIRST;
         manager.Call(DG_CONTROL, DAT_IDENTITY, msg, &identity) == TWRC_SUCCESS;
         msg = MSG_GETNEXT) {
        names.emplace_back(identity.ProductName);
    }
    return names;
}

TEST(ManagerSessionTest, ListsTheBackendsTwoDevicesAndTheFirstAsDefault) {
    SaneManager manager;
    ASSERT_EQ(manager.OpenManager(), TWRC_SUCCESS);
    EXPECT_EQ(ListedNames(manager), (std::vector<std::string>{kFirst, kSecond}));
    TW_IDENTITY identity{};
    // The walk above has already consumed the end of the list, so this asks once more from there:
    // the answer stays TWRC_ENDOFLIST and doesn't wrap round to the first device.
    EXPECT_EQ(manager.Call(DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, &identity), TWRC_ENDOFLIST);
    ASSERT_EQ(manager.Call(DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &identity), TWRC_SUCCESS);
    EXPECT_EQ(identity.ProductName, kFirst);
    EXPECT_EQ(identity.Manufacturer, std::string("Noname"));
}

TEST(ManagerSessionTest, OpensASourceByNameOrTheDefaultForAnEmptyName) {
    struct Case {
        std::string asked;
        TW_UINT16 result;
        std::string opened;
    };
    // A name must match in full: "Noname" is only the beginning of both product names and finds
    // neither.
    const std::vector<Case> cases = {
        {kSecond, TWRC_SUCCESS, kSecond},
        {"", TWRC_SUCCESS, kFirst},
        {"Noname", TWRC_FAILURE, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        SaneManager manager;
        ASSERT_EQ(manager.OpenManager(), TWRC_SUCCESS);
        ASSERT_EQ(manager.OpenSource(c.asked), c.result) << manager.Condition();
        if (c.result != TWRC_SUCCESS) {
            EXPECT_EQ(manager.Condition(), TWCC_NODS);
            continue;
        }
        EXPECT_EQ(manager.source().ProductName, c.opened);
        // OpenSource starts from a zeroed identity, so a non-zero Id can only have been filled in
        // by the manager during the open.
        EXPECT_NE(manager.source().Id, 0u);
        // The source goes before the manager, as MSG_CLOSEDSM with a source still open is a
        // sequence error.
        EXPECT_EQ(manager.Call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &manager.source()),
                  TWRC_SUCCESS);
        EXPECT_EQ(manager.Call(DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, nullptr), TWRC_SUCCESS);
    }
}

TEST(ManagerSessionTest, TripletsOutOfTurnFailWithASequenceError) {
    struct Case {
        const char* name;
        int opened;  // 2: nothing open, 3: manager open, 4: a source open
        TW_UINT16 dat;
        TW_UINT16 msg;
    };
    const std::vector<Case> cases = {
        {"listing before the manager is open", 2, DAT_IDENTITY, MSG_GETFIRST},
        {"opening a source before the manager", 2, DAT_IDENTITY, MSG_OPENDS},
        {"closing the manager before opening it", 2, DAT_PARENT, MSG_CLOSEDSM},
        {"opening the manager twice", 3, DAT_PARENT, MSG_OPENDSM},
        {"closing a source none is open", 3, DAT_IDENTITY, MSG_CLOSEDS},
        {"closing the manager with a source open", 4, DAT_PARENT, MSG_CLOSEDSM},
        {"opening a second source", 4, DAT_IDENTITY, MSG_OPENDS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaneManager manager;
        // The steps add up: a case with 4 passes both conditions and opens the manager, then the
        // source, while a case with 2 passes neither.
        if (c.opened >= 3) {
            ASSERT_EQ(manager.OpenManager(), TWRC_SUCCESS);
        }
        if (c.opened >= 4) {
            ASSERT_EQ(manager.OpenSource(kFirst), TWRC_SUCCESS);
        }
        // A copy of the open source's identity, or all zeros when none was opened. The case of a
        // second source therefore asks again for kFirst, and even the source already open is
        // refused.
        TW_IDENTITY identity = manager.source();
        void* parent = nullptr;
        // The data must suit the DAT: DAT_PARENT takes the address of a window handle,
        // DAT_IDENTITY a TW_IDENTITY. With valid data in both cases, only the order of calls is
        // left to fail.
        void* data = c.dat == DAT_PARENT ? static_cast<void*>(&parent) : &identity;
        EXPECT_EQ(manager.Call(DG_CONTROL, c.dat, c.msg, data), TWRC_FAILURE);
        EXPECT_EQ(manager.Condition(), TWCC_SEQERROR);
    }
}

}  // namespace
