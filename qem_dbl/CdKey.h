// The scrambling byte of the enciphered (".acd") catalogue data.
//
// This is obfuscation, not protection: one fixed byte combined by
// exclusive-or hides the records from a casual look, nothing more. Anyone
// with the program or two matching files can recover it.
//
// The byte is a setting: the environment variable KALDOR_CD_KEY (decimal,
// or hexadecimal with "0x") overrides the built-in default. Every module
// reads it only through cdScrambleKey(); Cd_DecryptoExec (qem_dbl) and the
// catalogue writer both use it, so that written and read data agree.
#pragma once

#include "qem_dbl.h"

#define CD_SCRAMBLE_KEY_ENV "KALDOR_CD_KEY"
#define CD_SCRAMBLE_KEY_DEFAULT 0xA7

#ifdef __cplusplus
extern "C" {
#endif

// The scrambling byte in force: KALDOR_CD_KEY when it holds a value of
// 0 ... 255, otherwise CD_SCRAMBLE_KEY_DEFAULT. Read on every call.
CD_EXPORT unsigned char Cd_ScrambleKey(void);

#ifdef __cplusplus
}
#endif
