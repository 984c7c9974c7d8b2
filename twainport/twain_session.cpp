/*
 * Lists the sources, opens and closes the connection, and ends reading. A source can be open only
 * within an open manager, so each failure path undoes the steps its own call has taken. The parent
 * window is stored before the manager is opened, and state left by an earlier source is cleared
 * before a new one opens.
 */
#include "twainport/twain_session.h"

#include <cstring>
#include <string>

#include "platform/global_block.h"
#include "twainport/capability_calls.h"
#include "twainport/default_source.h"
#include "twainport/parent_window.h"

namespace twainport {
namespace {

constexpr size_t kSourceListBytes = 6400;
constexpr int kMostSources = 115;

// Lists the names of the open manager into the block; -1 when the first
// name cannot be had.
int ListSources(TwainConnection& connection, void* block) {
    auto* out = static_cast<char*>(GlobalBlockData(block));
    size_t at = 0;
    int count = 0;
    TW_UINT16 msg = MSG_GETFIRST;
    while (count < kMostSources) {
        TW_IDENTITY identity{};
        if (connection.CallManager(DAT_IDENTITY, msg, &identity) != TWRC_SUCCESS) {
            // Only a failure on the first name is an error; later it ends the list and keeps the
            // names found so far.
            if (msg == MSG_GETFIRST) return -1;
            break;
        }
        msg = MSG_GETNEXT;
        const std::string name = ProductNameOf(identity);
        // The name, its terminator and the list's closing empty name must fit.
        if (name.empty() || at + name.size() + 2 > kSourceListBytes) break;
        // Copies no terminator; the byte skipped after each name must already be zero in the
        // block. Names of 5 and 3 bytes start at 0 and 6, and the next at 10.
        std::memcpy(out + at, name.data(), name.size());
        at += name.size() + 1;
        ++count;
    }
    return count;
}

// What some sources need right after they open; false when it failed in a
// way that makes the source unusable.
bool PrepareSpecialSource(TwainConnection& connection, const std::string& name) {
    // Here a refused setting makes the open fail, while the results for the Lexmark sources below
    // are ignored.
    if (name == "EPSON TWAIN 3(32-bit)")
        return SetCapability(connection, CAP_XFERCOUNT, TWTY_INT16, 1);
    if (name == "Lexmark X1100 Series" || name == "Lexmark 2200 Series" ||
        name == "Lexmark 3100 Series") {
        SetCapability(connection, ICAP_PIXELTYPE, TWTY_UINT16, TWPT_BW);
        SetCapability(connection, ICAP_BITDEPTH, TWTY_UINT16, 1);
    }
    return true;
}

}  // namespace

int GetTwainSource(TwainConnection& connection, void* parent, void** list) {
    if (parent == nullptr || list == nullptr || connection.sourceOpen()) return -1;
    // A manager that was already open belongs to an earlier call and stays open.
    const bool openedHere = !connection.managerOpen();
    if (openedHere) {
        connection.parent = parent;
        if (!connection.OpenManager()) return -1;
    }
    platform::UniqueGlobalBlock block(GlobalBlockAlloc(kSourceListBytes));
    const int count = block == nullptr ? -1 : ListSources(connection, block.get());
    if (openedHere) connection.CloseManager();
    if (count < 0) return -1;
    *list = block.release();
    return count;
}

int OpenTwain(TwainConnection& connection, void* parent, const char* source) {
    if (parent == nullptr || source == nullptr || connection.managerOpen() ||
        connection.sourceOpen()) {
        return 0;
    }
    connection.rememberedLayout = {};
    connection.indicatorsOn = false;
    connection.openedName.clear();
    connection.parent = parent;
    if (!connection.OpenManager()) return 0;
    if (!connection.OpenSource(source)) {
        connection.CloseManager();
        return 0;
    }
    // Taken from the opened source, since the argument may be empty; it becomes the default even
    // if the preparation below fails.
    const std::string name = connection.sourceName();
    WriteDefaultSource(name);
    connection.openedName = name;
    if (!PrepareSpecialSource(connection, name)) {
        connection.CloseAll();
        return 0;
    }
    return 1;
}

int CloseTwain(TwainConnection& connection) {
    ParentWindow& windows = CurrentParentWindow();
    // ReadTwain may have disabled the parent, which would otherwise stay locked after the source
    // is gone.
    if (windows.IsWindow(connection.parent)) windows.SetEnabled(connection.parent, true);
    connection.CloseAll();
    return 1;
}

int AbortTwain(TwainConnection& connection, int pendingOnly) {
    // A nonzero value ends the transfer and leaves the source enabled.
    if (pendingOnly != 0) {
        connection.EndTransfer();
    } else {
        connection.Disable();
    }
    return 1;
}

int SetParentHwndForSpecialDriver(TwainConnection& connection, void* window) {
    if (!CurrentParentWindow().IsWindow(window)) return 0;
    connection.parent = window;
    // Lasts until the next enabling for a read, which works it out anew; until then ReadTwain
    // disables the source after the last page.
    connection.showUi = false;
    return 1;
}

}  // namespace twainport
