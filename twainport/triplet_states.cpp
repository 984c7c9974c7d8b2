/*
 * Looks up in which protocol states a TWAIN triplet may be sent and which side it is addressed to.
 * AllowedStates searches a fixed table for the exact triplet and hands back an inclusive range;
 * comparing it with the current state is left to the caller, as nothing here holds a state.
 */
#include "twainport/triplet_states.h"

namespace twainport {
namespace {

struct Allowed {
    TW_UINT32 dg;
    TW_UINT16 dat;
    TW_UINT16 msg;
    TripletStates states;
};

// Both ends of a range count: MSG_ENDXFER with {6, 7} fits states 6 and 7, MSG_RESET with {6, 6}
// fits 6 alone. Each triplet stands here once, as the search stops at its first match.
constexpr Allowed kAllowed[] = {
    {DG_CONTROL, DAT_PARENT, MSG_OPENDSM, {2, 2}},
    {DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, {3, 3}},
    {DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, {3, 7}},
    {DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, {3, 7}},
    {DG_CONTROL, DAT_IDENTITY, MSG_GETNEXT, {3, 7}},
    {DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, {3, 3}},
    {DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, {4, 4}},
    {DG_CONTROL, DAT_CAPABILITY, MSG_GET, {4, 7}},
    {DG_CONTROL, DAT_CAPABILITY, MSG_GETCURRENT, {4, 7}},
    {DG_CONTROL, DAT_CAPABILITY, MSG_SET, {4, 4}},
    {DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, {4, 4}},
    {DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, {5, 5}},
    {DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, {5, 7}},
    {DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, {6, 7}},
    {DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, {6, 6}},
    {DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, {4, 6}},
    {DG_IMAGE, DAT_IMAGEINFO, MSG_GET, {6, 7}},
    {DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, {6, 7}},
    {DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, {6, 6}},
    {DG_IMAGE, DAT_IMAGELAYOUT, MSG_GET, {4, 6}},
    {DG_IMAGE, DAT_IMAGELAYOUT, MSG_GETDEFAULT, {4, 6}},
    {DG_IMAGE, DAT_IMAGELAYOUT, MSG_SET, {4, 4}},
    {DG_IMAGE, DAT_PALETTE8, MSG_GET, {4, 6}},
};

}  // namespace

std::optional<TripletStates> AllowedStates(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg) {
    for (const Allowed& row : kAllowed) {
        if (row.dg == dg && row.dat == dat && row.msg == msg) return row.states;
    }
    return std::nullopt;
}

// The DAT alone decides; group and message are not looked at.
bool ToManager(TW_UINT16 dat) {
    return dat == DAT_PARENT || dat == DAT_IDENTITY;
}

}  // namespace twainport
