// The folder colour file "info.ini" of a folder, and the folder-tree icons
// that the colour selects. The file holds one value under "CleanUp" whose
// bits 8 to 11 are the colour.
#pragma once

#include <string>

// The colour (0 to 15) carried by an "info.ini" value.
constexpr int FolderColourOf(int value) {
    return (value >> 8) & 0xF;
}

// The value stored in the file, read from its first 1024 bytes; `defaultValue`
// when the file cannot be read or holds no value after its section header.
int ReadFolderInfo(const std::string& path, int defaultValue);

// Writes the file whole with `valueText` as the value. False, with nothing
// changed, when it cannot be written (a read-only file included) or the text
// would break the file's lines.
bool WriteFolderInfo(const std::string& path, const std::string& valueText);

// The tree's icon indices for a folder of the given value: the root shows one
// icon, other folders a closed and an open (selected) one.
void GetFolderImageIndex(bool isRoot, int value, int& image, int& selectedImage);
