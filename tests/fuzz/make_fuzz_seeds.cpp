// Writes the files each fuzzer starts from: well-formed spool and drawing
// files of the kinds the tests use, so that fuzzing begins deep inside the
// formats. Usage: make_fuzz_seeds spool|draw FOLDER
#include <cstdio>
#include <string>
#include <vector>

#include "tests/import/draw_sample.h"
#include "tests/import/spool_sample.h"

namespace {

using import_testing::SpoolSample;
using Bytes = std::vector<std::uint8_t>;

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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string kind = argv[1];
    const std::vector<Bytes> seeds = kind == "spool" ? SpoolSeeds() : DrawSeeds();
    for (std::size_t i = 0; i < seeds.size(); ++i)
        if (!Write(std::string(argv[2]) + "/seed" + std::to_string(i), seeds[i])) return 1;
    return 0;
}
