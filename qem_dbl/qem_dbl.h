// qem_dbl: the data-file engine of the catalogue.
//
// Finds fixed-length records of a catalogue data file through its index
// level files (NAME.IA1 ... NAME.IA5) and hands them to the caller's memory
// or into a new file; loads image records from the raster image archives;
// decodes the enciphered (".acd") form of catalogue data.
//
// All exports are plain C functions (C calling convention), exported by name.
// Export ordinals, kept fixed for reference:
//
//   ordinal  export
//   1        Cd_AllCloseHandle
//   2        Cd_DecryptoExec
//   3        Cd_ImageLoadToMemory
//   4        Cd_SearchToFile
//   5        Cd_SearchToMemory
//   6        Cd_GetErrorText
//   7        Cd_ScrambleKey     (CdKey.h)
//
// Every function returns 0 on success or one of the engine codes below
// (5001 ... 5038). The engine shows nothing itself.
//
// One search state and one handle cache per process, no locks: searches must
// not overlap, and a record filter must not start another search.
#pragma once

#if defined(QEM_DBL_BUILD)
#define CD_EXPORT __attribute__((visibility("default")))
#else
#define CD_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// ---------------------------------------------------------------------------
// Search specification

// Record filter: called with the first byte of every record whose key lies in
// the key range. 1 keeps the record, 5 keeps it and ends the search after it,
// any other value (2, 6, ...) skips it.
typedef int (*CdRecordFilter)(const unsigned char* record);

enum CdFilterResult {
    CD_FILTER_KEEP = 1,
    CD_FILTER_SKIP = 2,
    CD_FILTER_KEEP_AND_END = 5,
    CD_FILTER_SKIP_ALSO = 6
};

// Index types.
enum CdIndexType {
    CD_INDEX_SORTED = 'B',    // data file in key order
    CD_INDEX_FRAME = 'F',     // as 'B'; the key field is keyLength + 1 bytes,
                              // its sixth byte is not part of the search key
    CD_INDEX_UNSORTED = 'A'   // last level lists keys of records that are not in
                              // key order (second engine)
};

// Key types.
enum CdKeyType {
    CD_KEY_CHARS = 'c',       // compared from the first byte to the last
    CD_KEY_MSB = 'm',         // binary, most significant byte first (as 'c')
    CD_KEY_LSB = 'l'          // binary, least significant byte first: compared
                              // from the last byte to the first
};

// The engine copies the specification at the start of every search and never
// writes to it. Clear it (memset 0) before filling it in.
typedef struct CdSearchSpec {
    const char* dataFile;              // data file path, NUL-terminated, < 260 chars
    int recordLength;                  // 1 ... 300 (qem_dbl2: 1 ... 2048)
    int keyOffset;                     // keyOffset + keyLength <= recordLength
    const char* indexFile;             // stem of the level files ("SHAMEI.IA"), < 260 chars;
                                       // null or empty: no index (sequential scan)
    const char* secondIndexFile;       // further level files after those of indexFile; null
    int indexType;                     // 'B', 'F' or 'A'
    int keyType;                       // 'c', 'm' or 'l'
    int keyLength;                     // 1 ... recordLength
    const unsigned char* keyFrom;      // lowest key, keyLength bytes (not NUL-terminated)
    const unsigned char* keyTo;        // highest key, keyLength bytes, not below keyFrom
    CdRecordFilter filter;             // or null
} CdSearchSpec;

// ---------------------------------------------------------------------------
// Engine codes. Cd_GetErrorText gives the engine's fixed text of each.

enum CdResultCode {
    CD_OK = 0,
    CD_E_DATA_OPEN = 5001,        // data file (and its .acd form) cannot be opened
    CD_E_DATA_CLOSE = 5002,
    CD_E_DATA_READ = 5003,        // not returned by the engines
    CD_E_INDEX_OPEN = 5004,       // index name, level file missing, level 1 unusable
    CD_E_INDEX_CLOSE = 5005,
    CD_E_INDEX_READ = 5006,       // a further sector of level 1 not read whole
    CD_E_IMAGE_OPEN = 5007,
    CD_E_IMAGE_CLOSE = 5008,
    CD_E_IMAGE_READ = 5009,
    CD_E_IMAGE_OFFSET = 5010,
    CD_E_OUTPUT_CREATE = 5011,    // output file of a search to file not created
    CD_E_OUTPUT_WRITE = 5012,
    CD_E_BUFFER_FULL = 5013,      // memory buffer too small: enlarge and call again
    CD_E_INCONSISTENT = 5014,     // data or index inconsistent, seek or read failure
    CD_E_RECORD_LENGTH = 5015,
    CD_E_KEY_OFFSET = 5016,
    CD_E_INDEX_TYPE = 5017,
    CD_E_KEY_LENGTH = 5018,
    CD_E_KEY_RANGE = 5019,        // keyFrom above keyTo
    CD_E_IMAGE_BUFFER = 5020,     // image buffer too small for the coded image
    CD_E_CODE_TABLE = 5021,       // more code entries than the caller's table holds
    CD_E_TOO_MANY_FILES = 5022,   // 5022 ... 5034, 5036, 5038: texts only
    CD_E_FILE_OPEN = 5023,
    CD_E_FILE_CLOSE = 5024,
    CD_E_BAD_HANDLE = 5025,
    CD_E_FILE_READ = 5026,
    CD_E_FILE_SEEK = 5027,
    CD_E_SEEK_PAST_END = 5028,
    CD_E_SEEK_ORIGIN = 5029,
    CD_E_RECORD_COUNT = 5030,
    CD_E_ILLUST_NO = 5031,
    CD_E_DRIVE = 5032,
    CD_E_SECTOR_COUNT = 5033,
    CD_E_CD_READ = 5034,
    CD_E_MEMORY = 5035,           // used by the search libraries for a failed allocation
    CD_E_LIBRARY_LOAD = 5036,
    CD_E_KEY_TYPE = 5037,
    CD_E_DECRYPT = 5038
};

