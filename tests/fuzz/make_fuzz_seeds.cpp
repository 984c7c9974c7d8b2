// Writes the files each fuzzer starts from: small well-formed inputs of each
// kind (spool and drawing files as the tests write them, images as the
// program's encoders write them, profiles, lists, command lines, hand-over
// requests and clipboard blocks), so that fuzzing begins deep inside the formats.
// Usage: make_fuzz_seeds KIND FOLDER
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/clipboard_block.h"
#include "app/core/hand_over.h"
#include "platform/imaging/dib_codec.h"
#include "platform/imaging/gif_codec.h"
#include "platform/imaging/tiff_codec.h"
#include "tests/import/draw_sample.h"
#include "tests/import/spool_sample.h"
#include "tests/search/pdf_sample.h"
#include "tests/search/run_tool.h"

namespace {

using import_testing::SpoolSample;
using Bytes = std::vector<std::uint8_t>;

Bytes FromText(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

bool Write(const std::string& path, const Bytes& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

std::vector<Bytes> SpoolSeeds() {
    SpoolSample mono;
    mono.PageHeader(true, 1, 1200, 200, 200, 600, 120);
    mono.Line(Bytes(13, 0xFF)).White(12).Line(Bytes{0x80, 0x01}).Record("CX").Record("EP");
    mono.Record("BP").Record("DS").Line(Bytes(20, 0x55)).Record("EP").Record("ED");
    SpoolSample colour;
    colour.PageHeader(true, 2, 600, 100, 100, 120, 60);
    colour.Line(Bytes{1, 2, 3, 4, 5, 6, 7}).White(6).Record("AX").Record("EP");
    SpoolSample rotated;
    rotated.Record("BD").Value("Ro", "1").Value("MU", "1200").Value("Rs", "200,100");
    rotated.Value("Sz", "300,600").Record("DS").Line(Bytes(5, 0xF0)).Record("AB");
    return {mono.bytes(), colour.bytes(), rotated.bytes()};
}

std::vector<Bytes> DrawSeeds() {
    Bytes rows(4 * 6);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = i % 3 == 0 ? 0x00 : i % 3 == 1 ? 0xFF : static_cast<std::uint8_t>(i * 37);
    return {import_testing::DrawSample(30, 6, 200, import_testing::RunLengthCode(rows)),
            import_testing::DrawSample(1, 3, 300, Bytes{0xFF, 0x02, 0x00}),
            import_testing::DrawSample(100, 2, 200, Bytes{0x00, 0x1C, 0x12})};
}

// A small picture of `bits` (1, 4, 8 or 24) with a pattern in it, so that
// the encoders' runs and codes are not all alike.
imaging::Image Pattern(int bits, int width, int height) {
    imaging::Image image = imaging::CreateBlankImage(width, height, bits, 200, 200);
    const int colours = bits == 24 ? 0 : 1 << bits;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int v = (x * 7 + y * 3) % 11 < 4 ? x ^ y : 0;
            image.pixels.setPixel(
                x, y,
                bits == 24 ? qRgb(v * 40, 255 - v * 9, x * 5) : static_cast<uint>(v % colours));
        }
    return image;
}

std::vector<Bytes> TiffSeeds() {
    std::vector<Bytes> seeds;
    const struct {
        int bits;
        int format;
    } pages[] = {{1, 3}, {1, 29}, {1, 28}, {1, 87}, {8, 17}, {4, 3}, {24, 11}, {24, 3}};
    for (const auto& page : pages) {
        if (auto tiff = imaging::EncodeTiff(Pattern(page.bits, 19, 9), page.format, false, 75, {}))
            seeds.push_back(std::move(*tiff));
    }
    const Bytes first = seeds.front();
    if (auto twoPages = imaging::EncodeTiff(Pattern(8, 5, 4), 17, false, 75, first))
        seeds.push_back(std::move(*twoPages));
    return seeds;
}

std::vector<Bytes> BmpSeeds() {
    std::vector<Bytes> seeds;
    for (const int bits : {1, 4, 8})
        seeds.push_back(imaging::EncodeBmpFile(Pattern(bits, 13, 5), bits));
    for (const int bits : {16, 24, 32})
        seeds.push_back(imaging::EncodeBmpFile(Pattern(24, 13, 5), bits));
    // A 32-bit file with bit fields, which follow the 40-byte header.
    Bytes bitFields = imaging::EncodeBmpFile(Pattern(24, 5, 3), 32);
    bitFields[30] = imaging::kDibBitFields;
    const Bytes masks = {0, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0};
    bitFields.insert(bitFields.begin() + 54, masks.begin(), masks.end());
    bitFields[10] += static_cast<std::uint8_t>(masks.size());
    seeds.push_back(std::move(bitFields));
    // A run-length coded 8-bit file: runs, a move, pixels as they are, the
    // ends of a line and of the bitmap.
    Bytes rle = imaging::EncodeBmpFile(Pattern(8, 6, 3), 8);
    rle[30] = imaging::kDibRle8;
    rle.resize(rle[10] | rle[11] << 8);
    rle.insert(rle.end(), {3, 1, 0, 2, 1, 0, 0, 0, 0, 3, 4, 5, 6, 0, 2, 9, 0, 0, 0, 1});
    seeds.push_back(std::move(rle));
    return seeds;
}

std::vector<Bytes> GifSeeds() {
    std::vector<Bytes> seeds;
    for (const int bits : {1, 4, 8}) {
        if (auto gif = imaging::EncodeGif(Pattern(bits, 11, 7), bits))
            seeds.push_back(std::move(*gif));
    }
    return seeds;
}

std::vector<Bytes> IniSeeds() {
    return {FromText(
                "\xEF\xBB\xBF; comment\r\n[Browser]\r\n  Plain = value  \r\nQuoted=\"  kept  \"\r\n"
                "Number= -42abc\r\n[モルテナベルノ]\nVERSION=1.0\n\n[browser]\nLate=x\n"),
            FromText("[a]\nk=1\n[b]\n=\n;k=2\n[ c ]\nk='q'\n")};
}

std::vector<Bytes> CsvSeeds() {
    // Four bytes of limits (row count, row width, character limit, flags),
    // then the list.
    using namespace std::string_view_literals;
    return {FromText("\x05\x20\x08\x00pdf, \"doc x\" ,xls,,txt"sv),
            FromText("\x03\x00\x00\x01\"a\",b , \"c"sv),
            FromText("\x08\x30\x04\x00ｱｲｳ,日本語,\"\",x"sv)};
}

std::vector<Bytes> CommandLineSeeds() {
    return {FromText("/Import \"説明 1.txt\""), FromText("\"/home/user/a b.pdf\" /tmp/c.tif\t\"\""),
            FromText("/FB2.Import \"/home/user/list.txt\"")};
}

std::vector<Bytes> HandOverSeeds() {
    const HandOverRequest requests[] = {
        {RequestKind::None, ""},
        {RequestKind::HotScan, ""},
        {RequestKind::Migration, "/FB2.Import \"/home/user/list.txt\""},
        {RequestKind::ImportDescription, "/Import \"説明.txt\""},
        {RequestKind::CommandLineImport, "\"/home/user/a.pdf\" \"/home/user/b c.tif\""},
    };
    std::vector<Bytes> seeds;
    for (const HandOverRequest& request : requests)
        seeds.push_back(FromText(EncodeHandOver(request)));
    return seeds;
}

std::vector<Bytes> MhtUnpackSeeds() {
    using namespace std::string_view_literals;
    return {
        FromText("From: <a>\r\nMIME-Version: 1.0\r\nContent-Type: multipart/related;\r\n"
                 "\tboundary=\"----=_NextPart_000\";\r\n\r\n------=_NextPart_000\r\n"
                 "Content-Type: text/html\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                 "PHA+g1aDdINnSklTgsyVxTwvcD4=\r\n\r\n------=_NextPart_000\r\n"
                 "Content-Type: text/plain; charset=\"iso-2022-jp\"\r\n\r\n"
                 "\x1B$BF|K\\\x1B(B\r\n------=_NextPart_000--\r\n"sv),
        FromText("MIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"o\"\n\n--o\n"
                 "Content-Type: multipart/alternative; boundary=\"i\"\n\n--i\n"
                 "Content-Type: text/plain; charset=utf-8\n"
                 "Content-Transfer-Encoding: quoted-printable\n\n=e6=97=a5=\nx\n--i--\n--o--\n"sv),
        FromText(
            "MIME-Version: 1.0\nContent-Type: text/html; charset=euc-jp\n\n<p>\xC6\xFC</p>\n"sv)};
}

std::vector<Bytes> HtmlSeeds() {
    using namespace std::string_view_literals;
    return {
        FromText("<html><meta charset=\"euc-jp\">\n<p>\xC6\xFC\x8E\xB1\x8F\xB0\xA1</p></html>"sv),
        FromText("<!-- MIME charset=iso-2022-jp -->\n\x1B$BF|\x1B(I1\x1B(J\\\x1B(B<b\nx>"sv),
        FromText("<p>\x93\xFA\x96\x7B</p>\r\n<img src=a.gif>"sv),
        FromText("<meta charset=utf-8><p>\xE6\x97\xA5\xE6\x9C\xAC</p>"sv)};
}

// A one value, a range and an enumeration of the capability containers,
// each after the byte that picks its type.
std::vector<Bytes> TwainContainerSeeds() {
    return {{0, 4, 0, 0x2C, 1, 0, 0},
            {2, 7, 0, 0, 0, 0, 0, 0, 0x58, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
            {1, 4, 0, 3, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 5, 0}};
}

// A grey page of 4 x 3 with a strip of two rows, and a 1-bit page of 10 x 2
// inverted, each with its strip bytes.
std::vector<Bytes> StripCopySeeds() {
    return {{4, 0, 3, 1, 0, 4, 0, 2, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8},
            {10, 0, 2, 0, 3, 2, 0, 2, 0, 0, 0xA5, 0x40, 0x5A, 0xC0}};
}

// A stack, an item and a text item, written as copying writes them: one
// block with every record, one with room left over.
std::vector<Bytes> ClipboardBlockSeeds() {
    using clipboard_block::DocumentReference;
    const std::vector<DocumentReference> references = {{"/home/u/書類/", true, "請求書", ""},
                                                       {"/home/u/書類/", false, "見積", "tif"},
                                                       {"/mnt/b/", false, "a.tif", "TXT"}};
    std::vector<std::size_t> leftOut;
    return {clipboard_block::Encode(references, references.size(), leftOut),
            clipboard_block::Encode({references[1]}, 2, leftOut)};
}

// The PDF reader's test samples, each with its twin that qpdf writes with
// compressed streams (left out where qpdf is not installed).
std::vector<Bytes> PdfTextSeeds() {
    using namespace search_testing;
    std::vector<std::string> samples = {
        LiteralTextPdf(SamplePages()),
        ProgramWriterPdf(MarkedTextLine(0, {"93FA", "967B"}) + MarkedTextLine(1, {"41", "42"}))};
    PdfSample flate;
    flate.Add("<< /Type /Catalog /Pages 2 0 R >>");
    flate.Add("<< /Type /Pages /Kids [ 3 0 R ] /Count 1 >>");
    flate.Add(
        "<< /Type /Page /Parent 2 0 R /MediaBox [ 0 0 99 99 ] /Resources << /XObject << "
        "/im0 4 0 R >> >> /Contents 5 0 R >>");
    flate.AddStream(
        "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
        "/BitsPerComponent 8 /Filter /FlateDecode",
        Deflate("("));
    flate.AddStream("/Filter /FlateDecode", Deflate("q /im0 Do Q BT <FEFF65E5> Tj (text) Tj ET"));
    samples.push_back(flate.Bytes(1));

    std::string pattern = (std::filesystem::temp_directory_path() / "mb-pdf-seeds-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return {};
    const std::string plain = pattern + "/plain.pdf";
    const std::string twin = pattern + "/twin.pdf";
    std::vector<Bytes> seeds;
    for (const std::string& sample : samples) {
        seeds.push_back(FromText(sample));
        std::ofstream(plain, std::ios::binary) << sample;
        if (RunTool({"qpdf", "--compress-streams=y", "--object-streams=disable", plain, twin},
                    "/dev/null", "/dev/null") != 0)
            continue;
        std::ifstream in(twin, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove_all(pattern);
    return seeds;
}

std::vector<Bytes> PdfLineSeeds() {
    using namespace std::string_view_literals;
    return {FromText(search_testing::MarkedTextLine(3, {"93FA", "41"})),
            FromText("/Title <FEFF001B6A61001B984C540D> /Author (a\\)b)"sv),
            FromText("<FFFEE5652C67> <FEFFD83DDE00> <414> <41 42> (\x93\xFA)"sv),
            FromText("<FEFF001B> <FEFF001B6A> (\xFE\xFF\x00\x1B)"sv)};
}

// A byte that picks the cap (2 to the power of it, modulo 17), then the
// stream: text, and a stream of zeros that inflates past its cap.
std::vector<Bytes> PdfInflateSeeds() {
    const std::string text = search_testing::Deflate("BT (Hello) Tj ET");
    const std::string zeros = search_testing::Deflate(std::string(1 << 20, '\0'));
    return {FromText("\x10" + text), FromText("\x0C" + zeros), FromText("\x10" + zeros)};
}

}  // namespace

// Expressions of the text search behind their byte of options; the
// matchers' options, term length, term and text; files behind the byte
// that picks their terms and repeats.
std::vector<Bytes> SearchExpressionSeeds() {
    using namespace std::string_view_literals;
    return {FromText("\x03"
                     "abc #or# \"a\"\"b\" #or# *ｶﾒﾗ*\0(本 #or# x*)\0\0$$y"sv),
            FromText("\x13ﾊﾟｿｺﾝ #or# キャッシュ #or# Abc"sv)};
}

std::vector<Bytes> SearchMatchSeeds() {
    using namespace std::string_view_literals;
    return {FromText("\x01\x03"
                     "abcxx ab\r\nc aBC"sv),
            FromText("\x30\x09カメラのカメラをデジタルカメラ"sv),
            FromText("\x7A\x1Eあいうえおかきくけこあいうえお本きくけこー\xE3\x81"sv)};
}

std::vector<Bytes> SearchFileSeeds() {
    using namespace std::string_view_literals;
    return {FromText("\x20日本語のcat、ｶﾒﾗ\r\n"sv), FromText("\x44 zz a b ab\xFF"sv),
            FromText("\xEBファイル\x80本a"sv)};
}

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::map<std::string, std::function<std::vector<Bytes>()>> makers = {
        {"spool", SpoolSeeds},
        {"draw", DrawSeeds},
        {"tiff", TiffSeeds},
        {"bmp", BmpSeeds},
        {"gif", GifSeeds},
        {"ini", IniSeeds},
        {"csv", CsvSeeds},
        {"command_line", CommandLineSeeds},
        {"hand_over", HandOverSeeds},
        {"mht_unpack", MhtUnpackSeeds},
        {"html_charset", HtmlSeeds},
        {"html_text", HtmlSeeds},
        {"twain_container", TwainContainerSeeds},
        {"strip_copy", StripCopySeeds},
        {"clipboard_block", ClipboardBlockSeeds},
        {"search_expression", SearchExpressionSeeds},
        {"search_match", SearchMatchSeeds},
        {"search_file", SearchFileSeeds},
        {"pdf_text", PdfTextSeeds},
        {"pdf_line", PdfLineSeeds},
        {"pdf_inflate", PdfInflateSeeds},
    };
    const auto maker = makers.find(argv[1]);
    if (maker == makers.end()) return 2;
    const std::vector<Bytes> seeds = maker->second();
    if (seeds.empty()) return 1;
    for (std::size_t i = 0; i < seeds.size(); ++i)
        if (!Write(std::string(argv[2]) + "/seed" + std::to_string(i), seeds[i])) return 1;
    return 0;
}
