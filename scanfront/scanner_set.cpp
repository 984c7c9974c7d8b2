/*
 * Translates between the keys of [SCANNER SET] and the choice made in the dialogs. Reading
 * replaces unknown types, selections and ports by defaults; writing derives the type and model
 * from the check, the selection and the port. ReadScannerSet yields the scanner to use, while
 * ReadDriverChoice and WriteScannerSet carry the dialogs' choice.
 */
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
        // `out` stays untouched here, whereas the direct-drive branch fills it before it may
        // return -1.
        if (!source) return -1;
        out = {.name = *source, .dllName = kTwainDllName, .model = kTwainModel};
        return type;
    }
    // Read as an optional so that a stored 0 counts as a model and only a missing or empty value
    // fails.
    const std::optional<int> model = settings.ReadInt(kScannerSetSection, kScannerModelKey);
    out = {.name = settings.Read(kScannerSetSection, kScannerSecNameKey),
           .dllName = settings.Read(kScannerSetSection, kScannerDllNameKey),
           .model = model.value_or(0)};
    if (!model || out.name.empty() || out.dllName.empty()) return -1;
    return type;
}

DriverChoice ReadDriverChoice(const ScannerSettings& settings) {
    DriverChoice choice;
    choice.check = settings.ReadInt(kScannerSetSection, kTwainPortCheckKey, -1);
    const int selectItem = settings.ReadInt(kScannerSetSection, kSelectItemKey, kTwainSelection);
    choice.selectItem = IsDirectDriveSelection(selectItem) ? selectItem : kTwainSelection;
    const std::string port = settings.Read(kScannerSetSection, kScannerParaPortKey);
    // The port is checked here without a PortKind; WriteScannerSet later fits it to the kind it is
    // given.
    if (IsKnownPort(port)) choice.port = port;
    return choice;
}

bool WriteScannerSet(ScannerSettings& settings, const DriverChoice& choice, PortKind kind) {
    const int selectItem =
        IsDirectDriveSelection(choice.selectItem) ? choice.selectItem : kTwainSelection;
    std::string port = choice.port;
    int model = kTwainModel;
    int type = choice.check == 1 ? kScannerOwnDialog : kScannerSourceUi;
    const DirectDriveModel* row = nullptr;
    if (selectItem != kTwainSelection) {
        type = kScannerDirectDrive;
        row = &kDirectDriveModels[selectItem];
        model = row->model;
        if (selectItem == kParallelSelection) {
            // The port's index is added to the row's model: the first port stores row->model, the
            // second row->model + 1. For Pc98 the row after the parallel one supplies the library,
            // section and base model. A port unknown to the kind counts as index 0.
            const int portIndex = PortIndexOf(kind, port).value_or(0);
            if (kind == PortKind::Pc98) row = &kDirectDriveModels[kParallelSelection + 1];
            model = row->model + portIndex;
            port = PortsOf(kind)[portIndex];
        }
    }
    // The chain stops at the first failed write, and keys written before it stay changed. For
    // TWAIN the library and section keys keep their old values.
    bool written = settings.WriteInt(kScannerSetSection, kTwainPortCheckKey, choice.check) &&
                   settings.Write(kScannerSetSection, kScannerParaPortKey, port) &&
                   settings.WriteInt(kScannerSetSection, kSelectItemKey, selectItem) &&
                   settings.WriteInt(kScannerSetSection, kScannerTypeKey, type);
    if (written && row != nullptr) {
        written = settings.Write(kScannerSetSection, kScannerDllNameKey, row->dllName) &&
                  settings.Write(kScannerSetSection, kScannerSecNameKey, row->sectionName);
    }
    return written && settings.WriteInt(kScannerSetSection, kScannerModelKey, model);
}

void CopyToBuffer(const std::string& text, char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return;
    // One byte is kept for the NUL: a size of 100 takes at most 99 bytes of text, a size of 1
    // none.
    const std::string_view cut = platform::CutToBytes(text, size - 1);
    std::memcpy(buffer, cut.data(), cut.size());
    buffer[cut.size()] = '\0';
}

}  // namespace scanfront
