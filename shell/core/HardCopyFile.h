// The hard-copy job file "../TEMP/HARDCOPY.PRN": the header that the print
// program prints above a saved screen picture (program version, catalogue
// data in use, the vehicle being looked up). kmain writes it at start and
// the screens rewrite it whenever the vehicle or catalogue selection
// changes or the common data is cleared.
//
// Lines, each ended by a line feed, in the file codec:
//   printsize=1|2      1 unless [ENVSET] Printer is "1"
//   program=<version>  the first line of VERSION.INI
//   Date=<data text>   at least 6 characters: area, data set and its date
//   VIN=, ModelName=, ModelFrameNo=, Production=
//                      the vehicle (keys alone when no CD number is chosen)
//   ErrorCode=<code>   only when the common data holds an error code
#pragma once

#include <QString>
#include <QStringList>

class CEnvSettings;
class CommonData;

class HardCopyFile {
public:
    // Rewrites the file from the common data it is part of and the
    // application's settings object. The common data is not changed. When
    // the file cannot be written no stale file is left behind and a
    // warning is logged.
    void write();

    // The lines of the file for this data and settings (without line ends).
    static QStringList lines(const CommonData& data, const CEnvSettings& settings);
    // The data text of the "Date=" line, before padding.
    static QString dataText(const CommonData& data, const CEnvSettings& settings);
    // Writes the lines to path (through the path resolver); false on failure,
    // after which no file of that name is left.
    static bool writeFile(const QString& path, const QStringList& lines);

protected:
    HardCopyFile() = default;
    ~HardCopyFile() = default;
};
