/*
 * Encode checks each reference, writes those that fit at fixed offsets into a zeroed block and
 * stores the count last. Decode bounds the count by the block's real size, then checks each record
 * by itself.
 */
#include "app/core/clipboard_block.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/utf8.h"

namespace clipboard_block {
namespace {

// Shifting the value, not copying its memory, fixes the byte order on each host: 258 becomes 2, 1,
// 0, 0.
void PutInt32(std::uint8_t* at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::int32_t GetInt32(const std::uint8_t* at) {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= std::uint32_t{at[i]} << (8 * i);
    return static_cast<std::int32_t>(bits);
}

// True when `text` and its terminator fit a field of `size` bytes and the
// terminator would end it where it ends.
bool FitsField(const std::string& text, std::size_t size) {
    // The strict comparison leaves a byte for the terminator: a title field of 201 bytes takes at
    // most 200.
    return text.size() < size && text.find('\0') == std::string::npos;
}

bool Fits(const DocumentReference& reference) {
    return FitsField(reference.folder, kFolderField) && FitsField(reference.title, kTitleField) &&
           FitsField(reference.extension, kExtensionField);
}

// Writes no terminator and checks no length: it relies on Fits having passed and on the block
// being zero-filled.
void PutText(std::uint8_t* at, const std::string& text) {
    std::copy(text.begin(), text.end(), at);
}

// The fields adjoin without padding: 264 + 4 = 268, 268 + 201 = 469, 469 + 11 = 480.
void PutRecord(std::uint8_t* record, const DocumentReference& reference) {
    PutText(record, reference.folder);
    PutInt32(record + kKindOffset, reference.stack ? 1 : 0);
    PutText(record + kTitleOffset, reference.title);
    PutText(record + kExtensionOffset, reference.extension);
}

// The text of a field up to its terminator; none when the field holds no
// terminator or the text is not valid UTF-8.
std::optional<std::string> GetText(const std::uint8_t* at, std::size_t size) {
    // The view is limited to the field, so the search for the terminator cannot run into the next
    // one.
    const std::string_view field(reinterpret_cast<const char*>(at), size);
    const std::size_t end = field.find('\0');
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view text = field.substr(0, end);
    if (!platform::IsValidUtf8(text)) return std::nullopt;
    return std::string(text);
}

std::optional<DocumentReference> GetRecord(const std::uint8_t* record) {
    auto folder = GetText(record, kFolderField);
    auto title = GetText(record + kTitleOffset, kTitleField);
    auto extension = GetText(record + kExtensionOffset, kExtensionField);
    if (!folder || !title || !extension) return std::nullopt;
    return DocumentReference{std::move(*folder), GetInt32(record + kKindOffset) != 0,
                             std::move(*title), std::move(*extension)};
}

}  // namespace

std::vector<std::uint8_t> Encode(const std::vector<DocumentReference>& references, std::size_t room,
                                 std::vector<std::size_t>& leftOut) {
    std::vector<std::uint8_t> block(kCountSize + room * kRecordSize, 0);
    std::size_t written = 0;
    for (std::size_t i = 0; i < references.size(); ++i) {
        // A full block does not end the loop, so each later position is still reported. With room
        // 2 and four references of which the second does not fit, the first and third are written
        // and leftOut gains 1 and 3.
        if (written == room || !Fits(references[i])) {
            leftOut.push_back(i);
            continue;
        }
        PutRecord(block.data() + kCountSize + written * kRecordSize, references[i]);
        ++written;
    }
    PutInt32(block.data(), static_cast<std::int32_t>(written));
    return block;
}

std::vector<DocumentReference> Decode(std::span<const std::uint8_t> block) {
    std::vector<DocumentReference> references;
    if (block.size() < kCountSize) return references;
    const std::int32_t count = GetInt32(block.data());
    // A negative count must go before the conversion to std::size_t below, which would turn it
    // into a huge number.
    if (count < 0) return references;
    // The size check above keeps the subtraction from wrapping. A block of 1000 bytes with a count
    // of 5 gives min(5, 996 / 480) = 2 records.
    const std::size_t records =
        std::min<std::size_t>(count, (block.size() - kCountSize) / kRecordSize);
    for (std::size_t i = 0; i < records; ++i) {
        if (auto reference = GetRecord(block.data() + kCountSize + i * kRecordSize))
            references.push_back(std::move(*reference));
    }
    return references;
}

}  // namespace clipboard_block
