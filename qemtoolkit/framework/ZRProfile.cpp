#include "ZRProfile.h"

#include "ZRToolkit.h"

#include <QDir>
#include <QFile>

#include <cerrno>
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

std::string ZRGetPrivateProfileString(const char* section, const char* key, const char* def,
                                      const std::string& file)
{
    const std::string fallback = def ? def : "";
    QFile in(QFile::decodeName(file.c_str()));
    if (!section || !key || !in.open(QIODevice::ReadOnly))
        return fallback;
    const std::string wantSection = lower(section);
    const std::string wantKey = lower(key);
    bool inSection = false;
    while (!in.atEnd()) {
        QByteArray raw = in.readLine();
        std::string line(raw.constData(), std::size_t(raw.size()));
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

std::string ZRProfilePath()
{
    QDir dir = QDir::current();
    QString name = QStringLiteral("profile.ini");
    if (!dir.exists(name)) {
        dir.setNameFilters({QStringLiteral("[pP][rR][oO][fF][iI][lL][eE].[iI][nN][iI]")});
        const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
        for (const QString& entry : entries) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0) {
                name = entry;
                break;
            }
        }
    }
    return QFile::encodeName(dir.filePath(name)).toStdString();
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
