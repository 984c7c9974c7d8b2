// The fake manager's state: its sources, the open source's script, the
// protocol state and the log of calls. One instance serves the process.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "tests/twainport/fake_dsm/fake_capability.h"
#include "tests/twainport/fake_dsm/fake_dsm.h"

namespace fake_dsm {

// One piece of a page in a memory transfer. bytesWritten is what gets reported and need not equal
// the length of bytes, which is what gets copied.
struct Strip {
    TW_UINT32 bytesPerRow;
    TW_UINT32 rows;
    std::vector<std::uint8_t> bytes;
    TW_UINT32 bytesWritten;
};

// Holds two kinds of data: the script, which the setters write, and the progress of a session,
// which the handlers change while answering. openSource_ is set together with the move to state 4
// and cleared together with the move back to 3.
class FakeManager {
public:
    static FakeManager& Instance();

    void Reset();

    // Script.
    // The source gets the next Id (1, 2, ...).
    void AddSource(TW_IDENTITY identity);
    void SetDefaultSource(std::string name) { defaultSource_ = std::move(name); }
    void SetCapability(TW_UINT16 cap, FakeCapability capability);
    void FailCapability(TW_UINT16 cap, TW_UINT16 msg);
    void SetImageInfo(const TW_IMAGEINFO& info) { imageInfo_ = info; }
    void SetPalette(const TW_PALETTE8& palette) { palette_ = palette; }
    void SetDefaultLayout(const TW_FRAME& frame) { defaultLayout_ = frame; }
    void SetMemoryBuffer(const TW_SETUPMEMXFER& buffer) { memoryBuffer_ = buffer; }
    void SetNativeImage(std::vector<std::uint8_t> dib) { nativeImage_ = std::move(dib); }
    void AddStrip(Strip strip) { strips_.push_back(std::move(strip)); }
    void SetPages(TW_UINT16 pages) { pages_ = pages; }
    void SetEnableEvent(TW_UINT16 message) { enableEvent_ = message; }
    void QueueEvent(TW_UINT16 message) { events_.push_back(message); }
    void QueueReturn(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_UINT16 returnCode);

    int state() const { return state_; }
    // The reference shows the live log; a later Entry or Reset can invalidate references to its
    // elements, so copy what must last.
    const std::vector<FakeDsmCall>& calls() const { return calls_; }

    TW_UINT16 Entry(TW_IDENTITY* destination, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                    TW_MEMREF data);

private:
    using Triplet = std::tuple<TW_UINT32, TW_UINT16, TW_UINT16>;

    // Answers a whole call and yields its return code, unlike the overload below, which only
    // writes one source into an identity and the record.
    TW_UINT16 Answer(FakeDsmCall& call, TW_IDENTITY* destination, TW_MEMREF data);
    // The condition code of a triplet the state or the destination refuses.
    std::optional<TW_UINT16> Refusal(const FakeDsmCall& call, const TW_IDENTITY* destination) const;
    // The return code queued for the triplet, taken from its queue.
    std::optional<TW_UINT16> QueuedReturn(FakeDsmCall& call);
    TW_UINT16 Dispatch(FakeDsmCall& call, TW_MEMREF data);
    TW_UINT16 Fail(FakeDsmCall& call, TW_UINT16 condition);
    TW_UINT16 Parent(FakeDsmCall& call, TW_MEMREF data);
    TW_UINT16 UserInterface(FakeDsmCall& call, const TW_USERINTERFACE* ui);
    TW_UINT16 Identity(FakeDsmCall& call, TW_UINT16 msg, TW_IDENTITY* identity);
    TW_UINT16 Capability(FakeDsmCall& call, TW_UINT16 msg, TW_CAPABILITY* capability);
    TW_UINT16 Event(FakeDsmCall& call, TW_EVENT* event);
    TW_UINT16 PendingTransfers(FakeDsmCall& call, TW_UINT16 msg, TW_PENDINGXFERS* pending);
    TW_UINT16 MemoryTransfer(FakeDsmCall& call, TW_IMAGEMEMXFER* transfer);
    TW_UINT16 NativeTransfer(FakeDsmCall& call, TW_HANDLE* image);
    TW_UINT16 Layout(FakeDsmCall& call, TW_UINT16 msg, TW_IMAGELAYOUT* layout);
    std::optional<size_t> FindSource(const TW_IDENTITY& asked) const;
    void Answer(size_t index, TW_IDENTITY* identity, FakeDsmCall& call) const;

    int state_ = 2;
    std::vector<TW_IDENTITY> sources_;
    // Kept as a name and resolved at each request, so it may be set before the source is added.
    std::string defaultSource_;
    // Index of the source the next MSG_GETNEXT answers; equal to the number of sources once the
    // list is used up.
    size_t nextSource_ = 0;
    // An index and not a pointer, because adding a source can move the vector's elements.
    std::optional<size_t> openSource_;
    std::map<TW_UINT16, FakeCapability> capabilities_;
    std::optional<TW_IMAGEINFO> imageInfo_;
    std::optional<TW_PALETTE8> palette_;
    std::optional<TW_FRAME> defaultLayout_;
    // Minimum 1 byte, maximum 1048576 and preferred 65536.
    TW_SETUPMEMXFER memoryBuffer_{1, 1 << 20, 1 << 16};
    std::vector<std::uint8_t> nativeImage_;
    std::vector<Strip> strips_;
    // With rowsSent_, the position within the current page; both return to 0 in PendingTransfers.
    size_t nextStrip_ = 0;
    TW_UINT32 rowsSent_ = 0;
    TW_UINT16 pages_ = 1;
    // Counts down from a copy of pages_ taken when a source is opened, so the script itself
    // survives for the next open.
    TW_UINT16 pagesLeft_ = 0;
    TW_UINT16 enableEvent_ = MSG_XFERREADY;
    std::deque<TW_UINT16> events_;
    // One queue for each triplet, so an answer queued for one never delays or feeds another.
    std::map<Triplet, std::deque<TW_UINT16>> returns_;
    std::vector<FakeDsmCall> calls_;
};

}  // namespace fake_dsm
