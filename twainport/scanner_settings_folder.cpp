/*
 * Makes the private settings folder, fills it with the seed files it lacks, and builds paths into
 * it. A request for the folder or for a path runs the whole preparation again, so a settings file
 * deleted meanwhile is seeded anew at the next request.
 */
#include "twainport/scanner_settings_folder.h"

#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "platform/standard_folders.h"

namespace twainport {
namespace {

const char* FileName(ScannerSettingsFile file) {
    switch (file) {
        case ScannerSettingsFile::TwainScannerIni:
            return "TwainScanner.ini";
        case ScannerSettingsFile::TwainPortKvr:
            return "TwainPort.kvr";
        case ScannerSettingsFile::RegParam:
            return "RegParam.prm";
    }
    return "";
}

// Copies a seed file the folder lacks; a seed that is missing or no plain
// file is left out, and a failed copy leaves no file behind.
void SeedFile(const std::string& seedFolder, const std::string& folder, ScannerSettingsFile file) {
    const std::string target = platform::JoinPath(folder, FileName(file));
    // Anything already at the target, whatever its kind, is left alone, so settings changed since
    // the first seeding survive.
    if (platform::KindOf(target) != platform::EntryKind::Missing) return;
    const std::string seed = platform::JoinPath(seedFolder, FileName(file));
    if (platform::KindOf(seed) != platform::EntryKind::File) return;
    platform::AtomicFileWriter writer(target);
    // Commit runs only after the whole seed was copied, so a partial copy does not take the
    // target's name.
    if (writer.WriteFileOf(seed)) writer.Commit();
}

}  // namespace

std::optional<std::string> PrepareScannerSettingsFolder(const std::string& seedFolder) {
    const auto settings = platform::SettingsFolder();
    if (!settings) return std::nullopt;
    const std::string folder = platform::JoinPath(*settings, "scanner");
    if (!platform::EnsurePrivateFolder(folder)) return std::nullopt;
    for (ScannerSettingsFile file :
         {ScannerSettingsFile::TwainScannerIni, ScannerSettingsFile::TwainPortKvr,
          ScannerSettingsFile::RegParam}) {
        // The outcome is not reported, so a folder lacking some files still counts as prepared.
        SeedFile(seedFolder, folder, file);
    }
    return platform::WithTrailingSeparator(folder);
}

std::optional<std::string> ScannerSettingsFolder() {
    // The address of this very function picks the module, which need not be the running program
    // itself.
    const std::string module =
        platform::ModulePathOf(reinterpret_cast<const void*>(&ScannerSettingsFolder));
    return PrepareScannerSettingsFolder(
        platform::JoinPath(platform::ProgramFolderBeside(module), "scanner"));
}

std::optional<std::string> ScannerSettingsPath(ScannerSettingsFile file) {
    const auto folder = ScannerSettingsFolder();
    if (!folder) return std::nullopt;
    return platform::JoinPath(*folder, FileName(file));
}

}  // namespace twainport
