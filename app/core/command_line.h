// What a command line asks of the program. Switches count only as whole
// arguments: "/Scanning" (a scan without the scanner dialog), "/FB2.Import"
// followed by the earlier product's list file, "/Import" followed by the name
// of an import description in the import work folder; the first of these, in
// that order, decides and the other arguments are dropped. Without a switch
// every argument names a file to import. "/Embedding" and "/Automation" (also
// with "-", any case) end the start at once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/core/hand_over.h"

struct CommandLineRequest {
    bool startWithoutWindow = false;  // "/Embedding" or "/Automation"
    HandOverRequest request;          // kind None for a blank command line
    std::string error;                // not empty: the line is refused with this message
    // Files named whose names cannot be imported (not UTF-8, or holding a
    // double quote): each is refused with UnusableFileNameMessage, the
    // others go on.
    std::vector<std::string> refusedFiles;
};

// True when the arguments hold "/Embedding" or "/Automation".
bool IsWindowlessStart(const std::vector<std::string>& arguments);

// Classifies the arguments (without the program's name). Relative paths are
// made absolute against `workingFolder`; a description name is looked for in
// `importFolder`.
CommandLineRequest ClassifyCommandLine(const std::vector<std::string>& arguments,
                                       std::string_view workingFolder,
                                       std::string_view importFolder);

// The message shown when a request of this kind cannot be handed over.
std::string HandOverFailureMessage(RequestKind kind);

// The message shown when a request of this kind was handed over but the
// running instance has not answered yet: it may still be carried out.
std::string HandOverNoAnswerMessage(RequestKind kind);

// The message of a file refused for its name, with the path shown (bytes
// that are not UTF-8 written as "\xNN").
std::string UnusableFileNameMessage(std::string_view path);
