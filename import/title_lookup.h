// What the naming rules of the import ask of a folder database: whether a
// stack or an item of a title exists. The folder database answers it for the
// document's current folder; tests answer it with a fake.
#pragma once

#include <cstdint>
#include <string_view>

class TitleLookup {
public:
    virtual ~TitleLookup() = default;
    // 0 with `found` 1 and the stack's number when a stack has exactly this
    // title; a folder-store result code otherwise.
    virtual std::int32_t FindStack(std::string_view title, std::int32_t& found,
                                   std::int32_t& stackNo) = 0;
    // 0 with `found` 1 and the item's number when an item has this title and
    // extension, ASCII case ignored; a folder-store result code otherwise.
    virtual std::int32_t FindItem(std::string_view title, std::string_view extension,
                                  std::int32_t& found, std::int32_t& itemNo) = 0;
};

// The lookup of a folder database that offers FindStack and FindItem itself.
template <typename Database>
class FolderTitleLookup : public TitleLookup {
public:
    explicit FolderTitleLookup(Database& db) : db_(db) {}
    std::int32_t FindStack(std::string_view title, std::int32_t& found,
                           std::int32_t& stackNo) override {
        return db_.FindStack(title, found, stackNo);
    }
    std::int32_t FindItem(std::string_view title, std::string_view extension, std::int32_t& found,
                          std::int32_t& itemNo) override {
        return db_.FindItem(title, extension, found, itemNo);
    }

private:
    Database& db_;
};
