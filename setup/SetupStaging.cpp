#include "SetupStaging.h"

#include "ShellEnv.h"

#include "EnvSettings.h"

#include "Clock.h"
#include "FileIo.h"
#include "Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>

namespace {

const QString kHoldSuffix = QStringLiteral(".qemsetup-hold");
// The hidden temporary files of the folder copies (".name.qemcopy").
const QString kCopySuffix = QStringLiteral(".qemcopy");
const QString kLog = QStringLiteral("../log/qemsetup.log");
// The settings file of the program (the application's settings).
const QString kIni = QStringLiteral("./DOZIRO.INI");

QString withoutSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A name that the set-up gave to old data it set aside.
bool isHoldingName(const QString& name) { return name.startsWith(QLatin1Char('.')) && name.contains(kHoldSuffix); }

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The other entries of the folder that holds path whose names differ from
// its name in case only.
QStringList caseVariants(const QString& path)
{
    const QFileInfo info(withoutSlash(path));
    QStringList out;
    for (const QString& name : entriesOf(info.path()))
        if (name != info.fileName() && name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            out << name;
    return out;
}

QString canonicalOf(const QString& path)
{
    const QFileInfo info(withoutSlash(path));
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString freeHoldingPath(const QString& path)
{
    const QFileInfo info(withoutSlash(path));
    const QString base = info.path() + QStringLiteral("/.") + info.fileName() + kHoldSuffix;
    QString holding = base;
    for (int n = 2; present(holding); ++n)
        holding = base + QLatin1Char('-') + QString::number(n);
    return holding;
}

void writeLog(const QString& text)
{
    QFile f(kaldor::resolvePath(kLog));
    QDir().mkpath(QFileInfo(f.fileName()).absolutePath());
    if (f.open(QIODevice::WriteOnly | QIODevice::Append))
        f.write(kaldor::now().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss ")).toUtf8() + text.toUtf8() + "\r\n");
}

// What stands where old data must go back was made by the step itself.
bool anything(const QString&) { return true; }

// The device of the volume that holds path, or of the nearest folder above
// it that exists; -1 when none can be told.
qint64 deviceOf(const QString& path)
{
    QString p = withoutSlash(path);
    for (;;) {
        struct stat st;
        if (kaldor::io::lstat(QFile::encodeName(p).constData(), &st) == 0)
            return qint64(st.st_dev);
        const QString up = QFileInfo(p).path();
        if (up == p || up.isEmpty())
            return -1;
        p = up;
    }
}

bool isDeviceField(const QString& field)
{
    bool number = false;
    field.toLongLong(&number);
    return number && !field.isEmpty() && field.at(0).isDigit();
}

} // namespace

void SetupStaging::log(const QString& text) { writeLog(text); }

SetupStaging::~SetupStaging()
{
    // A step left open (the screen deleted in the middle) puts the old
    // data back.
    if (isActive())
        rollBack();
}

QString SetupStaging::journalPath(const QString& job)
{
    return kaldor::resolvePath(QStringLiteral("../log/qemsetup-%1.jnl").arg(job));
}

bool SetupStaging::begin(const QString& job, const QString& what)
{
    m_canonical.clear();
    m_folders.clear();
    m_journal.setDisposable(anything);
    return m_journal.begin(journalPath(job), job, {{QStringLiteral("what"), what}});
}

bool SetupStaging::moveAside(const QString& path, const QString& holding)
{
    return m_journal.move(path, holding) && m_journal.drop(holding);
}

bool SetupStaging::noteTemporaries(const QString& folder)
{
    if (m_folders.contains(folder))
        return true;
    m_folders << folder;
    return m_journal.note(QStringLiteral("temporaries"), {folder});
}

bool SetupStaging::willMake(const QString& path)
{
    const QString canonical = canonicalOf(path);
    if (isHeld(canonical))
        return true;
    const QString made = withoutSlash(path);
    // A place on a drive that is not there is never taken for one where
    // nothing is: the data of that drive may stand there once it is back.
    if (present(made) || !reachable(made) || !noteTemporaries(QFileInfo(made).path()))
        return false;
    // The volume it is made on goes with the note: on another volume the
    // same place holds nothing this step made.
    const QString device = QString::number(deviceOf(made));
    if (!m_journal.note(QStringLiteral("new"), QStringList{made, device} + caseVariants(made)))
        return false;
    m_canonical << canonical;
    return true;
}

bool SetupStaging::reachable(const QString& path)
{
    return kaldor::Journal::folderReachable(withoutSlash(path));
}

bool SetupStaging::willMakeNumbered(const QString& stem, int count)
{
    if (!reachable(stem))
        return false;
    for (int n = 1; n <= count; ++n)
        if (present(stem + QString::number(n)))
            return false;
    return noteTemporaries(QFileInfo(stem).path())
           && m_journal.note(QStringLiteral("numbered"), {stem, QString::number(count)});
}

bool SetupStaging::holdEntry(const QString& path)
{
    const QString canonical = canonicalOf(path);
    if (isHeld(canonical))
        return true;
    const QString original = withoutSlash(path);
    if (!present(original))
        return willMake(original);
    if (!reachable(original) || !noteTemporaries(QFileInfo(original).path()) || !moveAside(original, freeHoldingPath(original)))
        return false;
    m_canonical << canonical;
    return true;
}

bool SetupStaging::holdContents(const QString& folder)
{
    const QString canonical = canonicalOf(folder);
    if (isHeld(canonical))
        return true;
    const QString original = withoutSlash(folder);
    if (!QFileInfo(original).isDir())
        return willMake(original);
    if (!reachable(original + QStringLiteral("/.")))
        return false;
    // Old data an earlier set-up set aside here stays where it is.
    QStringList names;
    for (const QString& name : entriesOf(original))
        if (!isHoldingName(name))
            names << name;
    const QString holding = freeHoldingPath(original);
    if (!m_journal.note(QStringLiteral("contents"), QStringList{original} + names) || !m_journal.make(holding)
        || kaldor::io::mkdir(QFile::encodeName(holding).constData(), 0777) != 0 || !m_journal.drop(holding))
        return false;
    m_canonical << canonical;
    for (const QString& name : names) {
        const QString from = original + QLatin1Char('/') + name;
        const QString entry = canonicalOf(from);
        if (!m_journal.move(from, holding + QLatin1Char('/') + name))
            return false;
        m_canonical << entry;
    }
    return true;
}

bool SetupStaging::holdReplacedFiles(const QString& source, const QString& target)
{
    const QString into = withoutSlash(target);
    if (!present(into))
        return willMake(into);
    if (!reachable(into + QStringLiteral("/.")))
        return false;
    if (!QFileInfo(into).isDir())
        return true;   // the copy fails on it, changing nothing
    const QString from = withoutSlash(source);
    // As the copy walks: folders and files, hidden entries and links left out.
    for (const QString& name :
         QDir(from).entryList(QDir::Dirs | QDir::Files | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name)) {
        const QFileInfo in(from + QLatin1Char('/') + name);
        const QString to = into + QLatin1Char('/') + name;
        if (in.isDir()) {
            if (!holdReplacedFiles(in.filePath(), to))
                return false;
        } else if (!QFileInfo(to).isDir() && !holdEntry(to)) {
            return false;
        }
    }
    return true;
}

bool SetupStaging::setValues(const QList<CEnvSettings::KeyValue>& values)
{
    // The value as the file holds it; a key the file does not hold is
    // noted as missing, so that the roll-back removes it again.
    const QString ini = kaldor::resolvePath(kIni);
    const CEnvSettings file(ini, false, CEnvSettings::NoEncoding);
    for (const CEnvSettings::KeyValue& v : values) {
        QStringList fields{v.section, v.key, ShellEnv::value(v.key, v.section), ini};
        if (!file.isFileMissing() && !file.hasValue(v.key, v.section))
            fields << QStringLiteral("missing");
        else if (!file.isFileMissing())
            fields[2] = file.getValue(v.key, v.section);
        if (!m_journal.note(QStringLiteral("setting"), fields))
            return false;
    }
    return ShellEnv::setValues(values);
}

bool SetupStaging::commit()
{
    if (!m_journal.commit()) {
        rollBack();
        return false;
    }
    halt("setup-committed");
    m_journal.finish(settle);
    m_canonical.clear();
    return true;
}

bool SetupStaging::rollBack()
{
    m_canonical.clear();
    m_putBack = m_journal.rollBack(settle);
    if (CEnvSettings* settings = ShellEnv::settings())
        settings->reload();
    return m_putBack;
}

// The steps of the journal's own notes; each does only what is still to
// be done, so that a recovery cut short can run again.
bool SetupStaging::settle(const kaldor::Journal::Step& step, bool undo)
{
    const QString word = step.word();
    const QString path = step.fields.value(1);
    // On a drive that is not there now nothing can be said of what stands
    // there: the step waits for the drive.
    // (A folder whose contents were held existed: it must be there itself.)
    const QString probe = word == QLatin1String("contents") ? withoutSlash(path) + QStringLiteral("/.") : withoutSlash(path);
    if (word != QLatin1String("setting") && !kaldor::Journal::folderReachable(probe))
        return false;
    if (word == QLatin1String("temporaries")) {
        // A copy cut short leaves its temporary file; it goes either way.
        for (const QString& name : QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System))
            if (name.startsWith(QLatin1Char('.')) && name.endsWith(kCopySuffix)
                && kaldor::io::unlink(QFile::encodeName(path + QLatin1Char('/') + name).constData()) != 0
                && errno != ENOENT)
                return false;
        return true;
    }
    if (!undo)
        return true;
    if (word == QLatin1String("new")) {
        // Made by the step, also in the case the CD gives the name; the
        // entries of that name that were there before stay. What stands
        // there on another volume than the one the step made it on (a
        // drive mounted over the place since) was not made by the step.
        const bool withDevice = isDeviceField(step.fields.value(2));
        const QStringList before = step.fields.mid(withDevice ? 3 : 2);
        if (withDevice && present(path) && deviceOf(QFileInfo(path).path()) != step.fields.value(2).toLongLong()) {
            SetupStaging::log(QStringLiteral("%1: on another volume than the set-up made it on; left as it is").arg(path));
            return true;
        }
        bool gone = kaldor::removeTree(path);
        for (const QString& name : caseVariants(path))
            if (!before.contains(name))
                gone = kaldor::removeTree(QFileInfo(path).path() + QLatin1Char('/') + name) && gone;
        return gone;
    }
    if (word == QLatin1String("numbered")) {
        bool gone = true;
        for (int n = 1; n <= step.fields.value(2).toInt(); ++n)
            gone = kaldor::removeTree(path + QString::number(n)) && gone;
        return gone;
    }
    if (word == QLatin1String("contents")) {
        // The entries held came back already; whatever else is there is new.
        const QStringList names = step.fields.mid(2);
        bool gone = true;
        if (QFileInfo(path).isDir())
            for (const QString& name : entriesOf(path))
                if (!names.contains(name) && !isHoldingName(name))
                    gone = kaldor::removeTree(path + QLatin1Char('/') + name) && gone;
        return gone;
    }
    if (word == QLatin1String("setting")) {
        // Written again only when the file does not hold the old value (a
        // write that failed changed nothing).
        const QString key = step.fields.value(2);
        const QString old = step.fields.value(3);
        CEnvSettings file(step.fields.value(4), false, CEnvSettings::NoEncoding);
        if (step.fields.value(5) == QLatin1String("missing"))
            return !file.hasValue(key, path) || file.removeValue(key, path) >= 0;
        return file.getValue(key, path) == old || ShellEnv::setValue(key, old, path, 0) >= 0;
    }
    return false;
}

bool SetupStaging::beginRun(kaldor::Journal& run, const QString& lockFile)
{
    return run.begin(journalPath(QStringLiteral("run")), QStringLiteral("setup-run"),
                     {{QStringLiteral("what"), lockFile}})
           && run.scratch(lockFile);
}

bool SetupStaging::settleInterrupted()
{
    bool all = true;
    for (const QString& file :
         kaldor::Journal::pending(kaldor::resolvePath(QStringLiteral("../log")), {QStringLiteral("qemsetup-*.jnl")})) {
        kaldor::Journal journal;
        switch (journal.open(file)) {
        case kaldor::Journal::Opened::Ready: {
            journal.setDisposable(anything);
            const QString what = journal.head(QStringLiteral("what"));
            const bool committed = journal.committed();
            const bool run = journal.job() == QLatin1String("setup-run");
            // The marker of a run keeps the other programs off the data
            // while a step of it is still set aside (the run's journal
            // comes after the steps' by name).
            if (run && !all) {
                log(QStringLiteral("%1: the marker %2 stays until the data is put back").arg(journal.job(), what));
                break;
            }
            if (!journal.settle(settle)) {
                all = false;
                log(QStringLiteral("%1 (%2): cut short; not everything could be put back yet").arg(journal.job(), what));
            } else if (run) {
                log(QStringLiteral("%1: cut short; the marker %2 was removed").arg(journal.job(), what));
            } else {
                log(QStringLiteral("%1 (%2): cut short; %3").arg(journal.job(), what,
                                                               committed ? QStringLiteral("the new data was completed")
                                                                         : QStringLiteral("the previous data was put back")));
            }
            break;
        }
        case kaldor::Journal::Opened::Empty: journal.remove(); break;
        case kaldor::Journal::Opened::Live: break;
        default:
            all = false;
            log(QStringLiteral("%1: cannot be read; left as it is").arg(file));
            break;
        }
    }
    if (CEnvSettings* settings = ShellEnv::settings())
        settings->reload();
    return all;
}
