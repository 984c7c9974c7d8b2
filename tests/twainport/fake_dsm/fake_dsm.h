/* A scriptable TWAIN data source manager for the tests: libfake_twain_dsm.so
   exports DSM_Entry, which the library under test loads through
   MORTENAB_TWAIN_DSM, and the script functions below, with which a test that
   links the same library sets up its sources and reads back every call. The
   manager follows the protocol's states (1 pre-session to 7 transferring)
   and fails a triplet sent in a state that does not allow it with
   TWRC_FAILURE and TWCC_SEQERROR. Containers and native images it hands
   back are blocks of platform/global_block.h for the receiver to free. */
#ifndef TESTS_TWAINPORT_FAKE_DSM_FAKE_DSM_H
#define TESTS_TWAINPORT_FAKE_DSM_FAKE_DSM_H

#include <stddef.h>

#include "twainport/twain_protocol.h"

#ifdef __cplusplus
extern "C" {
#endif

#define FAKE_DSM_API __attribute__((visibility("default")))

/* One call as the manager saw and answered it. */
typedef struct FakeDsmCall {
    TW_UINT32 dg;
    TW_UINT16 dat;
    TW_UINT16 msg;
    TW_UINT16 returnCode;
    TW_UINT16 conditionCode;
    int stateBefore;
    int stateAfter;
    TW_UINT16 cap;      /* DAT_CAPABILITY: the capability */
    TW_UINT16 conType;  /* DAT_CAPABILITY: the container type as sent */
    TW_UINT16 itemType; /* MSG_SET: the one value's item type */
    TW_UINT32 item;     /* MSG_SET: the one value's item */
    /* ENABLEDS: ShowUI, ModalUI, whether a parent was given.
       OPENDSM: whether data was given, whether the parent it points at is set.
       ENDXFER, RESET: the Count answered. PROCESSEVENT: the message answered.
       IMAGEMEMXFER: Rows, BytesWritten. IMAGELAYOUT MSG_SET: the frame's
       Left, Top, Right, Bottom as raw fixed-point numbers. */
    TW_INT32 detail[4];
    char productName[35]; /* DAT_IDENTITY: the source answered or asked for */
} FakeDsmCall;

/* Back to the start: no sources, nothing scripted, no calls logged, state 2
   (loaded). Sources then answer with an XFERREADY event at every enable,
   have one page and a preferred memory buffer of 65536 bytes. */
FAKE_DSM_API void FakeDsmReset(void);

/* A source; its ProductName is the first 34 bytes of `productName`, so a name
   of 34 bytes or more has no terminator. */
FAKE_DSM_API void FakeDsmAddSource(const char* productName, const char* manufacturer,
                                   const char* productFamily);
/* The source GETDEFAULT answers (by name); without one, the first source. */
FAKE_DSM_API void FakeDsmSetDefaultSource(const char* productName);

/* Capability answers of the open source. GET answers the container scripted;
   GETCURRENT a one value of the current item; SET of a one value makes its
   item current (an enumeration only takes a listed item). A capability never
   scripted answers GET and GETCURRENT with a failure and takes any SET, after
   which it answers as a one value. */
FAKE_DSM_API void FakeDsmCapOneValue(TW_UINT16 cap, TW_UINT16 itemType, TW_UINT32 item);
FAKE_DSM_API void FakeDsmCapEnumeration(TW_UINT16 cap, TW_UINT16 itemType, const TW_UINT32* items,
                                        TW_UINT32 count, TW_UINT32 currentIndex);
FAKE_DSM_API void FakeDsmCapRange(TW_UINT16 cap, TW_UINT16 itemType, TW_UINT32 minimum,
                                  TW_UINT32 maximum, TW_UINT32 step, TW_UINT32 current);
/* GET and GETCURRENT hand back exactly these bytes as a container of type
   `conType`, whatever they hold; SET fails. */
FAKE_DSM_API void FakeDsmCapRaw(TW_UINT16 cap, TW_UINT16 conType, const void* bytes, size_t size);
/* The message (MSG_GET, MSG_GETCURRENT or MSG_SET) fails for the capability. */
FAKE_DSM_API void FakeDsmCapFail(TW_UINT16 cap, TW_UINT16 msg);

/* What the transfers answer; without image info, palette, default layout or
   native image the triplet fails. */
FAKE_DSM_API void FakeDsmSetImageInfo(const TW_IMAGEINFO* info);
FAKE_DSM_API void FakeDsmSetPalette(const TW_PALETTE8* palette);
FAKE_DSM_API void FakeDsmSetDefaultLayout(const TW_FRAME* frame);
FAKE_DSM_API void FakeDsmSetMemoryBuffer(TW_UINT32 minimum, TW_UINT32 maximum, TW_UINT32 preferred);
FAKE_DSM_API void FakeDsmSetNativeImage(const void* dib, size_t size);
/* One strip of every page's memory transfer, in order; the last one answers
   TWRC_XFERDONE. Its bytes are copied into the buffer as far as it holds
   them; BytesWritten reports `bytesWritten` (the strip's size when 0). */
FAKE_DSM_API void FakeDsmAddStrip(TW_UINT32 bytesPerRow, TW_UINT32 rows, const void* bytes,
                                  TW_UINT32 size, TW_UINT32 bytesWritten);
/* Pages each opened source has: ENDXFER counts them down. */
FAKE_DSM_API void FakeDsmSetPages(TW_UINT16 pages);

/* The event queued at every enable, behind those queued already (0: none). */
FAKE_DSM_API void FakeDsmSetEnableEvent(TW_UINT16 message);
/* An event for PROCESSEVENT to answer while the source is enabled and no
   transfer is ready; disabling the source drops the events left. */
FAKE_DSM_API void FakeDsmQueueEvent(TW_UINT16 message);
/* The next call of the triplet sent in a state that allows it answers
   `returnCode` without doing anything else (a transfer that is answered
   still counts as begun); queued answers are used in order. */
FAKE_DSM_API void FakeDsmQueueReturn(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                                     TW_UINT16 returnCode);

/* The protocol state the manager is in. */
FAKE_DSM_API int FakeDsmState(void);
/* The calls since the reset. */
FAKE_DSM_API size_t FakeDsmCallCount(void);
/* 1 and the call at `index`, or 0 past the end. */
FAKE_DSM_API int FakeDsmCallAt(size_t index, FakeDsmCall* call);

FAKE_DSM_API TW_UINT16 DSM_Entry(TW_IDENTITY* origin, TW_IDENTITY* destination, TW_UINT32 dg,
                                 TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);

#ifdef __cplusplus
}
#endif

#endif
