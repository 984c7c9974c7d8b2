/* The public interface of the TWAIN communication library (libTwainPort.so):
   plain functions with C linkage and integer results. Callers that bind the
   library by number use the ordinal table below; the library exports its
   functions by name, and exactly the names of the table that it defines
   (DllMain, ordinal 1, has no export). */
#ifndef TWAINPORT_TWAIN_PORT_H
#define TWAINPORT_TWAIN_PORT_H

/* The ordinal table: X(ordinal, name) for every function of the library. */
#define TWAINPORT_EXPORT_TABLE(X)        \
    X(1, DllMain)                        \
    X(2, GetTwainSource)                 \
    X(3, TestTwain)                      \
    X(4, OpenTwain)                      \
    X(5, ReadTwain)                      \
    X(6, CloseTwain)                     \
    X(7, AbortTwain)                     \
    X(8, ChangeGrayToBlack)              \
    X(9, SetTwainLayout)                 \
    X(10, SetTwainDPI)                   \
    X(11, SetTwainBrightness)            \
    X(12, SetTwainContrast)              \
    X(13, SetTwainThreshold)             \
    X(14, SetTwainColorType)             \
    X(15, SetTwainADF)                   \
    X(16, SetFilter)                     \
    X(17, SetLightSource)                \
    X(18, SetAutoBright)                 \
    X(19, SetBanColorType)               \
    X(20, IsRegisteredTwainSource)       \
    X(21, GetTwainDefSource)             \
    X(22, SetTwainDefSource)             \
    X(23, GetMaxLayout)                  \
    X(24, MakeImageEdge)                 \
    X(25, MakeDibToPalette)              \
    X(26, ReadIniForTestStatNoudo)       \
    X(27, WriteIniForTestStatNoudo)      \
    X(28, LockedSourceOfTwainPortDLL)    \
    X(29, CanPostHotButtonMessage)       \
    X(30, SetTwainPortWorkTempDir)       \
    X(31, IsComeFromScannerHotButton)    \
    X(32, SetTwainPortBusyStat)          \
    X(33, GetTwainDefSource2)            \
    X(34, ColorImagePreProc)             \
    X(35, MakeBinaryGazou)               \
    X(36, SetParentHwndForSpecialDriver) \
    X(37, GetOnPaperTwainADF)            \
    X(38, ChangeColorToGray)

#define TWAINPORT_ORDINAL_ENUMERATOR(ordinal, name) TWAINPORT_ORDINAL_##name = ordinal,
enum TwainPortOrdinal { TWAINPORT_EXPORT_TABLE(TWAINPORT_ORDINAL_ENUMERATOR) };
#undef TWAINPORT_ORDINAL_ENUMERATOR

#define TWAINPORT_API __attribute__((visibility("default")))

#include <stdint.h>

#ifdef __cplusplus
#include "twainport/twain_test_state.h"
typedef twainport::TwainTestState TwainPortTestState;
#else
/* The 336-byte source test state of twainport/twain_test_state.h. */
typedef struct TwainPortTestState TwainPortTestState;
#endif

/* A rectangle: in 0.1 mm for layouts, in pixels for images. */
typedef struct TwainPortRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
} TwainPortRect;

#ifdef __cplusplus
extern "C" {
#endif

/* Window handles are QWidget* as void*; blocks are those of
   platform/global_block.h, freed by their receiver. */
TWAINPORT_API int GetTwainSource(void* parent, void** list);
TWAINPORT_API int OpenTwain(void* parent, const char* source);
TWAINPORT_API int ReadTwain(void* preview, void** dib, unsigned flags);
TWAINPORT_API int CloseTwain(void);
TWAINPORT_API int AbortTwain(int pendingOnly);
TWAINPORT_API int SetParentHwndForSpecialDriver(void* window);

/* Settings of the open source; rectangles in 0.1 mm, resolutions in dots
   per inch, colour types as the mask 1 black and white, 2 grey, 4 palette,
   8 RGB. */
TWAINPORT_API int SetTwainLayout(int left, int top, int right, int bottom);
TWAINPORT_API int SetTwainDPI(int dpi);
TWAINPORT_API int SetTwainBrightness(int brightness);
TWAINPORT_API int SetTwainContrast(int contrast);
TWAINPORT_API int SetTwainThreshold(int threshold);
TWAINPORT_API int SetTwainColorType(int colorType);
TWAINPORT_API int SetTwainADF(int on, int mode);
TWAINPORT_API int SetFilter(void);
TWAINPORT_API int SetLightSource(void);
TWAINPORT_API int SetAutoBright(void);
TWAINPORT_API int SetBanColorType(int colorTypes);
TWAINPORT_API int GetOnPaperTwainADF(void);

/* The scanner button and the busy state, kept in "TwainScanner.ini": the
   main program registers its main window, a program the button started
   forwards the button's request to it; the scanner work folder. */
TWAINPORT_API int LockedSourceOfTwainPortDLL(void);
TWAINPORT_API int SetTwainPortBusyStat(int state);
TWAINPORT_API int IsComeFromScannerHotButton(void* mainFrame, void* application,
                                             const char* commandLine);
TWAINPORT_API int CanPostHotButtonMessage(const char* commandLine, uintptr_t wParam,
                                          intptr_t lParam);
TWAINPORT_API int SetTwainPortWorkTempDir(const char* folder);

/* The source test state, its saved copies and density presets, and the
   default source. GetTwainDefSource answers a static 40-byte buffer. */
TWAINPORT_API int TestTwain(void* parent, const char* source, TwainPortTestState* state, int mode);
TWAINPORT_API int IsRegisteredTwainSource(const char* source);
TWAINPORT_API char* GetTwainDefSource(void);
TWAINPORT_API int GetTwainDefSource2(char* buffer);
TWAINPORT_API int SetTwainDefSource(const char* source);
TWAINPORT_API int GetMaxLayout(TwainPortRect* out);
TWAINPORT_API int ReadIniForTestStatNoudo(const char* source, TwainPortTestState* state);
TWAINPORT_API int WriteIniForTestStatNoudo(const char* source, const TwainPortTestState* state);

/* Operations on scanned pages as packed DIBs. The colour path is a block
   holding the NUL-terminated path of the page's colour JPEG; the palette a
   block of 4-byte entries (red, green, blue, flags), at most 256. */
TWAINPORT_API int ChangeGrayToBlack(void** out, void* gray, int dpi, int threshold, int progress);
TWAINPORT_API int ChangeColorToGray(void** out, void* dib, int dpi, int progress);
TWAINPORT_API int ColorImagePreProc(void** dib, void** colorPath);
TWAINPORT_API int MakeBinaryGazou(void** out, void* dib, int dpi, int threshold, int progress,
                                  void** colorPath);
TWAINPORT_API int MakeImageEdge(void* dib, TwainPortRect* out);
TWAINPORT_API void* MakeDibToPalette(void* dib);

#ifdef __cplusplus
}

namespace twainport {

struct ExportEntry {
    int ordinal;
    const char* name;
};

#define TWAINPORT_EXPORT_ENTRY(ordinal, name) ExportEntry{ordinal, #name},
inline constexpr ExportEntry kExportTable[] = {TWAINPORT_EXPORT_TABLE(TWAINPORT_EXPORT_ENTRY)};
#undef TWAINPORT_EXPORT_ENTRY

}  // namespace twainport

#endif

#endif
