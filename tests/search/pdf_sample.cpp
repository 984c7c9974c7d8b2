#include "tests/search/pdf_sample.h"

#include <zlib.h>

namespace search_testing {

int PdfSample::Add(std::string_view body) {
    bodies_.emplace_back(body);
    return static_cast<int>(bodies_.size());
}

int PdfSample::AddStream(std::string_view entries, std::string_view data) {
    std::string body = "<< " + std::string(entries) + " /Length " + std::to_string(data.size()) +
                       " >>\nstream\n" + std::string(data) + "\nendstream";
    return Add(body);
}

std::string PdfSample::Bytes(int root, int info) const {
    std::string file = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        offsets.push_back(file.size());
        file += std::to_string(i + 1) + " 0 obj\n" + bodies_[i] + "\nendobj\n";
    }
    const std::size_t xref = file.size();
    file += "xref\n0 " + std::to_string(bodies_.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        const std::string digits = std::to_string(offset);
        file += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
    }
    file += "trailer\n<< /Size " + std::to_string(bodies_.size() + 1) + " /Root " +
            std::to_string(root) + " 0 R";
    if (info != 0) file += " /Info " + std::to_string(info) + " 0 R";
    file += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return file;
}

std::string LiteralTextPdf(const std::vector<std::vector<std::string>>& pages) {
    // Objects 1 to 5: catalogue, page tree, the font's three objects; then a
    // page and its content per page.
    constexpr int kFirstPage = 6;
    std::string kids;
    for (std::size_t i = 0; i < pages.size(); ++i)
        kids += std::to_string(kFirstPage + 2 * i) + " 0 R ";
    PdfSample pdf;
    pdf.Add("<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Add("<< /Type /Pages /Kids [ " + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    pdf.Add(
        "<< /Type /Font /Subtype /Type0 /BaseFont /Ryumin-Light /Encoding /90ms-RKSJ-H "
        "/DescendantFonts [ 4 0 R ] >>");
    pdf.Add(
        "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /Ryumin-Light /CIDSystemInfo "
        "<< /Registry (Adobe) /Ordering (Japan1) /Supplement 2 >> /FontDescriptor 5 0 R "
        "/DW 1000 >>");
    pdf.Add(
        "<< /Type /FontDescriptor /FontName /Ryumin-Light /Flags 4 /FontBBox [ 0 -200 1000 "
        "900 ] /ItalicAngle 0 /Ascent 900 /Descent -200 /CapHeight 700 /StemV 80 >>");
    for (std::size_t i = 0; i < pages.size(); ++i) {
        pdf.Add(
            "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 3 0 R >> >> "
            "/MediaBox [ 0 0 595 842 ] /Contents " +
            std::to_string(kFirstPage + 2 * i + 1) + " 0 R >>");
        std::string content = "BT\n/F1 10 Tf\n12 TL\n40 800 Td\n";
        for (const std::string& line : pages[i])
            content += "(" + line + ") Tj T*\n";
        content += "ET";
        pdf.AddStream("", content);
    }
    return pdf.Bytes(1);
}

std::string Deflate(std::string_view data) {
    uLongf size = compressBound(data.size());
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
              reinterpret_cast<const Bytef*>(data.data()), data.size(), Z_BEST_SPEED);
    packed.resize(size);
    return packed;
}

}  // namespace search_testing
