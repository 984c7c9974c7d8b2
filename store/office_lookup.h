// Finding the office programs that documents are handed to. On this system
// both the word processor and the spreadsheet are served by LibreOffice's
// "soffice", where it is installed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline constexpr int kOfficeWord = 1;
inline constexpr int kOfficeExcel = 2;

// The executable that serves `kind`, or empty when it is not installed or the
// kind is unknown.
std::string FindOfficeServer(int kind);
std::string GetWordPath();
std::string GetExcelPath();

// The first of `folders` that holds an executable file `name`, joined with it;
// empty when none does.
std::string FindExecutableIn(std::string_view name, const std::vector<std::string>& folders);
