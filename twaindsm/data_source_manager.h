// The data source manager over SANE: answers the protocol's triplets for the
// one application that opened it, keeps the protocol's state (3: manager
// open, 4: source open, 5: enabled, 6: transfer ready, 7: transferring) and
// refuses a triplet out of turn. One instance serves the process.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "twaindsm/negotiation.h"
#include "twaindsm/sane_device.h"
#include "twaindsm/sane_session.h"
#include "twaindsm/scan_settings.h"
#include "twaindsm/source_list.h"
#include "twaindsm/source_transfer.h"
#include "twaindsm/source_user_interface.h"
#include "twainport/twain_protocol.h"

namespace twaindsm {

class DataSourceManager {
public:
    // Called with the sources each time the application lists them.
    using SourcesListed = std::function<void(const std::vector<Source>&)>;

    static DataSourceManager& Instance();

    void SetSourcesListed(SourcesListed hook) { sourcesListed_ = std::move(hook); }
    // What shows the source's dialog when the application enables it with
    // its user interface; without it such an enabling fails.
    void SetUserInterfaceMaker(SourceUserInterfaceMaker maker) { makeUi_ = std::move(maker); }

    TW_UINT16 Entry(TW_IDENTITY* origin, TW_IDENTITY* destination, TW_UINT32 dg, TW_UINT16 dat,
                    TW_UINT16 msg, TW_MEMREF data);

private:
    TW_UINT16 Dispatch(TW_IDENTITY* destination, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);
    TW_UINT16 Fail(TW_UINT16 condition);
    TW_UINT16 Status(TW_STATUS* status);
    TW_UINT16 Parent(TW_UINT16 msg, void* parent);
    TW_UINT16 Identity(TW_UINT16 msg, TW_IDENTITY* identity);
    TW_UINT16 NextSource(TW_IDENTITY* identity);
    TW_UINT16 OpenSource(TW_IDENTITY* identity);
    TW_UINT16 CloseSource();
    void ListSources();
    TW_UINT16 Reply(const Answer& answer);
    TW_UINT16 Capability(TW_UINT16 msg, TW_CAPABILITY* capability);
    TW_UINT16 Layout(TW_UINT16 msg, TW_IMAGELAYOUT* layout);
    TW_UINT16 UserInterface(TW_UINT16 msg, const TW_USERINTERFACE* ui);
    // Enabled with the source's dialog: pages start when the user asks.
    TW_UINT16 ShowDialog(const TW_USERINTERFACE& ui);
    void ScanFromDialog();
    void CloseFromDialog();
    // The dialog, if shown, may ask for the next page once none is pending.
    void DialogReady();
    TW_UINT16 Event(TW_EVENT* event);
    TW_UINT16 PendingTransfers(TW_UINT16 msg, TW_PENDINGXFERS* pending);
    // A transfer's answer; the state becomes 7 once the transfer began.
    TW_UINT16 Transferring(const Answer& answer);

    int state_ = 2;
    TW_UINT16 condition_ = TWCC_SUCCESS;
    std::unique_ptr<SaneSession> session_;
    std::vector<Source> sources_;
    size_t nextSource_ = 0;
    std::optional<Source> openSource_;
    std::unique_ptr<SaneDevice> device_;
    std::unique_ptr<ScanSettings> settings_;
    std::unique_ptr<Negotiation> negotiation_;
    std::unique_ptr<SourceTransfer> transfer_;
    SourcesListed sourcesListed_;
    SourceUserInterfaceMaker makeUi_;
    std::unique_ptr<SourceUserInterface> ui_;
    void* parent_ = nullptr;  // the application's window given at MSG_OPENDSM
};

}  // namespace twaindsm
