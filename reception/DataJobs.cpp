#include "DataJobs.h"

#include "ReceptionFiles.h"
#include "ReceptionRun.h"
#include "RestoreFiles.h"

#include "EnvSettings.h"
#include "MiscUtil.h"

#include "Clock.h"
#include "Codec.h"
#include "FileIo.h"
#include "Paths.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <memory>

using kaldor::Journal;

namespace datajobs {

namespace {

QString noSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

QString folderForm(const QString& path) { return noSlash(absolutePath(path)) + QLatin1Char('/'); }

QString stampNow() { return kaldor::now().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")); }

// The complete lines of a journal file, split into fields (no unescaping:
// the older formats had none, and the keys looked for here hold none).
QList<QStringList> linesOf(const QString& path)
{
    QFile f(path);
    QList<QStringList> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    QByteArray bytes = f.readAll();
    const qsizetype end = bytes.lastIndexOf('\n');
    if (end < 0)
        return out;
    for (const QByteArray& raw : bytes.left(end).split('\n'))
        out << QString::fromUtf8(raw).split(QLatin1Char('\t'));
    return out;
}

QString unescapedField(const QString& field)
{
    QString out;
    for (int i = 0; i < field.size(); ++i) {
        QChar c = field.at(i);
        if (c == QLatin1Char('\\') && i + 1 < field.size()) {
            const QChar n = field.at(++i);
            c = n == QLatin1Char('t') ? QChar('\t') : n == QLatin1Char('n') ? QChar('\n') : n == QLatin1Char('r') ? QChar('\r') : n;
        }
        out += c;
    }
    return out;
}

Journal::Step step(QList<Journal::Step>& steps, const QString& kind, const QStringList& fields)
{
    Journal::Step s;
    s.number = int(steps.size()) + 1;
    s.kind = kind;
    s.fields = fields;
    steps << s;
    return s;
}

// A journal of the reception as versions before this one wrote it: the
// header line "open", then "newbackup", "infobackup", "move", "extract",
// "info", "qz" and "commit" lines. The previous backup folder had been
// renamed before its first step line, without a line of its own.
bool convertReception(const QString& path, const QList<QStringList>& lines)
{
    const QStringList h = lines.first();
    const QString data = h.value(1), generation = h.value(2), info = h.value(3), copyLog = h.value(4);
    const QString oldBackup = h.value(5), newBackup = h.value(6), work = h.value(7);
    QList<Journal::Step> steps;
    bool committed = false;
    step(steps, QStringLiteral("note"), {QStringLiteral("copylog"), copyLog});
    if (!work.isEmpty() && kaldor::isInside(data + QStringLiteral("work"), work))
        step(steps, QStringLiteral("scratch"), {work});
    const QString parked = oldBackup + QStringLiteral("_old");
    if (pathExists(parked) && !pathExists(oldBackup))
        step(steps, QStringLiteral("move"), {oldBackup, parked});
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList& l = lines.at(i);
        const QString kind = l.value(0);
        if (kind == QLatin1String("newbackup") && l.value(1) == QLatin1String("0")) {
            step(steps, QStringLiteral("make"), {newBackup});
        } else if (kind == QLatin1String("infobackup")) {
            step(steps, QStringLiteral("make"), {newBackup + QLatin1Char('/') + info});
            step(steps, QStringLiteral("keep"), {data + info, newBackup + QLatin1Char('/') + info});
        } else if (kind == QLatin1String("move") && l.size() >= 3) {
            step(steps, QStringLiteral("move"), {l.at(1), l.at(2)});
        } else if (kind == QLatin1String("extract") && l.size() >= 2) {
            step(steps, QStringLiteral("make"), {l.at(1)});
        } else if (kind == QLatin1String("qz") && l.size() >= 4) {
            step(steps, QStringLiteral("note"),
                 {QStringLiteral("qz"), l.at(1), l.at(2), l.mid(3).join(QLatin1Char('\t')), QString()});
        } else if (kind == QLatin1String("commit")) {
            committed = true;
        }
    }
    if (committed)
        step(steps, QStringLiteral("drop"), {parked});
    return Journal::write(path, QLatin1String(kReception),
                          {{QStringLiteral("data"), folderForm(data)}, {QStringLiteral("generation"), generation}},
                          steps, committed);
}

// The fields of a part to roll back, as a "reverse" note or an old "roll"
// line holds them after its first word: kind, data folder, copy log,
// generation folder, information file.
RollBackPart partOf(const QStringList& f)
{
    RollBackPart p;
    p.kind = f.value(1).toInt();
    p.dataFolder = f.value(2);
    p.copyLog = f.value(3);
    p.generationFolder = f.value(4);
    p.infoFile = f.value(5);
    return p;
}

// A journal of the restore program as versions before this one wrote it:
// "swap <folder>" for a data folder replaced through its staging folder,
// "roll ..." and "done ..." lines for a roll-back. The swap had no steps of
// its own: what it had done is read from the disk.
bool convertRestore(const QString& path, const QList<QStringList>& lines)
{
    QList<Journal::Step> steps;
    QString swapped, data, section;
    QList<RollBackPart> parts;
    for (const QStringList& l : lines) {
        if (l.value(0) == QLatin1String("swap") && l.size() == 2) {
            swapped = noSlash(l.at(1));
        } else if (l.value(0) == QLatin1String("roll") && l.size() == 7) {
            const RollBackPart p = partOf(l);
            section = l.at(6);
            data = p.dataFolder;
            parts << p;
        }
    }
    if (!parts.isEmpty()) {
        const QString stamp = stampNow();
        for (const RollBackPart& p : parts)
            step(steps, QStringLiteral("note"),
                 {QStringLiteral("reverse"), QString::number(p.kind), p.dataFolder, p.copyLog, p.generationFolder,
                  p.infoFile, stamp});
        step(steps, QStringLiteral("note"), {QStringLiteral("qzdate"), section, data});
        for (const RollBackPart& p : parts)
            step(steps, QStringLiteral("note"),
                 {QStringLiteral("clean"), QString::number(p.kind), p.copyLog, p.generationFolder});
        return Journal::write(path, QLatin1String(kRollBack), {{QStringLiteral("data"), folderForm(data)}}, steps,
                              true);
    }
    if (swapped.isEmpty())
        return false;
    const QString staging = swapped + QStringLiteral(".new"), retired = swapped + QStringLiteral(".old");
    bool committed = false;
    if (pathExists(retired)) {
        if (!pathExists(swapped) || isDisposableDataFolder(swapped)) {
            step(steps, QStringLiteral("scratch"), {staging});
            step(steps, QStringLiteral("move"), {swapped, retired});   // cut between the two renames
        } else {
            committed = true;                                            // the new tree took its place
            step(steps, QStringLiteral("drop"), {retired});
        }
    } else if (pathExists(swapped)) {
        step(steps, QStringLiteral("scratch"), {staging});               // never renamed into place
    }
    return Journal::write(path, QLatin1String(kSwap), {{QStringLiteral("data"), swapped + QLatin1Char('/')}}, steps,
                          committed);
}

bool convert(const QString& path)
{
    const QList<QStringList> lines = linesOf(path);
    if (lines.isEmpty())
        return false;
    if (lines.first().value(0) == QLatin1String("open") && lines.first().size() >= 8)
        return convertReception(path, lines);
    return convertRestore(path, lines);
}

// True once the copy log is no longer under its name.
bool retire(const QString& copyLog)
{
    if (!pathExists(copyLog))
        return true;
    QString undone = copyLog;
    if (undone.endsWith(QLatin1String(".log")))
        undone.chop(4);
    undone += QStringLiteral(".undone");
    // The rename replaces a retired log of the same name in one step.
    return kaldor::io::rename(QFile::encodeName(copyLog).constData(), QFile::encodeName(undone).constData()) == 0
           && kaldor::io::syncFolder(QFileInfo(copyLog).path());
}

void keepNewest(const QString& pattern)
{
    const QDir dir(logFolder());
    const QStringList logs = dir.entryList({pattern}, QDir::Files, QDir::Name | QDir::Reversed);
    for (int i = 1; i < logs.size(); ++i) {
        letEventsRun();
        kaldor::io::unlink(QFile::encodeName(dir.absoluteFilePath(logs.at(i))).constData());
    }
}

// Whether the QZ entry of the file is the value (a file that is gone holds
// no entry to put right).
bool qzIs(const QString& doziro, const QString& section, const QString& value)
{
    const CEnvSettings settings(doziro);
    return settings.isFileMissing() || settings.getValue(QStringLiteral("QZ"), section) == value;
}

void writeQz(const QString& doziro, const QString& section, const QString& value)
{
    CEnvSettings settings(doziro);
    if (!settings.isFileMissing() && settings.getValue(QStringLiteral("QZ"), section) != value)
        settings.setValue(QStringLiteral("QZ"), value, section);
}

void cleanUpPart(const QString& copyLog, const QString& generationFolder)
{
    // The copy log first: a copy log without its backup is never left.
    QFile::remove(copyLog);
    letEventsRun();
    forceRemoveFolderTree(generationFolder);
}

} // namespace

QString logFolder() { return absolutePath(QStringLiteral("../log/")) + QLatin1Char('/'); }

QStringList pending()
{
    return Journal::pending(logFolder(), {QStringLiteral("*.jnl"), QStringLiteral("*.rst")});
}

QString folderOf(const QString& journal)
{
    const QList<QStringList> lines = linesOf(journal);
    if (lines.isEmpty())
        return QString();
    const QStringList& first = lines.first();
    if (first.value(0) == QLatin1String("journal")) {
        for (const QStringList& l : lines)
            if (l.value(0) == QLatin1String("head") && l.value(1) == QLatin1String("data"))
                return folderForm(unescapedField(l.value(2)));
        return QString();
    }
    if (first.value(0) == QLatin1String("open"))
        return folderForm(first.value(1));
    for (const QStringList& l : lines) {
        if (l.value(0) == QLatin1String("swap"))
            return folderForm(l.value(1));
        if (l.value(0) == QLatin1String("roll"))
            return folderForm(l.value(2));
    }
    return QString();
}

bool hasOpenJournal(const QString& dataFolder)
{
    const QString ours = folderForm(dataFolder);
    for (const QString& path : pending())
        if (folderOf(path) == ours)
            return true;
    return false;
}

bool setupRunPending(const QString& dataFolder)
{
    // The settings program's journal of a CD set-up run names the marker
    // file it keeps in the data folder.
    const QString ours = folderForm(dataFolder);
    for (const QStringList& l : linesOf(logFolder() + QStringLiteral("qemsetup-run.jnl")))
        if (l.value(0) == QLatin1String("head") && l.value(1) == QLatin1String("what"))
            return folderForm(QFileInfo(unescapedField(l.value(2))).path()) == ours;
    return false;
}

QString Recovered::text() const
{
    if (job == QLatin1String(kReception)) {
        if (finished)
            return QStringLiteral("中断された受信の後始末をしました。");
        return ok ? QStringLiteral("中断された受信を元に戻しました。") : QStringLiteral("中断された受信を元に戻せませんでした。");
    }
    if (job == QLatin1String(kSwap)) {
        if (finished)
            return ok ? QStringLiteral("中断されたデータの入れ替えを完了しました。")
                      : QStringLiteral("中断されたデータの入れ替えを完了できませんでした。");
        return ok ? QStringLiteral("中断されたデータの入れ替えを取り消し、元のデータに戻しました。")
                  : QStringLiteral("中断されたデータの入れ替えを元に戻せませんでした。");
    }
    if (job == QLatin1String(kRollBack))
        return ok ? QStringLiteral("中断されたデータ戻しを完了しました。") : QStringLiteral("中断されたデータ戻しを完了できませんでした。");
    return QStringLiteral("中断された処理の記録を読めませんでした。");
}

QList<Recovered> recover(const QString& dataFolder, const QStringList& jobs)
{
    const QString ours = folderForm(dataFolder);
    QList<Recovered> out;
    for (const QString& path : pending()) {
        if (folderOf(path) != ours)
            continue;
        Journal journal;
        prepare(journal);
        Journal::Opened opened = journal.open(path);
        if (opened == Journal::Opened::Foreign && convert(path))
            opened = journal.open(path);
        if (opened == Journal::Opened::Empty) {
            journal.remove();   // cut before its first line: nothing had been changed
            continue;
        }
        if (opened == Journal::Opened::Live)
            continue;
        if (opened != Journal::Opened::Ready) {
            out << Recovered();
            continue;
        }
        if (!jobs.isEmpty() && !jobs.contains(journal.job()))
            continue;
        Recovered r;
        r.job = journal.job();
        r.generation = journal.head(QStringLiteral("generation"));
        r.finished = journal.committed();
        r.ok = journal.settle(noteHandler());
        setSystemLock(ours, 1);
        out << r;
    }
    return out;
}

bool isDisposableDataFolder(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isDir() || info.isSymLink())
        return false;
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& e : entries) {
        if (e.isDir() && !e.isSymLink()) {
            if (!isDisposableDataFolder(e.absoluteFilePath()))
                return false;
        } else if (e.fileName() != QLatin1String("qemsys.loc") && e.fileName() != QLatin1String("qemsys.lck")) {
            return false;
        }
    }
    return true;
}

