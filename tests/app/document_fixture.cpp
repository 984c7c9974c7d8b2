/*
 * Builds the real folders and page files that document tests work on. A document folder is a copy
 * of the template database with SQL statements run over it; the row builders only return such
 * statements, which take effect once MakeDocumentFolder gets them.
 */
#include "tests/app/document_fixture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <cstdlib>

#include "platform/paths.h"
#include "store/known_folders.h"
#include "tests/store/folder_db_test_support.h"

namespace testing_support {

void UseOwnProgramFolder() {
    // Built on the first call and kept for the life of the process; later calls only point the
    // program folder at it again.
    static const std::string folder = [] {
        const std::string program = platform::JoinPath(std::getenv("HOME"), "program");
        ::mkdir(program.c_str(), 0700);
        // Comes after the mkdir above, since mkdir makes one level only.
        MakeDocumentFolder(platform::JoinPath(program, "db"), {});
        return platform::WithTrailingSeparator(program);
    }();
    SetProgramFolder(folder);
}

void MakeDocumentFolder(const std::string& folder, const std::vector<std::string>& statements) {
    ::mkdir(folder.c_str(), 0700);
    store_testing::CopyTemplateInto(folder);
    if (!statements.empty()) {
        store_testing::Execute(platform::JoinPath(folder, "info.mdb"), statements);
    }
}

// The extension goes into the title as well: (3, "doc", "pdf", 0) gives ItemTitle 'doc.pdf' and
// ItemExt 'pdf'. Arguments are inserted unescaped, so they must hold no single quote.
std::string ItemRow(int itemNo, const std::string& title, const std::string& ext, int imageLevel) {
    return "INSERT INTO ItemMST(ItemNo, ItemTitle, ItemExt, ImageLevel, OfficialDate) VALUES(" +
           std::to_string(itemNo) + ", '" + title + "." + ext + "', '" + ext + "', " +
           std::to_string(imageLevel) + ", 20240301)";
}

std::string ThumbRow(int itemNo, int width, int height) {
    return "INSERT INTO ThumbMST(ItemNo, ThumbDateTime, ThumbSizeX, ThumbSizeY, ThumbData) "
           "VALUES(" +
           std::to_string(itemNo) + ", 45000.5, " + std::to_string(width) + ", " +
           std::to_string(height) + ", x'00')";
}

void WritePng(const std::string& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    ASSERT_TRUE(image.save(QString::fromStdString(path), "PNG"));
}

}  // namespace testing_support
