// qem_dbl: the scrambling of the enciphered catalogue data and its key.
//
// Obfuscation, not protection: see CdKey.h.
#include <cstdlib>
#include <cstring>

#include "CdKey.h"
#include "qem_dbl.h"

extern "C" {

// Turns an environment setting into one byte and combines it with a buffer by exclusive-or, so a
// second pass with the same byte restores the data.
CD_EXPORT unsigned char Cd_ScrambleKey(void)
{
    const char* value = std::getenv(CD_SCRAMBLE_KEY_ENV);
    if (!value || !*value)
        return CD_SCRAMBLE_KEY_DEFAULT;
    // The base is chosen here, so "010" means decimal 10, not octal 8.
    const bool hex = value[0] == '0' && (value[1] == 'x' || value[1] == 'X');
    const char* digits = hex ? value + 2 : value;
    char* end = nullptr;
    const long key = std::strtol(digits, &end, hex ? 16 : 10);
    // Rejects "0x" without digits, trailing characters as in "12z", and 256.
    if (end == digits || *end != '\0' || key < 0 || key > 255)
        return CD_SCRAMBLE_KEY_DEFAULT;
    return static_cast<unsigned char>(key);
}

CD_EXPORT void Cd_DecryptoExec(const unsigned char* source, unsigned char* target, int length)
{
    if (length <= 0 || !source || !target)
        return;
    const unsigned char key = Cd_ScrambleKey();
    for (int i = 0; i < length; ++i)
        target[i] = static_cast<unsigned char>(source[i] ^ key);
}

} // extern "C"
