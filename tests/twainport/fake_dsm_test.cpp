// The fake manager's own logic: the protocol's state checks and the
// containers it builds.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/global_block.h"
#include "tests/twainport/fake_dsm/fake_dsm.h"
#include "tests/twainport/fake_dsm/fake_dsm_calls.h"

namespace {

// Room for whatever a triplet reads or writes.
union Data {
    // Being the first member, it is the one that data{} sets to null, so opening the manager sends
    // a null parent handle.
    void* parent;
    TW_IDENTITY identity;
    TW_USERINTERFACE ui;
    TW_EVENT event;
    TW_PENDINGXFERS pending;
    TW_CAPABILITY capability;
    TW_IMAGEINFO info;
    TW_SETUPMEMXFER buffer;
    TW_IMAGELAYOUT layout;
};

// One row of a session: the triplet to send, the two codes expected back and the state expected
// afterwards. The name appears in the trace when a check fails, and conditionCode is 0 where no
// failure is expected.
struct Step {
    const char* name;
    TW_UINT32 dg;
    TW_UINT16 dat;
    TW_UINT16 msg;
    TW_UINT16 returnCode;
    TW_UINT16 conditionCode;
    int stateAfter;
};

class FakeDsmTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The manager outlives each test, so the reset must come first or the sources and the log
        // of the previous test would remain.
        FakeDsmReset();
        FakeDsmAddSource("First", "Maker", "Family");
        FakeDsmAddSource("Second", "Maker", "Family");
        TW_IMAGEINFO info{};
        info.ImageWidth = 8;
        info.ImageLength = 2;
        // Without image info the MSG_GET for it would fail, and the Columns of a memory transfer
        // would be 0.
        FakeDsmSetImageInfo(&info);
        FakeDsmCapOneValue(CAP_XFERCOUNT, TWTY_INT16, 1);
    }

    // Sends the step with fitting data; the source is the one opened last.
    TW_UINT16 Send(const Step& step) {
        Data data{};
        std::vector<std::uint8_t> rows(64);
        // The manager gets a copy, so a refused call leaves source_ alone. It is taken over below
        // only on success, which is how the source found by MSG_GETFIRST becomes the one
        // MSG_OPENDS opens.
        if (step.dat == DAT_IDENTITY) data.identity = source_;
        if (step.dat == DAT_CAPABILITY) data.capability = {CAP_XFERCOUNT, TWON_DONTCARE16, nullptr};
        TW_IMAGEMEMXFER transfer{};
        // Both flags and a real buffer are needed for the manager to accept the transfer; strips
        // in these tests must fit the 64 bytes to arrive whole.
        transfer.Memory = {TWMF_APPOWNS | TWMF_POINTER, 64, rows.data()};
        // The members of a union share one address, so &data fits whichever type the triplet
        // expects. The memory transfer has a struct of its own outside the union.
        void* pointer = step.dat == DAT_IMAGEMEMXFER ? static_cast<void*>(&transfer) : &data;
        const TW_UINT16 result =
            DSM_Entry(&application_, &source_, step.dg, step.dat, step.msg, pointer);
        if (step.dat == DAT_IDENTITY && result == TWRC_SUCCESS) source_ = data.identity;
        // The container of an answered request belongs to the receiver, so it is released here.
        if (step.dat == DAT_CAPABILITY) GlobalBlockFree(data.capability.hContainer);
        return result;
    }

    // Sends the rows in order, each starting from the state the one before left. A wrong code is
    // reported and the run goes on, so one early mismatch can bring later ones with it.
    void Run(const std::vector<Step>& steps) {
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            EXPECT_EQ(Send(step), step.returnCode);
            const std::vector<FakeDsmCall> calls = FakeDsmCalls();
            // Guards back() below. A fatal assertion returns from this function only, which is why
            // it returns void; the calling test carries on.
            ASSERT_FALSE(calls.empty());
            EXPECT_EQ(calls.back().conditionCode, step.conditionCode);
            EXPECT_EQ(FakeDsmState(), step.stateAfter);
        }
    }

    TW_IDENTITY application_{};
    TW_IDENTITY source_{};
};

