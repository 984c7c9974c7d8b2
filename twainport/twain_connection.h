// The one connection of the process to the TWAIN manager and its source:
// the loaded manager, the identities, the flags that mirror the protocol's
// state, and the steps that move between the states. A flag stays set while
// the manager still reports its object open, so a failed step leaves the
// connection where the manager is; closing escalates instead of giving up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "twainport/dsm_library.h"
#include "twainport/twain_protocol.h"

namespace twainport {

// A rectangle in 0.1 mm.
struct LayoutRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

class TwainConnection {
public:
    TwainConnection();
    TwainConnection(const TwainConnection&) = delete;
    TwainConnection& operator=(const TwainConnection&) = delete;

    static TwainConnection& Instance();

    // Loads and opens the manager unless it is open: message 3 when it cannot
    // be loaded, message 4 when it refuses to open.
    bool OpenManager();
    // Closes the manager when it is open and no source is; the library is
    // freed only when the manager agreed to close.
    bool CloseManager();
    // Opens the source of that product name (empty: the manager's default);
    // message 4 when it is not found or does not open.
    bool OpenSource(const std::string& name);
    bool CloseSource();
    // Enables the source with the parent and showUi; message 12 on failure.
    bool Enable();
    // Ends a pending transfer, then disables the source when it is enabled.
    bool Disable();
    // Ends the pending transfer: ENDXFER, and RESET when that fails or pages
    // remain. True when no transfer is pending afterwards.
    bool EndTransfer();
    // Drops the pending transfers with RESET.
    bool ResetTransfer();
    // Every step back to the pre-session state in turn, each tried while its
    // object is still open, also after a step before it failed.
    void CloseAll();

    TW_UINT16 CallManager(TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);
    TW_UINT16 CallSource(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);

    bool managerOpen() const { return managerOpen_; }
    bool sourceOpen() const { return sourceOpen_; }
    bool sourceEnabled() const { return sourceEnabled_; }
    bool transferPending() const { return transferPending_; }
    void setTransferPending() { transferPending_ = true; }
    // ENDXFER, sent by a transfer, answered that no page remains.
    void transferDone() { transferPending_ = false; }

    const TW_IDENTITY& source() const { return source_; }
    std::string sourceName() const;

    void* parent = nullptr;
    void* preview = nullptr;
    bool showUi = false;
    bool indicatorsOn = false;
    std::string openedName;
    LayoutRect rememberedLayout;
    std::uint32_t refusedTypes = 0;

private:
    bool FindSource(const std::string& name, TW_IDENTITY& found);
    bool SendCloseManager();
    void ForgetSource();

    DsmLibrary manager_;
    TW_IDENTITY application_{};
    TW_IDENTITY source_{};
    bool managerOpen_ = false;
    bool sourceOpen_ = false;
    bool sourceEnabled_ = false;
    bool transferPending_ = false;
};

// The application's identity, sent with every call.
TW_IDENTITY ApplicationIdentity();

// A product name of the protocol as a string, never read past its field.
std::string ProductNameOf(const TW_IDENTITY& identity);

}  // namespace twainport
