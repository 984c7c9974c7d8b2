// Streaming inflation of a PDF stream into a buffer that grows up to a cap.

#include <zlib.h>

#include <algorithm>
#include <climits>

#include "search/pdf_text.h"

namespace search {
namespace {

// The first buffer; it doubles until the stream ends or passes the cap.
constexpr std::size_t kFirstBuffer = 16 * 1024;
// zlib counts its buffers in unsigned ints.
constexpr std::size_t kMostPerCall = UINT_MAX;

class Inflater {
public:
    Inflater() { ready_ = inflateInit(&stream_) == Z_OK; }
    ~Inflater() {
        if (ready_) inflateEnd(&stream_);
    }
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    bool ready() const { return ready_; }
    z_stream& stream() { return stream_; }

private:
    z_stream stream_{};
    bool ready_ = false;
};

}  // namespace

std::optional<std::string> InflatePdfStream(std::string_view data, std::size_t cap) {
    Inflater inflater;
    if (!inflater.ready()) return std::nullopt;
    z_stream& stream = inflater.stream();
    std::string out;
    std::size_t produced = 0;
    std::size_t consumed = 0;
    for (;;) {
        if (produced == out.size()) {
            // One byte past the cap tells a stream that is too long.
            if (out.size() > cap) return std::nullopt;
            out.resize(std::min(cap + 1, std::max(kFirstBuffer, out.size() * 2)));
        }
        if (stream.avail_in == 0) {
            const std::size_t piece = std::min(data.size() - consumed, kMostPerCall);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + consumed));
            stream.avail_in = static_cast<uInt>(piece);
            consumed += piece;
        }
        const std::size_t room = std::min(out.size() - produced, kMostPerCall);
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out = static_cast<uInt>(room);
        const int result = inflate(&stream, Z_NO_FLUSH);
        produced += room - stream.avail_out;
        if (result == Z_STREAM_END) {
            if (produced > cap) return std::nullopt;
            out.resize(produced);
            return out;
        }
        // Without progress, go on only when more input or more room is due.
        const bool moreInput = stream.avail_in == 0 && consumed < data.size();
        if (result == Z_BUF_ERROR && (moreInput || stream.avail_out == 0)) continue;
        if (result != Z_OK) return std::nullopt;
    }
}

}  // namespace search