TEST_F(FakeDsmTest, ASessionRunsThroughTheStatesAndRefusesWhatComesOutOfTurn) {
    // Two pages let both ways of finishing be seen: ENDXFER goes from 2 to 1 and stays in state 6,
    // then RESET drops the count to 0 and leads to state 5.
    FakeDsmSetPages(2);
    // Two rows of one byte; the final 0 makes BytesWritten the strip's size, 2. As the only strip
    // it answers TWRC_XFERDONE on the first call.
    FakeDsmAddStrip(1, 2, "ab", 2, 0);
    // The rows out of turn expect the state of the row before, which shows that a refusal changes
    // nothing. The set while enabled carries no container, yet expects TWCC_SEQERROR and not
    // TWCC_BADVALUE, because the state is checked first.
    Run({
        {"a source before the manager is open", DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, TWRC_FAILURE,
         TWCC_SEQERROR, 2},
        {"open the manager", DG_CONTROL, DAT_PARENT, MSG_OPENDSM, TWRC_SUCCESS, 0, 3},
        {"open it twice", DG_CONTROL, DAT_PARENT, MSG_OPENDSM, TWRC_FAILURE, TWCC_SEQERROR, 3},
        {"enable without a source", DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, TWRC_FAILURE,
         TWCC_SEQERROR, 3},
        {"first source", DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, TWRC_SUCCESS, 0, 3},
        {"open it", DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, TWRC_SUCCESS, 0, 4},
        {"image info before a transfer is ready", DG_IMAGE, DAT_IMAGEINFO, MSG_GET, TWRC_FAILURE,
         TWCC_SEQERROR, 4},
        {"ask for a capability", DG_CONTROL, DAT_CAPABILITY, MSG_GET, TWRC_SUCCESS, 0, 4},
        {"enable", DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, TWRC_SUCCESS, 0, 5},
        {"set while enabled", DG_CONTROL, DAT_CAPABILITY, MSG_SET, TWRC_FAILURE, TWCC_SEQERROR, 5},
        {"close the manager under the source", DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, TWRC_FAILURE,
         TWCC_SEQERROR, 5},
        {"the transfer is ready", DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, TWRC_DSEVENT, 0, 6},
        {"no further event", DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, TWRC_NOTDSEVENT, 0, 6},
        {"disable with a transfer ready", DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS,
         TWRC_FAILURE, TWCC_SEQERROR, 6},
        {"image info", DG_IMAGE, DAT_IMAGEINFO, MSG_GET, TWRC_SUCCESS, 0, 6},
        {"the only strip", DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, TWRC_XFERDONE, 0, 7},
        {"reset while transferring", DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, TWRC_FAILURE,
         TWCC_SEQERROR, 7},
        {"end the first of two pages", DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, TWRC_SUCCESS, 0,
         6},
        {"drop the second", DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, TWRC_SUCCESS, 0, 5},
        {"disable", DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, TWRC_SUCCESS, 0, 4},
        {"close the source", DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, TWRC_SUCCESS, 0, 3},
        {"close the manager", DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, TWRC_SUCCESS, 0, 2},
    });
}