void prepare(Journal& journal) { journal.setDisposable(isDisposableDataFolder); }

Journal::NoteHandler noteHandler(QMap<int, int>* reversals)
{
    auto results = std::make_shared<QMap<int, int>>();
    return [results, reversals](const Journal::Step& s, bool undo) {
        const QString word = s.word();
        const QStringList& f = s.fields;
        if (word == QLatin1String("qz")) {
            // Done only once the file holds the value: a write that failed
            // stays a step for the next start.
            const QString value = undo ? f.value(3) : f.value(4);
            if (!undo && value.isEmpty())
                return true;
            writeQz(f.value(1), f.value(2), value);
            return qzIs(f.value(1), f.value(2), value);
        }
        if (word == QLatin1String("copylog"))
            return !undo || retire(f.value(1));
        if (word == QLatin1String("copylogs")) {
            if (!undo)
                keepNewest(f.value(1));
            return true;
        }
        if (undo)   // the roll-back's notes: committed before anything is done
            return word == QLatin1String("reverse") || word == QLatin1String("qzdate") || word == QLatin1String("clean");
        if (word == QLatin1String("reverse")) {
            const RollBackPart part = partOf(f);
            // Gone with its backup generation: reversed and cleaned up before the cut.
            int r = 0;
            if (QFileInfo::exists(part.copyLog) && QFileInfo(noSlash(part.generationFolder)).isDir())
                r = reversePart(part, f.value(6));
            results->insert(part.kind, r);
            if (reversals)
                reversals->insert(part.kind, r);
            return true;
        }
        if (word == QLatin1String("qzdate")) {
            for (const int r : *results)
                if (r == 0) {
                    writeQzDate(f.value(1), f.value(2));
                    break;
                }
            return true;
        }
        if (word == QLatin1String("clean")) {
            if (results->value(f.value(1).toInt(), 1) == 0)
                cleanUpPart(f.value(2), f.value(3));
            return true;
        }
        return false;
    };
}

