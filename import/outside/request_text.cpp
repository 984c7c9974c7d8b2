/*
 * Cuts the argument out of a request by position alone, returning a copy that does not depend on
 * the request's storage.
 */
#include "import/outside/request_text.h"

#include "platform/utf8.h"

std::optional<std::string> RequestArgument(std::string_view request, std::string_view switchWord) {
    if (request.size() <= switchWord.size() + 1 ||
        !platform::EqualsIgnoreAsciiCase(request.substr(0, switchWord.size()), switchWord)) {
        return std::nullopt;
    }
    // Skips the character after the switch, whatever it is: /Import "a b" gives a b, while /Import
    // a b gives a.
    std::string_view rest = request.substr(switchWord.size() + 1);
    if (rest.starts_with('"')) {
        rest.remove_prefix(1);
        const std::size_t close = rest.find('"');
        if (close == std::string_view::npos) return std::nullopt;
        rest = rest.substr(0, close);
    } else {
        rest = rest.substr(0, rest.find(' '));
    }
    if (rest.empty()) return std::nullopt;
    return std::string(rest);
}
