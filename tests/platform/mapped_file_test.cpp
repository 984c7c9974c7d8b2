#include "platform/mapped_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/support/test_environment.h"

namespace {

using testing_support::TempDir;

// A file of ordinary size is held as a copy: another program cutting it
// short meanwhile leaves the bytes readable instead of ending the reader.
TEST(MappedFileTest, AnOrdinaryFileCutShortWhileHeldStaysReadable) {
    TempDir dir;
    const std::string path = dir / "page.tif";
    const std::string content(3 * 4096 + 17, 'x');
    testing_support::WriteFile(path, content);
    const platform::MappedFile file(path);
    ASSERT_EQ(file.error(), 0);
    ASSERT_EQ(::truncate(path.c_str(), 0), 0);
    const auto bytes = file.bytes();
    ASSERT_EQ(bytes.size(), content.size());
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), content);
}

}  // namespace
