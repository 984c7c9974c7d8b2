// The maker's web pages that the shell opens in the user's browser.
#pragma once

#include <string_view>

inline constexpr std::string_view kHomePageUrl = "https://corvanta.example/";
inline constexpr std::string_view kProductPageUrl = "https://corvanta.example/mortenab/";

// Opens the page in the browser; when that fails, tells the user to check
// that a browser is installed. False on failure.
bool OpenWebPage(std::string_view url);
