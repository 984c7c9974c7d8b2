// The engine against outside tools over a generated corpus of Japanese and
// ASCII text with line breaks, terms planted across block boundaries and
// characters straddling them: with both folds off it hits exactly where
// `tr -d '\r\n' | grep -F` does; with ASCII case folded, for terms of ASCII
// letters, where `grep -iF` does; and every hit with width folded is a hit
// of `grep -F` after NFKC of both sides (`uconv -x '::NFKC;'`).
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/utf8.h"
#include "search/text_search_engine.h"
#include "tests/search/run_tool.h"
#include "tests/support/test_environment.h"

namespace {

using search_testing::RunTool;
using testing_support::Lines;

constexpr std::size_t kBlock = 30720;

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// No half-width voicing marks: normalisation joins them to the kana before
// them, so a match could end inside a normalised character.
const std::vector<std::string> kPieces = {
    "あ",  "い",   "う",   "か",   "き",    "の", "に", "を",   "ん", "ア", "イ", "カ",
    "ガ",  "キ",   "パ",   "ッ",   "ャ",    "ュ", "ｱ",  "ｲ",    "ｶ",  "ｷ",  "ｯ",  "ｬ",
    "ｭ",   "日",   "本",   "語",   "東",    "京", "Ａ", "Ｂ",   "ａ", "ｂ", "０", "１",
    "Cat", "cats", "DATA", "data", "Index", "7",  " ",  "\r\n", "\n", "。", "｡"};

// Text of about `size` bytes made of the pieces.
std::string RandomText(std::mt19937& random, std::size_t size) {
    std::uniform_int_distribution<std::size_t> pick(0, kPieces.size() - 1);
    std::string text;
    while (text.size() < size)
        text += kPieces[pick(random)];
    return text;
}

// A piece of `text` of 1 to 6 characters starting at a character near `at`,
// without line breaks and blanks.
std::string Sample(const std::string& text, std::size_t at, std::size_t characters) {
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        ++at;
    std::string sample;
    for (std::size_t pos = at; pos < text.size() && characters > 0; --characters) {
        const std::size_t length = platform::Utf8CharLength(text, pos);
        const std::string character = text.substr(pos, length);
        if (character != "\r" && character != "\n" && character != " ") sample += character;
        pos += length;
    }
    return sample;
}

class OracleTest : public testing::Test {
protected:
    void SetUp() override {
        std::mt19937 random(4099);
        std::uniform_int_distribution<int> size(100, 70000);
        std::uniform_int_distribution<int> characters(1, 6);
        for (int i = 0; i < 16; ++i) {
            std::string text = RandomText(random, static_cast<std::size_t>(size(random)));
            // A three-byte character or a term across the first block boundary.
            if (text.size() > kBlock + 10) {
                const std::size_t at = kBlock - 1 - static_cast<std::size_t>(i % 3);
                std::string front(platform::CutToBytes(text, at));
                front.append(at - front.size(), 'x').append(i % 2 ? "本" : "cat");
                text = front + RandomText(random, text.size() - front.size());
                terms_.push_back(Sample(text, kBlock - 4, 4));
            }
            const std::string path = folder_ / ("doc" + std::to_string(i) + ".txt");
            std::ofstream(path, std::ios::binary) << text;
            files_.push_back(path);
            for (int t = 0; t < 3; ++t) {
                std::uniform_int_distribution<std::size_t> at(0, text.size() - 1);
                terms_.push_back(
                    Sample(text, at(random), static_cast<std::size_t>(characters(random))));
            }
        }
        terms_.push_back("日本語東京");
        terms_.push_back("cAtS");
        std::erase_if(terms_, [](const std::string& term) { return term.empty(); });
        for (const std::string& file : files_) {
            joined_.push_back(file + ".joined");
            ASSERT_EQ(RunTool({"tr", "-d", "\\r\\n"}, file, joined_.back()), 0);
        }
    }

    // The files `grep` lists for `term` among `files`, with `options`.
    std::set<std::string> Grep(const std::string& options, const std::string& term,
                               const std::vector<std::string>& files) {
        std::vector<std::string> arguments = {"grep", "-l", options, "-e", term};
        arguments.insert(arguments.end(), files.begin(), files.end());
        const std::string output = folder_ / "grep.out";
        EXPECT_LE(RunTool(arguments, "/dev/null", output), 1);
        std::set<std::string> listed;
        for (const std::string& line : Lines(Read(output)))
            listed.insert(line);
        return listed;
    }

