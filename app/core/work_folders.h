// The program's work folders, all in the per-user data folder: the hand-over
// and scanning folders under "work/" (the program folder is read-only and
// shared) and the temporary folder "TmpDir". A work folder is emptied, never
// removed; each is a real folder of mode 0700, never a link. What a work
// folder holds that was not taken in is never deleted: it moves to a rescue
// folder "work/rescue/yyyymmdd-hhmmss" (local date and time).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view kImportWorkFolder = "import";  // import descriptions
inline constexpr std::string_view kScanTempWorkFolder = "scantmp";
inline constexpr std::string_view kScanOutWorkFolder = "scanout";
inline constexpr std::string_view kOcrInWorkFolder = "ocrin";  // page images handed to OCR
inline constexpr std::string_view kTmpWorkFolder = "tmp";  // the viewer's undo copy and OCR image

// DataFolder() + "work/" + name + "/", made when missing; empty when it
// cannot be made (or the data folder is not set).
std::string WorkFolder(std::string_view name);

// The temporary folder DataFolder() + "TmpDir", without a trailing "/", made
// when missing; empty when it can be neither found nor made.
std::string GetTempDir();

// Empties the temporary folder the first time it is called in a run (start-up
// calls it, and so does whichever other caller comes first); later calls do
// nothing.
void ClearTempDir();

// Empties the OCR input folder "ocrin" (made when missing) and answers its
// path; empty when it can be neither made nor emptied.
std::string ResetOcrInFolder();

// The name of scanned page `page` (from 1) in the scan output folder: the
// one spelling the scan writes and the registration reads.
std::string ScanPageFileName(int page);

// A new, empty rescue folder named after the time now; empty when none can
// be made.
std::string MakeRescueFolder();

// Moves everything in `folder` into a new rescue folder and answers its
// path; empty when `folder` held nothing or no rescue folder could be made
// (the files then stay where they are).
std::string MoveIntoRescueFolder(const std::string& folder);

// Moves what each of the named work folders holds into one new rescue
// folder, each into a folder of its own name there, and answers those
// folders; empty when every work folder was empty. A file that cannot be
// moved stays where it is.
std::vector<std::string> RescueWorkFolders(std::initializer_list<std::string_view> names);
