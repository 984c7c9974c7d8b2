// Spool files of the virtual printer written record by record, so that a
// test (or the fuzzers' seed maker) can state any file, also a lying one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace import_testing {

class SpoolSample {
public:
    // The magic "$$KVT Uni" and the three bytes read with it.
    SpoolSample();

    // "_" + `name` (two letters), without a value.
    SpoolSample& Record(std::string_view name);
    // "_" + `name`, the value text and its zero byte.
    SpoolSample& Value(std::string_view name, std::string_view text);
    // "_DL" with a row of raw bytes.
    SpoolSample& Line(std::span<const std::uint8_t> row);
    SpoolSample& Line(const std::vector<std::uint8_t>& row) {
        return Line(std::span<const std::uint8_t>(row));
    }
    // "_WL" with `units` units of white rows.
    SpoolSample& White(long long units);
    // Bytes as they are.
    SpoolSample& Raw(std::string_view bytes);

    // The usual page header: "_BD" (first page) or "_BP", the colour mode,
    // units per inch, resolutions and size, then "_DS".
    SpoolSample& PageHeader(bool first, int colourMode, int unitsPerInch, int xDpi, int yDpi,
                            int width, int height);

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::string text() const { return {bytes_.begin(), bytes_.end()}; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace import_testing