bool noteQz(Journal& journal, const QString& doziro, const QString& section, const QString& oldValue,
            const QString& newValue)
{
    return journal.note(QStringLiteral("qz"), {absolutePath(doziro), section, oldValue, newValue});
}

bool noteCopyLog(Journal& journal, const QString& copyLog)
{
    return journal.note(QStringLiteral("copylog"), {copyLog});
}

bool noteCopyLogCleanUp(Journal& journal, const QString& pattern)
{
    return journal.note(QStringLiteral("copylogs"), {pattern});
}

QString stagingFolderOf(const QString& folder) { return noSlash(absolutePath(folder)) + QStringLiteral(".new"); }
QString retiredFolderOf(const QString& folder) { return noSlash(absolutePath(folder)) + QStringLiteral(".old"); }

bool beginSwap(Journal& journal, const QString& journalPath, const QString& folder)
{
    const QString staging = stagingFolderOf(folder);
    prepare(journal);
    // Without an open journal (the caller recovered them) a staging folder is
    // what an earlier version left of a copy never put in place.
    kaldor::removeTree(staging);
    return journal.begin(journalPath, QLatin1String(kSwap), {{QStringLiteral("data"), folderForm(folder)}})
           && journal.scratch(staging) && QDir().mkpath(staging);
}

