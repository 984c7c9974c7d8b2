// One-character Japanese terms inside longer words, as the text search finds
// them with width and case folding on and off. The engine's tests and the
// search database's end-to-end test read the same table.
#pragma once

#include <string>
#include <vector>

namespace search_testing {

struct BeyondPeerCase {
    const char* name;
    std::string term;
    std::string text;
    bool foundFolded;
    bool foundPlain;
};

inline const std::vector<BeyondPeerCase>& BeyondPeerCases() {
    static const std::vector<BeyondPeerCase> cases = {
        {"KanjiInAWord", "本", "日本語", true, true},
        {"HalfWidthFindsFullWidth", "ｶ", "デジタルカメラ", true, false},
        {"HalfWidthFindsItself", "ｶ", "ﾃﾞｼﾞﾀﾙｶﾒﾗ", true, true},
        {"FullWidthFindsHalfWidth", "カ", "ﾃﾞｼﾞﾀﾙｶﾒﾗ", true, false},
        {"FullWidthFindsItself", "カ", "デジタルカメラ", true, true},
        {"FullWidthLetterFindsAscii", "ａ", "BAT", true, false},
        {"FullWidthLetterFindsCapital", "ａ", "ＢＡＴ", true, false},
        {"FullWidthLetterFindsItself", "ａ", "ｂａｔ", true, true},
        {"LargeKanaFindsSmall", "ﾂ", "ﾄｯﾌﾟ", true, false},
        {"LargeKanaFindsItself", "ﾂ", "ﾂﾒ", true, true},
    };
    return cases;
}

}  // namespace search_testing
