/*
 * Looks up the menu text and prompt of a command by its id in one constant table, and cuts a
 * prompt into its status bar and tooltip parts. CommandMenuText and CommandPrompt go through Find
 * and give back views into the table; such a prompt can then be passed to StatusTipOfPrompt or
 * ToolTipOfPrompt for one of its two parts. The table never changes at run time, so the calls need
 * no order.
 */
#include "app/core/command_strings.h"

#include "app/core/command_ids.h"

namespace {

// Both views point at string literals, which live as long as the program, so a view handed out
// stays valid.
struct CommandText {
    int id;
    // In menu text "&" marks the letter that picks the item from the keyboard, and what follows a
    // tab is the shortcut shown beside it. The shortcut is only text here; changing it does not
    // bind another key.
    std::string_view menu;
    // Empty for a row without a prompt; a prompt with no line break has a status text but no
    // tooltip.
    std::string_view prompt;
};

// Different ids may carry the same text: kCmdArrangeEqually and kCmdArrangeEvenly share a menu
// text, but only the first has a prompt. So a text cannot tell which command it belongs to; the id
// must.
constexpr CommandText kCommandTexts[] = {
    {kCmdAppAbout, "バージョン情報(&A)...", "バージョン情報を表示します。\nバージョン情報"},
    {kCmdAppExit, "終了(&X)", "アプリケーションを終了します。\n終了"},
    {kCmdFilePrint, "印刷(&P)...\tCtrl+P", "選択した文書を印刷します。\n印刷"},
    {kCmdFilePrintSetup, "プリンタの設定(&R)...",
     "プリンタと印刷オプションを変更します。\n印刷設定"},
    {kCmdViewToolBar, "ツールバー(&T)", "ツールバーの表示/非表示を切り替えます。\nツールバー"},
    {kCmdViewStatusBar, "ステータスバー(&S)",
     "ステータスバーの表示/非表示を切り替えます。\nステータスバー"},
    {kCmdToggleAppBar, "アプリケーションバー(&A)",
     "アプリケーションバーの表示/非表示を切り替えます。\nアプリケーションバー"},
    {kCmdToggleDesktopBar, "デスクトップバー(&D)",
     "デスクトップバーの表示/非表示を切り替えます。\nデスクトップバー"},
    {kCmdScan, "スキャン(&S)...", "スキャナから文書を読み込みます。\nスキャン"},
    {kCmdChooseScanner, "ｽｷｬﾅﾄﾞﾗｲﾊﾞの選択(&D)...",
     "スキャンに使うスキャナドライバを選択します。\nｽｷｬﾅﾄﾞﾗｲﾊﾞの選択"},
    {kCmdSearch, "検索(&F)...", "文書を検索します。\n検索"},
    {kCmdSettings, "環境設定(&S)...", "このアプリケーションの動作環境を設定します。\n環境設定"},
    {kCmdArrangeEqually, "等間隔に整列(&U)", "サムネイルを等間隔に整列します。\n等間隔に整列"},
    {kCmdHelp, "ヘルプ(&H)", "ヘルプを表示します。\nヘルプ"},
    {kCmdRotateRight, "右９０度(&R)", "画像を右へ90度回転します。\n右回転"},
    {kCmdRotateLeft, "左９０度(&L)", "画像を左へ90度回転します。\n左回転"},
    {kCmdRotate180, "１８０度(&C)", "画像を180度回転します。\n180度回転"},
    {kCmdMakeStack, "スタック(&S)", "選択した文書を１つの文書にまとめます。\nスタック"},
    {kCmdUnstackPage, "１頁解除(&U)", "文書の表示中の頁を解除します。\n１頁解除"},
    {kCmdUnstackAll, "全頁解除(&V)", "文書の全ての頁を解除します。\n全頁解除"},
    {kCmdArrangeEvenly, "等間隔に整列(&U)", ""},
    {kCmdSortByTitle, "タイトル順(&N)", ""},
    {kCmdSortByOfficialDate, "正式発行日順(&P)", ""},
    {kCmdSortByModifiedDate, "最終更新日順(&U)", ""},
    {kCmdSortByAccessedDate, "最終参照日順(&R)", ""},
    {kCmdToggleAutoSort, "サムネイルの自動整列(&A)", ""},
    {kCmdCopy, "コピー(&C)\tCtrl+C", ""},
    {kCmdPaste, "貼り付け(&P)\tCtrl+V", ""},
    {kCmdDeleteDocuments, "削除(&D)\tDel", ""},
    {kCmdSelectAll, "全てを選択(&A)\tCtrl+A", ""},
    {kCmdExport, "エクスポート(&E)...", ""},
    {kCmdNewFolderOfTree, "フォルダの新規作成(&N)\tCtrl+N", ""},
    {kCmdRenameTitle, "タイトルの変更(&R)...", ""},
    {kCmdProperties, "プロパティ(&K)...", ""},
    {kCmdOpen, "開く(&O)\tCtrl+O", ""},
    {kCmdDuplicate, "複製(&Y)", ""},
    {kCmdPageOrder, "頁並べ替え(&O)...", ""},
    {kCmdListMode, "リスト表示(&L)", ""},
    {kCmdThumbnailMode, "サムネイル表示(&G)", ""},
    {kCmdRefreshFolder, "最新の情報に更新(&R)", ""},
    {kCmdConvertToPdf, "PDFに変換(&P)", ""},
    {kCmdRegenerateThumbnails, "サムネイルの更新(&T)", ""},
    {kCmdViewerHelp, "ヘルプ(&H)", "ヘルプを表示します。\nヘルプ"},
    {kCmdHomePage, "ホームページ(&W)", "ホームページを開きます。\nホームページ"},
    {kCmdEditDesktops, "追加／削除 ...",
     "デスクトップを追加または削除します。\nデスクトップの追加／削除"},
    {kCmdExchangeMedia, "メディア入替", "リムーバブルメディアを交換します。\nメディア入替"},
    {kCmdEditDesktopsMenu, "デスクトップの追加／削除(&E)...",
     "デスクトップを追加または削除します。\nデスクトップの追加／削除"},
    {kCmdExchangeMediaMenu, "メディア入れ替え(&X)...",
     "リムーバブルメディアを交換します。\nメディア入替"},
    {kCmdViewerBack, "ブラウザに戻る(&C)", "ブラウザに戻ります。\nブラウザに戻る"},
    {kCmdViewerFrameImage, "画像表示", "画像だけを表示します。\n画像表示"},
    {kCmdViewerFrameText, "テキスト表示", "画像とテキストを表示します。\nテキスト表示"},
    {kCmdViewerFrameInfo, "情報表示", "画像と登録情報を表示します。\n情報表示"},
    {kCmdViewerFrameTile, "並べて表示", "画像、テキストと登録情報を並べて表示します。\n並べて表示"},
    {kCmdViewerDocumentTitle, "文書タイトルの変更(&S)...", "文書のタイトルを変更します。"},
    {kCmdViewerPageTitle, "頁タイトルの変更(&R)...", "頁のタイトルを変更します。"},
    {kCmdViewerFileBack, "ブラウザに戻る(&C)", "ブラウザに戻ります。\nブラウザに戻る"},
    {kCmdViewerUndo, "元に戻す(&U)\tCtrl+Z", "直前の操作を元に戻します。\n元に戻す"},
    {kCmdViewerCut, "切り取り(&T)\tCtrl+X",
     "選択範囲を切り取ってクリップボードに移動します。\n切り取り"},
    {kCmdViewerCopy, "コピー(&C)\tCtrl+C", "選択範囲をクリップボードにコピーします。\nコピー"},
    {kCmdViewerPaste, "貼り付け(&P)\tCtrl+V", "クリップボードの内容を貼り付けます。\n貼り付け"},
    {kCmdViewerDelete, "削除(&D)", "選択範囲を削除します。\n削除"},
    {kCmdViewerSelectAll, "全てを選択(&A)\tCtrl+A", "全てを選択します。\n全てを選択"},
    {kCmdViewerTitleBar, "メインツールバー(&M)",
     "メインツールバーの表示/非表示を切り替えます。\nメインツールバー"},
    {kCmdViewerImageBar, "画像ツールバー(&I)",
     "画像ツールバーの表示/非表示を切り替えます。\n画像ツールバー"},
    {kCmdViewerStatusBar, "ステータスバー(&S)",
     "ステータスバーの表示/非表示を切り替えます。\nステータスバー"},
    {kCmdViewerPreviousPage, "前の頁(&P)\tCtrl+Left", "前の頁を表示します。\n前の頁"},
    {kCmdViewerNextPage, "次の頁(&N)\tCtrl+Right", "次の頁を表示します。\n次の頁"},
    {kCmdViewerPreviousDocument, "前の文書(&B)\tCtrl+Up", "前の文書を表示します。\n前の文書"},
    {kCmdViewerNextDocument, "次の文書(&F)\tCtrl+Down", "次の文書を表示します。\n次の文書"},
    {kCmdToolDrag, "ドラッグ(&D)", "画像データの表示位置を移動します。\nドラッグ"},
    {kCmdToolFit, "フィット", "画像データを画像ウィンドウ内で全体表示します。\nフィット"},
    {kCmdToolFitWidth, "横フィット",
     "画像データを画像ウィンドウの幅に合わせて表示します。\n横フィット"},
    {kCmdToolFitHeight, "縦フィット",
     "画像データを画像ウィンドウの高さに合わせて表示します。\n縦フィット"},
    {kCmdToolZoom, "拡大/縮小(&Z)", "画像データを拡大/縮小表示します。\n拡大／縮小"},
    {kCmdToolOcr, "OCR(&O)", "指定する領域内を文字認識します。日本語と英語を認識できます。\nOCR"},
    {kCmdToolRotate, "回転(&R)...", "画像データを回転します。\n回転"},
};

// Scans from the top and stops at the first match, so a second row with the same id would never be
// reached.
const CommandText* Find(int id) {
    for (const CommandText& text : kCommandTexts) {
        if (text.id == id) return &text;
    }
    return nullptr;
}

}  // namespace

std::string_view CommandMenuText(int id) {
    const CommandText* text = Find(id);
    return text ? text->menu : std::string_view{};
}

std::string_view CommandPrompt(int id) {
    const CommandText* text = Find(id);
    // An unknown id and a row with an empty prompt give the same empty view, so a caller cannot
    // tell them apart here.
    return text ? text->prompt : std::string_view{};
}

std::string_view ToolTipOfPrompt(std::string_view prompt) {
    // Searching by byte suits the Japanese texts: in UTF-8 no byte of a multi-byte character
    // equals a line break.
    const std::size_t lineBreak = prompt.find('\n');
    // Without this test npos + 1 would wrap to 0 and the whole prompt would come back as its
    // tooltip.
    return lineBreak == std::string_view::npos ? std::string_view{} : prompt.substr(lineBreak + 1);
}

std::string_view StatusTipOfPrompt(std::string_view prompt) {
    // When there is no line break, find gives npos and substr takes the whole prompt.
    return prompt.substr(0, prompt.find('\n'));
}
