// qem_dbl2: the second data-file engine, for record files whose index and
// data lie in fixed 2048-byte sectors (the dealer parts system's interface
// file with its primary and secondary indexes).
//
// Same search specification (CdSearchSpec) and codes as qem_dbl (qem_dbl.h),
// with these differences: recordLength 1 ... 2048; keyType is neither checked
// nor used (keys always compare byte by byte from the first byte, the 'c'
// rule); the data file is used as named (no ".acd" form, no decoding); up to
// nine index levels with ASCII start and count fields; no handle cache: every
// call opens its files and closes them before it returns.
//
// Export ordinals, kept fixed for reference:
//
//   ordinal  export
//   1        Cd_SearchToFile2
//   2        Cd_SearchToMemory2
//   3        Cd_GetErrorText2
#pragma once

#include "qem_dbl.h"

#if defined(QEM_DBL2_BUILD)
#define CD2_EXPORT __attribute__((visibility("default")))
#else
#define CD2_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

// As Cd_SearchToFile, with the files of the search closed in every case.
CD2_EXPORT int Cd_SearchToFile2(const CdSearchSpec* spec, const char* outputPath, int* count);

// As Cd_SearchToMemory (5013 when the buffer is too small, a buffer of exactly
// n records holding n - 1); the files of the search are closed before it
// returns, and the result of a search that ran to its end is that of closing
// (0, 5002 or 5005).
CD2_EXPORT int Cd_SearchToMemory2(const CdSearchSpec* spec, unsigned char* buffer,
                                  int bufferBytes, int* count);

// This engine's fixed text of a code, NUL-terminated, in Shift-JIS; it has no
// texts for 5037 and 5038, which like every code that is not the engine's
// give "DSKRD/Lib以外で発生". Static; never free it.
CD2_EXPORT const char* Cd_GetErrorText2(int code);

#ifdef __cplusplus
}
#endif
