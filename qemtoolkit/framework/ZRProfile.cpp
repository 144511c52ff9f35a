#include "ZRProfile.h"

#include "ZRToolkit.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr std::size_t kValueBuffer = 1024;

std::string lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

std::string trimBlanks(const std::string& s, const char* blanks)
{
    std::size_t b = s.find_first_not_of(blanks);
    if (b == std::string::npos)
        return std::string();
    std::size_t e = s.find_last_not_of(blanks);
    return s.substr(b, e - b + 1);
}

// The usual text-to-integer rules (leading white space, an optional sign,
// digits up to the first other character; no number gives 0), held within
// the 32-bit range.
std::int32_t toInteger(const std::string& text)
{
    errno = 0;
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// A pair of hexadecimal digits, read as far as its digits go.
std::uint32_t hexPair(const std::string& text, std::size_t at)
{
    std::uint32_t value = 0;
    for (std::size_t i = at; i < at + 2 && i < text.size(); ++i) {
        char c = text[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = value * 16 + std::uint32_t(digit);
    }
    return value;
}

} // namespace

namespace {

// The value of key in [section] of a profile's text, as the reader below
// answers it; def when the section or the key is missing.
std::string lookUp(const std::string& text, const char* section, const char* key, const std::string& fallback)
{
    if (!section || !key)
        return fallback;
    const std::string wantSection = lower(section);
    const std::string wantKey = lower(key);
    bool inSection = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(start, end - start);
        start = end;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        const std::string trimmed = trimBlanks(line, " \t");
        if (trimmed.empty() || trimmed[0] == ';')
            continue;
        if (trimmed[0] == '[') {
            std::size_t close = trimmed.find(']');
            std::string name = trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1);
            inSection = lower(trimBlanks(name, " \t")) == wantSection;
            continue;
        }
        if (!inSection)
            continue;
        std::size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        if (lower(trimBlanks(line.substr(0, eq), " \t")) != wantKey)
            continue;
        std::string value = line.substr(eq + 1);
        if (value.size() >= kValueBuffer)
            value.resize(kValueBuffer - 1);
        return value;
    }
    return fallback;
}

// The outcome of the last search of a folder for the profile: the name it
// has there, or none. It holds while the folder keeps its path, inode and
// modification time, for an entry of that name can only come or go by a
// change of the folder; a folder changed less than two seconds before the
// search is searched again next time, because a change within the same tick
// of the file system's clock would leave the time as it was.
struct FolderSearch {
    std::string folder;
    dev_t device = 0;
    ino_t inode = 0;
    timespec modified{};
    std::string name;
    bool found = false;
    bool valid = false;
};

bool sameFolder(const FolderSearch& s, const std::string& folder, const struct stat& st)
{
    return s.valid && s.folder == folder && s.device == st.st_dev && s.inode == st.st_ino &&
           s.modified.tv_sec == st.st_mtim.tv_sec && s.modified.tv_nsec == st.st_mtim.tv_nsec;
}

// The current directory ("." when it cannot be told).
std::string currentFolder()
{
    std::string buffer(256, '\0');
    for (;;) {
        if (::getcwd(&buffer[0], buffer.size()))
            return std::string(buffer.c_str());
        if (errno != ERANGE || buffer.size() > (1u << 20))
            return ".";
        buffer.resize(buffer.size() * 2);
    }
}

