#include "scanfront/device_workarounds.h"

#include "twainport/read_result.h"

namespace scanfront {
namespace {

DeviceWorkarounds*& Installed() {
    static DeviceWorkarounds* installed = nullptr;
    return installed;
}

}  // namespace

void DeviceWorkarounds::BeforeScan(ScanState&, const WorkaroundStep&) {}

void DeviceWorkarounds::AfterPage(ScanState&, const WorkaroundStep&) {}

int DeviceWorkarounds::RetryTransfer(ScanState&, int result, const TransferCall&) {
    constexpr int kCancelledBeforeData =
        static_cast<int>(twainport::ReadResult::CancelledBeforeData);
    return result == kCancelledBeforeData ? static_cast<int>(twainport::ReadResult::Cancelled)
                                          : result;
}

void DeviceWorkarounds::ThresholdDefault(std::string_view) {}

DeviceWorkarounds& CurrentDeviceWorkarounds() {
    static DeviceWorkarounds plain;
    DeviceWorkarounds* installed = Installed();
    return installed != nullptr ? *installed : plain;
}

void InstallDeviceWorkarounds(DeviceWorkarounds* workarounds) {
    Installed() = workarounds;
}

}  // namespace scanfront
