/* The TWAIN protocol as this system speaks it between the scanner library and
   a data source manager: the data groups, data argument types, messages,
   return and condition codes, capabilities and their values that the
   library uses, and the structures they travel in. Numbers are the
   protocol's published values; structures have the protocol's 2-byte
   packing. Handles (window, container, image) are void*; a container or image
   handle is a block of platform/global_block.h. */
#ifndef TWAINPORT_TWAIN_PROTOCOL_H
#define TWAINPORT_TWAIN_PROTOCOL_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int8_t TW_INT8;
typedef int16_t TW_INT16;
typedef int32_t TW_INT32;
typedef uint8_t TW_UINT8;
typedef uint16_t TW_UINT16;
typedef uint32_t TW_UINT32;
typedef uint16_t TW_BOOL;
typedef void* TW_HANDLE;
typedef void* TW_MEMREF;
/* The even size of 34 keeps these strings free of padding: in TW_IDENTITY they start at offsets
   54, 88 and 122. */
typedef char TW_STR32[34];

/* Data groups. */
#define DG_CONTROL 0x0001u
#define DG_IMAGE 0x0002u

/* Data argument types of DG_CONTROL. */
#define DAT_CAPABILITY 0x0001
#define DAT_EVENT 0x0002
#define DAT_IDENTITY 0x0003
#define DAT_PARENT 0x0004
#define DAT_PENDINGXFERS 0x0005
#define DAT_SETUPMEMXFER 0x0006
#define DAT_STATUS 0x0008
#define DAT_USERINTERFACE 0x0009
/* Data argument types of DG_IMAGE. */
#define DAT_IMAGEINFO 0x0101
#define DAT_IMAGELAYOUT 0x0102
#define DAT_IMAGEMEMXFER 0x0103
#define DAT_IMAGENATIVEXFER 0x0104
#define DAT_PALETTE8 0x010a

/* Messages. */
#define MSG_GET 0x0001
#define MSG_GETCURRENT 0x0002
#define MSG_GETDEFAULT 0x0003
#define MSG_GETFIRST 0x0004
#define MSG_GETNEXT 0x0005
#define MSG_SET 0x0006
#define MSG_RESET 0x0007
/* This and MSG_CLOSEDSREQ travel from the source to the application, in TW_EVENT's TWMessage. */
#define MSG_XFERREADY 0x0101
#define MSG_CLOSEDSREQ 0x0102
#define MSG_OPENDSM 0x0301
#define MSG_CLOSEDSM 0x0302
#define MSG_OPENDS 0x0401
#define MSG_CLOSEDS 0x0402
#define MSG_DISABLEDS 0x0501
#define MSG_ENABLEDS 0x0502
#define MSG_PROCESSEVENT 0x0601
#define MSG_ENDXFER 0x0701

/* Return codes. */
#define TWRC_SUCCESS 0
/* The return code says only that a call failed; the reason is one of the condition codes, fetched
   with DAT_STATUS. */
#define TWRC_FAILURE 1
/* For a capability this can mean that the source took a value near the requested one, so the
   current value has to be read back to be known. */
#define TWRC_CHECKSTATUS 2
#define TWRC_CANCEL 3
#define TWRC_DSEVENT 4
#define TWRC_NOTDSEVENT 5
/* Ends a transfer. In a memory transfer each earlier strip is answered with TWRC_SUCCESS, and the
   strip that comes with this code still holds image data. */
#define TWRC_XFERDONE 6
#define TWRC_ENDOFLIST 7

/* Condition codes. */
#define TWCC_SUCCESS 0
#define TWCC_BUMMER 1
#define TWCC_LOWMEMORY 2
#define TWCC_NODS 3
#define TWCC_OPERATIONERROR 5
#define TWCC_BADCAP 6
#define TWCC_BADPROTOCOL 9
#define TWCC_BADVALUE 10
#define TWCC_SEQERROR 11
#define TWCC_BADDEST 12

/* Container types. */
#define TWON_ARRAY 3
#define TWON_ENUMERATION 4
#define TWON_ONEVALUE 5
#define TWON_RANGE 6
/* Used as ConType in a query to leave the choice of container to the source, so the reply may be
   any of the container types. */
