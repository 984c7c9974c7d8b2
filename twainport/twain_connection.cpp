/*
 * Moves the TWAIN session up and down through the manager library's one entry, Call: manager calls
 * go without a destination, source calls name source_. The way up is OpenManager, OpenSource,
 * Enable, and the last two refuse when the step before them is missing. The way down is
 * EndTransfer, Disable, CloseSource, CloseManager. A flag is changed here after the other side has
 * agreed, so a refused call leaves its flag as it was.
 */
#include "twainport/twain_connection.h"

#include <algorithm>
#include <cstring>

#include "twainport/twain_messages.h"
#include "twainport/twain_test_state.h"

namespace twainport {
namespace {

// Clearing the whole field first and copying at most one byte less than its size keeps the last
// byte zero: a longer text is cut but still terminated.
void CopyName(TW_STR32& field, const char* text) {
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text, std::min(std::strlen(text), sizeof field - 1));
}

}  // namespace

TW_IDENTITY ApplicationIdentity() {
    TW_IDENTITY identity{};
    identity.Version.MajorNum = 1;
    identity.Version.MinorNum = 5;
    identity.Version.Language = 13;
    identity.Version.Country = 1;
    CopyName(identity.Version.Info, "TWAIN PORTDRV DLL v1.0");
    identity.ProtocolMajor = 1;
    identity.ProtocolMinor = 6;
    identity.SupportedGroups = DG_CONTROL | DG_IMAGE;
    CopyName(identity.Manufacturer, "Corvanta");
    CopyName(identity.ProductFamily, "OCR Scanner");
    CopyName(identity.ProductName, "KVTTwainScan");
    return identity;
}

std::string ProductNameOf(const TW_IDENTITY& identity) {
    return {identity.ProductName, strnlen(identity.ProductName, sizeof identity.ProductName)};
}

TwainConnection::TwainConnection() : application_(ApplicationIdentity()) {}

TwainConnection& TwainConnection::Instance() {
    static TwainConnection connection;
    return connection;
}

std::string TwainConnection::sourceName() const {
    return ProductNameOf(source_);
}

TW_UINT16 TwainConnection::CallManager(TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
    return manager_.Call(&application_, nullptr, DG_CONTROL, dat, msg, data);
}

TW_UINT16 TwainConnection::CallSource(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
    return manager_.Call(&application_, &source_, dg, dat, msg, data);
}

bool TwainConnection::OpenManager() {
    if (managerOpen_) return true;
    // The manager fills in the identity's Id when it opens, so each opening starts from a fresh
    // identity instead of the last session's.
    application_ = ApplicationIdentity();
    if (manager_.Load() != DsmLoad::Loaded) return false;
    if (CallManager(DAT_PARENT, MSG_OPENDSM, &parent) != TWRC_SUCCESS) {
        manager_.Unload();
        ShowTwainMessage(TwainMessage::NoAccess);
        return false;
    }
    managerOpen_ = true;
    return true;
}

bool TwainConnection::CloseManager() {
    if (!managerOpen_ || sourceOpen_) return false;
    return SendCloseManager();
}

// Leaves the sourceOpen_ test to CloseManager, so that CloseAll can send the close with a source
// still open. The library is unloaded last because the call itself goes through it.
bool TwainConnection::SendCloseManager() {
    if (CallManager(DAT_PARENT, MSG_CLOSEDSM, &parent) != TWRC_SUCCESS) return false;
    ForgetSource();
    managerOpen_ = false;
    manager_.Unload();
    return true;
}

// On success `found` holds the identity the manager gave, which OpenSource then passes to
// MSG_OPENDS. The walk stops at the first equal name, or at any answer but success, the end of the
// list included.
bool TwainConnection::FindSource(const std::string& name, TW_IDENTITY& found) {
    if (name.empty()) return CallManager(DAT_IDENTITY, MSG_GETDEFAULT, &found) == TWRC_SUCCESS;
    TW_UINT16 msg = MSG_GETFIRST;
    while (CallManager(DAT_IDENTITY, msg, &found) == TWRC_SUCCESS) {
        if (ProductNameOf(found) == name) return true;
        msg = MSG_GETNEXT;
    }
    return false;
}

bool TwainConnection::OpenSource(const std::string& name) {
    if (!managerOpen_ || sourceOpen_) return false;
    TW_IDENTITY found{};
    if (!FindSource(name, found) || CallManager(DAT_IDENTITY, MSG_OPENDS, &found) != TWRC_SUCCESS) {
        ShowTwainMessage(TwainMessage::NoAccess);
        return false;
    }
    source_ = found;
    sourceOpen_ = true;
    return true;
}

void TwainConnection::ForgetSource() {
    sourceOpen_ = false;
    sourceEnabled_ = false;
    transferPending_ = false;
    source_.Id = 0;
    std::memset(source_.ProductName, 0, sizeof source_.ProductName);
}

bool TwainConnection::CloseSource() {
    if (!sourceOpen_) return false;
    if (CallManager(DAT_IDENTITY, MSG_CLOSEDS, &source_) != TWRC_SUCCESS) return false;
    ForgetSource();
    return true;
}

bool TwainConnection::Enable() {
    if (!sourceOpen_ || sourceEnabled_) return false;
    // CloseSource wipes the product name in source_, so the reopening goes by openedName, which
    // ForgetSource leaves alone.
    if ((CurrentTestState().flags4 & kReopenBeforeEnabling) != 0) {
        if (!CloseSource() || !OpenSource(openedName)) return false;
    }
    TW_USERINTERFACE ui{static_cast<TW_BOOL>(showUi ? 1 : 0), 1, parent};
    const TW_UINT16 rc = CallSource(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui);
    // A source that enables but cannot honour ShowUI answers CHECKSTATUS.
    if (rc != TWRC_SUCCESS && rc != TWRC_CHECKSTATUS) {
        ShowTwainMessage(TwainMessage::NotConnected);
        return false;
    }
    sourceEnabled_ = true;
    return true;
}

bool TwainConnection::EndTransfer() {
    if (!transferPending_) return true;
    TW_PENDINGXFERS pending{};
    // ENDXFER ends the current page only. With pending.Count at 2, say, pages still wait and
    // ResetTransfer drops them; it also takes over when ENDXFER itself fails.
    if (CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending) == TWRC_SUCCESS &&
        pending.Count == 0) {
        transferPending_ = false;
        return true;
    }
    return ResetTransfer();
}

bool TwainConnection::ResetTransfer() {
    if (!transferPending_) return true;
    TW_PENDINGXFERS pending{};
    if (CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending) != TWRC_SUCCESS) return false;
    transferPending_ = false;
    return true;
}

bool TwainConnection::Disable() {
    // The answer is not looked at: an enabled source is told to disable even if the transfer would
    // not end, and its success clears transferPending_ as well.
    EndTransfer();
    if (!sourceEnabled_) return true;
    TW_USERINTERFACE ui{0, 0, parent};
    if (CallSource(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui) != TWRC_SUCCESS) return false;
    sourceEnabled_ = false;
    transferPending_ = false;
    return true;
}

void TwainConnection::CloseAll() {
    Disable();
    CloseSource();
    // The manager is asked to close even while it holds a source that would
    // not close; the library goes only with its consent.
    if (managerOpen_) SendCloseManager();
}

}  // namespace twainport
