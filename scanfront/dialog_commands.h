// The commands the scanner dialog's pages send to the dialog, by the control
// identifiers of the buttons and lists that send them.
#pragma once

namespace scanfront {

inline constexpr int kScanTypeCommand = 1004;
inline constexpr int kAutomaticAreaCommand = 1016;
inline constexpr int kPrescanCommand = 1022;
inline constexpr int kScanCommand = 1023;
inline constexpr int kIntervalScanCommand = 1024;
inline constexpr int kEndCommand = 1025;
inline constexpr int kCancelCommand = 1026;
inline constexpr int kReapplyDensityCommand = 1028;

}  // namespace scanfront
