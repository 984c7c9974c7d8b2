/*
 * Runs a TWAIN session over SANE as a state machine. Entry checks a triplet against the current
 * state and the open source, then Dispatch hands it to a handler that does the work and moves the
 * state on. Opening a source builds the device, its settings, the negotiation and the transfer,
 * and the later handlers use these without checking that they exist, so they rely on Entry's
 * checks. A failure leaves its reason in one shared condition code, which the application fetches
 * with a status triplet.
 */
#include "twaindsm/data_source_manager.h"

#include <algorithm>
#include <cstring>

#include "twainport/triplet_states.h"

namespace twaindsm {
namespace {

// Longer text is cut to leave the last byte zero, so the field is terminated whatever the length
// of the text.
void CopyName(TW_STR32& field, const std::string& text) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), sizeof field - 1));
}

void Describe(const Source& source, TW_IDENTITY* identity) {
    std::memset(identity, 0, sizeof *identity);
    identity->Id = source.id;
    identity->ProtocolMajor = 1;
    identity->ProtocolMinor = 9;
    identity->SupportedGroups = DG_CONTROL | DG_IMAGE;
    CopyName(identity->Manufacturer, source.manufacturer);
    CopyName(identity->ProductFamily, source.productFamily);
    CopyName(identity->ProductName, source.productName);
}

// The name in a product-name field, which need not be terminated.
std::string NameOf(const TW_STR32& field) {
    return std::string(field, strnlen(field, sizeof field));
}

}  // namespace

DataSourceManager& DataSourceManager::Instance() {
    static DataSourceManager manager;
    return manager;
}

TW_UINT16 DataSourceManager::Entry(TW_IDENTITY* origin, TW_IDENTITY* destination, TW_UINT32 dg,
                                   TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
    // Answered before the other checks, so the reason for a failure can be read in any state. It
    // must also come before the condition is reset below, or the reason would be lost.
    if (dat == DAT_STATUS && msg == MSG_GET) {
        return Status(static_cast<TW_STATUS*>(data));
    }
    const auto allowed = twainport::AllowedStates(dg, dat, msg);
    if (origin == nullptr || !allowed) return Fail(TWCC_BADPROTOCOL);
    if (state_ < allowed->lowest || state_ > allowed->highest) return Fail(TWCC_SEQERROR);
    // A triplet meant for the source must name the one that is open, by the id that OpenSource
    // wrote into the application's identity.
    if (!twainport::ToManager(dat) &&
        (destination == nullptr || !openSource_ || destination->Id != openSource_->id)) {
        return Fail(TWCC_BADDEST);
    }
    // The handlers dereference their data without a test of their own; only the parent window may
    // be left out.
    if (data == nullptr && dat != DAT_PARENT) return Fail(TWCC_BADVALUE);
    // Clears what an earlier triplet left, so that after a success the status does not report an
    // old failure.
    condition_ = TWCC_SUCCESS;
    return Dispatch(destination, dat, msg, data);
}

TW_UINT16 DataSourceManager::Dispatch(TW_IDENTITY*, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
    switch (dat) {
        case DAT_PARENT:
            return Parent(msg, data);
        case DAT_IDENTITY:
            return Identity(msg, static_cast<TW_IDENTITY*>(data));
        case DAT_CAPABILITY:
            return Capability(msg, static_cast<TW_CAPABILITY*>(data));
        case DAT_IMAGELAYOUT:
            return Layout(msg, static_cast<TW_IMAGELAYOUT*>(data));
        case DAT_USERINTERFACE:
            return UserInterface(msg, static_cast<const TW_USERINTERFACE*>(data));
        case DAT_EVENT:
            return Event(static_cast<TW_EVENT*>(data));
        case DAT_PENDINGXFERS:
            return PendingTransfers(msg, static_cast<TW_PENDINGXFERS*>(data));
        case DAT_SETUPMEMXFER:
            return Reply(transfer_->SetupMemory(*static_cast<TW_SETUPMEMXFER*>(data)));
        case DAT_IMAGEINFO:
            return Reply(transfer_->ImageInfo(*static_cast<TW_IMAGEINFO*>(data)));
        case DAT_IMAGEMEMXFER:
            return Transferring(transfer_->Strip(*static_cast<TW_IMAGEMEMXFER*>(data)));
        case DAT_IMAGENATIVEXFER:
            return Transferring(transfer_->Native(*static_cast<TW_HANDLE*>(data)));
        default:
            return Fail(TWCC_BADPROTOCOL);
    }
}

