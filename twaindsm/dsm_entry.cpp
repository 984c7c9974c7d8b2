// The manager's one export. No exception leaves it: anything thrown below
// ends the triplet with a failure.
#include "twaindsm/data_source_manager.h"

extern "C" __attribute__((visibility("default"))) TW_UINT16 DSM_Entry(TW_IDENTITY* origin,
                                                                      TW_IDENTITY* destination,
                                                                      TW_UINT32 dg, TW_UINT16 dat,
                                                                      TW_UINT16 msg,
                                                                      TW_MEMREF data) {
    try {
        return twaindsm::DataSourceManager::Instance().Entry(origin, destination, dg, dat, msg,
                                                             data);
    } catch (...) {
        return TWRC_FAILURE;
    }
}