// The regular file (or link to one) in folder whose name is name without
// regard to ASCII case; of several, the first in byte order; "" when none.
// other is set when an entry of that name is something else (a folder, a
// link to nothing), which may become a file without a change of the folder.
std::string otherSpelling(const std::string& folder, const char* name, bool& other)
{
    std::string found;
    other = false;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
        other = true;
        return found;
    }
    while (const dirent* entry = ::readdir(dir)) {
        if (::strcasecmp(entry->d_name, name) != 0 || (!found.empty() && found <= entry->d_name))
            continue;
        struct stat st;
        if (::stat((folder + '/' + entry->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            found = entry->d_name;
        else
            other = true;
    }
    ::closedir(dir);
    return found;
}

} // namespace

std::string ZRGetPrivateProfileString(const char* section, const char* key, const char* def,
                                      const std::string& file)
{
    const std::string fallback = def ? def : "";
    std::string text;
    if (!section || !key || !ZRReadFile(file.c_str(), text))
        return fallback;
    return lookUp(text, section, key, fallback);
}

ZRProfileText::ZRProfileText(const std::string& file)
    : m_opened(!file.empty() && ZRReadFile(file.c_str(), m_text))
{
}

std::string ZRProfileText::Get(const char* section, const char* key, const char* def) const
{
    const std::string fallback = def ? def : "";
    return m_opened ? lookUp(m_text, section, key, fallback) : fallback;
}

std::int32_t ZRProfileText::ReadNumber(const char* section, const char* key, std::int32_t def) const
{
    return ZRParseProfileNumber(Get(section, key, ""), def);
}

std::string ZRProfilePath(bool* exists)
{
    static const char kName[] = "profile.ini";
    // Never destroyed: still there for a call from an exit handler.
    static FolderSearch& last = *new FolderSearch;
    const std::string folder = currentFolder();
    struct stat st;
    const bool known = ::stat(folder.c_str(), &st) == 0;
    if (known && sameFolder(last, folder, st)) {
        if (exists)
            *exists = last.found;
        return folder + '/' + last.name;
    }
    const std::time_t searched = std::time(nullptr);
    std::string name = kName;
    bool found = ::access((folder + '/' + kName).c_str(), F_OK) == 0;
    bool other = false;
    if (!found) {
        name = otherSpelling(folder, kName, other);
        found = !name.empty();
        if (!found)
            name = kName;
    }
    last.valid = known && !other && st.st_mtim.tv_sec + 2 <= searched;
    if (last.valid) {
        last.folder = folder;
        last.device = st.st_dev;
        last.inode = st.st_ino;
        last.modified = st.st_mtim;
        last.name = name;
        last.found = found;
    }
    if (exists)
        *exists = found;
    return folder + '/' + name;
}

std::string ZRProfileReadText(const char* section, const char* key, const char* def)
{
    return trimBlanks(ZRGetPrivateProfileString(section, key, def, ZRProfilePath()), " ");
}

std::int32_t ZRParseProfileNumber(const std::string& read, std::int32_t def)
{
    const std::string value = trimBlanks(read, " ");
    if (value.empty())
        return def;
    if (value.compare(0, 2, "0x") != 0)
        return toInteger(value);
    std::uint32_t red = value.size() >= 4 ? hexPair(value, 2) : 0;
    std::uint32_t green = value.size() >= 6 ? hexPair(value, 4) : 0;
    std::uint32_t blue = value.size() >= 8 ? hexPair(value, 6) : 0;
    return static_cast<std::int32_t>(red | (green << 8) | (blue << 16));
}

std::int32_t ZRProfileReadNumber(const char* section, const char* key, std::int32_t def)
{
    return ZRProfileReadNumber(section, key, def, ZRProfilePath());
}

std::int32_t ZRProfileReadNumber(const char* section, const char* key, std::int32_t def, const std::string& path)
{
    return ZRParseProfileNumber(ZRGetPrivateProfileString(section, key, "", path), def);
}

void ZRLoadToolkitSettings()
{
    ZRToolkitSettings& s = ZRSettings();
    // The file is looked for once for all the keys (without one, the look
    // lists the current folder).
    const std::string path = ZRProfilePath();
    auto text = [&path](const char* section, const char* key, const char* def) {
        return trimBlanks(ZRGetPrivateProfileString(section, key, def, path), " ");
    };
    s.textFontName = text("text", "font_name", "");
    s.textWeight = ZRProfileReadNumber("text", "weight", 400, path);
    s.textPitch = text("text", "pitch", "variable");
    s.selectableFontName = text("selectable_text", "font_name", "");
    s.selectableWeight = ZRProfileReadNumber("selectable_text", "weight", 400, path);
    s.selectablePitch = text("selectable_text", "pitch", "");
    s.marginWidth = ZRProfileReadNumber("intersect", "margin_width", 5, path);
    s.rectSize = ZRProfileReadNumber("pick", "rect_size", 6, path);
}

namespace {

// The settings the library holds are read when it is loaded into the process.
struct ZRProfileAtLoad {
    ZRProfileAtLoad() { ZRLoadToolkitSettings(); }
} g_profileAtLoad;

} // namespace
