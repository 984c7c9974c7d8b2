#include "twainport/work_temp_dir.h"

#include <string_view>

#include "platform/private_profile.h"

namespace twainport {

bool SetWorkTempDir(const std::string& settingsFile, const char* folder) {
    std::string text = folder != nullptr ? folder : "";
    if (!text.empty() && !text.ends_with('/')) text += '/';
    // A folder cut to the limit would name another folder: none is kept.
    const bool usable = !text.empty() && text.size() <= kWorkTempDirLimit;
    const bool written = platform::profile::WriteString("SCANWORKDIR", "TMPSCANFILEDIR",
                                                        usable ? text : "", settingsFile);
    return usable && written;
}

}  // namespace twainport
