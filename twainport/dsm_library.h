// The TWAIN data source manager, a shared library loaded at run time: the
// file named by MORTENAB_TWAIN_DSM, else "libtwaindsm.so" beside the module
// that holds this code (libTwainPort.so). The object owns the loaded library
// and its entry "DSM_Entry", and unloads it when it goes.
#pragma once

#include <string>

#include "twainport/twain_protocol.h"

namespace twainport {

enum class DsmLoad {
    Loaded,       // the entry is ready (also when it already was)
    Missing,      // no such file, or a path that is not absolute
    NotALibrary,  // the file cannot be loaded as a shared library
    NoEntry,      // the library has no DSM_Entry
};

class DsmLibrary {
public:
    DsmLibrary() = default;
    ~DsmLibrary();
    DsmLibrary(const DsmLibrary&) = delete;
    DsmLibrary& operator=(const DsmLibrary&) = delete;

    // The manager's file as the environment and this module's place name it.
    static std::string Path();

    // Loads the manager and resolves its entry, unless it is loaded already.
    // Any failure shows the library's message 3 and leaves nothing loaded.
    DsmLoad Load();

    // Unloads the manager; nothing when none is loaded.
    void Unload();

    bool IsLoaded() const { return entry_ != nullptr; }

    // Sends one triplet; TWRC_FAILURE when no manager is loaded.
    TW_UINT16 Call(TW_IDENTITY* origin, TW_IDENTITY* destination, TW_UINT32 dg, TW_UINT16 dat,
                   TW_UINT16 msg, TW_MEMREF data) const;

private:
    DsmLoad Open(const std::string& path);

    void* handle_ = nullptr;
    DSM_ENTRYPROC entry_ = nullptr;
};

}  // namespace twainport