#define TWON_DONTCARE16 0xffff

/* Item types. */
#define TWTY_INT8 0x0000
#define TWTY_INT16 0x0001
#define TWTY_INT32 0x0002
#define TWTY_UINT8 0x0003
#define TWTY_UINT16 0x0004
#define TWTY_UINT32 0x0005
#define TWTY_BOOL 0x0006
#define TWTY_FIX32 0x0007
#define TWTY_FRAME 0x0008

/* Capabilities. */
#define CAP_XFERCOUNT 0x0001
#define ICAP_COMPRESSION 0x0100
#define ICAP_PIXELTYPE 0x0101
#define ICAP_UNITS 0x0102
#define CAP_FEEDERENABLED 0x1002
#define CAP_FEEDERLOADED 0x1003
#define CAP_AUTOFEED 0x1007
#define CAP_INDICATORS 0x100b
#define ICAP_AUTOBRIGHT 0x1100
#define ICAP_BRIGHTNESS 0x1101
#define ICAP_CONTRAST 0x1103
#define ICAP_FILTER 0x1106
#define ICAP_LIGHTSOURCE 0x110e
#define ICAP_PHYSICALWIDTH 0x1111
#define ICAP_PHYSICALHEIGHT 0x1112
#define ICAP_XRESOLUTION 0x1118
#define ICAP_YRESOLUTION 0x1119
#define ICAP_PIXELFLAVOR 0x111f
#define ICAP_THRESHOLD 0x1123
#define ICAP_BITDEPTH 0x112b
#define ICAP_BITDEPTHREDUCTION 0x112c

/* Capability values. */
#define TWPT_BW 0
#define TWPT_GRAY 1
#define TWPT_RGB 2
#define TWPT_PALETTE 3
#define TWUN_INCHES 0
#define TWUN_CENTIMETERS 1
#define TWUN_PIXELS 5
#define TWCP_NONE 0
#define TWPF_CHOCOLATE 0
/* The flavour says which end of the scale 0 stands for: the lightest value here, the darkest with
   TWPF_CHOCOLATE. Mixing them up yields a negative image. */
#define TWPF_VANILLA 1
#define TWBR_THRESHOLD 0
#define TWFT_NONE 3
#define TWLS_NONE 3

/* Memory flags of a memory transfer's buffer. */
#define TWMF_APPOWNS 0x0001
/* TheMem is then a plain pointer, not a memory handle. It is combined with an owner flag, so an
   application's own buffer has 0x0001 | 0x0008 = 0x0009. */
#define TWMF_POINTER 0x0008

#pragma pack(push, 2)

/* A fixed-point number: Whole + Frac / 65536. */
typedef struct TW_FIX32 {
    /* Only this half is signed, and Frac is added to it, so negative numbers round down here:
       -1.25 is Whole -2 with Frac 49152, since -2 + 0.75 = -1.25. */
    TW_INT16 Whole;
    TW_UINT16 Frac;
} TW_FIX32;

typedef struct TW_FRAME {
    TW_FIX32 Left;
    TW_FIX32 Top;
    TW_FIX32 Right;
    TW_FIX32 Bottom;
} TW_FRAME;

typedef struct TW_VERSION {
    TW_UINT16 MajorNum;
    TW_UINT16 MinorNum;
    TW_UINT16 Language;
    TW_UINT16 Country;
    TW_STR32 Info;
} TW_VERSION;

typedef struct TW_IDENTITY {
    TW_UINT32 Id;
    TW_VERSION Version;
    TW_UINT16 ProtocolMajor;
    TW_UINT16 ProtocolMinor;
    TW_UINT32 SupportedGroups;
    TW_STR32 Manufacturer;
    TW_STR32 ProductFamily;
    TW_STR32 ProductName;
} TW_IDENTITY;

/* The packing puts hParent at offset 4; natural alignment would move an 8-byte pointer to offset
   8, where the other side would not look for it. */
typedef struct TW_USERINTERFACE {
    TW_BOOL ShowUI;
    TW_BOOL ModalUI;
    TW_HANDLE hParent;
} TW_USERINTERFACE;

typedef struct TW_EVENT {
    TW_MEMREF pEvent;
    TW_UINT16 TWMessage;
} TW_EVENT;

