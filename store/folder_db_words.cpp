// The words of an item: its creator, keyword and comment, one row per item
// in the word table of the kind, in their stored form.
#include "platform/utf8.h"
#include "store/folder_db_internal.h"
#include "store/stored_text.h"

namespace {

using Texts = folder_db::OperationTexts;

constexpr Texts kSetAttribute{"", "DAOエラーです。: SetAttribute",
                              "MemoryException : SetAttribute"};
constexpr Texts kGetAttribute{"DBがオープンされていません。: GetAttribute",
                              "DAOエラーです。: GetAttribute", "MemoryException: GetAttribute"};

// A kind of word: its name (also its column) and table, and the longest text
// its setter takes, in bytes.
struct WordKind {
    std::string_view name;
    std::string_view table;
    std::size_t maxBytes;
};
constexpr WordKind kCreator{attribute::kCreator, "CreatorMST", 50};
constexpr WordKind kKeyword{attribute::kKeyword, "KeywordMST", 128};
constexpr WordKind kComment{attribute::kComment, "CommentMST", 255};

// The kind a caller names, ASCII case ignored as table names are; null for
// none of the three.
const WordKind* FindWordKind(std::string_view name) {
    for (const WordKind* kind : {&kCreator, &kKeyword, &kComment}) {
        if (platform::EqualsIgnoreAsciiCase(kind->name, name)) return kind;
    }
    return nullptr;
}

std::string UnknownKindMessage(std::string_view kind, std::string_view operation) {
    return "指定された属性(" + std::string(kind) + ")が存在しません。: " + std::string(operation);
}

}  // namespace

std::int32_t CFolderDB::SetAttribute(std::int32_t itemNo, std::string_view text,
                                     std::string_view kind) {
    return Edit("SetAttribute", kSetAttribute, [&] {
        const WordKind* word = FindWordKind(kind);
        if (word == nullptr)
            return Fail(fdb::kBadArgument, UnknownKindMessage(kind, "SetAttribute"));
        // A word of a missing item would attach itself to the next item given
        // that number.
        std::int32_t exists = 0;
        if (!QueryNumber(folder_db::kItemExists, {itemNo}, exists)) {
            return FailStatement(kSetAttribute.engine);
        }
        if (exists == 0) {
            return Fail(fdb::kBadArgument, folder_db::MissingItemMessage(itemNo, "SetAttribute"));
        }
        const std::string table(word->table);
        const bool done =
            connection_.Execute("DELETE FROM " + table + " WHERE ItemNo = ?", {itemNo}) &&
            (text.empty() || connection_.Execute("INSERT INTO " + table + "(ItemNo, " +
                                                     std::string(word->name) + ") VALUES(?, ?)",
                                                 {itemNo, EncodeStoredText(text)}));
        return done ? fdb::kOk : FailStatement(kSetAttribute.engine);
    });
}

std::int32_t CFolderDB::GetAttribute(std::int32_t itemNo, std::string& text,
                                     std::string_view kind) {
    return Reading(kGetAttribute, [&] {
        const WordKind* word = FindWordKind(kind);
        if (word == nullptr)
            return Fail(fdb::kBadArgument, UnknownKindMessage(kind, "GetAttribute"));
        SqlRows rows;
        if (!connection_.Query("SELECT " + std::string(word->name) + " AS WORD FROM " +
                                   std::string(word->table) + " WHERE ItemNo = ?",
                               {itemNo}, rows)) {
            return FailStatement(kGetAttribute.engine);
        }
        text = rows.MoveFirst() ? DecodeStoredText(rows.GetText("WORD")) : std::string();
        return fdb::kOk;
    });
}

std::int32_t CFolderDB::SetCreator(std::int32_t itemNo, std::string_view text) {
    return SetWord(kCreator.name, kCreator.maxBytes, itemNo, text);
}

std::int32_t CFolderDB::SetKeyword(std::int32_t itemNo, std::string_view text) {
    return SetWord(kKeyword.name, kKeyword.maxBytes, itemNo, text);
}

std::int32_t CFolderDB::SetComment(std::int32_t itemNo, std::string_view text) {
    return SetWord(kComment.name, kComment.maxBytes, itemNo, text);
}

std::int32_t CFolderDB::SetWord(std::string_view kind, std::size_t maxBytes, std::int32_t itemNo,
                                std::string_view text) {
    return Guarded(kSetAttribute.memory, [&] {
        if (text.size() <= maxBytes) return SetAttribute(itemNo, text, kind);
        return Fail(fdb::kBadArgument, "設定された" + std::string(kind) + "(" + std::string(text) +
                                           ")が長すぎます。: SetAttribute");
    });
}
