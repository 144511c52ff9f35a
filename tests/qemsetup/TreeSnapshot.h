// What a folder holds, entry by entry, for the tests that compare a data
// folder before and after a set-up: files with their bytes, folders as
// "<folder>", hidden entries too. The programs' lock files of a data
// folder ("<folder>.lck", held with flock for a program's life, and left
// for the next one to take) are not data.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>

#include <string>

inline QMap<QString, QByteArray> treeOf(const QString& folder)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(folder).relativeFilePath(path);
        if (rel.endsWith(QLatin1String(".lck")) && it.fileInfo().isFile())
            continue;
        if (it.fileInfo().isDir()) {
            out.insert(rel, "<folder>");
        } else {
            QFile f(path);
            out.insert(rel, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
        }
    }
    return out;
}

inline std::string describe(const QMap<QString, QByteArray>& tree)
{
    QStringList out;
    for (auto it = tree.begin(); it != tree.end(); ++it)
        out << it.key() + QLatin1Char('=') + QString::fromLatin1(it.value().left(16));
    return out.join(QLatin1Char('\n')).toStdString();
}
