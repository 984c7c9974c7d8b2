// The text search over 2,000 generated UTF-8 documents (Japanese and ASCII
// text with planted terms, about 30 MB), for one one-character term, one
// four-character term and five terms, with width and case folded. The peer
// is `grep -F -r -l` over the same files with the same expanded variants
// (one -e each), page cache warm. The similarity match at 80 % is reported
// against the same peer. The peak memory while searching is printed as a
// counter; the last benchmark searches one file as large as the whole
// corpus, to show that it does not grow with the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/peer_comparison.h"
#include "bench/peer_program.h"
#include "search/text_search_engine.h"

namespace {

constexpr int kDocuments = 2000;

struct TermSet {
    const char* name;
    std::string expression;
};

const std::vector<TermSet>& TermSets() {
    static const std::vector<TermSet> sets = {
        {"one_character", "鰻"},
        {"four_characters", "ファイル"},
        {"five_terms", "東京駅 #or# report #or# カメラ #or# ﾃﾞｰﾀ #or# 予算案"},
    };
    return sets;
}

// Random text: runs of hiragana, katakana, kanji and ASCII words, with line
// breaks; none of the planted terms occurs by chance.
class Corpus {
public:
    Corpus() {
        std::string pattern = (std::filesystem::temp_directory_path() / "mbsearch.XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        std::mt19937 random(20261218);
        std::string big;
        for (int i = 0; i < kDocuments; ++i) {
            const std::string text = Document(random, i);
            const std::string path =
                root_ + "/d" + std::to_string(i / 100) + "/" + std::to_string(i) + ".txt";
            std::filesystem::create_directories(std::filesystem::path(path).parent_path());
            std::ofstream(path, std::ios::binary) << text;
            files_.push_back(path);
            big += text;
            bytes_ += text.size();
        }
        bigFile_ = root_ + "/big.txt";
        std::ofstream(bigFile_, std::ios::binary) << big;
    }
    ~Corpus() { std::filesystem::remove_all(root_); }

    const std::string& folder() const { return root_; }
    const std::vector<std::string>& files() const { return files_; }
    const std::string& bigFile() const { return bigFile_; }
    std::size_t bytes() const { return bytes_; }

private:
    static std::string Document(std::mt19937& random, int index) {
        static const std::vector<std::string> kana = {
            "あ", "い", "う", "え", "お", "か", "き", "く", "の", "に", "は",
            "を", "て", "し", "た", "ま", "す", "る", "ん", "が", "で", "と"};
        static const std::vector<std::string> katakana = {"ア", "イ", "ス", "ト", "リ", "ン", "ク",
                                                          "ッ", "プ", "ロ", "グ", "ム", "サ", "ビ"};
        static const std::vector<std::string> kanji = {"日", "本", "語", "会", "社", "書",
                                                       "類", "年", "月", "大", "学", "業",
                                                       "務", "報", "告", "東", "京", "都"};
        static const std::vector<std::string> words = {"the",  "record", "of",  "file",  "system",
                                                       "data", "2026",   "and", "index", "page"};
        static const std::vector<std::string> planted = {"鰻",     "ファイル", "ﾌｧｲﾙ",   "東京駅",
                                                         "Report", "ｶﾒﾗ",      "データ", "予算案"};
        std::uniform_int_distribution<int> size(10000, 20000);
        const std::size_t target = static_cast<std::size_t>(size(random));
        std::string text;
        std::uniform_int_distribution<int> kind(0, 9);
        while (text.size() < target) {
            const int k = kind(random);
            const auto& pool = k < 4 ? kana : k < 6 ? katakana : k < 8 ? kanji : words;
            std::uniform_int_distribution<std::size_t> pick(0, pool.size() - 1);
            const int run = k < 8 ? 1 + k % 4 : 1;
            for (int i = 0; i < run; ++i)
                text += pool[pick(random)];
            text += k >= 8 ? " " : "";
            if (random() % 40 == 0) text += "\r\n";
        }
        // One document in twenty holds a planted term, somewhere in it.
        if (index % 20 == 7) {
            std::uniform_int_distribution<std::size_t> at(0, text.size() - 1);
            std::size_t pos = at(random);
            while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80)
                ++pos;
            text.insert(pos, planted[(index / 20) % planted.size()]);
        }
        return text;
    }

