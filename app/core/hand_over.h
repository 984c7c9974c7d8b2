// The requests that one instance of the program hands to the running one,
// and their form on the local socket. A request is its kind, named on the
// wire by the text of the registered message that carried it, and the
// command line as the running instance queues it: the switch, when there is
// one, and each path (or description name) in double quotes, paths absolute.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class RequestKind {
    None,               // no request: the running window is only raised
    HotScan,            // "/Scanning"
    Migration,          // "/FB2.Import" and the earlier product's list file
    ImportDescription,  // "/Import" and the name of a description file
    CommandLineImport,  // files to import
};

struct HandOverRequest {
    RequestKind kind = RequestKind::None;
    std::string commandLine;

    friend bool operator==(const HandOverRequest&, const HandOverRequest&) = default;
};

// The name a kind travels under ("" for None).
std::string_view RequestKindName(RequestKind kind);

// True when the request is one the running instance can queue: a known kind
// whose command line has the form that kind's sender makes (valid UTF-8,
// quoting that SplitCommandLine reads, absolute paths, a bare description
// name). Anything else another process may write to the socket is refused.
bool IsWellFormedRequest(const HandOverRequest& request);

// True for a description name that is a file name alone: not empty, valid
// UTF-8, no "/", no double quote, neither "." nor "..".
bool IsBareFileName(std::string_view name);

// The answers of the running instance.
inline constexpr std::string_view kAnswerQueued = "queued\n";
inline constexpr std::string_view kAnswerRefused = "refused\n";

// The largest request the running instance reads.
inline constexpr std::size_t kMaxHandOverBytes = 1 << 20;

// The bytes one request travels as.
std::string EncodeHandOver(const HandOverRequest& request);

enum class DecodeResult { NeedMore, Bad, Done };

// Reads a request from the bytes received so far: NeedMore until they hold
// a whole request, Bad for anything that is not one (wrong header, too long,
// unknown kind).
DecodeResult DecodeHandOver(std::string_view received, HandOverRequest& request);
