/*
 * Builds a spool file in memory by appending to one byte vector. Each call returns the same
 * object, so a chain of calls reads in file order. Nothing is checked, which lets callers write
 * contradictory files.
 */
#include "tests/import/spool_sample.h"

namespace import_testing {

SpoolSample::SpoolSample() {
    Raw("$$KVT Uni");
    // The length is given because a string_view made from the literal alone would stop at the
    // first zero byte.
    Raw(std::string_view("\0\0\0", 3));
}

SpoolSample& SpoolSample::Raw(std::string_view bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
}

SpoolSample& SpoolSample::Record(std::string_view name) {
    Raw("_");
    return Raw(name);
}

SpoolSample& SpoolSample::Value(std::string_view name, std::string_view text) {
    Record(name);
    Raw(text);
    return Raw(std::string_view("\0", 1));
}

SpoolSample& SpoolSample::Line(std::span<const std::uint8_t> row) {
    // The length always matches the row; a false one needs Value("DL", ...) instead.
    Value("DL", std::to_string(row.size()));
    bytes_.insert(bytes_.end(), row.begin(), row.end());
    return *this;
}

SpoolSample& SpoolSample::White(long long units) {
    return Value("WL", std::to_string(units));
}

SpoolSample& SpoolSample::PageHeader(bool first, int colourMode, int unitsPerInch, int xDpi,
                                     int yDpi, int width, int height) {
    Record(first ? "BD" : "BP");
    Value("Co", std::to_string(colourMode));
    Value("MU", std::to_string(unitsPerInch));
    Value("Rs", std::to_string(xDpi) + "," + std::to_string(yDpi));
    Value("Sz", std::to_string(width) + "," + std::to_string(height));
    return Record("DS");
}

}  // namespace import_testing
