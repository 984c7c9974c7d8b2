// Makes the folder database template "db/info.mdb" in the program folder
// given as the only argument: an empty folder database with its SysEnv row,
// encrypted with the folder-database key of that program folder. The file is
// written under a temporary name and renamed into place.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/paths.h"
#include "store/folder_db_key.h"
#include "store/folder_files.h"
#include "store/folder_schema.h"
#include "store/known_folders.h"
#include "store/sql_connection.h"

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM-FOLDER\n", argv[0]);
        return 2;
    }
    SetProgramFolder(argv[1]);
    const std::string folder = platform::JoinPath(ProgramFolder(), "db");
    ::mkdir(folder.c_str(), 0755);
    const std::string temporary =
        platform::JoinPath(folder, std::string(platform::kReservedNamePrefix) + "info.mdb.new");
    DeleteFileForce(temporary);
    DeleteFileForce(temporary + "-journal");
    SqlConnection connection;
    const bool made = connection.Open(temporary, FolderDbKey(), SqlOpenMode::Create) &&
                      CreateFolderSchema(connection);
    if (!made) {
        std::fprintf(stderr, "cannot make the template: %s\n",
                     connection.LastError().Description.c_str());
        return 1;
    }
    connection.Close();
    const std::string target = platform::JoinPath(folder, "info.mdb");
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::perror(target.c_str());
        return 1;
    }
    return 0;
}
