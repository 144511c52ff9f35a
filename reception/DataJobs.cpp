#include "DataJobs.h"

#include "ReceptionFiles.h"
#include "ReceptionRun.h"
#include "RestoreFiles.h"

#include "EnvSettings.h"
#include "MiscUtil.h"

#include "Clock.h"
#include "Codec.h"
#include "FileIo.h"
#include "FileWrite.h"
#include "Paths.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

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

Journal::Head rollBackHead(const QString& data, const QString& section, const QString& stamp)
{
    return {{QStringLiteral("data"), folderForm(data)}, {QStringLiteral("section"), section},
            {QStringLiteral("stamp"), stamp}};
}

QStringList partFields(const RollBackPart& p)
{
    return {QStringLiteral("part"), QString::number(p.kind), p.dataFolder, p.copyLog, p.generationFolder, p.infoFile};
}

// The "part" notes with which a roll-back journal begins: what to reverse,
// for the recovery that runs a roll-back cut off once more.
QList<Journal::Step> partSteps(const QList<RollBackPart>& parts)
{
    QList<Journal::Step> steps;
    for (const RollBackPart& p : parts)
        step(steps, QStringLiteral("note"), partFields(p));
    return steps;
}

QList<RollBackPart> partsOf(const Journal& journal, const QString& word)
{
    QList<RollBackPart> parts;
    for (const Journal::Step& s : journal.steps())
        if (s.word() == word)
            parts << partOf(s.fields);
    return parts;
}

bool hasNote(const Journal& journal, const QString& word)
{
    for (const Journal::Step& s : journal.steps())
        if (s.word() == word)
            return true;
    return false;
}