TEST_F(FakeDsmTest, SourcesAreListedToTheEndAndOpenedByName) {
    Run({
        {"open the manager", DG_CONTROL, DAT_PARENT, MSG_OPENDSM, TWRC_SUCCESS, 0, 3},
        {"first", DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, TWRC_SUCCESS, 0, 3},
        {"second", DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, TWRC_SUCCESS, 0, 3},
        {"no third", DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, TWRC_ENDOFLIST, 0, 3},
    });
    // After the listing source_ still holds the second source with Id 2, and an Id takes
    // precedence over the name. Clearing it forces the lookup by name.
    source_ = {};
    std::strcpy(source_.ProductName, "Second");
    Run({{"open by name", DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, TWRC_SUCCESS, 0, 4}});
    // The Id was 0 when sent, so the 2 can only come from the manager's answer.
    EXPECT_EQ(source_.Id, 2u);
    std::strcpy(source_.ProductName, "First");
    // With Id 0 the destination no longer matches the open source's 2, hence TWCC_BADDEST for the
    // capability. The second open fails earlier, on the state, so its name is not looked up at
    // all.
    source_.Id = 0;
    Run({{"a second source at once", DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, TWRC_FAILURE,
          TWCC_SEQERROR, 4},
         {"a triplet for a source that is not open", DG_CONTROL, DAT_CAPABILITY, MSG_GET,
          TWRC_FAILURE, TWCC_BADDEST, 4}});
}

TEST_F(FakeDsmTest, EventsQueuedBeforeTheEnableComeFirstAndDisablingDropsTheRest) {
    // Queued while the manager is still in state 2. Opening keeps the queue, and the enable
    // appends its own event, so the order becomes MSG_CLOSEDSREQ, then MSG_XFERREADY.
    FakeDsmQueueEvent(MSG_CLOSEDSREQ);
    // Sent directly with Send, which doesn't compare, so the three expected values at the end are
    // placeholders.
    const Step processEvent = {"", DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, 0, 0, 0};
    Run({{"open the manager", DG_CONTROL, DAT_PARENT, MSG_OPENDSM, TWRC_SUCCESS, 0, 3},
         {"default source", DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, TWRC_SUCCESS, 0, 3},
         {"open it", DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, TWRC_SUCCESS, 0, 4},
         {"enable", DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, TWRC_SUCCESS, 0, 5}});
    EXPECT_EQ(Send(processEvent), TWRC_DSEVENT);
    // This message doesn't make a transfer ready, so the state stays 5 and the disable that
    // follows is allowed.
    EXPECT_EQ(FakeDsmCalls().back().detail[0], MSG_CLOSEDSREQ);
    Run({{"disable", DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, TWRC_SUCCESS, 0, 4}});
    // Stops the second enable from queuing an event. Any event answered after it would have to be
    // a leftover of the first, so TWRC_NOTDSEVENT shows that the queue was emptied.
    FakeDsmSetEnableEvent(0);
    Run({{"enable again", DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, TWRC_SUCCESS, 0, 5},
         {"the ready event was dropped", DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, TWRC_NOTDSEVENT,
          0, 5}});
}

TEST_F(FakeDsmTest, AQueuedReturnCodeAnswersTheNextCallOfItsTripletOnly) {
    // The code is taken once and the handler doesn't run, so the state stays 2 and the same
    // triplet is allowed again. The second attempt finds the queue empty and really opens the
    // manager.
    FakeDsmQueueReturn(DG_CONTROL, DAT_PARENT, MSG_OPENDSM, TWRC_FAILURE);
    Run({
        {"sequence errors come first", DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, TWRC_FAILURE,
         TWCC_SEQERROR, 2},
        {"the queued failure", DG_CONTROL, DAT_PARENT, MSG_OPENDSM, TWRC_FAILURE, TWCC_BUMMER, 2},
        {"then the real answer", DG_CONTROL, DAT_PARENT, MSG_OPENDSM, TWRC_SUCCESS, 0, 3},
    });
}

// Opens the first source and answers the capability's request.
class FakeDsmContainerTest : public FakeDsmTest {
protected:
    void SetUp() override {
        // Must come first: it resets the manager and would undo the opening below.
        FakeDsmTest::SetUp();
        // Leaves the source open in state 4, where both reading and setting a capability are
        // accepted.
        Run({{"open the manager", DG_CONTROL, DAT_PARENT, MSG_OPENDSM, TWRC_SUCCESS, 0, 3},
             {"default source", DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, TWRC_SUCCESS, 0, 3},
             {"open it", DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, TWRC_SUCCESS, 0, 4}});
    }

