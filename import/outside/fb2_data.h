// The data of the earlier filing product that a migration takes over: the
// list file naming the folders to look in, the data folders themselves
// (recognised by their "info.idd" and "info.sig"), and the grouping of
// their page files into documents.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/document/import_service.h"

// The folders a migration list file names: when the file has a section, the
// ";"-separated pieces of "RegFolder", "FolderList" and "SubFolders" of
// section "OCRFB", in that order (text in the Windows Japanese code page is
// converted). Pieces that are no absolute path, or hold a ".." component or
// a control character, are left out, as is a value over 65535 bytes.
std::vector<std::string> ReadMigrationList(const std::string& listFile);

// True when the folder holds both "info.idd" and "info.sig".
bool IsFb2DataFolder(const std::string& folder);

// The documents formed by the page files among `names`: the names ending in
// ".TXT" (a page's text) or ".TXT.WRD" (a page image), ASCII case ignored,
// sorted by their upper-cased form; a text and an image of the same stem make
// one page (the image with the text attached, titled stem + ".BMP"); a
// lone text is titled stem + ".TXT", a lone image stem + ".BMP";
// consecutive pages whose stems differ only in their trailing digits make
// one document titled by that base ("NonTitle" when it is empty).
std::vector<ImportBatch> GroupFb2Pages(std::vector<std::string> names);

// The documents of a data folder's files (links and sub-folders left out),
// with the folder as their source; nothing when it cannot be listed.
std::optional<std::vector<ImportBatch>> ListFb2Documents(const std::string& folder);
