// The toolkit profile: optional look-and-feel settings in "profile.ini" in
// the current directory (fonts, the colours of selected and highlighted
// elements, the invalidation margin and the pick size). Every key has a
// built-in default, so the file and each key may be missing.
#pragma once

#include <cstdint>
#include <string>

// Stand-in for the platform's private-profile reader: the value of key in
// [section] of file (sections and keys without regard to ASCII case, the
// first match counts), or def when the file, the section or the key is
// missing. At most 1023 bytes of the value are returned.
std::string ZRGetPrivateProfileString(const char* section, const char* key, const char* def,
                                      const std::string& file);

// The path of the profile: the current directory and "profile.ini" (an
// existing entry is found without regard to ASCII case); exists, when
// given, tells whether it is there. The outcome of a search is kept while
// the folder stays unchanged.
std::string ZRProfilePath(bool* exists = nullptr);

// A profile read once, for several look-ups in a row (the colours of a view
// service); the answers are those of ZRGetPrivateProfileString on the file
// as it was read. An empty path stands for no profile.
class ZRProfileText {
public:
    explicit ZRProfileText(const std::string& file);
    std::string Get(const char* section, const char* key, const char* def) const;
    // The number rules of ZRProfileReadNumber.
    std::int32_t ReadNumber(const char* section, const char* key, std::int32_t def) const;

private:
    std::string m_text;
    bool m_opened;
};

// A text setting, trimmed of leading and trailing spaces (only spaces).
std::string ZRProfileReadText(const char* section, const char* key, const char* def);
// A number: decimal by the usual text-to-integer rules, or "0xRRGGBB" for a
// colour (red first), which gives the colour value 0x00BBGGRR. Empty or
// missing: def.
std::int32_t ZRProfileReadNumber(const char* section, const char* key, std::int32_t def);
// The same from a profile path found before (several reads in a row).
std::int32_t ZRProfileReadNumber(const char* section, const char* key, std::int32_t def, const std::string& path);
// The number rules on a value as read (exposed for the tests).
std::int32_t ZRParseProfileNumber(const std::string& value, std::int32_t def);

// Reads the [text], [selectable_text], [intersect] and [pick] keys into
// ZRSettings(). The library does this once when it is loaded.
void ZRLoadToolkitSettings();
