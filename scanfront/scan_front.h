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

/* The TWAIN library's functions in the table: X(ordinal, name), each at the
   TWAIN library's own ordinal + 10. */
#define SCANFRONT_TWAIN_EXPORTS(X)    \
    X(11, GetTwainSource)             \
    X(12, TestTwain)                  \
    X(14, OpenTwain)                  \
    X(15, ReadTwain)                  \
    X(16, CloseTwain)                 \
    X(17, AbortTwain)                 \
    X(18, ChangeGrayToBlack)          \
    X(19, SetTwainLayout)             \
    X(20, SetTwainDPI)                \
    X(21, SetTwainBrightness)         \
    X(22, SetTwainContrast)           \
    X(23, SetTwainThreshold)          \
    X(24, SetTwainColorType)          \
    X(25, SetTwainADF)                \
    X(26, SetFilter)                  \
    X(27, SetLightSource)             \
    X(28, SetAutoBright)              \
    X(29, SetBanColorType)            \
    X(30, IsRegisteredTwainSource)    \
    X(31, GetTwainDefSource)          \
    X(32, SetTwainDefSource)          \
    X(33, GetMaxLayout)               \
    X(34, MakeImageEdge)              \
    X(35, MakeDibToPalette)           \
    X(36, ReadIniForTestStatNoudo)    \
    X(37, WriteIniForTestStatNoudo)   \
    X(38, LockedSourceOfTwainPortDLL) \
    X(39, CanPostHotButtonMessage)    \
    X(40, SetTwainPortWorkTempDir)    \
    X(41, IsComeFromScannerHotButton) \
    X(42, SetTwainPortBusyStat)       \
    X(43, GetTwainDefSource2)

/* The highest ordinal; the TWAIN library's ordinal of a forwarded slot. */
#define SCANFRONT_LAST_ORDINAL 50
#define SCANFRONT_TWAIN_ORDINAL_OFFSET 10

#define SCANFRONT_ORDINAL_ENUMERATOR(ordinal, name) SCANFRONT_ORDINAL_##name = ordinal,
enum ScanFrontOrdinal {
    SCANFRONT_OWN_EXPORTS(SCANFRONT_ORDINAL_ENUMERATOR)
        SCANFRONT_TWAIN_EXPORTS(SCANFRONT_ORDINAL_ENUMERATOR)
};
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

#define SCANFRONT_EXPORT_ENTRY(ordinal, name) ExportEntry{ordinal, #name},
inline constexpr ExportEntry kOwnExports[] = {SCANFRONT_OWN_EXPORTS(SCANFRONT_EXPORT_ENTRY)};
inline constexpr ExportEntry kTwainExports[] = {SCANFRONT_TWAIN_EXPORTS(SCANFRONT_EXPORT_ENTRY)};
#undef SCANFRONT_EXPORT_ENTRY

}  // namespace scanfront

#endif

#endif
