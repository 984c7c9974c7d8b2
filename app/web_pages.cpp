#include "app/web_pages.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/prompter.h"

bool OpenWebPage(std::string_view url) {
    if (QDesktopServices::openUrl(
            QUrl(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size()))))) {
        return true;
    }
    platform::CurrentPrompter().notify(
        {"Webページが開けませんでした。\nWebブラウザがインストールされているか確認してください。",
         "", platform::PromptIcon::Critical});
    return false;
}
