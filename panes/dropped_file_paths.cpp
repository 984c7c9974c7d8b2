/*
 * Turns a drag's URL list into byte paths and answers the drop event by whether any path came out.
 */
#include "panes/dropped_file_paths.h"

#include <QByteArray>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

std::vector<std::string> DroppedFilePaths(const QMimeData* data) {
    std::vector<std::string> paths;
    if (data == nullptr || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        // One URL that is not local discards the paths already gathered, so a mixed drag yields
        // none.
        if (!url.isLocalFile()) return {};
        // Decoding the escapes straight to bytes keeps a name such as "a%FFb", whose byte FF is
        // not UTF-8.
        paths.push_back(
            QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
    }
    return paths;
}

std::vector<std::string> AcceptFileDrag(QDropEvent& event) {
    std::vector<std::string> paths = DroppedFilePaths(event.mimeData());
    if (paths.empty()) {
        event.ignore();
    } else {
        event.acceptProposedAction();
    }
    return paths;
}
