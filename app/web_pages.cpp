/*
 * Passes the UTF-8 address to the desktop's handler; true means the request was accepted, not that
 * the page loaded.
 */
#include "app/web_pages.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/prompter.h"

bool OpenWebPage(std::string_view url) {
    if (QDesktopServices::openUrl(
            QUrl(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size()))))) {
        return true;
    }
    platform::Alert(
        "Webページが開けませんでした。\nWebブラウザがインストールされているか確認してください。");
    return false;
}
