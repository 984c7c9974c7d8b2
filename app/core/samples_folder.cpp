/*
 * Makes sure that the samples folder exists, filling it from the program folder only when nothing
 * is at its path.
 */
#include "app/core/samples_folder.h"

#include <sys/stat.h>

#include "platform/paths.h"
#include "store/folder_files.h"
#include "store/known_folders.h"

std::string PrepareSamplesFolder() {
    const std::string samples = GetSamplesFolder();
    if (samples.empty()) return samples;
    const std::string folder = platform::WithoutTrailingSeparator(samples);
    // Whatever is already there is kept, so a folder that the user has emptied is not seeded
    // again.
    if (platform::KindOf(folder) != platform::EntryKind::Missing) return samples;
    const std::string seed = platform::JoinPath(ProgramFolder(), "Samples");
    if (platform::KindOf(seed) != platform::EntryKind::Folder || !CopyFolderTree(seed, folder)) {
        ::mkdir(folder.c_str(), 0700);
    }
    return samples;
}