TW_UINT16 DataSourceManager::Fail(TW_UINT16 condition) {
    condition_ = condition;
    return TWRC_FAILURE;
}

// Reading the condition also clears it: a second status triplet in a row reports success.
TW_UINT16 DataSourceManager::Status(TW_STATUS* status) {
    if (status == nullptr) return Fail(TWCC_BADVALUE);
    *status = {condition_, 0};
    condition_ = TWCC_SUCCESS;
    return TWRC_SUCCESS;
}

TW_UINT16 DataSourceManager::Parent(TW_UINT16 msg, void* parent) {
    if (msg == MSG_OPENDSM) {
        // Built aside and stored only when it works, so a failed opening leaves the manager's
        // state as it was.
        auto session = std::make_unique<SaneSession>();
        if (!session->ok()) return Fail(TWCC_BUMMER);
        session_ = std::move(session);
        // The data points to the window handle and is not the handle itself, hence the extra
        // dereference.
        parent_ = parent != nullptr ? *static_cast<void**>(parent) : nullptr;
        state_ = 3;
        return TWRC_SUCCESS;
    }
    sources_.clear();
    nextSource_ = 0;
    parent_ = nullptr;
    session_.reset();
    state_ = 2;
    return TWRC_SUCCESS;
}

TW_UINT16 DataSourceManager::Identity(TW_UINT16 msg, TW_IDENTITY* identity) {
    switch (msg) {
        case MSG_GETFIRST:
            // Lists the devices afresh and rewinds, where MSG_GETNEXT goes on from the last
            // position. With two sources, MSG_GETFIRST gives the first, MSG_GETNEXT the second,
            // and the next MSG_GETNEXT ends the list.
            ListSources();
            return NextSource(identity);
        case MSG_GETNEXT:
            return NextSource(identity);
        case MSG_GETDEFAULT:
            ListSources();
            if (sources_.empty()) return Fail(TWCC_NODS);
            Describe(sources_.front(), identity);
            return TWRC_SUCCESS;
        case MSG_OPENDS:
            return OpenSource(identity);
        default:
            return CloseSource();
    }
}

void DataSourceManager::ListSources() {
    sources_ = MakeSources(session_->Devices());
    nextSource_ = 0;
    if (sourcesListed_) sourcesListed_(sources_);
}

TW_UINT16 DataSourceManager::NextSource(TW_IDENTITY* identity) {
    // The end of the list is not a failure, so the condition stays at success.
    if (nextSource_ >= sources_.size()) return TWRC_ENDOFLIST;
    Describe(sources_[nextSource_++], identity);
    return TWRC_SUCCESS;
}

// Finds the source by its product name, not by the id passed in; an empty name takes the first
// source listed. The list is made only when there is none yet.
TW_UINT16 DataSourceManager::OpenSource(TW_IDENTITY* identity) {
    if (sources_.empty()) ListSources();
    const std::string name = NameOf(identity->ProductName);
    const std::optional<Source> source =
        name.empty() ? (sources_.empty() ? std::nullopt : std::optional(sources_.front()))
                     : FindSource(sources_, name);
    if (!source) return Fail(TWCC_NODS);
    device_ = SaneDevice::Open(source->saneName);
    if (!device_) return Fail(TWCC_OPERATIONERROR);
    // Set only once the device is open, since Entry takes a value here to mean that a source can
    // be addressed.
    openSource_ = source;
    // Each object is built from the ones before it, so this order must stay.
    settings_ = std::make_unique<ScanSettings>(*device_);
    settings_->ApplyDefaults();
    negotiation_ = std::make_unique<Negotiation>(*device_, *settings_);
    transfer_ = std::make_unique<SourceTransfer>(*device_, *settings_, *negotiation_);
    // Gives the application the full identity, including the id it must pass as destination from
    // now on.
    Describe(*source, identity);
    state_ = 4;
    return TWRC_SUCCESS;
}

