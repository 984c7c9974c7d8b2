/*
 * Turns a message number into its Japanese text and shows it with the main window raised.
 * ShowTwainMessage looks the number up and passes the text to ShowTwainWarning, which callers with
 * a finished text use directly.
 */
#include "twainport/twain_messages.h"

#include "platform/prompter.h"

namespace twainport {
namespace {

constexpr const char* kCaption = "ｽｷｬﾝ";
constexpr const char* kUnknownError = "ｽｷｬﾝ中に原因不明のｴﾗｰが発生しました";

const char* TextOf(TwainMessage message) {
    switch (message) {
        case TwainMessage::NoMemory:
            return "メモリーが確保できません";
        case TwainMessage::NoManager:
            return "TWAINのDLLがみつかりません";
        case TwainMessage::NoAccess:
            return "TWAINにアクセスできません";
        case TwainMessage::NoImageInfo:
            return "ｽｷｬﾝからｲﾒｰｼﾞ情報が取得できません";
        case TwainMessage::TransferFailed:
            return "ｽｷｬﾝ中にｴﾗｰが発生しました";
        case TwainMessage::NotConnected:
            return "ｽｷｬﾅが正しく接続されていません";
        case TwainMessage::EndTransferFailed:
            return "ｽｷｬﾝ中にｴﾗｰが発生しました、ｽｷｬﾝできませんでした";
        case TwainMessage::UnknownError:
            return kUnknownError;
        case TwainMessage::ColourImageFailed:
            return "カラー画像の処理中にエラーが発生しました";
        case TwainMessage::ImageFailed:
            return "画像の処理中にエラーが発生しました";
    }
    // Reached by a number cast to the enum that has no case, such as 2; null sends
    // ShowTwainMessage to its fallback.
    return nullptr;
}

}  // namespace

void ShowTwainMessage(TwainMessage message) {
    const char* text = TextOf(message);
    if (text == nullptr) {
        // UnknownError itself has the same text but goes the Warn way; Alert is kept for numbers
        // that TextOf does not know.
        platform::Alert(kUnknownError, kCaption, platform::Raise::MainWindow);
        return;
    }
    ShowTwainWarning(text);
}

void ShowTwainWarning(const std::string& text) {
    platform::Warn(text, kCaption, platform::Raise::MainWindow);
}

}  // namespace twainport
