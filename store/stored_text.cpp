/*
 * Swaps two characters for two control bytes, or back, in one pass over a copy. Each byte is
 * replaced by one byte, so the length never changes.
 */
#include "store/stored_text.h"

namespace {

constexpr char kApostrophe = '\'';
constexpr char kVerticalBar = '|';
constexpr char kStoredApostrophe = '\x01';
constexpr char kStoredVerticalBar = '\x02';

std::string Replaced(std::string_view text, char apostrophe, char apostropheBy, char bar,
                     char barBy) {
    std::string result(text);
    for (char& c : result) {
        if (c == apostrophe)
            c = apostropheBy;
        else if (c == bar)
            c = barBy;
    }
    return result;
}

}  // namespace

std::string EncodeStoredText(std::string_view text) {
    return Replaced(text, kApostrophe, kStoredApostrophe, kVerticalBar, kStoredVerticalBar);
}

// Gives back the original text only if that held no byte 1 or 2 before it was encoded.
std::string DecodeStoredText(std::string_view stored) {
    return Replaced(stored, kStoredApostrophe, kApostrophe, kStoredVerticalBar, kVerticalBar);
}