TW_UINT16 DataSourceManager::CloseSource() {
    // Released in the reverse of the order in which OpenSource built them, so nothing outlives
    // what it was built from. The dialog goes first because its callbacks use the transfer.
    ui_.reset();
    transfer_.reset();
    negotiation_.reset();
    settings_.reset();
    device_.reset();
    openSource_.reset();
    state_ = 3;
    return TWRC_SUCCESS;
}

TW_UINT16 DataSourceManager::Reply(const Answer& answer) {
    // Only a failure carries a condition to record; other codes, such as the one for a finished
    // transfer, pass through unchanged.
    if (answer.returnCode == TWRC_FAILURE) return Fail(answer.condition);
    return answer.returnCode;
}

TW_UINT16 DataSourceManager::Capability(TW_UINT16 msg, TW_CAPABILITY* capability) {
    if (msg == MSG_SET) return Reply(negotiation_->Set(*capability));
    return Reply(negotiation_->Get(msg, *capability));
}

TW_UINT16 DataSourceManager::Layout(TW_UINT16 msg, TW_IMAGELAYOUT* layout) {
    if (msg == MSG_SET) return Reply(negotiation_->SetLayout(*layout));
    return Reply(negotiation_->GetLayout(msg, *layout));
}

TW_UINT16 DataSourceManager::UserInterface(TW_UINT16 msg, const TW_USERINTERFACE* ui) {
    if (msg == MSG_DISABLEDS) {
        ui_.reset();
        transfer_->Stop();
        state_ = 4;
        return TWRC_SUCCESS;
    }
    if (ui->ShowUI != 0) return ShowDialog(*ui);
    // Without the dialog, enabling starts the first page at once. If that fails, the state stays
    // at 4 and the source is not enabled.
    const Answer started = transfer_->StartPage();
    if (started.returnCode != TWRC_SUCCESS) return Reply(started);
    state_ = 5;
    return TWRC_SUCCESS;
}

TW_UINT16 DataSourceManager::ShowDialog(const TW_USERINTERFACE& ui) {
    if (!makeUi_) return Fail(TWCC_BUMMER);
    // A window given with this triplet goes before the one given when the manager was opened.
    void* parent = ui.hParent != nullptr ? ui.hParent : parent_;
    ui_ = makeUi_(openSource_->productName, settings_->Summary(), parent,
                  {[this] { ScanFromDialog(); }, [this] { CloseFromDialog(); }});
    if (!ui_) return Fail(TWCC_BUMMER);
    // Enabled, but no page has been started: that waits for the dialog's scan callback.
    state_ = 5;
    return TWRC_SUCCESS;
}

// A page the user asked for; a device that breaks down asks to be closed,
// since the application waits for the source's word alone.
void DataSourceManager::ScanFromDialog() {
    ui_->SetReady(false);
    if (transfer_->StartPage().returnCode != TWRC_SUCCESS) transfer_->QueueCloseRequest();
}

void DataSourceManager::CloseFromDialog() {
    ui_->SetReady(false);
    transfer_->QueueCloseRequest();
}

void DataSourceManager::DialogReady() {
    if (ui_) ui_->SetReady(true);
}

// Hands over at most one queued message a call. Only a ready transfer moves the state; a close
// request leaves it to the application to disable the source.
TW_UINT16 DataSourceManager::Event(TW_EVENT* event) {
    event->TWMessage = 0;
    const std::optional<TW_UINT16> next = transfer_->NextEvent();
    if (!next) return TWRC_NOTDSEVENT;
    event->TWMessage = *next;
    if (*next == MSG_XFERREADY) state_ = 6;
    return TWRC_DSEVENT;
}

TW_UINT16 DataSourceManager::PendingTransfers(TW_UINT16 msg, TW_PENDINGXFERS* pending) {
    pending->Count = 0;
    if (msg == MSG_RESET) {
        transfer_->Stop();
    } else {
        pending->Count = transfer_->EndPage();
    }
    // Pages still pending keep a transfer ready: a count of 2 gives state 6, a count of 0 returns
    // to 5 and lets the dialog ask again.
    state_ = pending->Count == 0 ? 5 : 6;
    if (state_ == 5) DialogReady();
    return TWRC_SUCCESS;
}

TW_UINT16 DataSourceManager::Transferring(const Answer& answer) {
    // Set even when the answer is a failure; PendingTransfers then brings the state back to 6 or
    // 5.
    state_ = 7;
    return Reply(answer);
}

}  // namespace twaindsm
