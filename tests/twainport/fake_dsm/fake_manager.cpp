/*
 * Answers the triplets sent to the manager from scripted data and moves the protocol state along
 * as it does so. Entry opens a log record and hands it to Answer, which checks state and
 * destination, then queued return codes, then null data, before Dispatch picks a handler by the
 * data type. The handlers write into the caller's struct, change state_ and add details to the
 * same record, which Entry appends to the log once the result is known. Script setters only store
 * data for later calls, so they must run before the call they are meant to shape. Nothing here
 * locks, so calls must not overlap.
 */
#include "tests/twainport/fake_dsm/fake_manager.h"

#include <algorithm>
#include <cstring>

#include "platform/global_block.h"
#include "twainport/triplet_states.h"

namespace fake_dsm {
namespace {

// Tells the two triplets that begin a transfer, which QueuedReturn must move to state 7 although
// their handlers don't run.
bool IsTransfer(TW_UINT32 dg, TW_UINT16 dat) {
    return dg == DG_IMAGE && (dat == DAT_IMAGEMEMXFER || dat == DAT_IMAGENATIVEXFER);
}

// Copies the bits instead of converting the number, so a test can compare a frame's edges exactly
// in the integer slots of the log.
TW_INT32 RawFix32(const TW_FIX32& value) {
    TW_INT32 raw;
    std::memcpy(&raw, &value, sizeof raw);
    return raw;
}

}  // namespace

FakeManager& FakeManager::Instance() {
    // Built on first use and kept until the process ends, so whatever one test scripts stays for
    // the next unless Reset runs.
    static FakeManager manager;
    return manager;
}

// Assigning a fresh manager puts back the defaults written at the members, so a new member with an
// initializer there is covered without a change here.
void FakeManager::Reset() {
    *this = FakeManager();
}

void FakeManager::AddSource(TW_IDENTITY identity) {
    // Ids start at 1 because FindSource takes an Id of 0 to mean a search by name. An Id already
    // in the argument is overwritten.
    identity.Id = static_cast<TW_UINT32>(sources_.size() + 1);
    sources_.push_back(identity);
}

void FakeManager::SetCapability(TW_UINT16 cap, FakeCapability capability) {
    // Replaces the whole entry, including the messages marked as failing, so FailCapability has to
    // come after this for the same capability.
    capabilities_.insert_or_assign(cap, std::move(capability));
}

void FakeManager::FailCapability(TW_UINT16 cap, TW_UINT16 msg) {
    auto found = capabilities_.find(cap);
    if (found == capabilities_.end()) {
        // The failure mark needs an entry to live in. Creating one also changes the other
        // messages: after failing only MSG_SET on an unscripted capability, MSG_GET is answered
        // from this zero value and no longer with TWCC_BADCAP.
        found = capabilities_.emplace(cap, FakeCapability::OneValue(TWTY_UINT16, 0)).first;
    }
    found->second.Fail(msg);
}

void FakeManager::QueueReturn(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_UINT16 returnCode) {
    returns_[{dg, dat, msg}].push_back(returnCode);
}

TW_UINT16 FakeManager::Entry(TW_IDENTITY* destination, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                             TW_MEMREF data) {
    FakeDsmCall call{};
    call.dg = dg;
    call.dat = dat;
    call.msg = msg;
    call.stateBefore = state_;
    // Runs between the two readings of state_, so the record shows the transition. Refused calls
    // come back through here as well and are logged like the rest.
    const TW_UINT16 result = Answer(call, destination, data);
    call.returnCode = result;
    call.stateAfter = state_;
    calls_.push_back(call);
    return result;
}

// Stores the reason in the record and returns TWRC_FAILURE, so a handler can refuse in one return
// statement. Results that don't pass through here keep condition code 0, apart from a queued
// failure.
TW_UINT16 FakeManager::Fail(FakeDsmCall& call, TW_UINT16 condition) {
    call.conditionCode = condition;
    return TWRC_FAILURE;
}

TW_UINT16 FakeManager::Answer(FakeDsmCall& call, TW_IDENTITY* destination, TW_MEMREF data) {
    // Comes before the queue, so a call sent out of turn doesn't use up a return code meant for a
    // valid one.
    if (const auto refusal = Refusal(call, destination)) return Fail(call, *refusal);
    // Recorded before a queued answer can end the call, and before the Capability handler
    // overwrites ConType with the type it answers.
    if (call.dat == DAT_CAPABILITY && data != nullptr) {
        call.cap = static_cast<TW_CAPABILITY*>(data)->Cap;
        call.conType = static_cast<TW_CAPABILITY*>(data)->ConType;
    }
    if (const auto queued = QueuedReturn(call)) return *queued;
    // The handlers dereference data without checking it. Closing the manager is exempt because
    // Parent returns before reading it; a queued answer needs no data either and has already
    // returned.
    if (data == nullptr && call.msg != MSG_CLOSEDSM) return Fail(call, TWCC_BADVALUE);
    return Dispatch(call, data);
}

std::optional<TW_UINT16> FakeManager::Refusal(const FakeDsmCall& call,
                                              const TW_IDENTITY* destination) const {
    const auto allowed = twainport::AllowedStates(call.dg, call.dat, call.msg);
    // No range of states means the triplet is unknown, which is a protocol error in whatever state
    // it arrives.
    if (!allowed) return TWCC_BADPROTOCOL;
    if (state_ < allowed->lowest || state_ > allowed->highest) return TWCC_SEQERROR;
    // Triplets not meant for the manager itself must name the open source by Id; the name is not
    // compared. openSource_ is tested before it is used as an index.
    if (!twainport::ToManager(call.dat) &&
        (destination == nullptr || !openSource_ || destination->Id != sources_[*openSource_].Id)) {
        return TWCC_BADDEST;
    }
    return std::nullopt;
}

std::optional<TW_UINT16> FakeManager::QueuedReturn(FakeDsmCall& call) {
    auto queued = returns_.find({call.dg, call.dat, call.msg});
    // A used-up queue stays in the map as an empty one, so finding the key is not enough.
    if (queued == returns_.end() || queued->second.empty()) return std::nullopt;
    const TW_UINT16 result = queued->second.front();
    queued->second.pop_front();
    // The transfer counts as begun whatever code was queued, a failure included, so the caller has
    // to end it as it would a real one.
    if (IsTransfer(call.dg, call.dat)) state_ = 7;
    if (result == TWRC_FAILURE) call.conditionCode = TWCC_BUMMER;
    return result;
}

TW_UINT16 FakeManager::Dispatch(FakeDsmCall& call, TW_MEMREF data) {
    switch (call.dat) {
        case DAT_PARENT:
            return Parent(call, data);
        case DAT_IDENTITY:
            return Identity(call, call.msg, static_cast<TW_IDENTITY*>(data));
        case DAT_CAPABILITY:
            return Capability(call, call.msg, static_cast<TW_CAPABILITY*>(data));
        case DAT_USERINTERFACE:
            return UserInterface(call, static_cast<const TW_USERINTERFACE*>(data));
        case DAT_EVENT:
            return Event(call, static_cast<TW_EVENT*>(data));
        case DAT_PENDINGXFERS:
            return PendingTransfers(call, call.msg, static_cast<TW_PENDINGXFERS*>(data));
        case DAT_SETUPMEMXFER:
            *static_cast<TW_SETUPMEMXFER*>(data) = memoryBuffer_;
            return TWRC_SUCCESS;
        case DAT_IMAGEINFO:
            if (!imageInfo_) return Fail(call, TWCC_BUMMER);
            *static_cast<TW_IMAGEINFO*>(data) = *imageInfo_;
            return TWRC_SUCCESS;
        case DAT_IMAGEMEMXFER:
            return MemoryTransfer(call, static_cast<TW_IMAGEMEMXFER*>(data));
        case DAT_IMAGENATIVEXFER:
            return NativeTransfer(call, static_cast<TW_HANDLE*>(data));
        case DAT_IMAGELAYOUT:
            return Layout(call, call.msg, static_cast<TW_IMAGELAYOUT*>(data));
        case DAT_PALETTE8:
            if (!palette_) return Fail(call, TWCC_BUMMER);
            *static_cast<TW_PALETTE8*>(data) = *palette_;
            return TWRC_SUCCESS;
    }
    // Reached by a triplet that has a range of states but no case above.
    return Fail(call, TWCC_BADPROTOCOL);
}

TW_UINT16 FakeManager::Parent(FakeDsmCall& call, TW_MEMREF data) {
    // Must be tested before data is read, since Answer lets a null pointer through for this
    // message.
    if (call.msg == MSG_CLOSEDSM) {
        state_ = 2;
        return TWRC_SUCCESS;
    }
    call.detail[0] = 1;
    // data points at the parent handle and is not null by now, but the handle itself may be: 0 is
    // logged for a null parent, 1 for a set one.
    call.detail[1] = *static_cast<TW_HANDLE*>(data) != nullptr;
    state_ = 3;
    return TWRC_SUCCESS;
}

TW_UINT16 FakeManager::UserInterface(FakeDsmCall& call, const TW_USERINTERFACE* ui) {
    call.detail[0] = ui->ShowUI;
    call.detail[1] = ui->ModalUI;
    call.detail[2] = ui->hParent != nullptr;
    // Events queued before the enable come first; disabling drops what is
    // left.
    if (call.msg == MSG_ENABLEDS) {
        state_ = 5;
        if (enableEvent_ != 0) events_.push_back(enableEvent_);
    } else {
        state_ = 4;
        events_.clear();
    }
    return TWRC_SUCCESS;
}

// The log's name field is one byte longer than the 34 of ProductName and the record starts zeroed,
// so even a name without terminator ends properly there.
void FakeManager::Answer(size_t index, TW_IDENTITY* identity, FakeDsmCall& call) const {
    *identity = sources_[index];
    std::memcpy(call.productName, identity->ProductName, sizeof identity->ProductName);
}

// An Id other than 0 decides alone and the name is ignored; with Id 0 the name decides, and of two
// sources with the same name the first one added wins.
std::optional<size_t> FakeManager::FindSource(const TW_IDENTITY& asked) const {
    for (size_t i = 0; i < sources_.size(); ++i) {
        // The comparison is bounded because a name filling all 34 bytes has no terminator.
        const bool sameName =
            std::strncmp(sources_[i].ProductName, asked.ProductName, sizeof asked.ProductName) == 0;
        if (asked.Id != 0 ? sources_[i].Id == asked.Id : sameName) return i;
    }
    return std::nullopt;
}

TW_UINT16 FakeManager::Identity(FakeDsmCall& call, TW_UINT16 msg, TW_IDENTITY* identity) {
    switch (msg) {
        case MSG_GETFIRST:
            // Asking for the first source rewinds and then acts as a request for the next. With
            // two sources the calls give index 0, then 1, then TWRC_ENDOFLIST, and an empty list
            // ends at once.
            nextSource_ = 0;
            [[fallthrough]];
        case MSG_GETNEXT:
            if (nextSource_ >= sources_.size()) return TWRC_ENDOFLIST;
            Answer(nextSource_++, identity, call);
            return TWRC_SUCCESS;
        case MSG_GETDEFAULT: {
            if (sources_.empty()) return Fail(call, TWCC_NODS);
            TW_IDENTITY asked{};
            // copy writes at most 34 characters and no terminator; the zeroed struct supplies the
            // rest, and its Id of 0 makes FindSource go by name.
            defaultSource_.copy(asked.ProductName, sizeof asked.ProductName);
            // A default name that matches no source falls back to the first, which exists because
            // the empty list was refused above.
            Answer(FindSource(asked).value_or(0), identity, call);
            return TWRC_SUCCESS;
        }
        case MSG_OPENDS: {
            // Logs the name asked for before the lookup, so a failed open shows it too. On success
            // Answer replaces it with the name of the source found.
            std::memcpy(call.productName, identity->ProductName, sizeof identity->ProductName);
            const auto index = FindSource(*identity);
            if (!index) return Fail(call, TWCC_NODS);
            Answer(*index, identity, call);
            openSource_ = index;
            // Pages are loaded on opening and not on enabling, so a changed page count takes
            // effect with the next open.
            pagesLeft_ = pages_;
            state_ = 4;
            return TWRC_SUCCESS;
        }
        default:  // MSG_CLOSEDS
            if (identity->Id != sources_[*openSource_].Id) return Fail(call, TWCC_BADDEST);
            // Has to come before the reset, which discards the index it needs.
            Answer(*openSource_, identity, call);
            openSource_.reset();
            state_ = 3;
            return TWRC_SUCCESS;
    }
}

TW_UINT16 FakeManager::Capability(FakeDsmCall& call, TW_UINT16 msg, TW_CAPABILITY* capability) {
    auto found = capabilities_.find(capability->Cap);
    if (msg == MSG_SET) {
        // The block is measured before it is read, so a container too short for a one value is
        // refused instead of being read past its end.
        if (capability->hContainer == nullptr || capability->ConType != TWON_ONEVALUE ||
            GlobalBlockSize(capability->hContainer) < sizeof(TW_ONEVALUE)) {
            return Fail(call, TWCC_BADVALUE);
        }
        TW_ONEVALUE value;
        std::memcpy(&value, GlobalBlockData(capability->hContainer), sizeof value);
        call.itemType = value.ItemType;
        call.item = value.Item;
        if (found == capabilities_.end()) {
            SetCapability(capability->Cap, FakeCapability::OneValue(value.ItemType, value.Item));
            return TWRC_SUCCESS;
        }
        // The failure mark is tested first, so a message scripted to fail leaves the current item
        // as it was.
        if (found->second.Fails(msg) || !found->second.Set(value)) {
            return Fail(call, TWCC_BADVALUE);
        }
        return TWRC_SUCCESS;
    }
    if (found == capabilities_.end() || found->second.Fails(msg)) {
        return Fail(call, TWCC_BADCAP);
    }
    capability->hContainer = msg == MSG_GET ? found->second.Container(&capability->ConType)
                                            : found->second.Current(&capability->ConType);
    if (capability->hContainer == nullptr) return Fail(call, TWCC_LOWMEMORY);
    return TWRC_SUCCESS;
}

TW_UINT16 FakeManager::Event(FakeDsmCall& call, TW_EVENT* event) {
    // Cleared first, so the caller finds 0 and no stale message when there is no event.
    event->TWMessage = 0;
    // In state 6 queued events are held back, not lost: they are answered once the source is in
    // state 5 again.
    if (state_ != 5 || events_.empty()) return TWRC_NOTDSEVENT;
    event->TWMessage = events_.front();
    events_.pop_front();
    call.detail[0] = event->TWMessage;
    if (event->TWMessage == MSG_XFERREADY) state_ = 6;
    return TWRC_DSEVENT;
}

TW_UINT16 FakeManager::PendingTransfers(FakeDsmCall& call, TW_UINT16 msg,
                                        TW_PENDINGXFERS* pending) {
    // The count is unsigned, so without the guard ending a transfer at 0 would wrap to 65535. With
    // two pages the first ENDXFER leaves 1 and state 6, the second leaves 0 and state 5.
    if (msg == MSG_ENDXFER && pagesLeft_ > 0) --pagesLeft_;
    if (msg == MSG_RESET) pagesLeft_ = 0;
    pending->Count = pagesLeft_;
    call.detail[0] = pagesLeft_;
    // Rewinds the strips, so the next page is sent from the same list starting at row 0.
    nextStrip_ = 0;
    rowsSent_ = 0;
    state_ = pagesLeft_ != 0 ? 6 : 5;
    return TWRC_SUCCESS;
}

TW_UINT16 FakeManager::MemoryTransfer(FakeDsmCall& call, TW_IMAGEMEMXFER* transfer) {
    const TW_MEMORY& memory = transfer->Memory;
    // Both flags are required: the application owns the memory and passes it as a plain pointer,
    // which is what the copy below writes to.
    if ((memory.Flags & (TWMF_APPOWNS | TWMF_POINTER)) != (TWMF_APPOWNS | TWMF_POINTER) ||
        memory.TheMem == nullptr) {
        return Fail(call, TWCC_BADVALUE);
    }
    if (nextStrip_ >= strips_.size()) return Fail(call, TWCC_SEQERROR);
    const Strip& strip = strips_[nextStrip_++];
    std::memcpy(memory.TheMem, strip.bytes.data(),
                std::min<size_t>(strip.bytes.size(), memory.Length));
    transfer->Compression = TWCP_NONE;
    transfer->BytesPerRow = strip.bytesPerRow;
    transfer->Columns = imageInfo_ ? static_cast<TW_UINT32>(imageInfo_->ImageWidth) : 0;
    transfer->Rows = strip.rows;
    transfer->XOffset = 0;
    // Set before this strip's rows are added: strips of 16 and 8 rows get offsets 0 and 16.
    transfer->YOffset = rowsSent_;
    transfer->BytesWritten = strip.bytesWritten;
    rowsSent_ += strip.rows;
    call.detail[0] = static_cast<TW_INT32>(strip.rows);
    call.detail[1] = static_cast<TW_INT32>(strip.bytesWritten);
    state_ = 7;
    // nextStrip_ has already moved on, so the last strip itself reports the end; with a single
    // strip the first call answers TWRC_XFERDONE.
    return nextStrip_ == strips_.size() ? TWRC_XFERDONE : TWRC_SUCCESS;
}

TW_UINT16 FakeManager::NativeTransfer(FakeDsmCall& call, TW_HANDLE* image) {
    if (nativeImage_.empty()) return Fail(call, TWCC_BUMMER);
    // A new block for each transfer, since the receiver frees it; the scripted bytes stay for the
    // next page.
    void* block = GlobalBlockAlloc(nativeImage_.size());
    if (block == nullptr) return Fail(call, TWCC_LOWMEMORY);
    std::memcpy(GlobalBlockData(block), nativeImage_.data(), nativeImage_.size());
    *image = block;
    state_ = 7;
    return TWRC_XFERDONE;
}

TW_UINT16 FakeManager::Layout(FakeDsmCall& call, TW_UINT16 msg, TW_IMAGELAYOUT* layout) {
    // The frame is only logged. It doesn't replace the default layout, so a later query still
    // answers the scripted one.
    if (msg == MSG_SET) {
        const TW_FRAME& frame = layout->Frame;
        call.detail[0] = RawFix32(frame.Left);
        call.detail[1] = RawFix32(frame.Top);
        call.detail[2] = RawFix32(frame.Right);
        call.detail[3] = RawFix32(frame.Bottom);
        return TWRC_SUCCESS;
    }
    if (!defaultLayout_) return Fail(call, TWCC_BUMMER);
    *layout = TW_IMAGELAYOUT{*defaultLayout_, 1, 1, 1};
    return TWRC_SUCCESS;
}

}  // namespace fake_dsm
