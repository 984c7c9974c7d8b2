// Makes the sample documents of the program folder given as the only
// argument: its "Samples" folder, from which a new user's samples desktop is
// seeded. The root and three sub-folders hold a few documents, single items
// and stacks, whose pages this tool draws, each folder with its folder
// database (made from the template "db/info.mdb" already in the program
// folder). No thumbnails are stored: the program makes them when it first
// shows the documents. The set is built under a temporary name and renamed
// into place.
#include <sys/stat.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "store/folder_db.h"
#include "store/folder_files.h"
#include "store/known_folders.h"

namespace {

constexpr int kDate = 20240401;
constexpr QSize kPageSize(620, 877);  // A4 at 75 dpi
constexpr QSize kPhotoSize(640, 480);

struct Page {
    const char* heading;
    std::vector<const char*> lines;
};

struct Document {
    const char* title;
    std::vector<Page> pages;  // one page: a single item; more: a stack
    bool photo = false;       // a colour picture instead of a text page
};

struct Folder {
    const char* name;  // empty for the root
    std::vector<Document> documents;
};

const std::vector<Folder>& SampleFolders() {
    static const std::vector<Folder> folders = {
        {"",
         {{"はじめにお読みください",
           {{"モルテナベルノへようこそ",
             {"このデスクトップにはサンプルの文書が入っています。",
              "フォルダをクリックすると、その文書が右に表示されます。",
              "文書をダブルクリックするとビューワーで開きます。",
              "デスクトップは「追加／削除 ...」で登録できます。"}}}},
          {"会議資料",
           {{"会議資料", {"第２四半期 営業会議", "2024年4月1日", "営業部"}},
            {"議題", {"1. 前期の振り返り", "2. 今期の目標", "3. 新製品の販売計画"}},
            {"資料", {"売上推移", "地域別の実績", "来期の予算案"}}}},
          {"見積書",
           {{"御見積書",
             {"件名: 事務機器一式", "有効期限: 2024年4月30日", "合計金額: 128,000円"}}}}}},
        {"請求書",
         {{"請求書 2024年4月分",
           {{"御請求書", {"請求番号: 2024-0412", "品名: 保守サービス", "金額: 32,400円"}}}},
          {"請求書 2024年5月分",
           {{"御請求書", {"請求番号: 2024-0518", "品名: 消耗品", "金額: 8,640円"}}}}}},
        {"議事録",
         {{"定例会議 議事録",
           {{"定例会議 議事録", {"日時: 2024年4月8日 10:00", "場所: 第一会議室"}},
            {"決定事項", {"1. 次回は4月15日", "2. 資料は前日までに共有する"}}}},
          {"企画会議 議事録",
           {{"企画会議 議事録", {"日時: 2024年4月10日 14:00", "議題: 展示会の準備"}}}}}},
        {"写真", {{"新緑", {{"新緑", {}}}, true}}},
    };
    return folders;
}

QFont PageFont(int pixels, bool bold = false) {
    QFont font("Noto Sans CJK JP");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QImage DrawTextPage(const Page& page, int number, int count) {
    QImage image(kPageSize, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(Qt::black);
    painter.setFont(PageFont(30, true));
    painter.drawText(QRect(40, 60, kPageSize.width() - 80, 50), Qt::AlignCenter,
                     QString::fromUtf8(page.heading));
    painter.fillRect(60, 120, kPageSize.width() - 120, 2, Qt::black);
    painter.setFont(PageFont(18));
    int y = 170;
    for (const char* line : page.lines) {
        painter.drawText(QPoint(70, y), QString::fromUtf8(line));
        painter.fillRect(70, y + 12, kPageSize.width() - 140, 1, QColor(160, 160, 160));
        y += 48;
    }
    if (count > 1) {
        painter.setFont(PageFont(14));
        painter.drawText(QRect(0, kPageSize.height() - 60, kPageSize.width(), 30), Qt::AlignCenter,
                         QString("- %1 / %2 -").arg(number).arg(count));
    }
    return image;
}

QImage DrawPhoto() {
    QImage image(kPhotoSize, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kPhotoSize.height());
    sky.setColorAt(0, QColor(110, 170, 230));
    sky.setColorAt(1, QColor(215, 235, 250));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 240, 190));
    painter.drawEllipse(QPoint(500, 110), 45, 45);
    painter.setBrush(QColor(70, 140, 70));
    painter.drawEllipse(QRect(-200, 280, 700, 400));
    painter.setBrush(QColor(100, 170, 80));
    painter.drawEllipse(QRect(250, 320, 650, 360));
    return image;
}

bool Fail(const std::string& what) {
    std::fprintf(stderr, "make_samples: %s\n", what.c_str());
    return false;
}

bool Registered(CFolderDB& db, std::int32_t code, const std::string& what) {
    return code == 0 || Fail(what + ": " + db.GetLastError().Message);
}

// Draws the document's pages into the folder and registers them: one page
// as a single item, several as the pages of a stack.
bool AddDocument(CFolderDB& db, const std::string& folder, const Document& document) {
    const int count = static_cast<int>(document.pages.size());
    std::vector<ObjectKey> pages;
    for (int number = 1; number <= count; ++number) {
        const Page& page = document.pages[static_cast<std::size_t>(number - 1)];
        ItemInfo item;
        item.Title = document.title;
        if (count > 1) item.Title += "の" + std::to_string(number) + "頁目";
        item.ItemExt = document.photo ? "jpg" : "png";
        item.ImageLevel = 1;
        item.OfficialDate = item.LastModifiedDate = item.LastAccessedDate = kDate;
        const std::string file = platform::JoinPath(folder, item.Title + "." + item.ItemExt);
        const QImage image = document.photo ? DrawPhoto() : DrawTextPage(page, number, count);
        if (!image.save(QString::fromStdString(file), nullptr, 90))
            return Fail("cannot write " + file);
        if (!Registered(db, db.RegisterItem(item), file)) return false;
        pages.push_back({ObjectKey::kItem, item.ItemNo});
    }
    if (count == 1) return true;
    StackInfo stack;
    stack.StackTitle = document.title;
    stack.OfficialDate = stack.LastModifiedDate = stack.LastAccessedDate = kDate;
    return Registered(db, db.MergeN(stack, pages), document.title);
}

bool MakeFolder(const std::string& folder, const Folder& samples) {
    ::mkdir(folder.c_str(), 0755);
    CFolderDB db;
    const std::string templateFolder = platform::JoinPath(ProgramFolder(), "db");
    if (!Registered(db, db.InitFolder(templateFolder, folder), folder) ||
        !Registered(db, db.OpenFolder(folder, 0), folder)) {
        return false;
    }
    for (const Document& document : samples.documents) {
        if (!AddDocument(db, folder, document)) return false;
    }
    return Registered(db, db.CloseFolder(), folder);
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM-FOLDER\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    SetProgramFolder(argv[1]);
    const std::string target = platform::JoinPath(ProgramFolder(), "Samples");
    const std::string building =
        platform::JoinPath(ProgramFolder(), std::string(platform::kReservedNamePrefix) + "Samples");
    // A leftover that cannot be removed makes the folders below fail.
    static_cast<void>(RecycleOrDeletePath(building, true));
    ::mkdir(building.c_str(), 0755);
    for (const Folder& folder : SampleFolders()) {
        if (!MakeFolder(platform::JoinPath(building, folder.name), folder)) return 1;
    }
    // An old set that cannot be removed makes the rename below fail.
    static_cast<void>(RecycleOrDeletePath(target, true));
    if (std::rename(building.c_str(), target.c_str()) != 0) {
        std::perror(target.c_str());
        return 1;
    }
    return 0;
}
