// The clipboard format the program copies its documents in, between its own
// windows and its running instances: a MIME type of its own.
#pragma once

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

inline constexpr const char* kFilingClipboardMimeType = "application/x-kvtfiling3cbformat";

// The clipboard's data when it holds documents the program copied; null
// otherwise.
inline const QMimeData* ClipboardDocuments() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasFormat(kFilingClipboardMimeType)) return nullptr;
    return data;
}

}  // namespace platform
