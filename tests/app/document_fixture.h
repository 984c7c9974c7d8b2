// What the document and browser tests share: a program folder of the test
// program with the folder-database template, rows of documents and
// thumbnails for a folder database, and page files.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// Points the program folder at this test program's own, whose "db" holds a
// copy of the build's template.
void UseOwnProgramFolder();

// A document folder at `folder` (made when missing) holding the template
// with the statements run on it.
void MakeDocumentFolder(const std::string& folder, const std::vector<std::string>& statements);

// A single item titled `title` with the extension and picture level.
std::string ItemRow(int itemNo, const std::string& title, const std::string& ext, int imageLevel);

// A stored thumbnail of the given size.
std::string ThumbRow(int itemNo, int width, int height);

// A white PNG page.
void WritePng(const std::string& path, int width, int height);

}  // namespace testing_support
