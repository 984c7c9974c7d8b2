// Runs an outside tool for the search's tests, no shell between.
#pragma once

#include <string>
#include <vector>

namespace search_testing {

// Runs a program (looked up on PATH) with its standard input and output
// from and to files, and its error output to `errors` when that is given;
// its exit status, or -1.
int RunTool(std::vector<std::string> arguments, const std::string& input, const std::string& output,
            const std::string& errors = "");

}  // namespace search_testing