    // Returns the raw bytes of the answered container so a test can check its layout field by
    // field. A failed request gives an empty vector and leaves *conType unchanged.
    std::vector<std::uint8_t> Container(TW_UINT16 cap, TW_UINT16 msg, TW_UINT16* conType) {
        TW_CAPABILITY capability{cap, TWON_DONTCARE16, nullptr};
        if (DSM_Entry(&application_, &source_, DG_CONTROL, DAT_CAPABILITY, msg, &capability) !=
            TWRC_SUCCESS) {
            return {};
        }
        // Takes over the block handed out by the manager and frees it on return, after the bytes
        // have been copied into the result.
        const platform::UniqueGlobalBlock block(capability.hContainer);
        *conType = capability.ConType;
        const auto* bytes = static_cast<const std::uint8_t*>(GlobalBlockData(block.get()));
        return std::vector<std::uint8_t>(bytes, bytes + GlobalBlockSize(block.get()));
    }

    // The block stays owned by this function and is freed on return; that works because the
    // manager copies the value out during the call and keeps no pointer to it.
    TW_UINT16 Set(TW_UINT16 cap, TW_UINT16 itemType, TW_UINT32 item) {
        const platform::UniqueGlobalBlock block(GlobalBlockAlloc(sizeof(TW_ONEVALUE)));
        const TW_ONEVALUE value{itemType, item};
        std::memcpy(GlobalBlockData(block.get()), &value, sizeof value);
        TW_CAPABILITY capability{cap, TWON_ONEVALUE, block.get()};
        return DSM_Entry(&application_, &source_, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability);
    }
};

// Reads a field at a byte offset. The copy avoids misaligned access, as offsets such as 2 and 6
// don't suit a 4-byte type. A field that would pass the end gives zero instead of being read.
template <typename T>
T At(const std::vector<std::uint8_t>& bytes, size_t offset) {
    T value{};
    if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

TEST_F(FakeDsmContainerTest, AnEnumerationListsItsItemsInTheirOwnSize) {
    const TW_UINT32 items[] = {TWUN_INCHES, TWUN_CENTIMETERS, TWUN_PIXELS};
    FakeDsmCapEnumeration(ICAP_UNITS, TWTY_UINT16, items, 3, 1);
    TW_UINT16 conType = 0;
    const std::vector<std::uint8_t> bytes = Container(ICAP_UNITS, MSG_GET, &conType);
    EXPECT_EQ(conType, TWON_ENUMERATION);
    // The header takes 14 bytes: a 2-byte item type and three 4-byte numbers. Three 2-byte items
    // follow, 20 bytes in all, with the items at 14, 16 and 18; storing them as 4 bytes each would
    // give 26.
    ASSERT_EQ(bytes.size(), 14u + 3 * 2);
    EXPECT_EQ(At<TW_UINT16>(bytes, 0), TWTY_UINT16);
    EXPECT_EQ(At<TW_UINT32>(bytes, 2), 3u);
    // The index passed when scripting, counted from 0, so 1 points at centimeters.
    EXPECT_EQ(At<TW_UINT32>(bytes, 6), 1u);
    EXPECT_EQ(At<TW_UINT16>(bytes, 14), TWUN_INCHES);
    EXPECT_EQ(At<TW_UINT16>(bytes, 16), TWUN_CENTIMETERS);
    EXPECT_EQ(At<TW_UINT16>(bytes, 18), TWUN_PIXELS);

    // An unlisted item is refused; a listed one becomes current.
    EXPECT_EQ(Set(ICAP_UNITS, TWTY_UINT16, 4), TWRC_FAILURE);
    EXPECT_EQ(Set(ICAP_UNITS, TWTY_UINT16, TWUN_PIXELS), TWRC_SUCCESS);
    const std::vector<std::uint8_t> current = Container(ICAP_UNITS, MSG_GETCURRENT, &conType);
    EXPECT_EQ(conType, TWON_ONEVALUE);
    // The current item comes as a one value and not as an enumeration: item type in the first 2
    // bytes, item in the 4 bytes from offset 2.
    ASSERT_EQ(current.size(), sizeof(TW_ONEVALUE));
    EXPECT_EQ(At<TW_UINT32>(current, 2), TWUN_PIXELS);
}

TEST_F(FakeDsmContainerTest, ARangeAndARawContainerAreAnsweredAsScripted) {
    // Fixed-point numbers are passed as raw 32-bit values with the whole part in the upper half,
    // so 50 becomes 3276800. The manager hands the bits on without converting them.
    FakeDsmCapRange(ICAP_XRESOLUTION, TWTY_FIX32, 50 << 16, 1200 << 16, 1 << 16, 300 << 16);
    TW_UINT16 conType = 0;
    std::vector<std::uint8_t> bytes = Container(ICAP_XRESOLUTION, MSG_GET, &conType);
    EXPECT_EQ(conType, TWON_RANGE);
    ASSERT_EQ(bytes.size(), sizeof(TW_RANGE));
    // Minimum, maximum and step follow the 2-byte item type without padding, at offsets 2, 6 and
    // 10.
    EXPECT_EQ(At<TW_UINT32>(bytes, 2), 50u << 16);
    EXPECT_EQ(At<TW_UINT32>(bytes, 6), 1200u << 16);
    EXPECT_EQ(At<TW_UINT32>(bytes, 10), 1u << 16);

    // Six bytes can't even hold the 14-byte header of an enumeration, so getting them back
    // unchanged shows that raw containers are neither checked nor completed.
    const std::uint8_t claimsMore[] = {4, 0, 200, 0, 0, 0};
    FakeDsmCapRaw(ICAP_PIXELTYPE, TWON_ENUMERATION, claimsMore, sizeof claimsMore);
    bytes = Container(ICAP_PIXELTYPE, MSG_GET, &conType);
    EXPECT_EQ(conType, TWON_ENUMERATION);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(claimsMore, claimsMore + sizeof claimsMore));
}

