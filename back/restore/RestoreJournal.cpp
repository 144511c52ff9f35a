/*
 * Keeps the notes of a restore job in a text file, one line per note with tabs between the fields.
 * The note methods change the lists in memory and append the matching line; load rebuilds those
 * lists from the file.
 */
#include "RestoreJournal.h"

#include "ReceptionFiles.h"

#include <QDir>
#include <QFile>

RestoreJournal::RestoreJournal(const QString& path) : m_path(path) {}

QString RestoreJournal::pathFor(const QString& stampDigits)
{
    return absolutePath(QStringLiteral("../log/qem_back") + stampDigits + QStringLiteral(".rst"));
}

QStringList RestoreJournal::pending()
{
    const QDir dir(absolutePath(QStringLiteral("../log/")));
    QStringList out;
    for (const QString& name : dir.entryList({QStringLiteral("qem_back*.rst")}, QDir::Files, QDir::Name))
        out << dir.absoluteFilePath(name);
    return out;
}

bool RestoreJournal::append(const QStringList& fields)
{
    makeFolderPath(m_path);
    // A field must hold no tab or line break, since load splits at both.
    return appendDurably(m_path, fields.join(QLatin1Char('\t')).toUtf8() + '\n');
}

bool RestoreJournal::noteSwap(const QString& folder)
{
    m_swaps << folder;
    return append({QStringLiteral("swap"), folder});
}

bool RestoreJournal::noteRollBack(const RollBackPart& p)
{
    m_parts << p;
    return append({QStringLiteral("roll"), QString::number(p.kind), p.dataFolder, p.copyLog, p.generationFolder,
                   p.infoFile, p.section});
}

bool RestoreJournal::noteReversed(int kind)
{
    for (RollBackPart& p : m_parts)
        if (p.kind == kind)
            p.reversed = true;
    return append({QStringLiteral("done"), QString::number(kind)});
}

bool RestoreJournal::load()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Cleared only once the file is open, so a failed load leaves the lists as they were.
    m_swaps.clear();
    m_parts.clear();
    while (!file.atEnd()) {
        QByteArray raw = file.readLine();
        // The lines before the cut still count, and load returns true.
        if (!raw.endsWith('\n'))
            break;   // a line cut off while it was written
        raw.chop(1);
        const QStringList f = QString::fromUtf8(raw).split(QLatin1Char('\t'));
        // A line is taken only with its exact number of fields, the keyword included; others are
        // skipped.
        if (f.value(0) == QLatin1String("swap") && f.size() == 2) {
            m_swaps << f.at(1);
        } else if (f.value(0) == QLatin1String("roll") && f.size() == 7) {
            RollBackPart p;
            p.kind = f.at(1).toInt();
            p.dataFolder = f.at(2);
            p.copyLog = f.at(3);
            p.generationFolder = f.at(4);
            p.infoFile = f.at(5);
            p.section = f.at(6);
            m_parts << p;
        } else if (f.value(0) == QLatin1String("done") && f.size() == 2) {
            // Marks only parts already read, so a done line has to follow its roll line.
            for (RollBackPart& p : m_parts)
                if (p.kind == f.at(1).toInt())
                    p.reversed = true;
        }
    }
    return true;
}

void RestoreJournal::remove()
{
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}
