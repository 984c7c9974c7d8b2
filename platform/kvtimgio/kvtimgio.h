/* The image input/output library (libkvtimgio.so) that the program and the
   scanner libraries share: picture records, packed-DIB conversions, loading
   and saving image files, deskew, binarisation, grey conversion and
   sub-images. C linkage; no function throws. Pixel conventions of a record
   without a colour table: 8-bit grey level 0 is white (values count ink), in
   1-bit images a set bit is black; 24-bit pixels are R, G, B in that order.
   Rows lie in the order of the DIB they came from (bottom-up for DIBs). */
#ifndef KVTIMGIO_H
#define KVTIMGIO_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KVTIMGIO_API __attribute__((visibility("default")))

/* File formats of a record's save. */
#define KVT_FORMAT_TIFF 2
#define KVT_FORMAT_JPEG 4
/* Compression of a TIFF save. */
#define KVT_COMPRESSION_G4 4

/* Results of KvtAutoSkewWhole other than 1 (deskewed). */
#define KVT_SKEW_NOT_FOUND (-133)
#define KVT_SKEW_TOO_LARGE (-134)
#define KVT_SKEW_FAILED (-1)

typedef struct CPictInfo {
    const char* fileName; /* the file to load or save */
    uint8_t* rows;        /* pixel rows */
    int32_t width;        /* pixels */
    int32_t bytesPerRow;
    int32_t height;         /* rows */
    int16_t bitsPerPixel;   /* 1, 8 or 24 */
    int16_t resolution;     /* dots per inch */
    int16_t resolutionTag;  /* copied along with the resolution; not interpreted */
    int16_t colorCount;     /* entries of colorTable; 0: none */
    int16_t* colorTable;    /* per colour three values: R, G, B */
    int16_t fileFormat;     /* KVT_FORMAT_TIFF or KVT_FORMAT_JPEG */
    int16_t compression;    /* KVT_COMPRESSION_G4 for a Group 4 TIFF, else none */
    int16_t jpegQuality;    /* 1 (smallest) to 100 (best) */
    int16_t optimizedJpeg;  /* 1: the JPEG gets optimised Huffman tables (the
                               scanner library's colour save sets it) */
    int16_t singleStrip[2]; /* either set: the TIFF holds its image in one
                               strip (the PDF page source sets both) */
    uint8_t ownership;      /* the library's own: which parts it allocated */
} CPictInfo;

typedef struct KvtRect {
    int32_t left;
    int32_t top;
    int32_t right;  /* exclusive */
    int32_t bottom; /* exclusive */
} KvtRect;

/* Every record is prepared with this before use. */
KVTIMGIO_API void InitCPictInfo(CPictInfo* pict);

/* Frees what the library allocated for the record (never rows that the
   caller put there) and prepares it again. */
KVTIMGIO_API void ClearCPictInfo(CPictInfo* pict);

/* The record gets its own copy of the packed DIB's image (1, 8 or 24 bits,
   uncompressed, bottom-up). 1 done; 0 for a damaged or unsupported DIB. */
KVTIMGIO_API int ConvertDIBToCPict(CPictInfo* out, const uint8_t* dib, size_t dibSize);

/* Frees what the library allocated for the record's rows and colour table
   (colour count 0) and gives it zeroed rows of its own for a width x height
   image of `bits` (1, 8 or 24) per pixel, rows padded to 4 bytes; the other
   fields are kept. 1 done; 0 when they cannot be had, the rows then none. */
KVTIMGIO_API int AllocCPictRows(CPictInfo* pict, int32_t width, int32_t height, int16_t bits);

/* A new packed DIB (header, colour table, rows) of the record, in *dib with
   its size in *dibSize; freed with MIClearDIBHeader. 1 done, else 0. */
KVTIMGIO_API int ConvertCPictToDIB(const CPictInfo* pict, uint8_t** dib, size_t* dibSize);
KVTIMGIO_API void MIClearDIBHeader(uint8_t* dib);

/* Loads the first page of the record's file; a file without a resolution
   keeps the record's. Non-zero: the image is in the record. */
KVTIMGIO_API int LoadImageFileProc(CPictInfo* pict, int reserved1, int reserved2);

/* Writes the record's image to its file as its format says. 1 written. */
KVTIMGIO_API int SaveImageFileProc(const CPictInfo* pict);

/* Inverts a 1-bit image in place. 1 done. */
KVTIMGIO_API int ReverseImageBW(CPictInfo* pict);

/* `out` = the part of `source` inside `rect` (pixel columns, and rows in
   memory order), clipped to the image. 1 done; 0 when nothing is left. */
KVTIMGIO_API int MakeSubPictImageFromPict(const CPictInfo* source, const KvtRect* rect,
                                          CPictInfo* out);

/* Finds the skew of the page (lines of text or graphics) and turns it
   straight into `out`. `maxDegrees` is the largest skew corrected (4 when
   0 or less); `found`, when given, receives the angle found in hundredths of
   a degree and the confidence times 100. 1 deskewed; KVT_SKEW_NOT_FOUND,
   KVT_SKEW_TOO_LARGE or KVT_SKEW_FAILED otherwise, with `out` untouched. */
KVTIMGIO_API int16_t MIAutoSkewWhole(const CPictInfo* source, CPictInfo* out, int mode,
                                     int maxDegrees, int32_t* found, int flags);

/* Fills the 1-bit record's rows (set up by the caller: rows, width, bytes
   per row, height) from the 8-bit source: a pixel becomes black when its
   brightness (255 - level) is below `threshold` (1 to 255); with a
   threshold of 0 or less the library chooses one from the page's levels.
   Above 0 done. */
KVTIMGIO_API int16_t MakeBinDataFromGrayscaleData(const CPictInfo* grey, CPictInfo* bitonal,
                                                  int threshold, int flags);

/* 8-bit grey (level 0 white) of an 8-bit image with colours, or of a 24-bit
   one. Above 0 done. */
KVTIMGIO_API int16_t Convert8BitColorImageTo8BitGrayscaleImage(const CPictInfo* source,
                                                               CPictInfo* out);
KVTIMGIO_API int16_t Convert24BitColorImageTo8BitGrayscaleImage(const CPictInfo* source,
                                                                CPictInfo* out);

#ifdef __cplusplus
}
#endif

#endif
