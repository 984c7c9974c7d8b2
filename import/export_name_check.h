// The checks a name chosen in the export dialog must pass before a file is
// copied there: a full path into an existing folder, a file name the folder
// store does not keep for itself, one the file system takes, and no file
// already under it. The extension is put on first, so that every check
// sees the name the copy will have.
#pragma once

#include <string>
#include <string_view>

enum class ExportNameCheck {
    Accepted,
    EmptyName,      // "ファイル名を入力して下さい。"
    NotFullPath,    // "ファイル名はフルパスで入力して下さい。"
    MissingFolder,  // "入力されたパスが存在しません。\n入力し直して下さい。"
    EmptyFileName,  // "ファイル名を入力して下さい。"
    ReservedName,   // "このファイル名は使用できません。"
    InvalidName,    // "ファイル名が不正です。"
    Exists,  // "入力されたファイル名はすでに存在します。\n入力し直して下さい。"
};

struct ExportNameVerdict {
    ExportNameCheck check = ExportNameCheck::Accepted;
    // The path the file is copied to: the one typed, with "." and
    // `extension` appended when its file name has no ".".
    std::string path;
};

// Checks the path typed for an export; `extension` (without its dot, may be
// empty) is the exported file's own.
ExportNameVerdict CheckExportName(std::string_view typed, std::string_view extension);

// The message that tells the user why a name was refused; empty for
// Accepted.
std::string ExportNameMessage(ExportNameCheck check);
