/*
 * Numbers are handed out in order of first request from one map that a mutex guards; entries are
 * never removed, so a number once given keeps its name until the process ends.
 */
#include "platform/registered_messages.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <string>

namespace platform {
namespace {

std::string FoldedCase(std::string_view name) {
    std::string folded(name);
    std::ranges::transform(folded, folded.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return folded;
}

}  // namespace

int RegisterMessageName(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, int> numbers;
    if (name.empty()) return 0;
    const std::lock_guard lock(mutex);
    const std::string key = FoldedCase(name);
    if (const auto found = numbers.find(key); found != numbers.end()) return found->second;
    // The count of stored names is the next free offset: with two names stored, the third gets
    // 0xC002.
    const int next = kFirstRegisteredMessage + static_cast<int>(numbers.size());
    if (next > kLastRegisteredMessage) return 0;
    numbers.emplace(key, next);
    return next;
}

}  // namespace platform
