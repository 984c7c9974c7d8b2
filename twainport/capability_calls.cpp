#include "twainport/capability_calls.h"

#include "twainport/capability_container.h"

namespace twainport {
namespace {

std::optional<TW_UINT32> AskCapability(TwainConnection& connection, TW_UINT16 msg, TW_UINT16 cap) {
    TW_CAPABILITY request{
        cap, cap == ICAP_UNITS ? TW_UINT16{TWON_DONTCARE16} : TW_UINT16{TWON_ONEVALUE}, nullptr};
    const TW_UINT16 rc = connection.CallSource(DG_CONTROL, DAT_CAPABILITY, msg, &request);
    const platform::UniqueGlobalBlock container(request.hContainer);
    if (rc != TWRC_SUCCESS || container == nullptr) return std::nullopt;
    return CurrentItem(request.ConType, GlobalBlockData(container.get()),
                       GlobalBlockSize(container.get()));
}

}  // namespace

bool SetCapability(TwainConnection& connection, TW_UINT16 cap, TW_UINT16 itemType, TW_UINT32 item) {
    platform::UniqueGlobalBlock value = MakeOneValue(itemType, item);
    if (value == nullptr) return false;
    TW_CAPABILITY request{cap, TWON_ONEVALUE, value.get()};
    return connection.CallSource(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &request) == TWRC_SUCCESS;
}

std::optional<TW_UINT32> GetCapability(TwainConnection& connection, TW_UINT16 cap) {
    return AskCapability(connection, MSG_GET, cap);
}

std::optional<TW_UINT32> GetCurrentCapability(TwainConnection& connection, TW_UINT16 cap) {
    return AskCapability(connection, MSG_GETCURRENT, cap);
}

}  // namespace twainport
