// A direct-drive scanner library for the tests: each entry answers the code
// the test scripted for it, the page read makes a synthetic white 1-bit or
// 8-bit page of the set-up area, and every call is logged. Built without the
// feeder's entry when FAKE_DIRECT_DRIVE_WITHOUT_PAPER is defined.
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/global_block.h"
#include "scanfront/scan_front.h"

#define FAKE_API extern "C" __attribute__((visibility("default")))

namespace {

struct Script {
    short open = 0;
    short ready = 0;
    short hasPaper = 1;
    short setUp = 0;
    short readPage = 0;
    bool storePage = true;
};

Script script;
std::string calls;
int area[4] = {};
short setUpValue = 0;
short setUpResolution = 0;
short setUpGrey = 0;
int readFlags = 0;

void Log(const char* call) {
    if (!calls.empty()) calls += ' ';
    calls += call;
}

void* MakePage() {
    const int width = area[2] - area[0];
    const int height = area[3] - area[1];
    const int bits = setUpGrey != 0 ? 8 : 1;
    const int colours = 1 << bits;
    const std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    const std::size_t size = 40 + 4 * colours + stride * height;
    void* block = GlobalBlockAlloc(size);
    if (block == nullptr) return nullptr;
    auto* bytes = static_cast<std::uint8_t*>(GlobalBlockData(block));
    std::memset(bytes, 0xFF, size);
    const std::int32_t header[] = {40, width, height};
    std::memcpy(bytes, header, sizeof header);
    const std::uint16_t planesBits[] = {1, static_cast<std::uint16_t>(bits)};
    std::memcpy(bytes + 12, planesBits, sizeof planesBits);
    const std::int32_t rest[] = {0, static_cast<std::int32_t>(stride * height), 0, 0, colours, 0};
    std::memcpy(bytes + 16, rest, sizeof rest);
    for (int i = 0; i < colours; ++i) {
        const std::uint8_t level = static_cast<std::uint8_t>(i * 255 / (colours - 1));
        const std::uint8_t entry[] = {level, level, level, 0};
        std::memcpy(bytes + 40 + 4 * i, entry, sizeof entry);
    }
    return block;
}

}  // namespace

FAKE_API short DirectDriveOpen(short, void*) {
    Log("open");
    return script.open;
}

FAKE_API short DirectDriveReady() {
    Log("ready");
    return script.ready;
}

FAKE_API short DirectDriveClose() {
    Log("close");
    return 0;
}

#ifndef FAKE_DIRECT_DRIVE_WITHOUT_PAPER
FAKE_API short DirectDriveHasPaper() {
    Log("paper");
    return script.hasPaper;
}
#endif

FAKE_API short DirectDriveSetUp(short value, const int* areaInPixels, short resolution,
                                short grey) {
    Log("setup");
    std::memcpy(area, areaInPixels, sizeof area);
    setUpValue = value;
    setUpResolution = resolution;
    setUpGrey = grey;
    return script.setUp;
}

FAKE_API short DirectDriveReadPage(void*, void** page, int flags, int) {
    Log("read");
    readFlags = flags;
    if (script.readPage == 0 && script.storePage) *page = MakePage();
    return script.readPage;
}

// The test's controls: the codes the entries answer, whether a successful
// read stores a page, the call log and the last set-up.
FAKE_API void FakeDirectDriveScript(short open, short ready, short hasPaper, short setUp,
                                    short readPage, int storePage) {
    script = {open, ready, hasPaper, setUp, readPage, storePage != 0};
    calls.clear();
}

FAKE_API const char* FakeDirectDriveCalls() {
    return calls.c_str();
}

FAKE_API void FakeDirectDriveLastSetUp(short* value, short* resolution, short* grey, int* flags) {
    *value = setUpValue;
    *resolution = setUpResolution;
    *grey = setUpGrey;
    *flags = readFlags;
}