// A roll-back journal of the version before this one: committed at once,
// its "reverse" notes reversed each part at the finish by copies, its
// "qzdate" note wrote the date, its "clean" notes removed the copy log and
// the backup generation. It becomes a roll-back of this form that has done
// nothing yet: its recovery runs it (the copies done meanwhile are done
// again, as renames; a part whose copy log is gone had been completed).
bool convertReverseNotes(const QString& path, const Journal& journal)
{
    const QList<RollBackPart> parts = partsOf(journal, QStringLiteral("reverse"));
    QString section, stamp;
    for (const Journal::Step& s : journal.steps()) {
        if (s.word() == QLatin1String("qzdate"))
            section = s.fields.value(1);
        if (s.word() == QLatin1String("reverse") && stamp.isEmpty())
            stamp = s.fields.value(6);
    }
    if (stamp.isEmpty())
        stamp = stampNow();
    return Journal::write(path, QLatin1String(kRollBack),
                          rollBackHead(journal.head(QStringLiteral("data")), section, stamp), partSteps(parts), false);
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
    if (!parts.isEmpty())
        return Journal::write(path, QLatin1String(kRollBack), rollBackHead(data, section, stampNow()),
                              partSteps(parts), false);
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

bool retire(const QString& copyLog)
{
    if (!pathExists(copyLog))
        return true;
    QString undone = copyLog;
    if (undone.endsWith(QLatin1String(".log")))
        undone.chop(4);
    undone += QStringLiteral(".undone");
    // (A rename replaces an earlier ".undone" of the same name in one step.)
    return kaldor::io::rename(QFile::encodeName(copyLog).constData(), QFile::encodeName(undone).constData()) == 0
           && kaldor::io::syncFolder(QFileInfo(copyLog).path());
}

bool keepNewest(const QString& pattern)
{
    const QDir dir(logFolder());
    const QStringList logs = dir.entryList({pattern}, QDir::Files, QDir::Name | QDir::Reversed);
    bool all = true;
    for (int i = 1; i < logs.size(); ++i) {
        letEventsRun();
        const QByteArray path = QFile::encodeName(dir.absoluteFilePath(logs.at(i)));
        all = (kaldor::io::unlink(path.constData()) == 0 || errno == ENOENT) && all;
    }
    return all;
}

bool isFolder(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Removes the folder and its sub-folders as far as they hold nothing else;
// true when it is gone.
bool removeEmptyFolders(const QString& folder)
{
    for (const QFileInfo& e : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        if (!e.isSymLink())
            removeEmptyFolders(e.absoluteFilePath());
    kaldor::io::rmdir(QFile::encodeName(folder).constData());
    return !pathExists(folder);
}

// The roll-back log of a part: made (or, when a roll-back of the same
// second left one, kept) as a step of the job, with its first line.
bool startRollBackLog(Journal& journal, const QString& path, const QByteArray& firstLine)
{
    if (pathExists(path)) {
        const QString kept = path + QStringLiteral(".old");
        if (!journal.keepCopy(path, kept) || !journal.drop(kept))
            return false;
    } else if (!journal.make(path)) {
        return false;
    }
    return kaldor::replaceFile(path, firstLine);
}

// One part reversed as steps of the journal: the copy log, then the info
// file from the backup generation, then the whole roll-back log. 0 done,
// 1 or 9 failed (as reverseChangeList); *logFailed when the roll-back log
// could not be written.
int reversePart(Journal& journal, const RollBackPart& part, const QString& stamp, bool* logFailed)
{
    const QString rollLog = logFolder() + (part.kind == 1 ? "f" : "zwf") + stampDigits(stamp) + QStringLiteral(".log");
    QString text;
    QTextStream out(&text);
    out << "Start:         " << stamp << "\r\n";
    out.flush();
    if (!startRollBackLog(journal, rollLog, kaldor::encode8(text))) {
        *logFailed = true;
        return 9;
    }
    const QString generation = noSlash(part.generationFolder);
    const QString hold = generation + QStringLiteral("/.held");
    // (None is left by a job that was settled; an empty one goes.)
    if (pathExists(hold) && !removeEmptyFolders(hold))
        return 1;
    if (!journal.make(hold) || !kaldor::io::makePath(hold))
        return 1;
    QString h0, h1;
    int r = reverseChangeList(journal, out, part.copyLog, h0, h1, part.dataFolder,
                              QFileInfo(generation).path() + QLatin1Char('/'), hold);
    // The info file last: until the whole part is back it names the delivery.
    const QString backupInfo = generation + QLatin1Char('/') + part.infoFile;
    if (r == 0 && QFileInfo(backupInfo).isFile()
        && !putBack(journal, backupInfo, part.dataFolder + part.infoFile, hold + QStringLiteral("/.info/") + part.infoFile))
        r = 1;
    if (r != 0)
        return r;
    out << "End:           " << stampNow() << "\r\n";
    out.flush();
    if (!kaldor::replaceFile(rollLog, kaldor::encode8(text))) {
        *logFailed = true;
        return 1;
    }
    return 0;
}

} // namespace

bool writeQz(const QString& doziro, const QString& section, const QString& value)
{
    CEnvSettings settings(doziro);
    if (settings.isFileMissing() || settings.getValue(QStringLiteral("QZ"), section) == value)
        return true;
    return settings.setValue(QStringLiteral("QZ"), value, section) == 0;
}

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
    if (unreachable)
        return QStringLiteral("データドライブに接続できないため、中断された処理をまだ終えられません。");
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
    if (job == QLatin1String(kRollBack)) {
        if (finished)
            return ok ? QStringLiteral("中断されたデータ戻しを完了しました。") : QStringLiteral("中断されたデータ戻しを完了できませんでした。");
        return ok ? QStringLiteral("中断されたデータ戻しを完了できませんでした。データは戻す前のままです。")
                  : QStringLiteral("中断されたデータ戻しを元に戻せませんでした。");
    }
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
        if (!dataDriveReachable(ours)) {
            r.unreachable = true;   // nothing is done on a drive that is not there
            out << r;
            continue;
        }
        if (r.job == QLatin1String(kRollBack) && hasNote(journal, QStringLiteral("reverse"))) {
            if (!convertReverseNotes(path, journal) || journal.open(path) != Journal::Opened::Ready) {
                out << r;
                continue;
            }
        }
        r.finished = journal.committed();
        // A roll-back cut off (not one that failed) is run again once
        // undone: the clerk asked for it.
        const bool again = r.job == QLatin1String(kRollBack) && !journal.committed()
                           && !hasNote(journal, QStringLiteral("failed"));
        const QList<RollBackPart> parts = partsOf(journal, QStringLiteral("part"));
        const QString section = journal.head(QStringLiteral("section"));
        const QString stamp = journal.head(QStringLiteral("stamp"));
        r.ok = journal.settle(noteHandler());
        if (r.ok && again && !parts.isEmpty()) {
            const RollBackOutcome o = runRollBack(path, section, stamp, parts);
            r.finished = o.done;
            r.ok = o.done || o.undone;
        }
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

Journal::NoteHandler noteHandler()
{
    return [](const Journal::Step& s, bool undo) {
        const QString word = s.word();
        const QStringList& f = s.fields;
        if (word == QLatin1String("qz"))
            return undo ? writeQz(f.value(1), f.value(2), f.value(3))
                        : f.value(4).isEmpty() || writeQz(f.value(1), f.value(2), f.value(4));
        if (word == QLatin1String("copylog"))
            return !undo || retire(f.value(1));
        if (word == QLatin1String("copylogs"))
            return undo || keepNewest(f.value(1));
        // A roll-back's list of parts, and the mark of one that failed.
        return word == QLatin1String("part") || word == QLatin1String("failed");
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

bool noteMarker(Journal& journal, const QString& dataFolder)
{
    const QString marker = folderForm(dataFolder) + QStringLiteral("qemsys.loc");
    if (!journal.scratch(marker))
        return false;
    if (isFolder(folderForm(dataFolder))) {
        const int fd = kaldor::io::open(QFile::encodeName(marker).constData(), O_WRONLY | O_CREAT | O_NOFOLLOW, 0644);
        if (fd >= 0)
            kaldor::io::close(fd);   // (only a sign for other programs: the lock keeps them off)
    }
    return true;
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
           && journal.scratch(staging) && kaldor::io::makePath(staging);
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
            if (kaldor::removeTree(live))
                kaldor::io::rename(QFile::encodeName(retired).constData(), QFile::encodeName(live).constData());
        } else {
            kaldor::removeTree(retired);
        }
    }
    if (pathExists(live) && pathExists(staging))
        kaldor::removeTree(staging);
}

QString dataFolderOf(bool kaldorFolder, const QString& drive)
{
    if (drive.isEmpty())
        return QString();
    return drive.left(1) + QLatin1Char(':') + (kaldorFolder ? QStringLiteral("/kaldor") : QStringLiteral("/VEDAZUV3"))
           + QStringLiteral("/qemdata/");
}

bool dataDriveReachable(const QString& dataFolder)
{
    return Journal::folderReachable(folderForm(dataFolder) + QStringLiteral("info.ini"));
}

bool makeLockFolder(const QString& dataFolder)
{
    const QString parent = QFileInfo(noSlash(absolutePath(dataFolder))).path();
    if (isFolder(parent))
        return true;
    return dataDriveReachable(dataFolder) && !hasOpenJournal(dataFolder) && kaldor::io::makePath(parent);
}

RollBackOutcome runRollBack(const QString& journalPath, const QString& section, const QString& stamp,
                            const QList<RollBackPart>& parts)
{
    RollBackOutcome out;
    if (parts.isEmpty())
        return out;
    const QString data = folderForm(parts.first().dataFolder);
    Journal journal;
    prepare(journal);
    if (!journal.begin(journalPath, QLatin1String(kRollBack), rollBackHead(data, section, stamp))) {
        out.logFailed = true;
        return out;
    }
    bool ok = true;
    for (const RollBackPart& p : parts)
        ok = ok && journal.note(QStringLiteral("part"), partFields(p).mid(1));
    ok = ok && noteMarker(journal, data);
    for (const RollBackPart& p : parts) {
        if (!ok)
            break;
        // Reversed by an earlier version, which was cut off while it
        // removed the copy log and the backup generation: what is left of
        // them goes at the finish.
        if (!pathExists(p.copyLog) || !isFolder(noSlash(p.generationFolder)))
            continue;
        ok = reversePart(journal, p, stamp, &out.logFailed) == 0;
    }
    Journal::halt("reversed");
    // The data date goes with the data: written before the commit, put
    // back by the undo.
    if (ok) {
        const QString doziro = absolutePath(QStringLiteral("DOZIRO.INI"));
        CEnvSettings settings(doziro);
        const QString oldQz = settings.getValue(QStringLiteral("QZ"), section);
        const QStringList qz = ReceptionRun::splitQz(oldQz);
        const QString newQz = qz.value(0) + QLatin1Char(',') + qz.value(1) + QLatin1Char(',') + qz.value(2)
                              + QLatin1Char(',')
                              + newestDataDate(data + QStringLiteral("info.ini"), data + QStringLiteral("infoZW.ini"));
        ok = settings.isFileMissing()
             || (noteQz(journal, doziro, section, oldQz, newQz) && writeQz(doziro, section, newQz));
    }
    // The copy log first: a copy log without its backup is never left.
    for (const RollBackPart& p : parts)
        ok = ok && journal.drop(p.copyLog) && journal.drop(noSlash(p.generationFolder));
    if (!ok || !journal.commit()) {
        // Marked as failed, so that a later start only undoes what is left.
        journal.note(QStringLiteral("failed"));
        out.undone = journal.rollBack(noteHandler());
        return out;
    }
    Journal::halt("rolled");
    // What cannot be removed now (the journal stays) the next start removes.
    journal.finish(noteHandler());
    out.done = true;
    out.undone = false;
    return out;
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

} // namespace datajobs
