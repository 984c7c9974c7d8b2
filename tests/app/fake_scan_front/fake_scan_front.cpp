// A stand-in for libScanFront.so: the eight functions the main program
// binds, each recording its call in a text the test reads through
// FakeScanFrontCalls. Built a second time without CloseTwain, as an
// incomplete library.
#include <string>

namespace {

// Apart from FakeScanFrontCalls, each exported function appends one line with its arguments as
// text to this shared string, so a test can check both which calls were made and in what order;
// nothing here clears it.
std::string calls;

void Record(const std::string& call) {
    calls += call + "\n";
}

}  // namespace

// C linkage keeps the plain names that a lookup at run time needs, and default visibility exports
// them even in a build that hides symbols.
#define FAKE_API extern "C" __attribute__((visibility("default")))

// The pointer leads into the log itself, so copy the text before the next recorded call changes
// it.
FAKE_API const char* FakeScanFrontCalls() {
    return calls.c_str();
}

FAKE_API int ReadScannerAPI(void* owner, void* parent, int mode, int colorMask) {
    Record("ReadScannerAPI " + std::string(owner != nullptr ? "owner" : "none") + " " +
           (parent != nullptr ? "parent" : "none") + " " + std::to_string(mode) + " " +
           std::to_string(colorMask));
    // Mode -220 alone answers 0; any other mode answers 1.
    return mode == -220 ? 0 : 1;
}

FAKE_API int SetScanPageLimitAPI(int pages) {
    Record("SetScanPageLimitAPI " + std::to_string(pages));
    return pages;
}

// Only tests the four pointers for null and writes nothing through them.
FAKE_API int SetScannerDlgAPI(int* type, char* name, char* dllName, int* model) {
    Record(std::string("SetScannerDlgAPI ") +
           (type != nullptr && name != nullptr && dllName != nullptr && model != nullptr
                ? "four places"
                : "a null place"));
    return 1;
}

FAKE_API int SetScanTypeOption(unsigned type, int flags, int option) {
    Record("SetScanTypeOption " + std::to_string(type) + " " + std::to_string(flags) + " " +
           std::to_string(option));
    return 0;
}

#ifndef FAKE_WITHOUT_CLOSE
FAKE_API int CloseTwain() {
    Record("CloseTwain");
    return 1;
}
#endif

FAKE_API int AbortTwain(int pendingOnly) {
    Record("AbortTwain " + std::to_string(pendingOnly));
    return 1;
}

FAKE_API int LockedSourceOfTwainPortDLL() {
    Record("LockedSourceOfTwainPortDLL");
    return 1;
}

FAKE_API int SetTwainPortWorkTempDir(const char* folder) {
    Record("SetTwainPortWorkTempDir " + std::string(folder));
    return 1;
}
