// The texts the scanner front end shows, in message boxes captioned
// "ｽｷｬﾝ".
#pragma once

namespace scanfront {

// Half-width kana takes three bytes a character in UTF-8, so this caption of four characters is
// twelve bytes long; a byte count says nothing about its width.
inline constexpr const char* kScanCaption = "ｽｷｬﾝ";
inline constexpr const char* kPageLimitText = "最大登録件数を超えました";
inline constexpr const char* kChooseDriverText = "ｽｷｬﾝ前に､ｽｷｬﾅﾄﾞﾗｲﾊﾞを選択してください";
// The default LoadDirectDriver shows this before it answers false.
inline constexpr const char* kNoDirectDriverText = "専用ﾄﾞﾗｲﾊﾞのDLLがみつかりません";
inline constexpr const char* kNoFeederPaperText = "ADFに原稿がありません、読込みを終了します";
inline constexpr const char* kNotConnectedText = "ｽｷｬﾅｰが正しく接続されていません";
inline constexpr const char* kScanErrorText = "ｽｷｬﾝ中にｴﾗｰが発生しました";
inline constexpr const char* kUnknownScanErrorText = "ｽｷｬﾝ中に原因不明のｴﾗｰが発生しました";
inline constexpr const char* kScannerSetNotWrittenText =
    "ｽｷｬﾅの設定をTwainScanner.iniに書き込めませんでした";

}  // namespace scanfront