    std::string root_;
    std::vector<std::string> files_;
    std::string bigFile_;
    std::size_t bytes_ = 0;
};

const Corpus& TheCorpus() {
    static const Corpus corpus;
    return corpus;
}

// The process's peak memory is measured from here on (Linux resets it when
// "5" is written to clear_refs), so that the corpus made before is left out.
void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

double PeakMemoryKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
    }
    return 0;
}

search::TextSearchEngine& Prepared(const std::string& expression, int similarity) {
    static search::TextSearchEngine engine;
    engine.InitFulltextSearch();
    engine.SetSearchParameter(1, 0, 0, 3, 1, 1, similarity);
    engine.SetSearchIgnorance("\r");
    engine.SetSearchIgnorance("\n");
    engine.RegisterSearchString(expression);
    return engine;
}

void Search(benchmark::State& state, int similarity) {
    const Corpus& corpus = TheCorpus();
    const TermSet& set = TermSets()[static_cast<std::size_t>(state.range(0))];
    search::TextSearchEngine& engine = Prepared(set.expression, similarity);
    int hits = 0;
    ResetPeakMemory();
    for (auto _ : state) {
        hits = 0;
        search::SearchHit hit;
        for (const std::string& file : corpus.files()) {
            hits += engine.DirectSearchFirst(file, hit);
            engine.PostSearch();
        }
    }
    state.SetLabel(set.name);
    state.counters["files_with_hit"] = hits;
    state.counters["MB"] = static_cast<double>(corpus.bytes()) / 1e6;
    state.counters["peak_KiB"] = PeakMemoryKiB();
}

void BM_Search(benchmark::State& state) {
    Search(state, 100);
}
BENCHMARK(BM_Search)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_SearchSimilar80(benchmark::State& state) {
    Search(state, 80);
}
BENCHMARK(BM_SearchSimilar80)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The expanded variants, one -e each, as the engine registers them.
std::vector<std::string> GrepArguments(const std::string& expression) {
    search::TextSearchEngine& engine = Prepared(expression, 100);
    std::vector<std::string> arguments = {"grep", "-F", "-r", "-l"};
    for (const std::string& term : engine.Terms(0)) {
        arguments.push_back("-e");
        arguments.push_back(term);
    }
    return arguments;
}

void BM_Grep(benchmark::State& state) {
    const TermSet& set = TermSets()[static_cast<std::size_t>(state.range(0))];
    std::vector<std::string> arguments = GrepArguments(set.expression);
    arguments.push_back(TheCorpus().folder());
    // grep's list of files goes to /dev/null.
    const int output = ::dup(STDOUT_FILENO);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    for (auto _ : state) {
        std::fflush(stdout);
        ::dup2(null, STDOUT_FILENO);
        const bool ran = RunPeerProgram(arguments);
        ::dup2(output, STDOUT_FILENO);
        if (!ran) state.SkipWithError("grep failed");
    }
    ::close(null);
    ::close(output);
    state.SetLabel(set.name);
}
BENCHMARK(BM_Grep)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_SearchOneLargeFile(benchmark::State& state) {
    search::TextSearchEngine& engine = Prepared("鱧", 100);
    ResetPeakMemory();
    for (auto _ : state) {
        search::SearchHit hit;
        benchmark::DoNotOptimize(engine.DirectSearchFirst(TheCorpus().bigFile(), hit));
    }
    state.counters["peak_KiB"] = PeakMemoryKiB();
}
BENCHMARK(BM_SearchOneLargeFile)->Unit(benchmark::kMillisecond);

const bool compared = ComparePeer({.ours = "BM_Search/0", .peer = "BM_Grep/0", .goal = 1.5}) &&
                      ComparePeer({.ours = "BM_Search/1", .peer = "BM_Grep/1", .goal = 1.5}) &&
                      ComparePeer({.ours = "BM_Search/2", .peer = "BM_Grep/2", .goal = 1.5}) &&
                      ComparePeer({.ours = "BM_SearchSimilar80/0", .peer = "BM_Grep/0"}) &&
                      ComparePeer({.ours = "BM_SearchSimilar80/1", .peer = "BM_Grep/1"}) &&
                      ComparePeer({.ours = "BM_SearchSimilar80/2", .peer = "BM_Grep/2"});

}  // namespace
