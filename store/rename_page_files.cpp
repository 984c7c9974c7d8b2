/*
 * Moves a page file and then its attached text to new names, without replacing what stands there,
 * and reports which of the two moved. If the text cannot follow, the page file is moved back. The
 * same flags drive the later undo, which touches just the files that were moved.
 */
#include "store/rename_page_files.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/atomic_file.h"
#include "platform/paths.h"

namespace {

// lstat looks at a link itself, so a dangling link still counts as existing.
bool Exists(const std::string& path, struct stat& status) {
    return ::lstat(path.c_str(), &status) == 0;
}

// Renames without replacing; where `to` names `from` itself (a change of
// case on a file system that ignores case) through a name of its own first.
int MoveFile(const std::string& from, const std::string& to) {
    const int moved = platform::RenameWithoutReplacing(from, to);
    struct stat source {};
    struct stat target {};
    // Only EEXIST with equal device and inode numbers leads to the detour below; a different file
    // under the target name, or another error, is returned as it is.
    if (moved != EEXIST || !Exists(from, source) || !Exists(to, target) ||
        source.st_dev != target.st_dev || source.st_ino != target.st_ino)
        return moved;
    const std::string between = from + ".renaming";
    const int first = platform::RenameWithoutReplacing(from, between);
    if (first != 0) return first;
    const int second = platform::RenameWithoutReplacing(between, to);
    // The file goes back to its first name, and the error returned stays that of the failed second
    // step.
    if (second != 0) platform::RenameWithoutReplacing(between, from);
    return second;
}

PageRenameOutcome PageFailure(int error) {
    if (error == EEXIST) return PageRenameOutcome::NameTaken;
    if (error == ENAMETOOLONG) return PageRenameOutcome::NameTooLong;
    return PageRenameOutcome::Failed;
}

std::string TextName(const std::string& name, const std::string& textExt) {
    return name + "." + textExt;
}

}  // namespace

PageRename RenamePageFiles(const std::string& folder, const std::string& oldName,
                           const std::string& newName, const std::string& textExt) {
    PageRename done;
    const std::string oldPage = platform::JoinPath(folder, oldName);
    const std::string newPage = platform::JoinPath(folder, newName);
    struct stat status {};
    if (Exists(oldPage, status)) {
        // Renaming needs write permission on the folder, not on the file, so the owner's write bit
        // has to be checked here.
        if ((status.st_mode & S_IWUSR) == 0) return {PageRenameOutcome::ReadOnly};
        const int moved = MoveFile(oldPage, newPage);
        if (moved != 0) return {PageFailure(moved)};
        done.pageMoved = true;
    }
    if (textExt.empty()) return done;
    const std::string oldText = TextName(oldPage, textExt);
    if (!Exists(oldText, status)) return done;
    if (MoveFile(oldText, TextName(newPage, textExt)) == 0) {
        done.textMoved = true;
        return done;
    }
    if (done.pageMoved) MoveFile(newPage, oldPage);
    return {PageRenameOutcome::TextFailed};
}

void UndoPageRename(const std::string& folder, const std::string& oldName,
                    const std::string& newName, const std::string& textExt,
                    const PageRename& done) {
    const std::string oldPage = platform::JoinPath(folder, oldName);
    const std::string newPage = platform::JoinPath(folder, newName);
    if (done.pageMoved) MoveFile(newPage, oldPage);
    if (done.textMoved) MoveFile(TextName(newPage, textExt), TextName(oldPage, textExt));
}