    // The indexes of the files the engine finds `term` in.
    std::set<std::size_t> EngineHits(const std::string& term, bool foldWidth, bool foldCase) {
        search::TextSearchEngine engine;
        engine.SetSearchParameter(1, 0, 0, 3, foldWidth, foldCase, 100);
        engine.SetSearchIgnorance("\r");
        engine.SetSearchIgnorance("\n");
        EXPECT_TRUE(engine.RegisterSearchString(term)) << term;
        std::set<std::size_t> hits;
        for (std::size_t i = 0; i < files_.size(); ++i) {
            search::SearchHit hit;
            if (engine.DirectSearchFirst(files_[i], hit)) hits.insert(i);
            engine.PostSearch();
        }
        return hits;
    }

    std::set<std::size_t> Indexes(const std::set<std::string>& listed,
                                  const std::vector<std::string>& files) {
        std::set<std::size_t> indexes;
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (listed.count(files[i])) indexes.insert(i);
        }
        return indexes;
    }

    testing_support::TempDir folder_;
    std::vector<std::string> files_;
    std::vector<std::string> joined_;
    std::vector<std::string> terms_;
};

TEST_F(OracleTest, ExactSearchAgreesWithGrepOverJoinedLines) {
    std::size_t hits = 0;
    for (const std::string& term : terms_) {
        SCOPED_TRACE(term);
        const auto engine = EngineHits(term, false, false);
        EXPECT_EQ(engine, Indexes(Grep("-F", term, joined_), joined_));
        hits += engine.size();
    }
    EXPECT_GT(hits, terms_.size());
}

TEST_F(OracleTest, FoldedCaseAgreesWithGrepIgnoringCase) {
    std::size_t checked = 0;
    for (std::string term : terms_) {
        if (term.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") !=
            std::string::npos)
            continue;
        SCOPED_TRACE(term);
        EXPECT_EQ(EngineHits(term, false, true), Indexes(Grep("-iF", term, joined_), joined_));
        ++checked;
    }
    EXPECT_GE(checked, 3u);
}

TEST_F(OracleTest, EveryWidthFoldedHitIsAHitAfterNormalisation) {
    // Terms as they are and in their full-width forms.
    std::string termLines;
    for (const std::string& term : terms_)
        termLines += term + "\n";
    const std::string termsFile = folder_ / "terms.txt";
    std::ofstream(termsFile, std::ios::binary) << termLines;
    const std::string wideFile = folder_ / "wide.txt";
    ASSERT_EQ(RunTool({"uconv", "-x", "Halfwidth-Fullwidth"}, termsFile, wideFile), 0);
    std::vector<std::string> terms = terms_;
    for (const std::string& wide : Lines(Read(wideFile)))
        terms.push_back(wide);
    std::ofstream(termsFile, std::ios::binary | std::ios::app) << Read(wideFile);
    const std::string normalTermsFile = folder_ / "terms.nfkc";
    ASSERT_EQ(RunTool({"uconv", "-x", "::NFKC;"}, termsFile, normalTermsFile), 0);
    const std::vector<std::string> normalTerms = Lines(Read(normalTermsFile));
    ASSERT_EQ(normalTerms.size(), terms.size());
    std::vector<std::string> normalFiles;
    for (const std::string& joined : joined_) {
        normalFiles.push_back(joined + ".nfkc");
        ASSERT_EQ(RunTool({"uconv", "-x", "::NFKC;"}, joined, normalFiles.back()), 0);
    }
    std::size_t hits = 0;
    std::size_t foldedHits = 0;
    for (std::size_t t = 0; t < terms.size(); ++t) {
        SCOPED_TRACE(terms[t]);
        const auto engine = EngineHits(terms[t], true, false);
        const auto normal = Indexes(Grep("-F", normalTerms[t], normalFiles), normalFiles);
        for (const std::size_t file : engine)
            EXPECT_TRUE(normal.count(file)) << files_[file];
        hits += engine.size();
        foldedHits += engine.size() - EngineHits(terms[t], false, false).size();
    }
    EXPECT_GT(hits, terms.size());
    EXPECT_GT(foldedHits, 0u);
}

}  // namespace
