// The report of a fatal error in "../log/syslog.txt": system information,
// program version, screen and screen history, the error's code and
// source, and the vehicle and data selection of the look-up in progress.
// Each report replaces the file's previous content.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class CommonData;
class QEM_Exception;

class SystemLog {
public:
    // A selected part: its part reference and its figure numbers.
    struct Part {
        QString reference;
        QStringList figureNumbers;
    };

    // Everything the report shows.
    struct Input {
        QString os, processor, memory;
        quint64 totalBytes = 0, freeBytes = 0;
        QString title, version;
        QString screen, history;
        int code = 0, line = 0;
        QString file;
        // The vehicle lists of the common data, one entry per candidate.
        QStringList vins, catalogueCodes, carNames, modelCodes, framesFrom, framesTo;
        QStringList colourCodes, trimCodes, productions, recordNumbers;
        // The data lists.
        QStringList figureNumbers, partReferences;
        QList<Part> parts;
    };

    // Writes the report for the exception into path (through the path
    // resolver), in the program's 8-bit text encoding: 0, or -1 when the
    // file cannot be opened for writing (nothing is written then).
    static int write(const QString& path, const QEM_Exception& e);

    // The report's lines.
    static QStringList lines(const Input& in);
    // The input for a report into logPath: the system information, the
    // screen pool's history and the common data's selection.
    static Input collect(const QString& logPath, const QEM_Exception& e);
    // The vehicle and data lists of the common data.
    static void takeSelection(const CommonData& data, Input& in);

    // Processor name in lines of at most 66 characters, cut after a blank.
    static QStringList wrapProcessor(const QString& name);
    // Memory text in one line per " - " part.
    static QStringList splitMemory(const QString& text);
    // Screen history in lines cut after a "->" at or before position 60.
    static QStringList wrapHistory(const QString& history);
    // Entries (each followed by one blank) joined into lines of perLine.
    static QStringList groupEntries(const QStringList& entries, int perLine);
};

// The application controller's system log writer, as the fatal-error
// handler calls it.
inline int writeSystemLog(const QString& path, const QEM_Exception& e) { return SystemLog::write(path, e); }
