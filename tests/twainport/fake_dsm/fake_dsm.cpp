// The exports of the fake manager: DSM_Entry and the script functions, each
// over the one FakeManager; none lets an exception out.
#include "tests/twainport/fake_dsm/fake_dsm.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "tests/twainport/fake_dsm/fake_manager.h"

namespace {

using fake_dsm::FakeCapability;
using fake_dsm::FakeManager;

// The callers are C functions returning void, so an exception has no way out to them: it ends
// here, the step stays undone from the point where it threw, and the test gets no sign of it.
template <typename Step>
void Script(Step step) {
    try {
        step(FakeManager::Instance());
    } catch (...) {
    }
}

// The name's first 34 bytes; a shorter name keeps the zeros after it.
void CopyName(char (&target)[34], const char* name) {
    // The target must be zeroed beforehand, since no terminator is written: "First" copies 5 bytes
    // and leaves 29 as they were, while a name of 40 bytes fills all 34. A null name leaves the
    // target untouched.
    if (name != nullptr) std::memcpy(target, name, std::min(std::strlen(name), sizeof target));
}

// Copies the caller's memory, so a test may pass a local buffer and let it go after the call. A
// null pointer gives an empty vector whatever the size says.
std::vector<std::uint8_t> BytesOf(const void* bytes, size_t size) {
    const auto* begin = static_cast<const std::uint8_t*>(bytes);
    return bytes == nullptr ? std::vector<std::uint8_t>{}
                            : std::vector<std::uint8_t>(begin, begin + size);
}

}  // namespace

extern "C" {

void FakeDsmReset(void) {
    Script([](FakeManager& manager) { manager.Reset(); });
}

void FakeDsmAddSource(const char* productName, const char* manufacturer,
                      const char* productFamily) {
    Script([&](FakeManager& manager) {
        // Zeroing the struct is what CopyName relies on for the end of short names. The Id stays 0
        // here, as AddSource assigns it.
        TW_IDENTITY identity{};
        CopyName(identity.ProductName, productName);
        CopyName(identity.Manufacturer, manufacturer);
        CopyName(identity.ProductFamily, productFamily);
        manager.AddSource(identity);
    });
}

void FakeDsmSetDefaultSource(const char* productName) {
    // A std::string must not be built from a null pointer, so null is turned into an empty name
    // first.
    Script([&](FakeManager& manager) { manager.SetDefaultSource(productName ? productName : ""); });
}

void FakeDsmCapOneValue(TW_UINT16 cap, TW_UINT16 itemType, TW_UINT32 item) {
    Script([&](FakeManager& manager) {
        manager.SetCapability(cap, FakeCapability::OneValue(itemType, item));
    });
}

void FakeDsmCapEnumeration(TW_UINT16 cap, TW_UINT16 itemType, const TW_UINT32* items,
                           TW_UINT32 count, TW_UINT32 currentIndex) {
    Script([&](FakeManager& manager) {
        // With null items the count is ignored and both iterators are null, which makes an empty
        // list.
        std::vector<TW_UINT32> list(items, items + (items == nullptr ? 0 : count));
        manager.SetCapability(cap,
                              FakeCapability::Enumeration(itemType, std::move(list), currentIndex));
    });
}

void FakeDsmCapRange(TW_UINT16 cap, TW_UINT16 itemType, TW_UINT32 minimum, TW_UINT32 maximum,
                     TW_UINT32 step, TW_UINT32 current) {
    Script([&](FakeManager& manager) {
        manager.SetCapability(cap,
                              FakeCapability::Range(itemType, minimum, maximum, step, current));
    });
}

void FakeDsmCapRaw(TW_UINT16 cap, TW_UINT16 conType, const void* bytes, size_t size) {
    Script([&](FakeManager& manager) {
        manager.SetCapability(cap, FakeCapability::Raw(conType, BytesOf(bytes, size)));
    });
}

void FakeDsmCapFail(TW_UINT16 cap, TW_UINT16 msg) {
    Script([&](FakeManager& manager) { manager.FailCapability(cap, msg); });
}

void FakeDsmSetImageInfo(const TW_IMAGEINFO* info) {
    // The pointer is dereferenced here, so it must be valid. The struct is copied into the manager
    // and need not outlive the call; the palette and the layout below work the same way.
    Script([&](FakeManager& manager) { manager.SetImageInfo(*info); });
}

void FakeDsmSetPalette(const TW_PALETTE8* palette) {
    Script([&](FakeManager& manager) { manager.SetPalette(*palette); });
}

void FakeDsmSetDefaultLayout(const TW_FRAME* frame) {
    Script([&](FakeManager& manager) { manager.SetDefaultLayout(*frame); });
}

void FakeDsmSetMemoryBuffer(TW_UINT32 minimum, TW_UINT32 maximum, TW_UINT32 preferred) {
    Script([&](FakeManager& manager) { manager.SetMemoryBuffer({minimum, maximum, preferred}); });
}

void FakeDsmSetNativeImage(const void* dib, size_t size) {
    Script([&](FakeManager& manager) { manager.SetNativeImage(BytesOf(dib, size)); });
}

void FakeDsmAddStrip(TW_UINT32 bytesPerRow, TW_UINT32 rows, const void* bytes, TW_UINT32 size,
                     TW_UINT32 bytesWritten) {
    Script([&](FakeManager& manager) {
        // A nonzero bytesWritten is kept even when it differs from size, so a strip can report
        // another length than it carries: size 2 with 0 reports 2, size 2 with 5 reports 5.
        manager.AddStrip(
            {bytesPerRow, rows, BytesOf(bytes, size), bytesWritten != 0 ? bytesWritten : size});
    });
}

void FakeDsmSetPages(TW_UINT16 pages) {
    Script([&](FakeManager& manager) { manager.SetPages(pages); });
}

void FakeDsmSetEnableEvent(TW_UINT16 message) {
    Script([&](FakeManager& manager) { manager.SetEnableEvent(message); });
}

void FakeDsmQueueEvent(TW_UINT16 message) {
    Script([&](FakeManager& manager) { manager.QueueEvent(message); });
}

void FakeDsmQueueReturn(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_UINT16 returnCode) {
    Script([&](FakeManager& manager) { manager.QueueReturn(dg, dat, msg, returnCode); });
}

int FakeDsmState(void) {
    return FakeManager::Instance().state();
}

size_t FakeDsmCallCount(void) {
    return FakeManager::Instance().calls().size();
}

int FakeDsmCallAt(size_t index, FakeDsmCall* call) {
    // A reference into the live log, used only within this function; the record is copied out, so
    // later calls don't change what the test holds.
    const auto& calls = FakeManager::Instance().calls();
    if (call == nullptr || index >= calls.size()) return 0;
    *call = calls[index];
    return 1;
}

TW_UINT16 DSM_Entry(TW_IDENTITY* /*origin*/, TW_IDENTITY* destination, TW_UINT32 dg, TW_UINT16 dat,
                    TW_UINT16 msg, TW_MEMREF data) {
    // An exception that leaves Entry has skipped the step that appends to the log, so the failure
    // answered here has no record there. The origin is not looked at.
    try {
        return FakeManager::Instance().Entry(destination, dg, dat, msg, data);
    } catch (...) {
        return TWRC_FAILURE;
    }
}

}  // extern "C"
