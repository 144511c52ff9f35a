// Shared by the fuzz targets of the readers of outside files: a temporary
// installation tree as the working folder of the process, Qt's messages
// silenced (the readers warn on every damaged line), and the input written
// as a file.
#pragma once

#include "Paths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace fuzz {

inline void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// <tmp>/kaldor/dovo, made once per process and left as the working folder;
// ../TEMP, ../WORK, ../SAVE, ../log and ../setfil beside it. The root stands
// for C:.
inline QString programFolder()
{
    static QTemporaryDir* dir = nullptr;
    static QString prog;
    if (!dir) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        qunsetenv("KALDOR_DRIVES");
        qInstallMessageHandler(dropMessage);
        dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/kaldor-fuzz-XXXXXX"));
        const QString root = QFileInfo(dir->path()).canonicalFilePath();
        prog = root + QStringLiteral("/kaldor/dovo");
        for (const char* sub : {"", "/../TEMP", "/../WORK", "/../SAVE", "/../log", "/../setfil"})
            QDir().mkpath(QDir::cleanPath(prog + QLatin1String(sub)));
        kaldor::setProgramDir(prog);
        QDir::setCurrent(prog);
        // The tree goes with the process.
        std::atexit([] { delete dir; });
    }
    return prog;
}

inline QByteArray bytes(const std::uint8_t* data, std::size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Writes the bytes as the whole file (folders made as needed).
inline bool put(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(content) == content.size();
}

// Splits an input into parts at each line "=====" (the separator line
// itself dropped), so that one input can carry several files.
inline QList<QByteArray> parts(const QByteArray& input, int count)
{
    QList<QByteArray> out;
    qsizetype from = 0;
    while (out.size() < count - 1) {
        const qsizetype at = input.indexOf("\n=====\n", from);
        if (at < 0)
            break;
        out << input.mid(from, at - from + 1);
        from = at + 7;
    }
    out << input.mid(from);
    while (out.size() < count)
        out << QByteArray();
    return out;
}

} // namespace fuzz
