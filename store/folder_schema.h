// The schema of a folder database "info.mdb", in one place: its tables,
// columns and unique keys, and the one SysEnv row of a new database. The
// template generator makes the template from it; tests compare databases
// against it.
#pragma once

#include <cstdint>
#include <string_view>

#include "store/sql_connection.h"

// The DatabaseVersion of every folder database this program accepts.
inline constexpr std::int32_t kFolderDatabaseVersion = 10000;
// The ApplicationVersion of a database that still needs the upgrade, and the
// one the upgrade (and a new database) carries.
inline constexpr std::string_view kApplicationVersionBeforeUpgrade = "1.0";
inline constexpr std::string_view kApplicationVersionCurrent = "3.0";

// Makes the tables and keys of a folder database and its one SysEnv row in
// the (empty) database of `connection`, in one transaction.
bool CreateFolderSchema(SqlConnection& connection);