// ---------------------------------------------------------------------------
// Image records (Cd_ImageLoadToMemory)

// The archive record: a 21-byte header (all values big-endian), then L bytes
// of coded image data (T.6 / MMR), then the code-entry table of C bytes:
// C / 22 entries of 22 bytes (four 16-bit big-endian values, 14 text bytes).
//
//   header offset  length  content
//   0              11      not interpreted, carried unchanged
//   11             2       image width in pixels
//   13             2       image height in pixels
//   15             1       not interpreted
//   16             3       L, length of the coded image data (24-bit)
//   19             2       C, length of the code-entry table in bytes
#define CD_IMAGE_HEADER_BYTES 21
#define CD_IMAGE_CODE_STORED_BYTES 22
#define CD_IMAGE_READ_PIECE 30720

// CdImageRecord: the caller's image buffer after a successful load holds the
// 21 header bytes exactly as stored, followed at once by the L coded bytes.
// These helpers read its header fields (big-endian, no struct overlay).
static inline int cdImageWidth(const unsigned char* record)
{
    return (record[11] << 8) | record[12];
}
static inline int cdImageHeight(const unsigned char* record)
{
    return (record[13] << 8) | record[14];
}
static inline int cdImageCodedLength(const unsigned char* record)
{
    return (record[16] << 16) | (record[17] << 8) | record[18];
}
static inline int cdImageCodeTableLength(const unsigned char* record)
{
    return (record[19] << 8) | record[20];
}
static inline const unsigned char* cdImageCodedData(const unsigned char* record)
{
    return record + CD_IMAGE_HEADER_BYTES;
}

// One element of the caller's code-entry array: 23 bytes, no padding. The four
// values in the machine's byte order (the viewer reads them as x1, y1, x2, y2),
// then the 14 stored text bytes (Shift-JIS, blank-padded; the viewer reads
// text[0] as the kind character and the text from text[2]), then a zero byte.
#pragma pack(push, 1)
typedef struct CdImageCodeEntry {
    short x1;
    short y1;
    short x2;
    short y2;
    char text[14];
    char terminator;   // always 0
} CdImageCodeEntry;
#pragma pack(pop)

#ifdef __cplusplus
static_assert(sizeof(CdImageCodeEntry) == 23, "CdImageCodeEntry is 23 bytes");
#endif

// ---------------------------------------------------------------------------
// Exports

// Walks the index down to the data blocks and copies every record whose key
// lies in keyFrom ... keyTo (and that the filter keeps) into buffer, one after
// the other, recordLength bytes each; *count = records placed. 5013 when the
// buffer is too small: the buffer then holds the records found so far (a
// buffer of exactly n records holds n - 1); enlarge it and call again, the
// search runs again from the start. The data and level files stay open in the
// handle cache after a search that ended normally or with 5013.
CD_EXPORT int Cd_SearchToMemory(const CdSearchSpec* spec, unsigned char* buffer,
                                int bufferBytes, int* count);

// As Cd_SearchToMemory, into a new file (an existing one is truncated) of the
// records one after the other, no header, no separators; *count = records
// written. On any failure the output file no longer exists. The search's
// files are closed afterwards.
CD_EXPORT int Cd_SearchToFile(const CdSearchSpec* spec, const char* outputPath, int* count);

// Closes every file of the handle cache and destroys the cache. Harmless
// when nothing is open.
CD_EXPORT void Cd_AllCloseHandle(void);

// The system's byte-wise scrambling of catalogue data: every target byte is
// the source byte exclusive-or the scrambling byte (see CdKey.h). Source and
// target may be the same buffer; a length of 0 or less does nothing. The same
// call encodes and decodes.
CD_EXPORT void Cd_DecryptoExec(const unsigned char* source, unsigned char* target, int length);

// Loads the image record at offsetByte of the archive at path: imageBuffer
// receives the 21 header bytes and the coded image data (needs 21 + L
// bytes); codes receives the code entries (*codeCount of them, at most
// codeCapacity). 5007 archive missing or not opened, 5008 close failed,
// 5009 read failed or record cut short, 5010 offset outside the file, 5020
// image buffer too small, 5021 more code entries than codeCapacity. After a
// failure the buffers hold what was read before it. Keeps no state and does
// not touch the search state or handle cache.
CD_EXPORT int Cd_ImageLoadToMemory(const char* path, int offsetByte, unsigned char* imageBuffer,
                                   int imageBufferBytes, CdImageCodeEntry* codes,
                                   int codeCapacity, int* codeCount);

// The engine's fixed text of a code, NUL-terminated, in Shift-JIS (the
// catalogue's 8-bit encoding; "\n" is a line break). A code that is not the
// engine's gives "DSKRD/Lib以外で発生". The text is static; never free it.
// Convert with kaldor::fromSjis() for display.
CD_EXPORT const char* Cd_GetErrorText(int code);

#ifdef __cplusplus
}
#endif
