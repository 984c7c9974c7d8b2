/*
 * Resolves per-user folders through the desktop's standard locations and classifies paths against
 * the program folder and the system folders. The data folders are built in a chain, application
 * data, then maker, then program, and a step that fails ends the chain with nothing. Path
 * comparison works on canonical forms, which are computed at the first query and kept until a
 * setter changes either folder setting. The browsing test builds on that classification.
 */
#include "store/known_folders.h"

#include <QStandardPaths>
#include <climits>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "platform/standard_folders.h"

namespace {

std::string programFolder;

std::vector<std::string> systemFolders = {"/bin",   "/boot",  "/dev",    "/etc",  "/lib",
                                          "/lib32", "/lib64", "/libx32", "/proc", "/sbin",
                                          "/sys",   "/usr",   "/var"};

// Needs the path to exist, since canonical() resolves links on disk; a failed lookup comes back as
// nothing rather than as an exception.
std::optional<std::string> ExistingCanonical(std::string_view path) {
    std::error_code error;
    const std::filesystem::path canonical =
        std::filesystem::canonical(std::filesystem::path(std::string(path)), error);
    // PATH_MAX counts the terminating null, so a name of exactly that many bytes is already too
    // long.
    if (error || canonical.string().size() >= PATH_MAX) return std::nullopt;
    return canonical.string();
}

// 1 when `path` is `folder`, 2 when it contains it, 3 when inside it, else 0.
int RelationTo(const std::string& path, const std::string& folder) {
    if (path == folder) return 1;
    // Both sides get a closing separator so that only whole components match: "/usr/" is no prefix
    // of "/usrdata/", though "/usr" is one of "/usrdata".
    if (platform::WithTrailingSeparator(folder).starts_with(
            platform::WithTrailingSeparator(path))) {
        return 2;
    }
    if (platform::WithTrailingSeparator(path).starts_with(
            platform::WithTrailingSeparator(folder))) {
        return 3;
    }
    return 0;
}

// Rank of the relations 0 (none), 1 (is), 2 (contains), 3 (inside).
constexpr int kSystemPriority[] = {0, 3, 1, 2};

// The canonical forms of the program and system folders, worked out once
// after they are set, since every step of a folder walk compares with them.
struct ReferenceFolders {
    std::optional<std::string> program;
    std::vector<std::string> system;
};
std::optional<ReferenceFolders> referenceFolders;

const ReferenceFolders& CanonicalReferenceFolders() {
    if (!referenceFolders) {
        referenceFolders.emplace();
        // Stays empty while no program folder is set or it is missing on disk, and then no path
        // relates to it.
        referenceFolders->program = ExistingCanonical(programFolder);
        for (const std::string& folder : systemFolders) {
            // Missing folders drop out, and linked ones are stored by their target: where /bin
            // links to /usr/bin, the list holds /usr/bin.
            if (auto system = ExistingCanonical(folder)) {
                referenceFolders->system.push_back(std::move(*system));
            }
        }
    }
    return *referenceFolders;
}

}  // namespace

const std::string& ProgramFolder() {
    return programFolder;
}

void SetProgramFolder(std::string_view folder) {
    programFolder = platform::WithTrailingSeparator(folder);
    // The cached canonical forms are stale now; the next query rebuilds them.
    referenceFolders.reset();
}

std::string ProgramFolderForExecutable(std::string_view executablePath) {
    return platform::ProgramFolderBeside(executablePath);
}

std::optional<std::string> GetSpecialFolderPath(int csidl) {
    QStandardPaths::StandardLocation location;
    switch (csidl) {
        case kCsidlAppData:
            return platform::XdgFolder("XDG_DATA_HOME", ".local/share");
        case kCsidlPersonal:
            location = QStandardPaths::DocumentsLocation;
            break;
        case kCsidlDesktopDirectory:
            location = QStandardPaths::DesktopLocation;
            break;
        default:
            return std::nullopt;
    }
    const QString path = QStandardPaths::writableLocation(location);
    if (path.isEmpty()) return std::nullopt;
    return platform::WithoutTrailingSeparator(path.toStdString());
}

std::optional<std::string> GetMakerDataFolder() {
    const auto appData = GetSpecialFolderPath(kCsidlAppData);
    if (!appData) return std::nullopt;
    std::error_code error;
    // The error goes unread because the result rests on EnsurePrivateFolder below.
    std::filesystem::create_directories(*appData, error);
    const std::string maker = platform::JoinPath(*appData, "Corvanta");
    if (!platform::EnsurePrivateFolder(maker)) return std::nullopt;
    return maker;
}

std::optional<std::string> GetDataFolder() {
    const auto maker = GetMakerDataFolder();
    if (!maker) return std::nullopt;
    const std::string data = platform::JoinPath(*maker, "MortBerno");
    if (!platform::EnsurePrivateFolder(data)) return std::nullopt;
    return platform::WithTrailingSeparator(data);
}

std::string GetSamplesFolder() {
    const auto data = GetDataFolder();
    return data ? platform::JoinPath(*data, "Samples/") : std::string{};
}

std::optional<std::string> GetWindowsFolder() {
    return platform::SettingsFolder();
}

const std::vector<std::string>& SystemFolders() {
    return systemFolders;
}

void SetSystemFolders(std::vector<std::string> folders) {
    systemFolders = std::move(folders);
    referenceFolders.reset();
}

int GetPathRelation(std::string_view path) {
    const auto canonical = ExistingCanonical(path);
    return canonical ? GetCanonicalPathRelation(*canonical) : kPathUnknown;
}

int GetCanonicalPathRelation(const std::string& canonical) {
    const ReferenceFolders& reference = CanonicalReferenceFolders();
    if (reference.program) {
        if (const int relation = RelationTo(canonical, *reference.program)) {
            // Maps 1, 2 and 3 onto the program values of the enum: inside gives 1 + 3 - 1 = 3.
            return kPathIsProgramFolder + relation - 1;
        }
    }
    // Among several system folders, being one counts first, then lying inside
    // one, then containing one.
    int best = 0;
    for (const std::string& system : reference.system) {
        const int relation = RelationTo(canonical, system);
        // Ranks are compared, not the raw relations. With /usr and /usr/bin both listed, the path
        // /usr contains the second (2, rank 1) but is the first (1, rank 3), so 1 wins.
        if (kSystemPriority[relation] > kSystemPriority[best]) best = relation;
    }
    return best == 0 ? kPathUnrelated : kPathIsSystemFolder + best - 1;
}

bool IsBrowsableSubfolder(const std::string& canonicalFolder, const platform::FolderEntry& entry) {
    if (entry.kind != platform::EntryKind::Folder || entry.name.starts_with('.')) return false;
    switch (GetCanonicalPathRelation(platform::JoinPath(canonicalFolder, entry.name))) {
        case kPathUnrelated:
        // A folder that merely contains a reserved one stays open, since the reserved one is
        // refused when the walk reaches it.
        case kPathContainsProgramFolder:
        case kPathContainsSystemFolder:
            return true;
        default:
            return false;
    }
}
