// Build-time generator of the built-in screen tables.
//
//   kaldor_tablegen <output folder> <fbuttons.tsv> <titles.tsv> <menus.tsv>
//
// Reads the three tab-separated tables (lines beginning with "#" are
// comments), checks them and writes ScreenTables.h and ScreenTables.cpp into
// the output folder. Texts are written as UTF-8 literals, byte for byte as
// they stand in the tables. Any fault in a table ends the build with the
// file name and line number.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Line {
    int number;
    std::vector<std::string> cells;
};

[[noreturn]] void fail(const std::string& file, int line, const std::string& what)
{
    std::cerr << file << ":" << line << ": " << what << "\n";
    std::exit(1);
}

std::vector<Line> readTable(const std::string& file, size_t columns)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        fail(file, 0, "cannot open the table");
    std::vector<Line> rows;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r')
            fail(file, number, "carriage return in the line (the tables use plain line feeds)");
        if (text.empty() || text[0] == '#')
            continue;
        Line row{number, {}};
        size_t start = 0;
        for (;;) {
            size_t tab = text.find('\t', start);
            row.cells.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        if (row.cells.size() != columns)
            fail(file, number, "expected " + std::to_string(columns) + " columns, found "
                 + std::to_string(row.cells.size()));
        rows.push_back(row);
    }
    return rows;
}

// A C++ string literal holding the bytes of s (UTF-8 text).
std::string literal(const std::string& s)
{
    std::string out = "u8\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    out += '"';
    return out;
}

bool isScreenId(const std::string& s)
{
    if (s.size() != 6 || s[0] != 'G')
        return false;
    for (size_t i = 1; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9')
            return false;
    return true;
}

void writeFile(const std::string& path, const std::string& content)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out)
        fail(path, 0, "cannot write the generated file");
}

const char* kHeader = R"(// Generated at build time from shell/core/tables/*.tsv by kaldor_tablegen.
// Do not edit: change the tables instead.
#pragma once