bool swapIn(Journal& journal, const QString& folder)
{
    const QString live = noSlash(absolutePath(folder));
    const QString retired = retiredFolderOf(folder);
    if (pathExists(live) && !journal.move(live, retired))
        return false;
    Journal::halt("swapping");
    if (!journal.move(stagingFolderOf(folder), live) || !journal.drop(retired) || !journal.commit())
        return false;
    Journal::halt("swapped");
    return true;
}

void settleLeftoverSwap(const QString& folder)
{
    const QString live = noSlash(absolutePath(folder));
    const QString staging = stagingFolderOf(folder);
    const QString retired = retiredFolderOf(folder);
    if (QFileInfo(retired).isDir()) {
        if (!pathExists(live) || isDisposableDataFolder(live)) {
            kaldor::removeTree(live);
            QDir().rename(retired, live);
        } else {
            kaldor::removeTree(retired);
        }
    }
    if (pathExists(live) && pathExists(staging))
        kaldor::removeTree(staging);
}

bool beginRollBack(Journal& journal, const QString& journalPath, const QString& section, const QString& stamp,
                   const QList<RollBackPart>& parts)
{
    if (parts.isEmpty())
        return false;
    const QString data = folderForm(parts.first().dataFolder);
    prepare(journal);
    if (!journal.begin(journalPath, QLatin1String(kRollBack), {{QStringLiteral("data"), data}}))
        return false;
    bool ok = true;
    for (const RollBackPart& p : parts)
        ok = ok
             && journal.note(QStringLiteral("reverse"), {QString::number(p.kind), p.dataFolder, p.copyLog,
                                                         p.generationFolder, p.infoFile, stamp});
    ok = ok && journal.note(QStringLiteral("qzdate"), {section, data});
    for (const RollBackPart& p : parts)
        ok = ok && journal.note(QStringLiteral("clean"), {QString::number(p.kind), p.copyLog, p.generationFolder});
    if (ok && journal.commit())
        return true;
    journal.remove();
    return false;
}

