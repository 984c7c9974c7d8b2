// The block of document references that copying puts on the clipboard:
// a little-endian int32 count, then one 480-byte record per document: the
// document's folder (264 bytes, ending in "/"), its kind (int32, nonzero
// for a stack), its title (201 bytes) and a single item's extension (11
// bytes); each text zero-terminated inside its field, in UTF-8 (every
// writer and reader of the block is this program). Integers are
// little-endian whatever the host. Encoding and decoding are pure: the
// clipboard may have been written by any program, so the decoder trusts
// nothing in the block and reads nothing outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace clipboard_block {

inline constexpr std::size_t kCountSize = 4;
inline constexpr std::size_t kRecordSize = 480;
inline constexpr std::size_t kFolderField = 264;
inline constexpr std::size_t kKindOffset = 264;
inline constexpr std::size_t kTitleOffset = 268;
inline constexpr std::size_t kTitleField = 201;
inline constexpr std::size_t kExtensionOffset = 469;
inline constexpr std::size_t kExtensionField = 11;

// One copied document: its folder (ending in "/"), whether it is a stack,
// its title (a stack's title, or a single item's without extension) and a
// single item's extension (empty for a stack).
struct DocumentReference {
    std::string folder;
    bool stack = false;
    std::string title;
    std::string extension;

    friend bool operator==(const DocumentReference&, const DocumentReference&) = default;
};

// The block with room for `room` records, the references written in order
// from the first and counted; the room they leave stays zero. A reference
// whose texts do not fit their fields (with their terminators) or hold a
// zero byte gets no record, nor does one beyond the room: its position in
// `references` is added to `leftOut`.
std::vector<std::uint8_t> Encode(const std::vector<DocumentReference>& references, std::size_t room,
                                 std::vector<std::size_t>& leftOut);

// The references of a block: the first `count` records, but at most as
// many as the block holds whole, whatever its count says; none for a block
// too short to hold its count or with a negative count. A record whose
// texts are not terminated inside their fields or are not valid UTF-8 is
// left out, and the records after it are still read.
std::vector<DocumentReference> Decode(std::span<const std::uint8_t> block);

}  // namespace clipboard_block
