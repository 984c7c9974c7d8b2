/*
 * Assembles PDF files as byte strings. PdfSample collects object bodies in order, and Bytes()
 * writes them out while noting their offsets for the cross-reference table. LiteralTextPdf and
 * ProgramWriterPdf build two kinds of file on it; as their objects refer to each other by fixed
 * numbers, the order of their Add calls matters.
 */
#include "tests/search/pdf_sample.h"

#include <zlib.h>

namespace search_testing {

int PdfSample::Add(std::string_view body) {
    bodies_.emplace_back(body);
    // The count after adding is the object's number, so object N is bodies_[N - 1].
    return static_cast<int>(bodies_.size());
}

int PdfSample::AddStream(std::string_view entries, std::string_view data) {
    // /Length counts only the data; the line break before "endstream" is not part of it.
    std::string body = "<< " + std::string(entries) + " /Length " + std::to_string(data.size()) +
                       " >>\nstream\n" + std::string(data) + "\nendstream";
    return Add(body);
}

std::string PdfSample::Bytes(int root, int info) const {
    std::string file = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        // Taken before the object is appended, so the offset points at its number. The first is
        // 15, the size of the two header lines.
        offsets.push_back(file.size());
        file += std::to_string(i + 1) + " 0 obj\n" + bodies_[i] + "\nendobj\n";
    }
    const std::size_t xref = file.size();
    // One entry more than there are objects: object 0 heads the list of free entries, with
    // generation 65535.
    file += "xref\n0 " + std::to_string(bodies_.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets) {
        const std::string digits = std::to_string(offset);
        // An entry must be exactly 20 bytes, with the offset padded to ten digits: 15 becomes
        // 0000000015. The blank before the line feed is part of that size.
        file += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
    }
    file += "trailer\n<< /Size " + std::to_string(bodies_.size() + 1) + " /Root " +
            std::to_string(root) + " 0 R";
    if (info != 0) file += " /Info " + std::to_string(info) + " 0 R";
    file += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return file;
}

std::string LiteralTextPdf(const std::vector<std::vector<std::string>>& pages, bool compressed) {
    // Objects 1 to 5: catalogue, page tree, the font's three objects; then a
    // page and its content per page.
    constexpr int kFirstPage = 6;
    std::string kids;
    // Page i is object 6 + 2i and its content the next one, so two pages are objects 6 and 8 with
    // contents 7 and 9.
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
        // The lines are not escaped, so they must hold no backslash byte and no unbalanced
        // parenthesis; the second byte of a CP932 character can be a backslash too.
        for (const std::string& line : pages[i])
            content += "(" + line + ") Tj T*\n";
        content += "ET";
        if (compressed)
            pdf.AddStream("/Filter /FlateDecode", Deflate(content));
        else
            pdf.AddStream("", content);
    }
    return pdf.Bytes(1);
}

std::vector<std::vector<std::string>> SamplePages() {
    // The blank before "ABC" also ends the hex escape, which would otherwise take in the letters.
    return {{"Hello World", "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x8f\x91"},
            {"second page", "\x8c\x9f\x8d\xf5 ABC"}};
}

std::string HexOf(std::u16string_view text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char16_t unit : text)
        for (const int shift : {12, 8, 4, 0})
            hex += digits[unit >> shift & 0xF];
    return hex;
}

std::string MarkedTextLine(int mcid, const std::vector<std::string>& hexCharacters) {
    // Lines end in CR alone, and each character is moved to and shown by itself.
    std::string piece = "/P << /MCID " + std::to_string(mcid) +
                        " >>\rBDC\rBT\r0 0 0 rg \r0 Tc 0 Tw 100 Tz 3 Tr\r/F0 12 Tf\r";
    for (const std::string& hex : hexCharacters)
        piece += "12 0 TD\r<" + hex + "> Tj\r";
    return piece + "ET\rEMC\r";
}

std::string ProgramWriterPdf(const std::string& content) {
    // The byte order mark, then the language code "ja" as two ASCII bytes in one unit between two
    // escape units.
    const std::string escape = "FEFF001B6A61001B";
    const auto value = [&](const char* key, std::u16string_view text) {
        return std::string("/") + key + " <" + escape + HexOf(text) + ">\r\n";
    };
    PdfSample pdf;
    pdf.Add("<<\n" + value("Creator", u"作成") + "/CreationDate (D:20261218093000+09'00')\r\n" +
            value("Producer", u"変換") + value("Title", u"題名") + value("Subject", u"件名") +
            value("Author", u"作者") + value("Keywords", u"鍵語") + ">>");
    pdf.Add("<<\r\n/Type /StructElem\r\n/S /P\r\n/P 17 0 R\r\n/K [ 0 ]\r\n/T <FEFF" +
            HexOf(u"段落") + ">\r\n>>");
    // Nothing is put before "endstream", so `content` has to end with its own line break, as
    // MarkedTextLine's does.
    pdf.Add("<<\r\n/Length " + std::to_string(content.size()) + "\r\n>>\rstream\r\n" + content +
            "endstream");
    return pdf.Bytes(1, 1);
}

std::string Deflate(std::string_view data) {
    // compressBound gives the largest size the result can have, so one call is enough; compress2
    // then sets `size` to the bytes really used.
    uLongf size = compressBound(data.size());
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
              reinterpret_cast<const Bytef*>(data.data()), data.size(), Z_BEST_SPEED);
    packed.resize(size);
    return packed;
}

}  // namespace search_testing
