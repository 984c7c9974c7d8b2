// The manager's one export. No exception leaves it: anything thrown below
// ends the triplet with a failure.
#include "twaindsm/data_source_manager.h"
#include "twaindsm/qt_source_user_interface.h"
#include "twaindsm/source_registration.h"

namespace {

// The process's manager, registering the devices it lists and showing the
// source's dialog.
twaindsm::DataSourceManager& Manager() {
    static twaindsm::DataSourceManager& manager = []() -> twaindsm::DataSourceManager& {
        twaindsm::DataSourceManager& instance = twaindsm::DataSourceManager::Instance();
        instance.SetSourcesListed(twaindsm::RegisterListedSources);
        instance.SetUserInterfaceMaker(twaindsm::QtSourceUserInterface::Make);
        return instance;
    }();
    return manager;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) TW_UINT16 DSM_Entry(TW_IDENTITY* origin,
                                                                      TW_IDENTITY* destination,
                                                                      TW_UINT32 dg, TW_UINT16 dat,
                                                                      TW_UINT16 msg,
                                                                      TW_MEMREF data) {
    try {
        return Manager().Entry(origin, destination, dg, dat, msg, data);
    } catch (...) {
        return TWRC_FAILURE;
    }
}
