// The folder tree's image list: six 16 x 16 pictures for each of the nine
// folder colours (index colour x 6 + kind), drawn by the program. Kinds 0
// and 2 are a closed folder, 1 and 3 an open one, 4 and 5 the desktop.
#pragma once

#include <QPixmap>
#include <vector>

inline constexpr int kFolderColourCount = 9;
inline constexpr int kFolderImagesPerColour = 6;

std::vector<QPixmap> FolderTreeImages();
