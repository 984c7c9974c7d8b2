// The schema of a desktop's search database "infos.mdb", in one place: the
// folders of the last search, the scratch table of the folder being searched
// and the hits. The template generator makes the template "db/infos.mdb"
// from it, and opening a desktop's file checks the file against it.
#pragma once

#include <string_view>

#include "store/sql_connection.h"

// The file in a desktop's root folder, and the template's name in the
// program folder's "db".
inline constexpr std::string_view kSearchDatabaseFile = "infos.mdb";

// Makes the four tables and their indexes in the (empty) database of
// `connection`, in one transaction:
//   FolderMST(FolderNo, FolderPath, "Check"): one row per searched folder;
//     "Check" is a keyword of the engine and is always written quoted.
//   ItemWork(ItemNo, HitFlag default 0): the items of the folder searched.
//   HitItem(FolderNo, ItemNo) and HitStack(FolderNo, StackNo): the hits,
//     each indexed on (FolderNo, number).
bool CreateSearchSchema(SqlConnection& connection);

// True when the main database of `connection` holds the four tables with
// all their columns.
bool HasSearchSchema(SqlConnection& connection);
