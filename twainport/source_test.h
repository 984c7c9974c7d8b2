// The source test: the test state of a source, from the saved states or by
// probing it, made the process's current state; and the maximum layout of
// the open source. The behaviour of the exports TestTwain and GetMaxLayout
// on a given connection.
#pragma once

#include "twainport/saved_test_states.h"
#include "twainport/twain_connection.h"
#include "twainport/twain_test_state.h"

namespace twainport {

// How TestTwain finds the state.
inline constexpr int kTestFromSettingsOnly = 2;
inline constexpr int kTestReprobeOpenSource = 3;

// Results of TestTwain besides 1 (state loaded or probed) and -1 (failure).
inline constexpr int kTestDefaultStateMade = 2;
inline constexpr int kTestNotRegistered = -100;

// Fills `state` for the source: mode kTestFromSettingsOnly from the saved
// states alone (a default state for a prefix source); mode
// kTestReprobeOpenSource by probing the open source again; other modes from
// the current or saved state when there is one, else by probing, opening
// and closing what was not open.
int TestTwain(TwainConnection& connection, const SavedTestStates& saved, void* parent,
              const char* source, TwainTestState* state, int mode);

// {0, 0, width, height} of the open source in 0.1 mm; 1 when both are known
// and non-zero, else 0.
int GetMaxLayout(TwainConnection& connection, LayoutRect* out);

}  // namespace twainport
