/* The public interface of the scanner front end (libScanFront.so): plain
   functions with C linkage and integer results. Callers that bind the
   library by number use the ordinal table below. The library defines and
   exports its own nine functions; the TWAIN library's functions of the table
   are that library's own, found by name through the front end's handle, since
   the front end depends on libTwainPort.so. Slots 9, 10, 13 and 44 to 49 are
   empty. */
#ifndef SCANFRONT_SCAN_FRONT_H
#define SCANFRONT_SCAN_FRONT_H

#include "twainport/twain_port.h"

/* The front end's own functions: X(ordinal, name). */
#define SCANFRONT_OWN_EXPORTS(X)       \
    X(1, GetSourceNameAPI)             \
    X(2, ReadTwainScannerAPI)          \
    X(3, ReadTwainScannerWithTwainGUI) \
    X(4, ReadScannerAPI)               \
    X(5, SetScanPageLimitAPI)          \
    X(6, GetScannerDllNameAndModel)    \
    X(7, SetScannerDlgAPI)             \
    X(8, GetDefaultGUIStat)            \
    X(50, SetScanTypeOption)

/* The TWAIN library's functions in the table: X(ordinal, the TWAIN library's
   ordinal, name); 11 and 12 are its 2 and 3, 14 to 43 its 4 to 33. */
#define SCANFRONT_TWAIN_EXPORTS(X)        \
    X(11, 2, GetTwainSource)              \
    X(12, 3, TestTwain)                   \
    X(14, 4, OpenTwain)                   \
    X(15, 5, ReadTwain)                   \
    X(16, 6, CloseTwain)                  \
    X(17, 7, AbortTwain)                  \
    X(18, 8, ChangeGrayToBlack)           \
    X(19, 9, SetTwainLayout)              \
    X(20, 10, SetTwainDPI)                \
    X(21, 11, SetTwainBrightness)         \
    X(22, 12, SetTwainContrast)           \
    X(23, 13, SetTwainThreshold)          \
    X(24, 14, SetTwainColorType)          \
    X(25, 15, SetTwainADF)                \
    X(26, 16, SetFilter)                  \
    X(27, 17, SetLightSource)             \
    X(28, 18, SetAutoBright)              \
    X(29, 19, SetBanColorType)            \
    X(30, 20, IsRegisteredTwainSource)    \
    X(31, 21, GetTwainDefSource)          \
    X(32, 22, SetTwainDefSource)          \
    X(33, 23, GetMaxLayout)               \
    X(34, 24, MakeImageEdge)              \
    X(35, 25, MakeDibToPalette)           \
    X(36, 26, ReadIniForTestStatNoudo)    \
    X(37, 27, WriteIniForTestStatNoudo)   \
    X(38, 28, LockedSourceOfTwainPortDLL) \
    X(39, 29, CanPostHotButtonMessage)    \
    X(40, 30, SetTwainPortWorkTempDir)    \
    X(41, 31, IsComeFromScannerHotButton) \
    X(42, 32, SetTwainPortBusyStat)       \
    X(43, 33, GetTwainDefSource2)

/* The entries the front end calls in a direct-drive scanner library,
   looked up by these names: X(entry number, name, result, parameters). All
   answer 0 for success unless stated. Open: opens the scanner for a model.
   Ready: after SetUp, whether the scanner is ready. Close: closes what Open
   opened (its result is ignored). HasPaper: 1 when the feeder holds paper.
   SetUp: the negated density value, the area in pixels (left, top, right,
   bottom), the resolution and the grey flag (1 grey, 0 black and white).
   ReadPage: scans one page into a new packed DIB block (platform/global
   block) stored through the second argument; 2 when the user cancelled. */
#define SCANFRONT_DIRECT_DRIVE_ENTRIES(X)                                   \
    X(2, DirectDriveOpen, short, (short model, void* window))               \
    X(3, DirectDriveReady, short, (void))                                   \
    X(8, DirectDriveClose, short, (void))                                   \
    X(12, DirectDriveHasPaper, short, (void))                               \
    X(13, DirectDriveSetUp, short,                                          \
      (short value, const int* areaInPixels, short resolution, short grey)) \
    X(14, DirectDriveReadPage, short, (void* window, void** page, int flags, int reserved))

/* The highest ordinal. */
#define SCANFRONT_LAST_ORDINAL 50

#define SCANFRONT_ORDINAL_ENUMERATOR(ordinal, name) SCANFRONT_ORDINAL_##name = ordinal,
#define SCANFRONT_FORWARD_ENUMERATOR(ordinal, twainOrdinal, name) \
    SCANFRONT_ORDINAL_##name = ordinal,
/* clang-format off */
enum ScanFrontOrdinal {
    SCANFRONT_OWN_EXPORTS(SCANFRONT_ORDINAL_ENUMERATOR)
    SCANFRONT_TWAIN_EXPORTS(SCANFRONT_FORWARD_ENUMERATOR)
};
/* clang-format on */
#undef SCANFRONT_FORWARD_ENUMERATOR
#undef SCANFRONT_ORDINAL_ENUMERATOR

#define SCANFRONT_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* Window handles are QWidget* as void*. Pages reach the owner window as the
   registered message "SENDTWAINPORTDRVMESSAGE" during the scan call. */
SCANFRONT_API int GetSourceNameAPI(int ignored);
SCANFRONT_API int ReadTwainScannerAPI(void* owner, void* parent, const char* source, int mode,
                                      int colorMask);
SCANFRONT_API int ReadTwainScannerWithTwainGUI(void* owner, void* parent, const char* source,
                                               int mode, int colorMask);
SCANFRONT_API int ReadScannerAPI(void* owner, void* parent, int mode, int colorMask);
SCANFRONT_API int SetScanPageLimitAPI(int pages);
/* name and dllName hold 100 bytes each. */
SCANFRONT_API int GetScannerDllNameAndModel(char* name, char* dllName, int* model);
SCANFRONT_API int SetScannerDlgAPI(int* type, char* name, char* dllName, int* model);
SCANFRONT_API int GetDefaultGUIStat(int* dpi, int* adf);
SCANFRONT_API int SetScanTypeOption(unsigned type, int flags, int option);

#ifdef __cplusplus
}

namespace scanfront {

struct ExportEntry {
    int ordinal;
    const char* name;
};

// A slot of the TWAIN library's functions: its ordinal there too.
struct ForwardEntry {
    int ordinal;
    int twainOrdinal;
    const char* name;
};

#define SCANFRONT_EXPORT_ENTRY(ordinal, name) ExportEntry{ordinal, #name},
#define SCANFRONT_FORWARD_ENTRY(ordinal, twainOrdinal, name) \
    ForwardEntry{ordinal, twainOrdinal, #name},
inline constexpr ExportEntry kOwnExports[] = {SCANFRONT_OWN_EXPORTS(SCANFRONT_EXPORT_ENTRY)};
inline constexpr ForwardEntry kTwainExports[] = {SCANFRONT_TWAIN_EXPORTS(SCANFRONT_FORWARD_ENTRY)};
#undef SCANFRONT_FORWARD_ENTRY
#undef SCANFRONT_EXPORT_ENTRY

}  // namespace scanfront

#endif

#endif
