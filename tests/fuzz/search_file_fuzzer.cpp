// Feeds any bytes to the search as a file: a byte of options (the set of
// terms, the folds, the similarity, how often the rest is repeated, so that
// files span blocks and characters straddle their boundaries), then the
// file's bytes. A hit lies inside the file and starts on a character.

#include <cstddef>
#include <cstdint>
#include <string>

#include "search/text_block.h"
#include "search/text_search_engine.h"
#include "tests/fuzz/fuzz_checks.h"
#include "tests/fuzz/scratch_folder.h"

namespace {

const char* const kExpressions[][4] = {
    {"本 #or# cat #or# ｶﾒﾗ", "", "", ""},
    {"\"a b\" #or# *ab #or# ab*", "", "", "zz"},
    {"a", "本", "", "\x80"},
    {"ファイル #or# ﾃﾞｰﾀ #or# ABC", "", "", ""},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const fuzzing::ScratchFolder folder("search");
    static search::TextSearchEngine engine;
    const std::uint8_t options = data[0];
    const std::string piece(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string text;
    const std::size_t repeats =
        options >> 5 == 0 ? 1 : (options >> 5) * 20000 / std::max<std::size_t>(piece.size(), 1);
    for (std::size_t i = 0; i < repeats && text.size() < 200000; ++i)
        text += piece;
    const std::string file = folder.File("fuzzed.txt");
    fuzzing::WriteFile(file, text.data(), text.size());

    engine.InitFulltextSearch();
    engine.SetSearchParameter(1, options >> 4 & 1 ? 2 : 1, 64, 3, options & 1, options >> 1 & 1,
                              options & 8 ? 70 : 100);
    engine.SetSearchIgnorance("\r");
    engine.SetSearchIgnorance("\n");
    const auto& expressions = kExpressions[options >> 2 & 3];
    fuzzing::Require(engine.RegisterSearchString(expressions[0], expressions[1], expressions[2],
                                                 expressions[3]));
    search::SearchHit hit;
    if (engine.DirectSearchFirst(file, hit)) {
        fuzzing::Require(hit.offset < text.size() && hit.length > 0);
        fuzzing::Require(hit.offset + hit.length <= text.size());
        search::TextBlock block;
        block.Assign(text, 0);
        fuzzing::Require(hit.offset >= block.size() || block.IsCharStart(hit.offset));
    }
    engine.PostSearch();
    return 0;
}