int reversePart(const RollBackPart& part, const QString& stamp)
{
    setSystemLock(part.dataFolder, 0);
    QString h0, h1;
    int r = 9;
    const QString rollLog = absolutePath(QStringLiteral("../log/") + (part.kind == 1 ? "f" : "zwf") + stampDigits(stamp)
                                         + QStringLiteral(".log"));
    const QString backupInfo = part.generationFolder + part.infoFile;
    if (!QFileInfo(backupInfo).isFile() || MiscUtil::copyFile(backupInfo, part.dataFolder + part.infoFile, 4096) == 0) {
        QFile log(rollLog);
        if (log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QString text;
            QTextStream out(&text);
            out << "Start:         " << stamp << "\r\n";
            r = reverseChangeList(out, part.copyLog, h0, h1, part.dataFolder,
                                  QFileInfo(noSlash(part.generationFolder)).path() + QLatin1Char('/'));
            Journal::halt("reversed");
            if (r == 0)
                out << "End:           " << stampNow() << "\r\n";
            out.flush();
            log.write(kaldor::encode8(text));
            log.close();
        }
    }
    setSystemLock(part.dataFolder, 1);
    return r;
}

QString newestDataDate(const QString& infoPath, const QString& infoZWPath)
{
    QDate dates[2] = {QDate(1900, 1, 1), QDate(1900, 1, 1)};
    QString texts[2];
    int lastYear = 0;
    const QString paths[2] = {infoPath, infoZWPath};
    for (int i = 0; i < 2; ++i) {
        if (!QFileInfo(absolutePath(paths[i])).isFile())
            continue;
        CEnvSettings info(absolutePath(paths[i]));
        texts[i] = info.getValue(QStringLiteral("Date"), QStringLiteral("Information"));
        const int y = texts[i].mid(0, 4).toInt();
        const int m = texts[i].mid(4, 2).toInt();
        const int d = texts[i].mid(6, 2).toInt();
        dates[i] = QDate(y, m, d);
        lastYear = y;
    }
    if (lastYear == 0)
        return QString();
    return !(dates[0] < dates[1]) ? texts[0] : texts[1];
}

void writeQzDate(const QString& section, const QString& dataFolder)
{
    CEnvSettings doziro(QStringLiteral("DOZIRO.INI"));
    const QStringList qz = ReceptionRun::splitQz(doziro.getValue(QStringLiteral("QZ"), section));
    doziro.setValue(QStringLiteral("QZ"),
                    qz.value(0) + QLatin1Char(',') + qz.value(1) + QLatin1Char(',') + qz.value(2) + QLatin1Char(',')
                        + newestDataDate(dataFolder + QStringLiteral("info.ini"), dataFolder + QStringLiteral("infoZW.ini")),
                    section);
}

} // namespace datajobs
