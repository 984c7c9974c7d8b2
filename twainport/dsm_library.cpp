/*
 * Finds, loads and calls the TWAIN source manager. Load picks the path and reports failure to the
 * user, while Open does the loading and sets the members only once everything has succeeded. So a
 * non-null entry means the library is open, which is what IsLoaded and Call depend on.
 */
#include "twainport/dsm_library.h"

#include <dlfcn.h>

#include <cstdlib>

#include "platform/paths.h"
#include "platform/standard_folders.h"
#include "twainport/twain_messages.h"

namespace twainport {

DsmLibrary::~DsmLibrary() {
    Unload();
}

std::string DsmLibrary::Path() {
    const char* chosen = std::getenv("MORTENAB_TWAIN_DSM");
    // An empty variable counts as unset.
    if (chosen != nullptr && chosen[0] != '\0') return chosen;
    // The function's own address identifies the module that contains it, which need not be the
    // main program.
    const std::string module = platform::ModulePathOf(reinterpret_cast<const void*>(&Path));
    return platform::JoinPath(platform::FolderOf(module), "libtwaindsm.so");
}

DsmLoad DsmLibrary::Load() {
    if (IsLoaded()) return DsmLoad::Loaded;
    const DsmLoad result = Open(Path());
    if (result != DsmLoad::Loaded) ShowTwainMessage(TwainMessage::NoManager);
    return result;
}

// A path that is not absolute would make the loader search the library path
// for a file of that name, so only an absolute path is loaded.
DsmLoad DsmLibrary::Open(const std::string& path) {
    if (!path.starts_with('/') || platform::KindOf(path) == platform::EntryKind::Missing) {
        return DsmLoad::Missing;
    }
    // RTLD_NOW makes unresolved functions fail here instead of at a later call; RTLD_LOCAL keeps
    // the manager's symbols from resolving those of other libraries.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return DsmLoad::NotALibrary;
    void* entry = ::dlsym(handle, "DSM_Entry");
    if (entry == nullptr) {
        ::dlclose(handle);
        return DsmLoad::NoEntry;
    }
    handle_ = handle;
    entry_ = reinterpret_cast<DSM_ENTRYPROC>(entry);
    return DsmLoad::Loaded;
}

void DsmLibrary::Unload() {
    if (handle_ == nullptr) return;
    ::dlclose(handle_);
    // Clearing both makes a second Unload, such as the destructor's, do nothing, and makes Call
    // return failure instead of jumping into unmapped code.
    handle_ = nullptr;
    entry_ = nullptr;
}

TW_UINT16 DsmLibrary::Call(TW_IDENTITY* origin, TW_IDENTITY* destination, TW_UINT32 dg,
                           TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) const {
    if (entry_ == nullptr) return TWRC_FAILURE;
    return entry_(origin, destination, dg, dat, msg, data);
}

}  // namespace twainport
