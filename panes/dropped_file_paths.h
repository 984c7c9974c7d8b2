// The paths of files dragged from a file manager: local file URLs only.
#pragma once

#include <string>
#include <vector>

class QDropEvent;
class QMimeData;

// The local files a drag carries, in its order, each path as the bytes of
// its name (a name that is not UTF-8 keeps its bytes, to be refused by
// name); none when it carries anything else.
std::vector<std::string> DroppedFilePaths(const QMimeData* data);

// The local files a drag from a file manager carries, its proposed action
// accepted; none, and the drag refused, when it carries anything else.
std::vector<std::string> AcceptFileDrag(QDropEvent& event);
