/*
 * Drives the manager library through its single entry point, DSM_Entry, and turns its answers into
 * plain values for the tests. The constructor prepares SANE's configuration, OpenManager and
 * OpenSource then move the protocol forward, and the destructor steps it back to closed. Triplets
 * go out by two ways: Call addresses the manager itself, Source the source whose identity
 * OpenSource stored. The library is loaded once and shared by the whole process, so protocol state
 * left open by one object would meet the next. Capability answers are copied into a Container,
 * whose methods decode the raw bytes.
 */
#include "tests/twaindsm/sane_manager.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/global_block.h"
#include "twainport/capability_containers.h"

namespace twaindsm_test {
namespace {

// Loads the library at the first call and keeps both handle and entry point for the rest of the
// process; a failed load is kept as null and not tried again. RTLD_LOCAL keeps the library's
// symbols from being used to resolve those of others.
DSM_ENTRYPROC Entry() {
    static void* library = dlopen(TWAINDSM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    static DSM_ENTRYPROC entry =
        library != nullptr ? reinterpret_cast<DSM_ENTRYPROC>(dlsym(library, "DSM_Entry")) : nullptr;
    return entry;
}

// SANE reads SANE_CONFIG_DIR once per process and keeps the path, so every
// manager of the process shares one folder; each rewrites the backend's
// settings, which the backend reads at each sane_init.
const testing_support::TempDir& ConfigFolder() {
    static const testing_support::TempDir folder;
    return folder;
}

}  // namespace

// The variable and both files must be in place before the manager is opened, as SANE reads them
// when it starts. dll.conf names the test backend alone, which keeps real scanners out of the
// list; an empty testConf leaves that backend at its own settings.
SaneManager::SaneManager(const std::string& testConf)
    : configDir_("SANE_CONFIG_DIR", ConfigFolder().path()) {
    testing_support::WriteFile(ConfigFolder() / "dll.conf", "test\n");
    testing_support::WriteFile(ConfigFolder() / "test.conf", testConf);
    std::strcpy(application_.ProductName, "KVTTwainScan");
}

// Whatever state the test left, the manager goes back to closed; the steps
// out of turn fail harmlessly.
SaneManager::~SaneManager() {
    // The steps run from the innermost state outwards: end the transfer, drop the pending ones,
    // disable the source, close it, close the manager. Each relies on the one before, since the
    // manager can't be closed over an open source.
    TW_PENDINGXFERS pending{};
    Source(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
    Source(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
    TW_USERINTERFACE ui{};
    Source(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
    Call(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &source_);
    Call(DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, nullptr);
}

TW_UINT16 SaneManager::Call(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data) {
    return Entry()(&application_, nullptr, dg, dat, msg, data);
}

TW_UINT16 SaneManager::Source(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, void* data) {
    return Entry()(&application_, &source_, dg, dat, msg, data);
}

// Asks the manager, without naming a source, and gets the condition of a failed source triplet as
// well.
TW_UINT16 SaneManager::Condition() {
    TW_STATUS status{};
    Call(DG_CONTROL, DAT_STATUS, MSG_GET, &status);
    return status.ConditionCode;
}

TW_UINT16 SaneManager::OpenManager() {
    void* parent = nullptr;
    return Call(DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &parent);
}

TW_UINT16 SaneManager::OpenSource(const std::string& productName) {
    // Zeroing removes the Id and names of a source opened earlier, and with the copy one byte
    // short of the field it also guarantees the closing null. A longer name is cut; an empty one
    // asks for the default source.
    std::memset(&source_, 0, sizeof source_);
    std::strncpy(source_.ProductName, productName.c_str(), sizeof source_.ProductName - 1);
    return Call(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source_);
}

}  // namespace twaindsm_test

namespace twaindsm_test {

// Copies rather than casts, as the byte buffer promises no alignment for the structure. Too few
// bytes give a zeroed value.
TW_ONEVALUE Container::OneValue() const {
    TW_ONEVALUE value{};
    if (bytes.size() >= sizeof value) std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

TW_RANGE Container::Range() const {
    TW_RANGE range{};
    if (bytes.size() >= sizeof range) std::memcpy(&range, bytes.data(), sizeof range);
    return range;
}

std::vector<double> Container::Items() const {
    std::vector<double> items;
    TW_ENUMERATION head{};
    const size_t headSize = offsetof(TW_ENUMERATION, ItemList);
    if (bytes.size() < headSize) return items;
    std::memcpy(&head, bytes.data(), headSize);
    // Items are taken as 4 bytes for TWTY_FIX32 and 2 otherwise; the shorter ones fill the low
    // half of the zeroed 32-bit item on a little-endian machine. The loop obeys both the stated
    // count and the bytes present: with 3 two-byte items stated but 5 bytes there, it stops after
    // 2.
    const size_t itemSize = head.ItemType == TWTY_FIX32 ? 4 : 2;
    for (size_t i = 0; i < head.NumItems && headSize + (i + 1) * itemSize <= bytes.size(); ++i) {
        TW_UINT32 item = 0;
        std::memcpy(&item, bytes.data() + headSize + i * itemSize, itemSize);
        items.push_back(twainport::FromItem(head.ItemType, item));
    }
    return items;
}

// Meaningful only for a one-value container, as MSG_GETCURRENT gives; conType is not checked here,
// and the bytes of a range or an enumeration would be misread.
double Container::Value() const {
    const TW_ONEVALUE value = OneValue();
    return twainport::FromItem(value.ItemType, value.Item);
}

// ASSERT leaves only this function, so after a failure here the calling test still runs on.
void SaneManager::OpenManagerAndSource(const std::string& productName) {
    ASSERT_EQ(OpenManager(), TWRC_SUCCESS);
    ASSERT_EQ(OpenSource(productName), TWRC_SUCCESS);
}

Container SaneManager::GetCapability(TW_UINT16 cap, TW_UINT16 msg) {
    // TWON_DONTCARE16 leaves the choice of container to the source; conType then tells which one
    // it chose.
    TW_CAPABILITY capability{cap, TWON_DONTCARE16, nullptr};
    Container container;
    container.returnCode = Source(DG_CONTROL, DAT_CAPABILITY, msg, &capability);
    container.conType = capability.ConType;
    // The block of an answer belongs to the caller, so it is freed once its bytes are copied.
    if (capability.hContainer != nullptr) {
        const auto* data =
            static_cast<const unsigned char*>(GlobalBlockData(capability.hContainer));
        container.bytes.assign(data, data + GlobalBlockSize(capability.hContainer));
        GlobalBlockFree(capability.hContainer);
    }
    return container;
}

TW_UINT16 SaneManager::SetCapability(TW_UINT16 cap, TW_UINT16 itemType, double value) {
    // The block must live until the source has answered; capability only borrows its handle, and
    // the owner frees it on return, whether the set succeeded or not.
    platform::UniqueGlobalBlock block(
        twainport::OneValueBlock(itemType, twainport::ToItem(itemType, value)));
    TW_CAPABILITY capability{cap, TWON_ONEVALUE, block.get()};
    return Source(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability);
}

}  // namespace twaindsm_test
