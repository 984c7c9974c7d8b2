// The pages of one print command in print-page order (print page n is entry
// n - 1): each page's file and whether it is an image. Every page counted
// has its entry; a stack page whose record cannot be read keeps its place,
// marked unreadable, so that the pages after it print their own files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/item_entry.h"

class CFolderDB;

class PrintList {
public:
    enum class Kind { Image, Other, Unreadable };
    struct Page {
        std::string file;  // empty for an unreadable page
        Kind kind = Kind::Unreadable;

        friend bool operator==(const Page&, const Page&) = default;
    };

    // Appends the pages of the document `entry` of the folder `folder`
    // (the current folder of `db`): a stack's pages in page order, or the
    // single item. A record that cannot be read is shown; a stack whose
    // own record fails and an item whose record fails are left out.
    void AddDocument(CFolderDB& db, const std::string& folder, const ItemEntry& entry);

    int Count() const { return static_cast<int>(pages_.size()); }
    const std::vector<Page>& Pages() const { return pages_; }
    // Print page `page`, from 1.
    const Page& At(int page) const { return pages_.at(static_cast<std::size_t>(page - 1)); }

private:
    void Add(const std::string& folder, const ItemInfo& item);

    std::vector<Page> pages_;
};