namespace screentables {

enum Package { AnyPackage = 0, DomesticPackage = 1, OverseasPackage = 2 };

// One function-key set: the labels of F1 ... F12 and the translation
// comment of each label ("" for an empty label).
struct FButtonSet {
    const char* screen;
    bool loadAll;          // false: entered by the constructor
    int package;           // Package
    int buttons;           // 12, 8 or 4
    const char* labels[12];
    const char* comments[12];
};

struct Title {
    bool loadAll;          // false: entered by the constructor
    const char* key;
    const char* text;
    const char* comment;   // "" for none
};

struct MenuRow {
    int group;             // 0: the constructor's start group, 1 ... 8: the steps of loadAll
    const char* screen;
    const char* id;
    const char* text;
    const char* comment;
    const char* overseasText;   // the caption on an overseas package, "" when the same
};

extern const FButtonSet fbuttonSets[];
extern const int fbuttonSetCount;
extern const Title titles[];
extern const int titleCount;
extern const MenuRow menuRows[];
extern const int menuRowCount;

} // namespace screentables
)";

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::cerr << "usage: kaldor_tablegen <output folder> <fbuttons.tsv> <titles.tsv> <menus.tsv>\n";
        return 2;
    }
    const std::string outDir = argv[1];
    const std::string fbFile = argv[2], tiFile = argv[3], mnFile = argv[4];
    std::ostringstream src;
    src << "// Generated at build time from shell/core/tables/*.tsv by kaldor_tablegen.\n"
           "// Do not edit: change the tables instead.\n"
           "#include \"ScreenTables.h\"\n\nnamespace screentables {\n\n";

    // Function-key sets: screen, filled by, package, buttons, comment,
    // F1 ... F12, labels with a comment of their own.
    {
        const auto rows = readTable(fbFile, 18);
        std::set<std::string> seen;
        src << "const FButtonSet fbuttonSets[] = {\n";
        for (const Line& r : rows) {
            const auto& c = r.cells;
            if (!isScreenId(c[0]))
                fail(fbFile, r.number, "bad screen id '" + c[0] + "'");
            if (c[1] != "ctor" && c[1] != "loadAll")
                fail(fbFile, r.number, "filled by must be ctor or loadAll");
            int package = c[2].empty() ? 0 : c[2] == "domestic" ? 1 : c[2] == "overseas" ? 2 : -1;
            if (package < 0)
                fail(fbFile, r.number, "package must be empty, domestic or overseas");
            const int buttons = std::atoi(c[3].c_str());
            if (buttons != 12 && buttons != 8 && buttons != 4)
                fail(fbFile, r.number, "number of buttons must be 12, 8 or 4");
            if (!seen.insert(c[0] + "/" + c[2]).second)
                fail(fbFile, r.number, "screen " + c[0] + " has a second set");
            std::string comments[12];
            for (int k = 0; k < 12; ++k)
                comments[k] = c[5 + k].empty() ? std::string() : c[4];
            if (!c[17].empty()) {
                std::stringstream list(c[17]);
                std::string item;
                while (std::getline(list, item, ',')) {
                    const size_t eq = item.find('=');
                    const int key = eq == std::string::npos || item[0] != 'F' ? 0 : std::atoi(item.substr(1, eq - 1).c_str());
                    if (key < 1 || key > 12 || eq + 1 >= item.size())
                        fail(fbFile, r.number, "bad label comment '" + item + "'");
                    if (c[4 + key].empty())
                        fail(fbFile, r.number, "comment for the empty label F" + std::to_string(key));
                    comments[key - 1] = item.substr(eq + 1);
                }
            }
            for (int k = buttons; k < 12; ++k)
                if (!c[5 + k].empty())
                    fail(fbFile, r.number, "label F" + std::to_string(k + 1) + " behind the last button");
            src << "    {" << literal(c[0]) << ", " << (c[1] == "loadAll" ? "true" : "false") << ", "
                << package << ", " << buttons << ",\n     {";
            for (int k = 0; k < 12; ++k)
                src << (k ? ", " : "") << literal(c[5 + k]);
            src << "},\n     {";
            for (int k = 0; k < 12; ++k)
                src << (k ? ", " : "") << literal(comments[k]);
            src << "}},\n";
        }
        src << "};\nconst int fbuttonSetCount = " << rows.size() << ";\n\n";
        std::cout << "function-key sets: " << rows.size() << "\n";
    }

    // Titles: filled by, key, title, comment.
    {
        const auto rows = readTable(tiFile, 4);
        std::set<std::string> seen;
        src << "const Title titles[] = {\n";
        for (const Line& r : rows) {
            const auto& c = r.cells;
            if (c[1].empty())
                fail(tiFile, r.number, "empty key");
            if (c[0] != "ctor" && c[0] != "loadAll")
                fail(tiFile, r.number, "filled by must be ctor or loadAll");
            if (!seen.insert(c[1]).second)
                fail(tiFile, r.number, "key " + c[1] + " occurs twice");
            src << "    {" << (c[0] == "loadAll" ? "true" : "false") << ", " << literal(c[1]) << ", "
                << literal(c[2]) << ", " << literal(c[3]) << "},\n";
        }
        src << "};\nconst int titleCount = " << rows.size() << ";\n\n";
        std::cout << "titles: " << rows.size() << "\n";
    }

    // Menu rows: group, screen, caption id, caption, comment, overseas caption.
    {
        const auto rows = readTable(mnFile, 6);
        std::set<std::string> seen;
        std::map<int, int> perGroup;
        int lastGroup = 0;
        src << "const MenuRow menuRows[] = {\n";
        for (const Line& r : rows) {
            const auto& c = r.cells;
            const int group = std::atoi(c[0].c_str());
            if (c[0].size() != 1 || group < 0 || group > 8)
                fail(mnFile, r.number, "group must be 0 ... 8");
            if (group < lastGroup)
                fail(mnFile, r.number, "groups must stand in ascending order");
            lastGroup = group;
            if (!isScreenId(c[1]))
                fail(mnFile, r.number, "bad screen id '" + c[1] + "'");
            if (c[2].empty() || c[3].empty())
                fail(mnFile, r.number, "empty caption id or caption");
            if (!seen.insert(c[1] + "*" + c[2]).second)
                fail(mnFile, r.number, "key " + c[1] + "*" + c[2] + " occurs twice");
            ++perGroup[group];
            src << "    {" << group << ", " << literal(c[1]) << ", " << literal(c[2]) << ", "
                << literal(c[3]) << ", " << literal(c[4]) << ", " << literal(c[5]) << "},\n";
        }
        src << "};\nconst int menuRowCount = " << rows.size() << ";\n\n";
        std::cout << "menu rows: " << rows.size() << " (start group " << perGroup[0] << ")\n";
    }

    src << "} // namespace screentables\n";
    writeFile(outDir + "/ScreenTables.h", kHeader);
    writeFile(outDir + "/ScreenTables.cpp", src.str());
    return 0;
}
