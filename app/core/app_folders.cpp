/*
 * Sets the program folder, then keeps the data folder's path in one string that DataFolder returns
 * by reference.
 */
#include "app/core/app_folders.h"

#include "store/known_folders.h"

namespace {
std::string dataFolder;
}

const std::string& DataFolder() {
    return dataFolder;
}

bool InitAppFolders(std::string_view executablePath) {
    SetProgramFolder(ProgramFolderForExecutable(executablePath));
    dataFolder = GetDataFolder().value_or("");
    return !dataFolder.empty();
}