typedef struct TW_PENDINGXFERS {
    /* Being unsigned, a count of -1, which the protocol uses for an unknown number of further
       pages, reads as 65535. Only 0 means that nothing is left. */
    TW_UINT16 Count;
    TW_UINT32 Reserved;
} TW_PENDINGXFERS;

typedef struct TW_STATUS {
    TW_UINT16 ConditionCode;
    TW_UINT16 Reserved;
} TW_STATUS;

/* ConType tells which container structure hContainer holds, so it has to be checked before the
   block is read. The application frees the block, also when the source allocated it to answer a
   query. */
typedef struct TW_CAPABILITY {
    TW_UINT16 Cap;
    TW_UINT16 ConType;
    TW_HANDLE hContainer;
} TW_CAPABILITY;

typedef struct TW_ONEVALUE {
    TW_UINT16 ItemType;
    /* Four bytes wide whatever ItemType says. A narrower value sits in the low bits: 0xffffffff as
       TWTY_INT16 is -1. */
    TW_UINT32 Item;
} TW_ONEVALUE;

/* Followed by NumItems items of ItemType's size. */
typedef struct TW_ENUMERATION {
    TW_UINT16 ItemType;
    TW_UINT32 NumItems;
    /* This and DefaultIndex are zero-based positions in ItemList, not values. */
    TW_UINT32 CurrentIndex;
    TW_UINT32 DefaultIndex;
    /* Marks only where the items begin, at offset 14. Block sizes must be computed from that
       offset, because sizeof gives 16: three TWTY_UINT16 items need 14 + 3 * 2 = 20 bytes. */
    TW_UINT8 ItemList[1];
} TW_ENUMERATION;

/* The five values take 4 bytes each whatever the item type; for TWTY_FIX32 they hold the bits of a
   TW_FIX32, not an integer. */
typedef struct TW_RANGE {
    TW_UINT16 ItemType;
    TW_UINT32 MinValue;
    TW_UINT32 MaxValue;
    TW_UINT32 StepSize;
    TW_UINT32 DefaultValue;
    TW_UINT32 CurrentValue;
} TW_RANGE;

typedef struct TW_IMAGEINFO {
    TW_FIX32 XResolution;
    TW_FIX32 YResolution;
    TW_INT32 ImageWidth;
    TW_INT32 ImageLength; /* -1: not known before the transfer ends */
    TW_INT16 SamplesPerPixel;
    TW_INT16 BitsPerSample[8];
    TW_INT16 BitsPerPixel;
    TW_BOOL Planar;
    TW_INT16 PixelType;
    TW_UINT16 Compression;
} TW_IMAGEINFO;

typedef struct TW_IMAGELAYOUT {
    TW_FRAME Frame;
    TW_UINT32 DocumentNumber;
    TW_UINT32 PageNumber;
    TW_UINT32 FrameNumber;
} TW_IMAGELAYOUT;

/* The source's limits for the strip buffer: the application allocates a size from MinBufSize to
   MaxBufSize, best the preferred one. */
typedef struct TW_SETUPMEMXFER {
    TW_UINT32 MinBufSize;
    TW_UINT32 MaxBufSize;
    TW_UINT32 Preferred;
} TW_SETUPMEMXFER;

typedef struct TW_MEMORY {
    TW_UINT32 Flags;
    TW_UINT32 Length;
    TW_MEMREF TheMem;
} TW_MEMORY;

/* Describes one strip. The application sets Memory before the call and the source fills in the
   rest. Rows lie BytesPerRow apart, which can be more than Columns needs because of padding. */
typedef struct TW_IMAGEMEMXFER {
    TW_UINT16 Compression;
    TW_UINT32 BytesPerRow;
    TW_UINT32 Columns;
    TW_UINT32 Rows;
    TW_UINT32 XOffset;
    TW_UINT32 YOffset;
    TW_UINT32 BytesWritten;
    TW_MEMORY Memory;
} TW_IMAGEMEMXFER;

typedef struct TW_ELEMENT8 {
    TW_UINT8 Index;
    TW_UINT8 Channel1;
    TW_UINT8 Channel2;
    TW_UINT8 Channel3;
} TW_ELEMENT8;

