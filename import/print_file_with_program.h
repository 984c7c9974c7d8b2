// Prints a file that the program cannot draw itself with outside programs:
// a PDF goes to the print spooler (`lp`) as it is; any other file is first
// turned into a PDF by the office suite run headless, as the capture of a
// document's pages does, and that PDF goes to the spooler. Each step is an
// argument vector run through the program launcher with a time-out.
#pragma once

#include <chrono>
#include <string>

#include "import/document_capture.h"

struct FilePrintJob {
    std::string file;     // absolute path
    std::string printer;  // the print queue; empty: the spooler's default
    std::string spooler;  // absolute path of `lp`; empty when not installed
    CaptureTools tools;   // the office suite and its private profile
    std::chrono::milliseconds spoolTimeout{30000};

    // The job for `file` with the programs as installed.
    static FilePrintJob Installed(std::string file, std::string printer);
};

enum class FilePrintOutcome {
    Printed,    // handed to the spooler
    NoProgram,  // a program the file needs is not installed
    Failed,     // a program failed, or the office suite made no PDF
    TimedOut,   // a program was still running at its time-out
};

FilePrintOutcome PrintFileWithProgram(const FilePrintJob& job);
