// Makes the database templates in "db" of the program folder given as the
// only argument: the folder database "info.mdb" (an empty folder database
// with its SysEnv row) and the search database "infos.mdb" (its four empty
// tables), both encrypted with the folder-database key of that program
// folder. Each file is written under a temporary name and renamed into place.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "platform/paths.h"
#include "search/search_schema.h"
#include "store/folder_db_key.h"
#include "store/folder_files.h"
#include "store/folder_schema.h"
#include "store/known_folders.h"
#include "store/sql_connection.h"

namespace {

bool MakeTemplate(const std::string& folder, const std::string& name,
                  bool (*createSchema)(SqlConnection&)) {
    const std::string temporary =
        platform::JoinPath(folder, std::string(platform::kReservedNamePrefix) + name + ".new");
    DeleteFileForce(temporary);
    DeleteFileForce(temporary + "-journal");
    SqlConnection connection;
    const bool made =
        connection.Open(temporary, FolderDbKey(), SqlOpenMode::Create) && createSchema(connection);
    if (!made) {
        std::fprintf(stderr, "cannot make the template %s: %s\n", name.c_str(),
                     connection.LastError().Description.c_str());
        return false;
    }
    connection.Close();
    const std::string target = platform::JoinPath(folder, name);
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::perror(target.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM-FOLDER\n", argv[0]);
        return 2;
    }
    SetProgramFolder(argv[1]);
    const std::string folder = platform::JoinPath(ProgramFolder(), "db");
    ::mkdir(folder.c_str(), 0755);
    const bool made = MakeTemplate(folder, "info.mdb", CreateFolderSchema) &&
                      MakeTemplate(folder, std::string(kSearchDatabaseFile), CreateSearchSchema);
    return made ? 0 : 1;
}
