// A stand-in for the office suite's "soffice" for the tests of the text
// extraction: a shell script that writes each argument it receives on a
// line of its own into a file, finds its output folder after "--outdir" in
// "$out", and then runs the given commands.
#pragma once

#include <sys/stat.h>

#include <string>

#include "tests/support/test_environment.h"

namespace testing_support {

struct FakeOffice {
    std::string folder;     // holds the script "soffice" alone, for PATH
    std::string program;    // the script
    std::string arguments;  // the file of the arguments of the last run
};

inline FakeOffice MakeFakeOffice(const TempDir& dir, const std::string& commands) {
    FakeOffice fake{dir / "bin", dir / "bin/soffice", dir / "arguments"};
    WriteFile(fake.program, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + fake.arguments +
                                "'\nout=\nprevious=\nfor a in \"$@\"; do\n"
                                "  [ \"$previous\" = --outdir ] && out=$a\n  previous=$a\ndone\n" +
                                commands + "\n");
    ::chmod(fake.program.c_str(), 0755);
    return fake;
}

}  // namespace testing_support
