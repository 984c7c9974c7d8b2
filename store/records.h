// The plain records in which folder-database rows travel to and from callers.
// Text is UTF-8; the byte limits of the stored fields are the constants below
// (the operations enforce them). Dates are yyyymmdd; positions are the
// thumbnail pane's stored anchors, (0, 0) meaning "not placed yet".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ole_date.h"

inline constexpr std::size_t kTitleMaxBytes = 200;
inline constexpr std::size_t kExtMaxBytes = 8;

// Names one document of a folder.
struct ObjectKey {
    static constexpr std::int32_t kItem = 0;
    static constexpr std::int32_t kStack = 1;

    std::int32_t Kind = kItem;  // 1 stack, 0 single item
    std::int32_t Number = 0;    // StackNo for a stack, ItemNo for an item

    friend bool operator==(const ObjectKey&, const ObjectKey&) = default;
};

// One ItemMST row: a single item or one page of a stack.
struct ItemInfo {
    std::int32_t ItemNo = 0;
    std::string Title;            // the stored name before its last point
    std::string ItemExt;          // without the point
    std::int32_t ImageLevel = 0;  // 1 marks an image page
    std::int32_t OLELevel = 0;
    std::int32_t FullTextLevel = 0;
    std::string TextExt;  // extension of the attached text; empty when none
    std::int32_t OfficialDate = 0;
    std::int32_t LastModifiedDate = 0;
    std::int32_t LastAccessedDate = 0;
    std::int32_t SingleItemPosX = 0;
    std::int32_t SingleItemPosY = 0;
    std::int32_t InStack = 0;  // 1 for a page of a stack
    std::int32_t StackNo = 0;  // 0 for a single item
    std::int32_t PageNo = 0;   // from 1; 0 for a single item

    friend bool operator==(const ItemInfo&, const ItemInfo&) = default;
};

// One StackMST row with the stack's page count.
struct StackInfo {
    std::int32_t StackNo = 0;
    std::string StackTitle;
    std::int32_t PageCount = 0;  // counted when the row is read
    std::int32_t CurPageNo = 0;  // the page the panes show, from 1
    std::int32_t StackPosX = 0;
    std::int32_t StackPosY = 0;
    std::int32_t OfficialDate = 0;
    std::int32_t LastModifiedDate = 0;
    std::int32_t LastAccessedDate = 0;

    friend bool operator==(const StackInfo&, const StackInfo&) = default;
};

// One ThumbMST row.
struct ThumbInfo {
    std::int32_t ItemNo = 0;
    platform::OleDate ThumbDateTime;  // when the thumbnail was made
    std::int32_t ThumbSizeX = 0;      // 0 when the item has none
    std::int32_t ThumbSizeY = 0;
    std::vector<std::uint8_t> ThumbData;  // the encoded picture (PNG)

    friend bool operator==(const ThumbInfo&, const ThumbInfo&) = default;
};

// One AnnBoxMST row: one annotation of an image page.
struct AnnBoxInfo {
    std::int32_t AnnType = 0;  // 0 text box, 1 highlight, 2 redaction, 3 pointer, 4 URL
    std::int32_t ItemNo = 0;   // 0 marks the end of an enumeration
    std::int32_t BoxLeft = 0;
    std::int32_t BoxTop = 0;
    std::int32_t BoxRight = 0;
    std::int32_t BoxBottom = 0;
    std::string FontName;
    std::int32_t FontSize = 0;
    std::int32_t FontBold = 0;  // weight, 400 normal
    std::int32_t FontItalic = 0;
    std::int32_t FontUnderline = 0;
    std::int32_t FontStrikeOut = 0;
    std::int32_t FontCharSet = 0;
    std::int32_t FontFamily = 0;
    std::int32_t ForeColor = 0;
    std::int32_t BackColor = 0;
    std::int32_t AnnParam1 = 0;
    std::int32_t AnnParam2 = 0;
    std::int32_t AnnParam3 = 0;
    std::string BoxString;

    friend bool operator==(const AnnBoxInfo&, const AnnBoxInfo&) = default;
};

// What taking a page out of a stack did to the stack.
struct UnstackResult {
    std::int32_t Dissolved = 0;  // 1 when the stack was left too small and dissolved
    std::int32_t StackNo = 0;    // the dissolved stack; set only when Dissolved is 1
};

// Field masks of the row updates: the columns to write. Item bits and stack
// bits are disjoint, so one mask can serve a stack and its pages.
namespace fieldmask {
inline constexpr std::int32_t kItemTitle = 0x1;  // the name (title and extension) and ItemExt
inline constexpr std::int32_t kImageLevel = 0x4;
inline constexpr std::int32_t kOLELevel = 0x8;
inline constexpr std::int32_t kFullTextLevel = 0x10;
inline constexpr std::int32_t kTextExt = 0x20;
inline constexpr std::int32_t kItemPosition = 0x40;
inline constexpr std::int32_t kItemOfficialDate = 0x80;
inline constexpr std::int32_t kItemLastModifiedDate = 0x100;
inline constexpr std::int32_t kItemLastAccessedDate = 0x200;
inline constexpr std::int32_t kStackTitle = 0x400;
inline constexpr std::int32_t kCurPageNo = 0x800;
inline constexpr std::int32_t kStackPosition = 0x1000;
inline constexpr std::int32_t kStackOfficialDate = 0x2000;
inline constexpr std::int32_t kStackLastModifiedDate = 0x4000;
inline constexpr std::int32_t kStackLastAccessedDate = 0x8000;
// What a rename writes: the new title with the day of the change.
inline constexpr std::int32_t kItemRenamed =
    kItemTitle | kItemLastModifiedDate | kItemLastAccessedDate;
inline constexpr std::int32_t kStackRenamed =
    kStackTitle | kStackLastModifiedDate | kStackLastAccessedDate;
}  // namespace fieldmask

// Sort masks: the key is the first of these bits that is set, in this order;
// kDescending reverses it.
namespace sortmask {
inline constexpr std::int32_t kTitle = 0x100;
inline constexpr std::int32_t kOfficialDate = 0x200;
inline constexpr std::int32_t kLastModifiedDate = 0x400;
inline constexpr std::int32_t kLastAccessedDate = 0x800;
inline constexpr std::int32_t kDescending = 0x1;
}  // namespace sortmask

// The kinds of an item's words, as `CFolderDB::GetAttribute` and
// `SetAttribute` name them.
namespace attribute {
inline constexpr std::string_view kCreator = "Creator";
inline constexpr std::string_view kKeyword = "Keyword";
inline constexpr std::string_view kComment = "Comment";
}  // namespace attribute
