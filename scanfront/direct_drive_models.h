// The direct-drive scanners the scanner selection offers: their libraries,
// section names and models, the parallel ports of the two port kinds, and how
// the port kind follows from the libraries installed beside the front end.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace scanfront {

struct DirectDriveModel {
    const char* dllName;
    const char* sectionName;
    int model;  // for the parallel rows: the model of the first port
};

// Rows 0 to 5 are selections 0 to 5; row 6 is the parallel model on PC
// ports, row 7 the same model on PC-98 ports.
inline constexpr std::array<DirectDriveModel, 8> kDirectDriveModels{{
    {"ddshp1.dll", "専用ﾄﾞﾗｲﾊﾞ---HP ScanJet", 1001},
    {"ddscn1.dll", "専用ﾄﾞﾗｲﾊﾞ---Canon", 1002},
    {"ddssh1.dll", "専用ﾄﾞﾗｲﾊﾞ---Sharp JX-250/330", 1003},
    {"ddssh2.dll", "専用ﾄﾞﾗｲﾊﾞ---Sharp JX-270", 1004},
    {"ddssh1.dll", "専用ﾄﾞﾗｲﾊﾞ---Sharp JX-350", 1005},
    {"ddsep1.dll", "専用ﾄﾞﾗｲﾊﾞ---Epson SCSI", 1006},
    {"ddsep2.dll", "専用ﾄﾞﾗｲﾊﾞ---Epson ﾊﾟﾗﾚﾙ", 1111},
    {"ddsep3.dll", "専用ﾄﾞﾗｲﾊﾞ---Epson ﾊﾟﾗﾚﾙ NEC98", 1121},
}};

// The selections: 0..6 a direct-drive model, 7 TWAIN.
inline constexpr int kFirstDirectDrive = 0;
inline constexpr int kParallelSelection = 6;
inline constexpr int kTwainSelection = 7;
inline constexpr int kNoDirectDrive = -1;

bool IsDirectDriveSelection(int selection);

enum class PortKind { Pc = 1, Pc98 = 2 };

// The ports of the kind, in the order the selection lists them.
std::span<const char* const> PortsOf(PortKind kind);
// The port's place in the kind's list; nothing when it is none of them.
std::optional<int> PortIndexOf(PortKind kind, std::string_view port);
// Whether the text is a port of either kind.
bool IsKnownPort(std::string_view port);

// The file a direct-drive library name stands for in `folder`: its ".dll"
// read as ".so".
std::string DirectDriveLibraryPath(std::string_view folder, std::string_view dllName);

// PC-98 when the PC-98 parallel model's library lies in `folder`, else PC.
PortKind PortKindIn(std::string_view folder);

// The folder of the module holding the front end (ending in "/").
std::string ScanFrontFolder();

}  // namespace scanfront
