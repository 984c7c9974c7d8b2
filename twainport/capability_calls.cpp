/*
 * Sends capability requests to the source and turns its answers into plain values. Both ways of
 * asking end in AskCapability, which frees the container after decoding it, and the public getters
 * pick the message and then the raw current item, its number or the whole set of values. Setting
 * runs the other way, from an item to a one value block to the call, and SetNumberConfirmed joins
 * the two.
 */
#include "twainport/capability_calls.h"

#include <cmath>

#include "twainport/capability_containers.h"

namespace twainport {
namespace {

std::optional<ContainerValues> AskCapability(TwainConnection& connection, TW_UINT16 msg,
                                             TW_UINT16 cap, TW_UINT16 conType) {
    TW_CAPABILITY request{cap, conType, nullptr};
    const TW_UINT16 rc = connection.CallSource(DG_CONTROL, DAT_CAPABILITY, msg, &request);
    // Ownership is taken before the return code is looked at, so a container handed over with a
    // failing answer is freed too.
    const platform::UniqueGlobalBlock container(request.hContainer);
    if (rc != TWRC_SUCCESS || container == nullptr) return std::nullopt;
    // The type the source wrote back picks the layout, not the type asked for, so an enumeration
    // sent in reply to a one value request is still read.
    return ReadContainer(request.ConType, GlobalBlockData(container.get()),
                         GlobalBlockSize(container.get()));
}

// The units are asked for in any container, other capabilities as a one value.
std::optional<ContainerValues> AskCurrent(TwainConnection& connection, TW_UINT16 msg,
                                          TW_UINT16 cap) {
    return AskCapability(connection, msg, cap,
                         cap == ICAP_UNITS ? TW_UINT16{TWON_DONTCARE16} : TW_UINT16{TWON_ONEVALUE});
}

std::optional<TW_UINT32> CurrentOf(const std::optional<ContainerValues>& values) {
    if (!values) return std::nullopt;
    return values->current;
}

// CurrentOf gives the raw item, which for a TWTY_FIX32 packs whole and fraction together; this one
// decodes it by its type.
std::optional<double> NumberOf(const std::optional<ContainerValues>& values) {
    if (!values) return std::nullopt;
    return values->Number(values->current);
}

}  // namespace

bool SetCapability(TwainConnection& connection, TW_UINT16 cap, TW_UINT16 itemType, TW_UINT32 item) {
    platform::UniqueGlobalBlock value = MakeOneValue(itemType, item);
    if (value == nullptr) return false;
    TW_CAPABILITY request{cap, TWON_ONEVALUE, value.get()};
    // TWRC_CHECKSTATUS, a source's sign that it took a different value, counts as a refusal here.
    return connection.CallSource(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &request) == TWRC_SUCCESS;
}

std::optional<TW_UINT32> GetCapability(TwainConnection& connection, TW_UINT16 cap) {
    return CurrentOf(AskCurrent(connection, MSG_GET, cap));
}

std::optional<TW_UINT32> GetCurrentCapability(TwainConnection& connection, TW_UINT16 cap) {
    return CurrentOf(AskCurrent(connection, MSG_GETCURRENT, cap));
}

std::optional<ContainerValues> GetContainer(TwainConnection& connection, TW_UINT16 cap) {
    return AskCapability(connection, MSG_GET, cap, TWON_DONTCARE16);
}

std::optional<double> GetNumber(TwainConnection& connection, TW_UINT16 cap) {
    return NumberOf(AskCurrent(connection, MSG_GET, cap));
}

std::optional<double> GetCurrentNumber(TwainConnection& connection, TW_UINT16 cap) {
    return NumberOf(AskCurrent(connection, MSG_GETCURRENT, cap));
}

bool SetNumberConfirmed(TwainConnection& connection, TW_UINT16 cap, double value) {
    if (!SetCapability(connection, cap, TWTY_FIX32, ToItem(TWTY_FIX32, value))) return false;
    const std::optional<double> read = GetCurrentNumber(connection, cap);
    // Rounding forgives what the source loses in storing the value: 118.11 sent and 118.0 read
    // back both give 118, while 117.4 gives 117 and fails.
    return read && std::lround(*read) == std::lround(value);
}

}  // namespace twainport
