// Byte widths of single characters in the file codec (Codec.h), for the
// helpers that count bytes character by character.
#pragma once

namespace kaldor {

// Bytes of one character (a code point) in the file codec: under Shift-JIS
// ASCII and half-width kana one, other characters two (one for those the
// codec cannot encode, which become "?"); without a codec every character
// one. The answer of each code point is kept per codec.
int charByteWidth(char32_t ucs4);

} // namespace kaldor
