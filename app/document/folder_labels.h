// The names of folders as the folder tree makes and edits them: cleaning an
// edited label, the message that refuses a label, and the name of a new
// folder.
#pragma once

#include <string>
#include <string_view>

// The label with blanks trimmed at both ends, then its trailing and then its
// leading run of points removed.
std::string CleanFolderLabel(std::string_view label);

// The message that refuses a cleaned label as a folder name (empty, or
// holding one of \ / : * ? " < > |); empty when the label may be used.
std::string FolderLabelProblem(std::string_view label);

// The first of 新しいフォルダ, 新しいフォルダ (2), (3), ... that `folder`
// (ending in "/") does not hold yet.
std::string NewFolderName(const std::string& folder);
