// Feeds any bytes to the search's registration as four expressions (split
// at zero bytes, after a byte of options: the folds, the default kind and
// the similarity): a registration that succeeds holds at most 239 terms a
// group, each at most 130 columns wide and of its group's own kind set.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/utf8.h"
#include "search/text_search_engine.h"
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static search::TextSearchEngine engine;
    const std::uint8_t options = data[0];
    engine.InitFulltextSearch();
    engine.SetSearchParameter(1, 0, 0, options >> 4 & 3, options & 1, options >> 1 & 1,
                              options & 4 ? 100 : 50 + (options >> 3));
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string_view expressions[4];
    for (std::string_view& expression : expressions) {
        const std::size_t end = std::min(rest.find('\0'), rest.size());
        expression = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    const bool registered =
        engine.RegisterSearchString(expressions[0], expressions[1], expressions[2], expressions[3]);
    std::size_t terms = 0;
    for (int group = 0; group < search::TextSearchEngine::kGroups; ++group) {
        fuzzing::Require(engine.TermCount(group) < search::TextSearchEngine::kTermSlots);
        for (std::size_t slot = 0; slot < engine.TermCount(group); ++slot) {
            const search::SearchTerm& term = engine.Term(group, slot);
            fuzzing::Require(term.width <= search::kMaxTermWidth);
            fuzzing::Require(platform::DisplayWidth(term.text()) == term.width);
            fuzzing::Require(slot == 0 || engine.Term(group, slot - 1).width >= term.width);
            fuzzing::Require(term.required <= term.characters);
            terms += term.size > 0;
        }
    }
    fuzzing::Require(registered == (terms > 0));
    return 0;
}
