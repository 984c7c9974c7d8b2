// The fixture desktop of the search tests: document folders made through the
// folder store, with titles, words, dates, extensions, text files, attached
// texts, thumbnails and annotations, plus a folder holding only the database
// files and one holding only a sub-folder. ItemNo and StackNo are given by
// the store in the order below (items 1, 2, ...; stacks merged in order).
//
// Walk order from the root, with the FolderNo a new search over the whole
// desktop gives (the root itself holds only sub-folders: no number):
//   1 "A 見積'書"
//   2 "B 100%_請求"
//   3 "C 報告;?#"
//   - "D 親"              only the sub-folder "E 子"
//   4 "D 親/E 子"         colour 2 in its "info.ini"
//   - "F 空"              only "info.mdb" and "info.ini"
//   5 "G 日本語 文書"
//
// Documents: ItemNo, name, kind, dates official/modified/accessed, words
// (C creator, K keyword, M comment), text ("text": a text file, level 3;
// "attached": an image page's attached text "<name>.txt"), thumbnail size,
// annotation (ann). Pages of a stack are named "<stack>-<page>".
//   1 A: 1 見積書.txt      text 20240110/20240110/20240301 C山田太郎 K見積 M至急
//                           "東京タワーの見積です。金額は100%確定。"
//        2 Invoice.TXT     text 20240131/20240201/20240201 CSmith
//                           "Invoice total: 5,000 yen"
//        3 会議-1.jpg      image 0/0/0 K会議, thumb 80x60
//        4 会議-2.jpg      image 20240220/20240220/20240220, attached
//                           "議事録 決定事項 東京", thumb 60x90, ann
//        5 会議-3.jpg      image 0/0/0, thumb 70x70
//        6 photo.JPG       image 20231231/20231231/20231231 M社外秘, thumb 120x90, ann
//        stack 1 "会議資料" = items 3, 4, 5; CurPageNo 2; 20240215/20240216/20240217
//   2 B: 1 100%_達成.txt   text 20240301/20240301/20240301 K50%off Ma_b
//                           "東京支店 売上100%_達成"
//        2 100%X達成.txt   text 20240302/20240302/20240302 K50Xoff MaXb "大阪支店"
//        3 1000達成.txt    text 20240303/20240303/20240303 "名古屋支店"
//        4 abc.txt         text 20240304/20240304/20240304 CO'Brien K[abc]*?# MC:\tmp
//                           "abc"
//        5 ａｂｃ.txt      text 20240305/20240305/20240305 Kx[abc]y "ａｂｃ"
//   3 C: 1 報告-1.png      image 0/0/0, attached "東京の報告", thumb 50x70
//        2 報告-2.png      image 0/0/0, thumb 90x40
//        stack 1 "報告書" = items 1, 2; CurPageNo 1; 20240501/20240502/20240503
//        3 c1.txt          text 20240510/20240510/20240510 "東京 一"
//        4 c2.txt          text 20240511/20240511/20240511 "東京 二"
//        5 c3.txt          text 20240512/20240512/20240512 "東京 三"
//        6 memo.doc        not searched as text 20240513/20240513/20240513 C山田花子
//        7 scan.TIF        image 20240514/20240514/20240514 Kスキャン, thumb 100x140, ann
//   4 E: 1 東京出張.txt    text 20240601/20240601/20240601 C山田太郎 "東京 出張 報告"
//        2 大阪.txt        text 20240602/20240602/20240602 "大阪 出張"
//        3 旅費-1.jpg      image 0/0/0, thumb 80x80
//        4 旅費-2.jpg      image 0/0/0, thumb 80x80
//        stack 1 "旅費" = items 3, 4; CurPageNo 2; 20240603/20240603/20240603
//   5 G: 1 g1.txt          text 20240701/20240701/20240701 "東京都"
//        2 g2.txt          text 20240702/20240702/20240702 "京都"
//        3 g3.TXT          text 20240703/20240703/20240703 "とうきょう 東京"
//        4 写真.jpeg       image 20240704/20240704/20240704, thumb 64x48
// Every document has its file in the folder (an image's a few bytes that are
// no picture). The term "東京" is in a text of every document folder.
#pragma once

#include <string>
#include <vector>

namespace search_testing {

struct FixtureDesktop {
    std::string root;  // without a trailing "/"
    // The document folders' paths by FolderNo - 1, in walk order.
    std::vector<std::string> folders;
    std::string onlySubFolders;  // "D 親"
    std::string onlyDatabase;    // "F 空"

    const std::string& Folder(int folderNo) const { return folders.at(folderNo - 1); }
};

// Makes the desktop in the existing, empty folder `root`, with the build's
// program folder in use (store_testing::UseBuildProgramFolder). A step that
// fails fails the running test.
FixtureDesktop MakeFixtureDesktop(const std::string& root);

}  // namespace search_testing
