/*
 * Turns a request into bytes for the socket and back, and judges whether a request may be queued.
 * The bytes are a four-letter mark, a version byte, a four-byte length with the highest byte
 * first, then the kind's name, a NUL and the command line. DecodeHandOver expects all bytes
 * received so far on each call, until it stops answering NeedMore. It checks the frame and the
 * kind only; the form of the command line is left to IsWellFormedRequest.
 */
#include "app/core/hand_over.h"

#include <array>
#include <vector>

#include "platform/utf8.h"
#include "store/text_helpers.h"

namespace {

constexpr std::string_view kMagic = "MBHO";
constexpr char kVersion = 1;
constexpr std::size_t kHeaderBytes = kMagic.size() + 1 + 4;

struct KindName {
    RequestKind kind;
    std::string_view name;
};

// Read in both directions, so kinds and names must each be unique; a kind without a row would
// travel as "" and arrive as None.
constexpr std::array<KindName, 5> kKindNames = {{
    {RequestKind::None, ""},
    {RequestKind::HotScan, "MORTPOSTTWAINPORTHOTSCANMESSAGE"},
    {RequestKind::Migration, "MORTFB2CONVERTMESSAGE"},
    {RequestKind::ImportDescription, "MORTQLP70IMPORTMESSAGE"},
    {RequestKind::CommandLineImport, "MORTCOMMANDLINEIMPORTMESSAGE"},
}};

std::optional<RequestKind> KindFromName(std::string_view name) {
    for (const KindName& entry : kKindNames) {
        if (entry.name == name) return entry.kind;
    }
    return std::nullopt;
}

bool IsAbsolutePath(const std::string& path) {
    return path.size() > 1 && path.front() == '/';
}

// The items of a queued command line; nothing when its quoting is unreadable.
std::optional<std::vector<std::string>> Items(std::string_view commandLine) {
    std::vector<std::string> items;
    if (SplitCommandLine(commandLine, &items) != kCommandLineDone) return std::nullopt;
    return items;
}

}  // namespace

std::string_view RequestKindName(RequestKind kind) {
    for (const KindName& entry : kKindNames) {
        if (entry.kind == kind) return entry.name;
    }
    return {};
}

bool IsBareFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && platform::IsValidUtf8(name) &&
           name.find_first_of("/\"") == std::string_view::npos;
}

bool IsWellFormedRequest(const HandOverRequest& request) {
    if (request.kind == RequestKind::None || request.kind == RequestKind::HotScan) {
        return request.commandLine.empty();
    }
    const auto items = Items(request.commandLine);
    // A kind with a command line needs at least one item; without this test the loop over import
    // paths below would accept an empty list.
    if (!items || items->empty()) return false;
    switch (request.kind) {
        case RequestKind::Migration:
            return items->size() == 2 && (*items)[0] == "/FB2.Import" &&
                   IsAbsolutePath((*items)[1]);
        case RequestKind::ImportDescription:
            return items->size() == 2 && (*items)[0] == "/Import" && IsBareFileName((*items)[1]);
        case RequestKind::CommandLineImport:
            for (const std::string& path : *items) {
                if (!IsAbsolutePath(path)) return false;
            }
            return true;
        case RequestKind::None:
        case RequestKind::HotScan:
            break;
    }
    return false;
}

std::string EncodeHandOver(const HandOverRequest& request) {
    std::string payload(RequestKindName(request.kind));
    payload += '\0';
    payload += request.commandLine;
    std::string bytes(kMagic);
    bytes += kVersion;
    // Counts the payload alone. A request of kind None has a payload of 1 byte, the NUL, and
    // travels as 10 bytes.
    const auto length = static_cast<std::uint32_t>(payload.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((length >> shift) & 0xFF);
    return bytes + payload;
}

DecodeResult DecodeHandOver(std::string_view received, HandOverRequest& request) {
    // Compares as much of the mark as has arrived, so wrong bytes are turned away at once while an
    // empty buffer goes on to NeedMore.
    const std::size_t known = std::min(received.size(), kMagic.size());
    if (received.substr(0, known) != kMagic.substr(0, known)) return DecodeResult::Bad;
    if (received.size() > kMagic.size() && received[kMagic.size()] != kVersion) {
        return DecodeResult::Bad;
    }
    if (received.size() < kHeaderBytes) return DecodeResult::NeedMore;
    std::uint32_t length = 0;
    for (std::size_t i = kMagic.size() + 1; i < kHeaderBytes; ++i)
        length = (length << 8) | static_cast<unsigned char>(received[i]);
    // Checked before waiting for the payload, so a huge length cannot keep the reader collecting.
    if (length > kMaxHandOverBytes) return DecodeResult::Bad;
    if (received.size() < kHeaderBytes + length) return DecodeResult::NeedMore;
    // One buffer holds exactly one request; bytes after it make it Bad.
    if (received.size() > kHeaderBytes + length) return DecodeResult::Bad;
    const std::string_view payload = received.substr(kHeaderBytes);
    const std::size_t separator = payload.find('\0');
    if (separator == std::string_view::npos) return DecodeResult::Bad;
    const auto kind = KindFromName(payload.substr(0, separator));
    const std::string_view commandLine = payload.substr(separator + 1);
    if (!kind || commandLine.find('\0') != std::string_view::npos) return DecodeResult::Bad;
    // `request` is written only here, so it keeps its old value on NeedMore and Bad.
    request = {*kind, std::string(commandLine)};
    return DecodeResult::Done;
}
