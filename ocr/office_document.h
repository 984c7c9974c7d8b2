// The documents an image is handed to the office suite in: a flat
// (single-file XML) text document or spreadsheet holding the one image,
// embedded as PNG, at its physical size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct OfficeImage {
    std::vector<std::uint8_t> png;  // the image file's bytes
    double widthInches = 0;
    double heightInches = 0;
};

// The document's XML: a text document for `kOfficeWord`, a spreadsheet with
// the image on its first sheet for any other target.
std::string MakeOfficeDocument(int target, const OfficeImage& image);

// The file name extension the document needs, with its dot.
std::string_view OfficeDocumentExtension(int target);
