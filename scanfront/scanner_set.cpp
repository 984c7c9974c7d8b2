#include "scanfront/scanner_set.h"

#include <cstring>

#include "platform/utf8.h"
#include "scanfront/scan_state.h"
#include "scanfront/twain_source.h"

namespace scanfront {

int ReadScannerType(const ScannerSettings& settings) {
    const int type = settings.ReadInt(kScannerSetSection, kScannerTypeKey, kScannerOwnDialog);
    return type == kScannerSourceUi || type == kScannerDirectDrive ? type : kScannerOwnDialog;
}

int ReadScannerSet(const ScannerSettings& settings, ScannerSet& out) {
    const int type = ReadScannerType(settings);
    if (type != kScannerDirectDrive) {
        const std::optional<std::string> source = DefaultTwainSource();
        if (!source) return -1;
        out = {.name = *source, .dllName = kTwainDllName, .model = kTwainModel};
        return type;
    }
    const std::optional<int> model = settings.ReadInt(kScannerSetSection, kScannerModelKey);
    out = {.name = settings.Read(kScannerSetSection, kScannerSecNameKey),
           .dllName = settings.Read(kScannerSetSection, kScannerDllNameKey),
           .model = model.value_or(0)};
    if (!model || out.name.empty() || out.dllName.empty()) return -1;
    return type;
}

void CopyToBuffer(const std::string& text, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return;
    const std::string_view cut = platform::CutToBytes(text, size - 1);
    std::memcpy(buffer, cut.data(), cut.size());
    buffer[cut.size()] = '\0';
}

}  // namespace scanfront
