// The set-up run of the data set-up screen G90200 and its copy of the CD
// data. The run works in the GUI thread: every question is a modal box
// during which the user changes CDs; pending events run only in short
// slices (at the start of an area, before the master files, before each
// file of a folder copy). Escape during a copy asks the copy to stop; the
// old data, moved aside before the copy, is put back then and whenever a
// copy fails.
#include "G90200Ctrl.h"

#include "SetupDatasets.h"
#include "SetupFileKit.h"

#include "ButtonBar.h"
#include "MenuBar.h"
#include "ShellEnv.h"
#include "Table2.h"
#include "WindowBase.h"

#include "DataFolderLock.h"
#include "DataJobs.h"
#include "EnvSettings.h"
#include "MiscUtil.h"
#include "SystemProperties.h"

#include "FileIo.h"
#include "FileWrite.h"
#include "Journal.h"
#include "Paths.h"
#include "SysInfo.h"

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTextStream>

using namespace SetupDatasets;

namespace {

G90200Ctrl::FreeSpaceHook g_freeSpaceHook = nullptr;

constexpr int kEventSliceMs = 100;
constexpr qint64 kUnit = 1000000;

QString tr90200(const char* text) { return QCoreApplication::translate("G90200Ctrl", text); }

// The outcome of one component of a run.
enum class Step { Next, Again, Stop, Pause };

// A family of components: the list walked, the range of the date
// comparison and the range of the date store (first, last position).
struct Family {
    QStringList list;
    int checkFirst, checkLast, storeFirst, storeLast;
};

Family familyOf(const QString& code)
{
    const QChar c = code.isEmpty() ? QChar() : code.at(0);
    if (c == QLatin1Char('A') || c == QLatin1Char('B'))
        return {componentCodes(1), 0, 10, 0, 10};
    if (c == QLatin1Char('F')) {
        QStringList down = componentCodes(2);
        std::reverse(down.begin(), down.end());
        return {down, 0, 8, 0, 8};
    }
    if (c == QLatin1Char('Y'))
        return {componentCodes(3), 0, 1, 0, 1};
    if (c == QLatin1Char('T'))
        return {componentCodes(3), 3, 4, 3, 4};
    if (c == QLatin1Char('M'))
        return {componentCodes(4), 0, 2, 0, 1};
    return {{}, -1, -1, -1, -1};
}

// Bytes of the files below a folder (links not followed, hidden entries
// left out as the copy leaves them out).
qint64 treeSize(const QString& folder)
{
    qint64 sum = 0;
    QDirIterator it(folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        sum += it.fileInfo().size();
    }
    return sum;
}

QString withSlash(const QString& path) { return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'); }

// Makes the folder with its missing parents (through the programs' file
// calls).
bool makeFolder(const QString& folder) { return kaldor::io::makePath(QDir::cleanPath(folder)); }

} // namespace

void G90200Ctrl::setFreeSpaceHook(FreeSpaceHook hook) { g_freeSpaceHook = hook; }

// ---- the run ------------------------------------------------------------------------------

void G90200Ctrl::runSetup()
{
    if (m_inRun)
        return;
    if (runState == 0) {
        // A set-up cut short earlier is settled first; while it cannot be,
        // nothing new is started.
        if (!SetupStaging::settleInterrupted()) {
            showMessageBox(getScreenTitle(), QStringLiteral("ME902109"), tr90200("OK"));
            return;
        }
        m_runKeyIndex = 0;
        versionFlag = false;
    }
    m_inRun = true;
    m_aborted = false;
    bool ended = false;
    for (; m_runKeyIndex < runKeys.size(); ++m_runKeyIndex) {
        if (!runKey(runKeys.at(m_runKeyIndex))) {
            ended = true;
            break;
        }
    }
    m_inRun = false;
    if (ended)
        return;

    removeLockFile();
    setControlsEnabled(true);
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    runState = 0;
    showMessageBox(getScreenTitle(), QStringLiteral("MB902102"), tr90200("OK"));
    if (versionFlag)
        showMessageBox(getScreenTitle(), QStringLiteral("MB902008"), tr90200("OK"), QString(), QString(), 0,
                       installedVersion, cdVersion);
    if (ls001)
        ls001->setFocus();
    showMessage(QStringLiteral("MG902000"));
}

void G90200Ctrl::letEventsRun() { QCoreApplication::processEvents(QEventLoop::AllEvents, kEventSliceMs); }

// false: the run ends (stopped, reset, or paused while it waits for a CD).
bool G90200Ctrl::runKey(const QString& key)
{
    const QStringList entries = entriesOf(runEntries, key);
    if (entries.isEmpty())
        return true;
    QString areaCode = QStringLiteral("NG");
    const bool paused = runState != 0;
    if (!paused) {
        if (key.startsWith(QLatin1Char('1')) || key.startsWith(QLatin1Char('2'))) {
            letEventsRun();
            if (m_aborted)
                return false;
        }
    }
    const int index = key.mid(1).toInt();
    if (key.startsWith(QLatin1Char('1')) && ls001) {
        ls001->setCurrentRow(index);
        areaCode = QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
    } else if (key.startsWith(QLatin1Char('2')) && ls002) {
        ls002->setCurrentRow(index);
    }

    highestFrameCode.clear();
    for (int n = 9; n >= 1; --n) {
        const QString code = QStringLiteral("F%1").arg(n);
        if (!datasetField(code, 2, 0).isEmpty()) {
            highestFrameCode = code;
            break;
        }
    }

    if (runState == 0) {
        pendingCodes = codesOf(entries);
        if (pendingCodes.isEmpty()) {
            runState = 0;
            return true;
        }
        setControlsEnabled(false);
        if (!createLockFile()) {
            resetScreen();
            return false;
        }
    }

    while (!pendingCodes.isEmpty()) {
        const QString code = pendingCodes.first();
        Step step = Step::Again;
        while (step == Step::Again)
            step = processCode(key, code, areaCode) ? Step::Next : (runState == 1 && !m_aborted && !cancelled)
                                                                       ? Step::Pause
                                                                       : Step::Stop;
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        if (step == Step::Pause) {
            // The run waits; Enter goes on with this code, Escape resets.
            if (QWidget* bt = form()->findChild<QWidget*>(QStringLiteral("BT001")))
                bt->setFocus();
            return false;
        }
        if (step == Step::Stop) {
            if (runState != 0)
                resetScreen();
            return false;
        }
    }
    runState = 0;
    return true;
}

// One component; true when it is done (or skipped) and left the pending
// list. On false, runState 1 with nothing reset means the run waits for
// the CD; otherwise the run ends.
bool G90200Ctrl::processCode(const QString&, const QString& code, const QString& areaCode)
{
    int r = 0;
    for (;;) {
        // 1: data on the server needs no CD.
        if (operationKind(code) == 2) {
            pendingCodes.removeFirst();
            return true;
        }
        // 2, 3: the CD.
        runState = 1;
        if (!QApplication::overrideCursor())
            QApplication::setOverrideCursor(Qt::WaitCursor);
        if (!requestCD(code))
            return false;
        // 4: a CD older than the installed data.
        if (!confirmOlderCD(code)) {
            resetScreen();
            return false;
        }
        // 5: the dates of the family.
        r = checkFamilyDates(code);
        if (r == 2) {
            const QString kind = code.startsWith(QLatin1Char('B')) ? QStringLiteral("A1") : code;
            const QString arg = cdLabelPrefix(code) + kind.left(1) + baseCDLabel(kind) + tr90200("以前の") + code;
            showMessage(QStringLiteral("MG902004"), arg);
            const int answer = showMessageBox(getScreenTitle(), QStringLiteral("MG902004"), tr90200("OK"),
                                              tr90200("キャンセル"), QString(), 0, arg);
            if (evaluateRetry(answer))
                continue;
            return false;
        }
        if (r == 4) {
            resetScreen();
            return false;
        }
        break;
    }

    // Every place the component changes must be there before anything is
    // noted or copied: a drive that is away (its folder missing, or the
    // empty mount point of a drive not mounted) stops the run, naming it.
    const QString away = unreachableDrive(code, r);
    if (!away.isEmpty()) {
        showMessageBox(getScreenTitle(), QStringLiteral("ME902111"), tr90200("OK"), QString(), QString(), 0, away);
        resetScreen();
        return false;
    }

    // 6 to 10 replace the component's data and record its date as one
    // step: the old data is set aside, never deleted, until the new data
    // is complete and its date written; any failure puts it back.
    m_staging = std::make_unique<SetupStaging>();
    if (!m_staging->begin(QStringLiteral("cd"), code + QLatin1Char(' ') + targetPath(code))) {
        // No journal, nothing touched.
        m_staging.reset();
        showMessageBox(getScreenTitle(), QStringLiteral("MG902003"), tr90200("OK"));
        resetScreen();
        return false;
    }
    QString failure;
    if (operationKind(code) == 0) {
        // 6: the copy to the hard disk; the space is checked before
        // anything is touched.
        showMessage(QStringLiteral("MG902002"), code);
        const qint64 need = diskSpaceMB(code, 0);
        const qint64 free = diskSpaceMB(code, 1);
        if (need > free) {
            m_staging.reset();
            showMessageBox(getScreenTitle(), QStringLiteral("MB902002"), tr90200("OK"));
            resetScreen();
            return false;
        }
        bool ok = prepareTarget(code, r);
        if (ok) {
            SetupStaging::halt("setup-held");
            MiscUtil::requestFolderCopyStop(false);
            m_copying = true;
            ok = copyComponent(code);
            m_copying = false;
            MiscUtil::requestFolderCopyStop(false);
            SetupStaging::halt("setup-copied");
        }
        if (!ok)
            failure = m_aborted ? QString() : QStringLiteral("MG902003");
    }

    // 7: the master files of a catalogue used from the CD.
    const QString operation = datasetField(code, 2, 0);
    if (!m_aborted && failure.isNull()
        && ((operation == QLatin1String("CD") && code == QLatin1String("A1"))
            || (operationKind(QStringLiteral("A1")) == -1 && code == QLatin1String("A2")))) {
        letEventsRun();
        if (!m_aborted) {
            showMessage(QStringLiteral("MG902002"), code);
            failure = copyMasterFiles(code);
        }
    }

    // 8: the CD's cdinfo.ini beside the master files, the newer CD's
    // replacing the one set up before.
    if (!m_aborted && failure.isNull() && operation == QLatin1String("CD") && code.startsWith(QLatin1Char('A'))) {
        const QString folder = kaldor::resolvePath(localDataPath(false) + code + QLatin1Char('/'));
        const QString to = withSlash(folder) + QStringLiteral("cdinfo.ini");
        const QString from = kaldor::resolvePath(datasetField(code, 0, 0) + QStringLiteral("/cdinfo.ini"));
        if (!m_staging->holdEntry(QFileInfo(folder).isDir() ? to : folder) || !makeFolder(folder)
            || !MiscUtil::copyFolderFile(from, to, true))
            failure = QStringLiteral("MG902003");
    }

    // 9: a newer program version on the main catalogue's CD.
    const bool domestic = isDomesticPackage();
    if (!m_aborted && failure.isNull() && code == QLatin1String("A1") && !versionFlag
        && (domestic ? areaCode == QLatin1String("04") : areaCode != QLatin1String("04"))) {
        const QString installed = SystemProperties::getVersion();
        const QString onCD = cdProgramVersion();
        if (!onCD.isNull() && isVersionOlder(installed, onCD)) {
            versionFlag = true;
            installedVersion = installed;
            cdVersion = onCD;
        }
    }

    // 10: the new date.
    if (!m_aborted && failure.isNull()) {
        const bool stored =
            r == 0 ? storeDates(datasetDateValues(code, cdDate)) : (r == 1 || r == 3) ? storeFamilyDates(code) : true;
        if (!stored)
            failure = QStringLiteral("ME902108");
        SetupStaging::halt("setup-dated");
    }

    if (m_aborted || !failure.isNull()) {
        // The old data and its date back; the message says what the disk
        // holds now.
        const bool back = m_staging->rollBack();
        m_staging.reset();
        fillTableColumns();
        if (!back)
            failure = QStringLiteral("ME902109");
        if (!failure.isEmpty())
            showMessageBox(getScreenTitle(), failure, tr90200("OK"));
        resetScreen();
        return false;
    }
    if (!m_staging->commit()) {
        const bool back = m_staging->wasPutBack();
        m_staging.reset();
        fillTableColumns();
        showMessageBox(getScreenTitle(), back ? QStringLiteral("MG902003") : QStringLiteral("ME902109"), tr90200("OK"));
        resetScreen();
        return false;
    }
    m_staging.reset();
    pendingCodes.removeFirst();
    fillTableColumns();
    // The caption shows the date of the data now in place.
    if (WindowBase* w = getWindowBase())
        w->retranslateAll(true);
    return true;
}

QStringList G90200Ctrl::codesOf(const QStringList& entries)
{
    QStringList out;
    for (const QString& e : entries)
        out << e.section(QLatin1Char(','), 2, 2);
    runState = 1;
    return out;
}

int G90200Ctrl::operationKind(const QString& code) const
{
    const QString kind = datasetField(code, 2, 0);
    if (kind == QLatin1String("HD"))
        return 0;
    if (kind == QLatin1String("CD"))
        return 1;
    if (kind == QLatin1String("SV"))
        return 2;
    return -1;
}

QString G90200Ctrl::cdLabelPrefix(const QString& code) const
{
    if (code.startsWith(QLatin1Char('A')) || code.startsWith(QLatin1Char('B')))
        return ls001 && ls001->currentItem() ? ls001->currentItem()->text() + QLatin1Char(':') : QString();
    if (code.startsWith(QLatin1Char('F')))
        return ls002 && ls002->currentItem() ? ls002->currentItem()->text() + QLatin1Char(':') : QString();
    return QString();
}

int G90200Ctrl::cdArea(const QString& code) const
{
    if (code.startsWith(QLatin1Char('F')))
        return currentDestination() == 0 ? 1 : 0;
    return currentArea() + 1;
}

bool G90200Ctrl::requestCD(const QString& code)
{
    const QString label = cdLabelPrefix(code);
    const int area = cdArea(code);
    const QString kind = code.startsWith(QLatin1Char('B')) ? QStringLiteral("A1") : code;
    const QString prev = baseCDLabel(kind);
    for (;;) {
        const int s = readCDInfo(code, 1, area);
        QString id, arg;
        if (s == 3 || s == 4) {
            const bool frame = code.startsWith(QLatin1Char('F'));
            const bool successor = code.startsWith(QLatin1Char('B')) || (!frame && !code.endsWith(QLatin1Char('1')))
                                   || (frame && code != highestFrameCode);
            if (successor && !prev.isEmpty()) {
                id = QStringLiteral("MG902004");
                arg = label + kind.left(1) + prev + tr90200("以前の") + code;
            } else {
                id = QStringLiteral("MG902001");
                arg = label + code;
            }
        } else if (s == 6 || s == 7) {
            if (QApplication::overrideCursor())
                QApplication::restoreOverrideCursor();
            id = s == 6 ? QStringLiteral("MG902006") : QStringLiteral("MG902007");
            arg = label + code;
        } else {
            const QString source = datasetField(code, 0, 0);
            cdInfo.reset(new CEnvSettings(source + QStringLiteral("/cdinfo.ini")));
            cdDate = cdInfo->getValue(QStringLiteral("Date"), QStringLiteral("CD_label"));
            runState = 2;
            return true;
        }
        showMessage(id, arg);
        const int answer =
            showMessageBox(getScreenTitle(), id, tr90200("OK"), tr90200("キャンセル"), QString(), 0, arg);
        if (!evaluateRetry(answer))
            return false;
    }
}

bool G90200Ctrl::evaluateRetry(int answer)
{
    if (answer == 0) {
        cancelled = false;
        return true;
    }
    if (answer == 1 || answer == -1) {
        cancelled = true;
        escapePressed();
        return false;
    }
    return false;
}

QString G90200Ctrl::baseCDLabel(const QString& code)
{
    const bool frame = code.startsWith(QLatin1Char('F'));
    const QString base = frame ? highestFrameCode : code.left(1) + QLatin1Char('1');
    const QString date = datasetField(base, 3, 0);
    if (date.isEmpty()) {
        hasBaseDate = false;
        return QString();
    }
    hasBaseDate = true;
    int year = date.left(4).toInt();
    int month = date.mid(4, 2).toInt() + getValue(QStringLiteral("CDDate_PlusCount"), QStringLiteral("GUI")).toInt();
    if (month > 12) {
        year += 1;
        month -= 12;
    }
    const QString digit = frame ? highestFrameCode.right(1) : QStringLiteral("1");
    return digit + QStringLiteral("(%1/%2)").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

bool G90200Ctrl::confirmOlderCD(const QString& code)
{
    if (readCDInfo(code, 1, cdArea(code)) == 0
        && showMessageBox(getScreenTitle(), QStringLiteral("MB902001"), tr90200("はい"), tr90200("いいえ")) == 1)
        return false;
    runState = 3;
    return true;
}

int G90200Ctrl::checkFamilyDates(const QString& code)
{
    const Family f = familyOf(code);
    const int p = int(f.list.indexOf(code));
    if (p < f.checkFirst || p > f.checkLast || p < 0)
        return 0;
    auto dateOf = [this](const QString& member) { return datasetField(member, 3, 0); };
    const bool ownDated = !dateOf(code).isEmpty();
    auto askOlder = [this](int yes) {
        return showMessageBox(getScreenTitle(), QStringLiteral("MB902001"), tr90200("はい"), tr90200("いいえ")) == 1 ? 4
                                                                                                                   : yes;
    };
    if (p == f.checkFirst) {
        for (int i = p + 1; i <= f.checkLast; ++i) {
            const QString d = dateOf(f.list.at(i));
            if (!d.isEmpty() && cdDate < d)
                return ownDated ? 1 : askOlder(1);
        }
        return 0;
    }
    const bool frame = code.startsWith(QLatin1Char('F'));
    bool notOlderSeen = false;
    for (int i = f.checkFirst; i < p; ++i) {
        const QString d = dateOf(f.list.at(i));
        if (d.isEmpty())
            continue;
        if (d < cdDate) {
            if (!frame)
                return 2;
            return notOlderSeen ? 0 : 2;
        }
        notOlderSeen = true;
    }
    for (int i = p; i <= f.checkLast; ++i) {
        const QString d = dateOf(f.list.at(i));
        if (!d.isEmpty() && d > cdDate)
            return ownDated ? 3 : askOlder(3);
    }
    return 0;
}

QList<CEnvSettings::KeyValue> G90200Ctrl::datasetDateValues(const QString& code, const QString& date)
{
    QString source = datasetField(code, 0, 1);
    const int colon = int(source.indexOf(QLatin1Char(':')));
    if (colon >= 0)
        source = source.left(colon);
    QString target = datasetField(code, 1, 0);
    if (target.endsWith(QLatin1Char(':')))
        target.chop(1);
    QString value = source + QLatin1Char(',') + target + QLatin1Char(',') + datasetField(code, 2, 0) + QLatin1Char(',')
                    + date;
    if (value == QLatin1String(",,,"))
        value = QStringLiteral("");
    const QString key = keyOf(code);
    QStringList sections;
    if (code.startsWith(QLatin1Char('F')))
        sections << frameSection;
    else if (code.startsWith(QLatin1Char('A')) || code.startsWith(QLatin1Char('B')) || code == satelliteCode())
        sections << areaSection;
    else
        for (int a = 1; a <= 4; ++a)
            sections << areaSection.left(areaSection.size() - 2) + QStringLiteral("0%1").arg(a);
    QList<CEnvSettings::KeyValue> values;
    for (const QString& section : sections)
        values << CEnvSettings::KeyValue{section, key, value};
    return values;
}

bool G90200Ctrl::storeDates(const QList<CEnvSettings::KeyValue>& values)
{
    // The dates of one set-up are one write of the settings file: all of
    // them or none.
    return m_staging ? m_staging->setValues(values) : ShellEnv::setValues(values);
}

bool G90200Ctrl::storeFamilyDates(const QString& code)
{
    const Family f = familyOf(code);
    const int p = int(f.list.indexOf(code));
    QList<CEnvSettings::KeyValue> values = datasetDateValues(code, cdDate);
    // The later members of the family count as not set up from now on.
    if (p >= f.storeFirst && p <= f.storeLast && p >= 0)
        for (int i = p + 1; i <= f.storeLast; ++i)
            values << datasetDateValues(f.list.at(i), QString());
    return storeDates(values);
}

// ---- the marker file, the controls, the reset ------------------------------------------------

QString G90200Ctrl::lockFolder() const
{
    QString drive = datasetField(QStringLiteral("A1"), 1, 0);
    if (drive.isEmpty())
        drive = QStringLiteral("C:");
    return drive + (const_cast<G90200Ctrl*>(this)->isDomesticPackage() ? QStringLiteral("/kaldor")
                                                                       : QStringLiteral("/VEDAZUV3"))
           + QStringLiteral("/qemdata/");
}

bool G90200Ctrl::createLockFile()
{
    if (!m_folderLock) {
        const QString folder = kaldor::resolvePath(lockFolder());
        // Nothing is made on a drive that is away: not even the lock.
        const QString away = SetupFileKit::unreachableDrive(lockFolder());
        if (!away.isEmpty()) {
            showMessageBox(getScreenTitle(), QStringLiteral("ME902111"), tr90200("OK"), QString(), QString(), 0, away);
            return false;
        }
        // The lock file lies beside the data folder.
        if (!makeFolder(QFileInfo(QDir::cleanPath(folder)).path())) {
            showMessageBox(getScreenTitle(), QStringLiteral("MG902003"), tr90200("OK"));
            return false;
        }
        // The reception and restore programs change the same folder: only
        // one program at a time.
        auto lock = std::make_unique<DataFolderLock>(folder);
        if (!lock->tryLock()) {
            // Busy: another program holds it; otherwise its file cannot be
            // made (a full or read-only drive), and nothing was changed.
            const bool busy = lock->state() == DataFolderLock::State::Busy;
            showMessageBox(getScreenTitle(), busy ? QStringLiteral("MB902009") : QStringLiteral("MG902003"),
                           tr90200("OK"));
            return false;
        }
        // A job of theirs cut short on the folder (a reception, a restore
        // that replaces the folder as a whole) is finished or undone first,
        // as each of them does when it takes the lock: until then the data
        // folder may be missing, and none is made in its place.
        const QList<datajobs::Recovered> recovered = datajobs::recover(folder);
        bool settled = true;
        for (const datajobs::Recovered& r : recovered) {
            SetupStaging::log(QStringLiteral("%1 (%2): %3").arg(r.job, folder, r.text()));
            settled = settled && r.ok;
        }
        if (!recovered.isEmpty())
            if (CEnvSettings* settings = ShellEnv::settings())
                settings->reload();
        if (!settled) {
            showMessageBox(getScreenTitle(), QStringLiteral("ME902110"), tr90200("OK"));
            return false;
        }
        // The marker stays until the run ends; a run cut short leaves it
        // to the next start, which removes it once the data is settled.
        auto run = std::make_unique<kaldor::Journal>();
        const QString marker = withSlash(folder) + QStringLiteral("qemsys.loc");
        if (!SetupStaging::beginRun(*run, marker) || !makeFolder(folder)) {
            if (run->isOpen())
                run->rollBack();
            showMessageBox(getScreenTitle(), QStringLiteral("MG902003"), tr90200("OK"));
            return false;
        }
        m_runJournal = std::move(run);
        m_folderLock = std::move(lock);
        m_lockPath = marker;
    }
    if (!QFileInfo::exists(m_lockPath) && !kaldor::replaceFile(m_lockPath, QByteArray())) {
        showMessageBox(getScreenTitle(), QStringLiteral("MG902003"), tr90200("OK"));
        removeLockFile();
        return false;
    }
    return true;
}

void G90200Ctrl::removeLockFile()
{
    // While old data that could not be put back is still set aside, the
    // marker keeps the other programs away; the next start settles both.
    if (m_runJournal && !SetupStaging::isPending(QStringLiteral("cd")))
        m_runJournal->rollBack();
    m_runJournal.reset();
    m_lockPath.clear();
    m_folderLock.reset();
}

void G90200Ctrl::setControlsEnabled(bool on)
{
    if (ButtonBar* bar = getButtonBar()) {
        if (!isClient)
            bar->setButtonEnabled(10, on);
        bar->setButtonEnabled(2, on);
    }
    if (MenuBar* mb = getMenuBar())
        for (int id : mb->ids())
            if (QMenu* m = mb->popup(id))
                m->menuAction()->setEnabled(on);
    for (const char* name : {"GB001", "GB002", "GB003"})
        if (QWidget* w = form()->findChild<QWidget*>(QLatin1String(name)))
            w->setEnabled(on);
}

void G90200Ctrl::resetScreen()
{
    m_aborted = true;
    setControlsEnabled(true);
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    removeLockFile();
    runState = 0;
    showMessage(QStringLiteral("MG902000"));
    if (ls001)
        ls001->setFocus();
}

QString G90200Ctrl::cdProgramVersion() const
{
    QFile f(kaldor::resolvePath(datasetField(QStringLiteral("A1"), 0, 0) + QStringLiteral("/DOVO/PGM/VERSION.INI")));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QString line = QString::fromLatin1(f.readLine());
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    return line;
}

bool G90200Ctrl::isVersionOlder(const QString& a, const QString& b)
{
    const QStringList x = a.split(QLatin1Char(' '));
    const QStringList y = b.split(QLatin1Char(' '));
    if (x.size() != 3 || y.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (x.at(i) < y.at(i))
            return true;
        if (x.at(i) != y.at(i))
            return false;
    }
    return false;
}

// ---- paths and space ----------------------------------------------------------------------

QString G90200Ctrl::dataRoot(const QString& code) const
{
    return datasetField(code, 1, 0)
           + (const_cast<G90200Ctrl*>(this)->isDomesticPackage() ? QStringLiteral("/kaldor") : QStringLiteral("/VEDAZUV3"))
           + QStringLiteral("/qemdata/");
}

namespace {
const char* const kAreaFolders[] = {"EU/", "GR/", "US/", "JP/"};
}

QString G90200Ctrl::targetPath(const QString& code) const
{
    const QString root = dataRoot(code);
    const QChar c = code.isEmpty() ? QChar() : code.at(0);
    if (c == QLatin1Char('A') || c == QLatin1Char('B'))
        return root + QLatin1String(kAreaFolders[qBound(0, currentArea(), 3)]);
    if (c == QLatin1Char('F'))
        return root + (currentDestination() == 0 ? QStringLiteral("FL/OV/") : QStringLiteral("FL/DM/"));
    if (c == QLatin1Char('T'))
        return root + QStringLiteral("PLOV/") + code;
    if (c == QLatin1Char('Y'))
        return root + QStringLiteral("YOUHIN/") + code;
    if (c == QLatin1Char('M'))
        return root + QStringLiteral("NKOV/") + code;
    return root;
}

QString G90200Ctrl::localDataPath(bool create) const
{
    const QString path = QStringLiteral("../qemdata/") + QLatin1String(kAreaFolders[qBound(0, currentArea(), 3)]);
    if (create)
        makeFolder(kaldor::resolvePath(path));
    return path;
}

QString G90200Ctrl::unreachableDrive(const QString& code, int relation) const
{
    QStringList places;
    const QString operation = datasetField(code, 2, 0);
    const bool areaCode = code.startsWith(QLatin1Char('A'));
    if (operationKind(code) == 0) {
        places << targetPath(code);
        const QChar c = code.at(0);
        if (code == QLatin1String("A1") && relation == 1)
            places << localDataPath(false);
        // The first member of an option family empties its whole family.
        if ((c == QLatin1Char('Y') || c == QLatin1Char('T') || c == QLatin1Char('M'))
            && code.endsWith(QLatin1Char('1')) && relation == 1)
            for (int n = 2; n <= 3; ++n)
                places << targetPath(QString(c) + QString::number(n));
    }
    // The master files and the CD's cdinfo.ini go into the local data folder.
    if ((operation == QLatin1String("CD") && areaCode)
        || (operationKind(QStringLiteral("A1")) == -1 && code == QLatin1String("A2")))
        places << localDataPath(false);
    for (const QString& place : places) {
        const QString away = SetupFileKit::unreachableDrive(place);
        if (!away.isEmpty())
            return away;
    }
    return QString();
}

qint64 G90200Ctrl::diskSpaceMB(const QString& code, int which) const
{
    if (which == 0) {
        // The new data's size: the old data stays until the copy succeeded.
        QString source = datasetField(code, 0, 0) + QLatin1Char('/');
        if (code.startsWith(QLatin1Char('F')))
            source += QStringLiteral("FRAME/");
        return treeSize(kaldor::resolvePath(source)) / kUnit;
    }
    const QString drive = datasetField(code, 1, 0);
    if (g_freeSpaceHook)
        return g_freeSpaceHook(drive);
    quint64 freeBytes = 0, total = 0;
    kaldor::diskSpace(kaldor::resolvePath(drive + QLatin1Char('/')), &freeBytes, &total);
    return qint64(freeBytes / quint64(kUnit));
}

// ---- the copy -----------------------------------------------------------------------------

bool G90200Ctrl::copyComponent(const QString& code)
{
    const QString source = datasetField(code, 0, 0);
    const QString target = targetPath(code);
    bool ok = false;
    if (code.startsWith(QLatin1Char('A')) || code.startsWith(QLatin1Char('B')))
        ok = copyAreaData(code);
    else if (code.startsWith(QLatin1Char('F')))
        ok = MiscUtil::copyFolderTree(source + QStringLiteral("/FRAME/"), target, 0, QCoreApplication::instance());
    else
        ok = MiscUtil::copyFolder(source + QLatin1Char('/'), target, 0, QCoreApplication::instance());
    if (!ok)
        return false;
    if (target.endsWith(QLatin1Char('/'))) {
        // The image data takes the component's name. Where the CD brought a
        // folder of that name itself, the image data keeps the CD's name;
        // any other rename that fails (a drive that fails) would leave it
        // there too, where the catalogue does not look for it: the copy has
        // failed then, and the old data comes back.
        const QString image = kaldor::resolvePath(target + QStringLiteral("IMAGE"));
        const QString named = kaldor::resolvePath(target + code);
        if (QFileInfo(image).isDir() && !QFileInfo::exists(named)
            && kaldor::io::rename(QFile::encodeName(image).constData(), QFile::encodeName(named).constData()) != 0)
            return false;
    }
    return true;
}

bool G90200Ctrl::copyAreaData(const QString& code)
{
    const QString source = kaldor::resolvePath(datasetField(code, 0, 0) + QLatin1Char('/'));
    const QString target = targetPath(code);
    if (!makeFolder(kaldor::resolvePath(target)))
        return false;
    for (const QString& name : sourceEntries(code)) {
        const QString lower = name.toLower();
        if (name.startsWith(QLatin1Char('.')) || lower == QLatin1String("cdinfo.ini")
            || lower == QLatin1String("bunzkr.dat") || lower == QLatin1String("bunzkr.ia1"))
            continue;
        const QFileInfo info(source + name);
        if (info.isSymLink())
            continue;
        if (info.isDir()) {
            if (lower == QLatin1String("dovo"))
                continue;
            if (!MiscUtil::copyFolder(source + name, target + name, 0, QCoreApplication::instance()))
                return false;
        } else if (info.isFile()) {
            letEventsRun();
            if (MiscUtil::folderCopyStopRequested())
                return false;
            if (!MiscUtil::copyFolderFile(source + name, kaldor::resolvePath(target) + name, true))
                return false;
        }
    }
    // The illustration index and the CD's cdinfo.ini go with the image data.
    const QString image = kaldor::resolvePath(target + QStringLiteral("image/"));
    for (const char* name : {"bunzkr.dat", "bunzkr.ia1", "cdinfo.ini"}) {
        const QString from = kaldor::resolvePath(source + QLatin1String(name));
        // A CD without the file, or without image data, has nothing to add.
        if (!QFileInfo(from).isFile() || !QFileInfo(image).isDir())
            continue;
        if (!MiscUtil::copyFolderFile(from, withSlash(image) + QLatin1String(name), true))
            return false;
    }
    return true;
}

QStringList G90200Ctrl::sourceEntries(const QString& code) const
{
    const QString source = kaldor::resolvePath(datasetField(code, 0, 0) + QLatin1Char('/'));
    QDir::Filters filters = QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Dirs;
    if (code == QLatin1String("A1") || !hasBaseDate)
        filters |= QDir::Files;
    return QDir(source).entryList(filters, QDir::Name | QDir::IgnoreCase);
}

QStringList G90200Ctrl::masterFileList(const QString&) const
{
    QStringList patterns = {QStringLiteral("shamei*"), QStringLiteral("ryakug*"), QStringLiteral("figmei*"),
                            QStringLiteral("hinmei*"), QStringLiteral("ilschk*"), QStringLiteral("VIN9*"),
                            QStringLiteral("CHOHIN*"), QStringLiteral("DAIHIN*"), QStringLiteral("HINCLR*"),
                            QStringLiteral("OVCF*"),   QStringLiteral("FRAMNO*"), QStringLiteral("FIGNMR*"),
                            QStringLiteral("KPKGUC*")};
    if (const_cast<G90200Ctrl*>(this)->isDomesticPackage())
        patterns << QStringLiteral("kakaku*");
    return patterns;
}

QString G90200Ctrl::copyMasterFiles(const QString& code)
{
    const QString sourceField = datasetField(code, 0, 0);
    const QString source = kaldor::resolvePath(sourceField + QLatin1Char('/'));
    if (sourceField.isEmpty() || !QFileInfo(source).isDir())
        return QStringLiteral("MG902003");
    // The space first: the old master files stay until the new ones are in.
    if (diskSpaceMB(QStringLiteral("A1"), 1) < 100)
        return QStringLiteral("MB902002");
    const QString target = kaldor::resolvePath(localDataPath(false));
    QStringList files;
    const QDir dir(source);
    for (const QString& pattern : masterFileList(code))
        for (const QString& name :
             dir.entryList({pattern}, QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase))
            if (!files.contains(name))
                files << name;
    bool ok = !files.isEmpty() && m_staging->holdContents(target) && makeFolder(target);
    for (int i = 0; ok && i < files.size(); ++i)
        ok = MiscUtil::copyFolderFile(source + files.at(i), withSlash(target) + files.at(i), true);
    if (ok) {
        const QString options = QDir(source).filePath(QStringLiteral("SIYOPT"));
        const QString resolvedOptions = kaldor::resolvePath(options);
        const QString into = withSlash(target) + QStringLiteral("SIYOPT");
        ok = makeFolder(into);
        if (QFileInfo(resolvedOptions).isDir())
            for (const QString& name : QDir(resolvedOptions).entryList(QDir::Files | QDir::NoSymLinks))
                if (!QFileInfo::exists(into + QLatin1Char('/') + name)
                    && !MiscUtil::copyFolderFile(resolvedOptions + QLatin1Char('/') + name,
                                                 into + QLatin1Char('/') + name, false))
                    ok = false;
    }
    return ok ? QString() : QStringLiteral("MG902003");
}

bool G90200Ctrl::prepareTarget(const QString& code, int relation)
{
    const QString own = kaldor::resolvePath(targetPath(code));
    const QChar c = code.at(0);
    const bool first = code.endsWith(QLatin1Char('1'));
    const bool optionFamily = c == QLatin1Char('Y') || c == QLatin1Char('T') || c == QLatin1Char('M');
    // The frame-number data is copied over the old: each file it replaces
    // is set aside, the others stay.
    if (c == QLatin1Char('F'))
        return m_staging->holdReplacedFiles(kaldor::resolvePath(datasetField(code, 0, 0) + QStringLiteral("/FRAME/")),
                                            own);
    // On the usual layout the local data folder is A1's target folder; it
    // is set aside once.
    if (code == QLatin1String("A1") && relation == 1)
        return m_staging->holdContents(kaldor::resolvePath(localDataPath(false))) && m_staging->holdContents(own);
    if (optionFamily && first && relation == 1) {
        for (int n = 1; n <= 3; ++n) {
            const QString member = QString(c) + QString::number(n);
            if (!m_staging->holdContents(kaldor::resolvePath(targetPath(member))))
                return false;
        }
        return true;
    }
    if (code == QLatin1String("A1") || c == QLatin1Char('B') || code == QLatin1String("A2"))
        return holdCopiedEntries(code);
    // Y, T and M codes: their own target, whatever the relation (the copy
    // that follows replaces no existing file).
    return m_staging->holdContents(own);
}

bool G90200Ctrl::holdCopiedEntries(const QString& code)
{
    const QString target = withSlash(kaldor::resolvePath(targetPath(code)));
    QStringList names = sourceEntries(code);
    names << code;
    for (const QString& name : names) {
        if (name.startsWith(QLatin1Char('.')))
            continue;
        // The target's entry of that name whatever its case.
        if (!m_staging->holdEntry(kaldor::resolvePath(target + name)))
            return false;
    }
    return true;
}