TEST_F(FakeDsmContainerTest, AFailingMessageFailsWhileTheOthersAnswer) {
    FakeDsmCapOneValue(CAP_FEEDERENABLED, TWTY_BOOL, 0);
    // Has to follow the scripting of the value, which would otherwise replace the entry and its
    // failure mark.
    FakeDsmCapFail(CAP_FEEDERENABLED, MSG_SET);
    TW_UINT16 conType = 0;
    EXPECT_EQ(Set(CAP_FEEDERENABLED, TWTY_BOOL, 1), TWRC_FAILURE);
    // Still 0 after the refused attempt to set 1, so the failure left the value alone, and the
    // mark on MSG_SET doesn't affect MSG_GET.
    EXPECT_EQ(At<TW_UINT32>(Container(CAP_FEEDERENABLED, MSG_GET, &conType), 2), 0u);
    // A capability never scripted takes a set and answers it afterwards.
    EXPECT_TRUE(Container(CAP_INDICATORS, MSG_GET, &conType).empty());
    // Creates the entry that the request above did not find; its item is what MSG_GETCURRENT then
    // returns.
    EXPECT_EQ(Set(CAP_INDICATORS, TWTY_BOOL, 1), TWRC_SUCCESS);
    EXPECT_EQ(At<TW_UINT32>(Container(CAP_INDICATORS, MSG_GETCURRENT, &conType), 2), 1u);
    // Copied by value, because the vector returned by FakeDsmCalls is gone at the end of this
    // statement.
    const FakeDsmCall last = FakeDsmCalls().back();
    EXPECT_EQ(last.cap, CAP_INDICATORS);
    EXPECT_EQ(last.msg, MSG_GETCURRENT);
}

}  // namespace
