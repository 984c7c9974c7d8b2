/*
 * Orders UTF-8 text by Japanese collation through one shared ICU collator, with the bytes deciding
 * whatever the collator leaves undecided.
 */
#include "store/japanese_collation.h"

#include <unicode/ucol.h>

#include <memory>

namespace {

struct CollatorCloser {
    void operator()(UCollator* collator) const { ucol_close(collator); }
};

// The collator, opened once; null when the collation data is missing (the
// order then falls back to the bytes).
UCollator* Collator() {
    static const std::unique_ptr<UCollator, CollatorCloser> collator = [] {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* opened = ucol_open("ja", &status);
        if (U_FAILURE(status)) return std::unique_ptr<UCollator, CollatorCloser>();
        // At this strength letter case and hiragana against katakana do not count, so such pairs
        // come out equal and go on to the byte comparison.
        ucol_setStrength(opened, UCOL_SECONDARY);
        return std::unique_ptr<UCollator, CollatorCloser>(opened);
    }();
    return collator.get();
}

}  // namespace

int CompareJapanese(std::string_view a, std::string_view b) {
    if (UCollator* collator = Collator()) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult result =
            ucol_strcollUTF8(collator, a.data(), static_cast<int32_t>(a.size()), b.data(),
                             static_cast<int32_t>(b.size()), &status);
        if (U_SUCCESS(status) && result != UCOL_EQUAL) return result == UCOL_LESS ? -1 : 1;
    }
    // Reached on a tie, an error or no collator. Only identical strings give 0; callers should use
    // just the sign, as the size may differ from 1.
    return a.compare(b);
}