typedef struct TW_PALETTE8 {
    /* Only this many entries of Colors are valid, though the structure has room for 256 at its
       full 4 + 256 * 4 = 1028 bytes. */
    TW_UINT16 NumColors;
    TW_UINT16 PaletteType;
    TW_ELEMENT8 Colors[256];
} TW_PALETTE8;

#pragma pack(pop)

/* The manager's one entry point; the origin is the application's identity,
   the destination the source's (NULL for the manager's own triplets). */
typedef TW_UINT16 (*DSM_ENTRYPROC)(TW_IDENTITY* origin, TW_IDENTITY* destination, TW_UINT32 dg,
                                   TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);

/* The bytes an item of the type takes in a container; 0 for a type the
   library does not know. */
static inline size_t TwainItemSize(TW_UINT16 itemType) {
    switch (itemType) {
        case TWTY_INT8:
        case TWTY_UINT8:
            return 1;
        case TWTY_INT16:
        case TWTY_UINT16:
        /* TW_BOOL is a 16-bit integer, not a one-byte C++ bool. */
        case TWTY_BOOL:
            return 2;
        case TWTY_INT32:
        case TWTY_UINT32:
        case TWTY_FIX32:
            return 4;
        default:
            /* TWTY_FRAME ends up here too, so a caller must test for 0 before it divides by the
               size or steps through items with it. */
            return 0;
    }
}

#ifdef __cplusplus
}

/* The checks stop the build when a field or the packing changes a layout that the manager and the
   sources read in binary form. C++ and C spell the assertion differently, hence the two sets of
   macros. */
#define TWAIN_CHECK_SIZE(type, size) static_assert(sizeof(type) == (size), #type " size")
#define TWAIN_CHECK_OFFSET(type, field, offset) \
    static_assert(offsetof(type, field) == (offset), #type "." #field " offset")
#else
#define TWAIN_CHECK_SIZE(type, size) _Static_assert(sizeof(type) == (size), #type " size")
#define TWAIN_CHECK_OFFSET(type, field, offset) \
    _Static_assert(offsetof(type, field) == (offset), #type "." #field " offset")
#endif

TWAIN_CHECK_SIZE(TW_FIX32, 4);
TWAIN_CHECK_SIZE(TW_FRAME, 16);
TWAIN_CHECK_SIZE(TW_VERSION, 42);
TWAIN_CHECK_SIZE(TW_IDENTITY, 156);
TWAIN_CHECK_OFFSET(TW_IDENTITY, ProductName, 122);
/* Structures with a handle or pointer grow with the platform: this one has 12 bytes with 8-byte
   pointers, 8 with 4-byte ones. */
TWAIN_CHECK_SIZE(TW_USERINTERFACE, 4 + sizeof(void*));
TWAIN_CHECK_SIZE(TW_EVENT, sizeof(void*) + 2);
TWAIN_CHECK_SIZE(TW_PENDINGXFERS, 6);
TWAIN_CHECK_SIZE(TW_STATUS, 4);
TWAIN_CHECK_SIZE(TW_CAPABILITY, 4 + sizeof(void*));
TWAIN_CHECK_SIZE(TW_ONEVALUE, 6);
/* The offset is checked instead of the size, since the size includes the one placeholder item and
   its padding. */
TWAIN_CHECK_OFFSET(TW_ENUMERATION, ItemList, 14);
TWAIN_CHECK_SIZE(TW_RANGE, 22);
TWAIN_CHECK_SIZE(TW_IMAGEINFO, 42);
TWAIN_CHECK_OFFSET(TW_IMAGEINFO, PixelType, 38);
TWAIN_CHECK_SIZE(TW_IMAGELAYOUT, 28);
TWAIN_CHECK_SIZE(TW_SETUPMEMXFER, 12);
TWAIN_CHECK_SIZE(TW_MEMORY, 8 + sizeof(void*));
TWAIN_CHECK_OFFSET(TW_IMAGEMEMXFER, Memory, 26);
TWAIN_CHECK_SIZE(TW_PALETTE8, 1028);

#undef TWAIN_CHECK_SIZE
#undef TWAIN_CHECK_OFFSET

#endif
