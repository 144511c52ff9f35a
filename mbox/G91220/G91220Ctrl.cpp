/*
 * Rebuilds the local data from the chosen disc. runRecovery() fills the members with the drive,
 * the settings entry and the data folder, turns away an unreachable drive or a pending set-up, and
 * lets checkDisc() read the disc; m_class then picks restoreFullData() or applyGenerations(). The
 * full restore works under the folder lock with a journal: it unpacks into a staging folder,
 * changes the QZ entry and swaps the folders last, so that a failure on the way can be rolled
 * back. The steps share the members, so they need runRecovery() to have set them first.
 */
#include "G91220Ctrl.h"

#include "G91220.h"
#include "MboxScreens.h"

#include "ProgramRunner.h"
#include "ShellEnv.h"
#include "WindowBase.h"

#include "EnvSettings.h"
#include "MiscUtil.h"

#include "Clock.h"
#include "Codec.h"
#include "Journal.h"
#include "Paths.h"

#include "DataFolderLock.h"
#include "DataJobs.h"
#include "ReceptionFiles.h"
#include "ReceptionRun.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

KALDOR_MBOX_SCREEN(G91220, G91220, G91220Ctrl)

namespace {

const std::initializer_list<int> kKeys = {2, 10};
const std::initializer_list<int> kItems = {14, 15, 34, 55, 94};

// Text that is not a whole number, the empty text included, gives 0 and not an error.
int number(const QString& text) { return text.trimmed().toInt(); }

// The unpacked size of the ".ZIP" archives below the disc folder.
qint64 zipBytesBelow(const QString& folder)
{
    qint64 total = 0;
    const QDir dir(absolutePath(folder));
    // Links are left out, so the walk stays within the real folders. extractTree() uses the same
    // filter and the same name test, so the sum covers the archives that it will unpack. A
    // negative size counts as 0 and cannot lower the total.
    for (const QFileInfo& e : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (e.isDir())
            total += zipBytesBelow(folder + e.fileName() + QLatin1Char('/'));
        else if (e.fileName().contains(QLatin1String(".ZIP")))
            total += qMax<qint64>(0, archiveUnpackedSize(e.absoluteFilePath()));
    }
    return total;
}

} // namespace

G91220Ctrl::G91220Ctrl(WindowBase* window) : ReceptionScreenCtrl(window, {2, 10})
{
    window->setFixedButtonWidth(3);
    // Offers only CD drives, in the form "E:/". The slash at the end is needed because file paths
    // are made by plain joining, as in m_drive + "info.ini".
    for (const kaldor::Drive& d : kaldor::DriveTable::instance().drives())
        if (d.kind == kaldor::DriveKind::Cdrom)
            ui()->CB001->addItem(QString(d.letter) + QStringLiteral(":/"));
    if (ui()->CB001->count() > 0)
        ui()->CB001->setCurrentIndex(0);
    addMenus({100, 101, 102, 200, 201, 300, 302, 500, 501});
    ui()->LB001->setText(QCoreApplication::translate("G91220", "ＣＤドライブ"));
    showMessage(QStringLiteral("MG912201"));
}

G91220Ctrl::~G91220Ctrl() = default;

// The cast relies on KALDOR_MBOX_SCREEN pairing this controller with the G91220 form.
G91220* G91220Ctrl::ui() const { return static_cast<G91220*>(form()); }

bool G91220Ctrl::hasScreen(const QString& id) const { return WindowFactoryQem_mbox::hasCreator(id); }

void G91220Ctrl::recovery()
{
    setLocked(true, kKeys, kItems);
    MiscUtil::setWaitCursor(true);
    const int result = runRecovery();
    MiscUtil::setWaitCursor(false);
    setLocked(false, kKeys, kItems);
    // Only 0 hands over to the reception program and ends this one. 1 puts the opening message
    // back in place of the progress text, and 9 leaves the message line as it is.
    if (result == 0)
        runProgram(ProgramRequest(QStringLiteral("qem_mbox.exe 1"), ProgramRequest::StartAndQuit));
    else if (result == 1)
        showMessage(QStringLiteral("MG912201"));
}

int G91220Ctrl::runRecovery()
{
    CEnvSettings* app = ShellEnv::settings();
    const bool domestic = isDomesticPackage();
    m_drive = ui()->CB001->currentText();
    if (m_drive.isEmpty())
        return 1;   // no CD drive on this PC: nothing to recover from
    m_stamp = kaldor::now().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
    {
        CEnvSettings doziro(QStringLiteral("DOZIRO.INI"));
        // Without the shell's settings the system environment comes from DOZIRO.INI itself. The
        // section is kept because restoreFullData() later writes the QZ entry back under the same
        // one.
        m_section = ReceptionRun::datasetSection(app ? app->getSystemEnv() : doziro.getSystemEnv(),
                                                 doziro.getValue(QStringLiteral("CDAreaVer"), QStringLiteral("ENVSET")));
        // Field 1 is the data drive. The fields are read with value(), which gives an empty string
        // for a missing one where an index would be out of range.
        m_qz = ReceptionRun::splitQz(doziro.getValue(QStringLiteral("QZ"), m_section));
    }
    // The data folder is only named here: nothing is made on the data drive
    // before the journals of its folder are settled, and nothing at all
    // while the drive is not there.
    const QString drive = m_qz.value(1).left(1);
    m_dataPath = datajobs::dataFolderOf(domestic, drive);
    if (m_dataPath.isEmpty())
        return 9;
    if (!datajobs::dataDriveReachable(m_dataPath)) {
        writeRunLog(QStringLiteral("データドライブ %1: に接続できないため、リカバリできませんでした。").arg(drive));
        showErrorBox(QStringLiteral("ME912203"), drive + QLatin1Char(':'));
        return 1;
    }
    // A second F10 on the same screen must not see the values of the first attempt: on a disc
    // without a root info file checkDisc() clears only m_class.
    m_class.clear();
    m_date.clear();
    m_maxLevel = 0;

    // A data set-up cut short holds the folder, its marker included, until
    // the settings program puts it right.
    if (datajobs::setupRunPending(m_dataPath)) {
        writeRunLog(QStringLiteral("データのセットアップが中断されたままのため、リカバリできませんでした。セットアッププログラムを起動してください。"));
        showErrorBox(QStringLiteral("ME912003"));
        return 1;
    }
    // The marker qemsys.loc stands while a run changes the folder: the full
    // restore's and the reception's each set it once they hold the folder.
    int result = 1;
    // Any class other than "CD", the empty one of a disc without a root info file included, goes
    // to the generations. A cancelled check leaves the result at 1.
    if (checkDisc(1, m_drive + QStringLiteral("info.ini"))) {
        if (m_class == QLatin1String("CD"))
            result = restoreFullData() ? 0 : 1;
        else
            result = applyGenerations() ? 0 : 1;
    }
    return result;
}

// Loops until a fitting disc is in the drive (true) or the user cancels (false). Each pass looks
// at the drive afresh, so the disc can be changed while the question is on the screen.
bool G91220Ctrl::checkDisc(int disc, const QString& infoPath)
{
    const QString s = QStringLiteral("Information");
    for (;;) {
        letEventsRun();
        if (QFileInfo(absolutePath(infoPath)).isFile()) {
            CEnvSettings info(absolutePath(infoPath));
            // Only the first disc describes the set. Later discs change m_level alone, so the date
            // for the QZ entry and the number of discs stay those of disc 1.
            if (disc == 1) {
                m_class = info.getValue(QStringLiteral("Class"), s);
                m_date = info.getValue(QStringLiteral("Date"), s);
                m_number = number(info.getValue(QStringLiteral("Number"), s));
                m_lastNumber = number(info.getValue(QStringLiteral("LastNumber"), s));
                m_version = number(info.getValue(QStringLiteral("Version"), s));
                m_maxLevel = number(info.getValue(QStringLiteral("MaxLevel"), s));
            }
            m_level = number(info.getValue(QStringLiteral("Level"), s));
            // The discs of a set must come in order: when disc 2 is wanted and the one in the
            // drive says Level 1, the question names "2" and OK checks again.
            if (m_class == QLatin1String("CD") && m_level != disc) {
                if (askRetry(QStringLiteral("MB912201"), QString::number(disc)) == 0)
                    continue;
                return false;
            }
            return true;
        }
        // No root info file: a disc of generations that follow the local data.
        if (disc == 1)
            m_class.clear();
        bool found = false;
        for (int series = 0; series < 2 && !found; ++series) {
            const QString infoName = series == 0 ? QStringLiteral("info.ini") : QStringLiteral("infoZW.ini");
            CEnvSettings local(m_dataPath + infoName);
            // The generation after the local one, starting again at 1 past the maximum: with
            // SedaiMax 999, Number 12 gives "013.dat" (or "ZW013.dat" in the second series), while
            // Number 999 gives 1000 and so "001.dat". A SedaiMax that reads as 0 makes it 1 each
            // time.
            int next = number(local.getValue(QStringLiteral("Number"), s)) + 1;
            if (next > number(local.getValue(QStringLiteral("SedaiMax"), s)))
                next = 1;
            const QString name = (series == 0 ? QString() : QStringLiteral("ZW"))
                                 + QStringLiteral("%1").arg(next, 3, 10, QLatin1Char('0'));
            const QString file = m_drive + name + QStringLiteral(".dat");
            if (!QFileInfo(absolutePath(file)).isFile())
                continue;
            found = true;
            // Only whether it can be read: unpacked in a folder of the
            // system's, as the data folder is not held yet.
            QTemporaryDir probe;
            if (probe.isValid() && unzipFiles(file, probe.path() + QLatin1Char('/'), true, nullptr, 0, infoName))
                return true;
        }
        if (askRetry(QStringLiteral("MB912202"), QString()) != 0)
            return false;
    }
}

bool G91220Ctrl::roomForDisc(const QString& folder)
{
    // Worked out anew for each disc, just before it is unpacked, because the discs before it have
    // already taken their space.
    const qint64 needed = zipBytesBelow(folder);
    quint64 freeBytes = 0;
    // The 0 set beforehand means that a query that fills in nothing reads as a full drive, which
    // refuses any disc with something to unpack.
    MiscUtil::getDiskSpace(m_qz.value(1) + QLatin1Char(':'), &freeBytes, nullptr);
    if (freeBytes >= quint64(needed))
        return true;
    writeRunLog(QStringLiteral("ディスクの空き容量が不足しているため解凍に失敗しました。"));
    // The box names the shortfall, not the need: 700 MB needed with 500 MB free shows 200 MB.
    showErrorBox(QStringLiteral("ME912004"), sizeText(needed - qint64(freeBytes)));
    return false;
}

bool G91220Ctrl::restoreFullData()
{
    // The discs are unpacked beside the data folder; the data folder is
    // replaced only when every disc went through, so a failed or cancelled
    // restore leaves the data as it was. The journal of the swap lets the
    // next program that takes the folder's lock finish or undo it.
    DataFolderLock lock(m_dataPath);
    if (!datajobs::makeLockFolder(m_dataPath) || !lock.tryLock()) {
        writeRunLog(lock.state() != DataFolderLock::State::Busy
                        ? QStringLiteral("データフォルダに書き込めないため、リカバリできませんでした。")
                        : QStringLiteral("他のプログラムがデータを更新中のため、リカバリできませんでした。"));
        showErrorBox(QStringLiteral("ME912003"));
        return false;
    }
    // Journals left by earlier runs are settled under the lock and before this run opens its own,
    // so that the new restore does not build on a half-finished swap.
    for (const datajobs::Recovered& r : datajobs::recover(m_dataPath))
        writeRunLog(r.text());
    datajobs::settleLeftoverSwap(m_dataPath);
    const QString staging = datajobs::stagingFolderOf(m_dataPath) + QLatin1Char('/');
    // Declared after the lock and therefore destroyed before it, on every way out of the method.
    kaldor::Journal journal;
    // The common way out once the journal may be open: it undoes what was noted and returns false,
    // so callers can write "return failed()". With no open journal there is nothing to undo.
    auto failed = [this, &journal]() {
        if (journal.isOpen() && !journal.rollBack(datajobs::noteHandler()))
            writeRunLog(QStringLiteral("リカバリを元に戻しきれませんでした。次回の起動時に元に戻します。"));
        return false;
    };
    showMessage(QStringLiteral("MG912204"));
    // The swap is begun and the marker noted before the first archive is unpacked, so an
    // interruption during the long unpacking already finds a journal. The marker is noted only if
    // the journal could be begun.
    if (!datajobs::beginSwap(journal, datajobs::logFolder() + QStringLiteral("cd") + stampDigits(m_stamp) + QStringLiteral(".jnl"),
                             m_dataPath)
        || !datajobs::noteMarker(journal, m_dataPath)) {
        writeRunLog(QStringLiteral("ログファイルのオープンに失敗しました。"));
        showErrorBox(QStringLiteral("ME912005"));
        return failed();
    }
    // Serves the first disc and each later one. It writes the log line and shows the box itself,
    // so the caller only has to roll back.
    auto unpackDisc = [this, &staging]() {
        if (!roomForDisc(m_drive))
            return false;
        QString refused;
        if (extractTree(m_drive, staging, &refused))
            return true;
        writeRunLog(refused.isEmpty() ? QStringLiteral("ディスクの空き容量が不足しているため解凍に失敗しました。")
                                      : QStringLiteral("解凍に失敗しました。") + refused);
        showErrorBox(QStringLiteral("ME912006"));
        return false;
    };
    if (!unpackDisc())
        return failed();
    // The first disc's info files. A tree without its info file is never
    // put in place: the old one stays, whole.
    for (const char* name : {"info.ini", "infoZW.ini"}) {
        // Copied now, while disc 1 is still in the drive. checkDisc() has already found info.ini;
        // infoZW.ini may be absent and is then passed over.
        const QString source = m_drive + QLatin1String(name);
        if (!QFileInfo(absolutePath(source)).isFile())
            continue;
        const int r = MiscUtil::copyFile(source, staging + QLatin1String(name), 4096);
        if (r == MiscUtil::CopyOk)
            continue;
        if (r == MiscUtil::CopyNoSpace) {
            writeRunLog(QStringLiteral("ディスクの空き容量が不足しているため反映コピーに失敗しました。"));
            showErrorBox(QStringLiteral("ME912007"));
        } else {
            writeRunLog(QStringLiteral("退避先に") + QLatin1String(name) + QStringLiteral("ファイルのコピーに失敗しました。"));
            showErrorBox(QStringLiteral("ME912006"));
        }
        writeRunLog(QStringLiteral("データは元の状態のままです。"));
        return failed();
    }
    const int discs = m_maxLevel;
    // MaxLevel 3 asks for the discs 2 and 3; with 0 or 1 the loop does not run and the first disc
    // is the whole set.
    for (int n = 2; n <= discs; ++n) {
        if (askRetry(QStringLiteral("MB912201"), QString::number(n)) != 0)
            return failed();
        if (!checkDisc(n, m_drive + QStringLiteral("info.ini")))
            return failed();
        if (!unpackDisc())
            return failed();
    }
    // The QZ entry takes the disc's date with the tree: written before the
    // swap, put back by the undo. The finish removes the work folder and
    // all copy logs but the newest.
    const QString head = m_qz.value(0) + QLatin1Char(',') + m_qz.value(1) + QLatin1Char(',') + m_qz.value(2) + QLatin1Char(',');
    const QString doziro = absolutePath(QStringLiteral("DOZIRO.INI"));
    QString oldQz;
    {
        CEnvSettings settings(doziro);
        oldQz = settings.getValue(QStringLiteral("QZ"), m_section);
    }
    // The first three fields are kept and the fourth becomes the disc's date: "A,D,B,old" turns
    // into "A,D,B,new". The old text goes into the journal before the entry is written, so a stop
    // between the two can still be put back.
    if (!datajobs::noteQz(journal, doziro, m_section, oldQz, head + m_date)
        || !datajobs::writeQz(doziro, m_section, head + m_date)) {
        writeRunLog(QStringLiteral("環境設定ファイルへの書き込みエラー"));
        showErrorBox(QStringLiteral("ME912006"));
        return failed();
    }
    // The chain ends at the first step that fails, so the swap is reached only with both clean-ups
    // in the journal. cleanPath() takes the slash off the end of the data folder, so
    // "D:/kaldor/qemdata/" gives "D:/kaldor/qemdata/work".
    if (!journal.drop(QDir::cleanPath(absolutePath(m_dataPath)) + QStringLiteral("/work"))
        || !datajobs::noteCopyLogCleanUp(journal, QStringLiteral("b*.log")) || !datajobs::swapIn(journal, m_dataPath)) {
        writeRunLog(QStringLiteral("データフォルダを入れ替えられませんでした。"));
        showErrorBox(QStringLiteral("ME912006"));
        return failed();
    }
    // The new data is in place by now, so a finish that leaves something behind is only logged and
    // the restore still counts as done.
    if (!journal.finish(datajobs::noteHandler()))
        writeRunLog(QStringLiteral("入れ替えの後始末の一部が残りました。次回の起動時に行います。"));
    return true;
}

// Calls itself for each subfolder with the same name added on both sides, so the target mirrors
// the disc. It stops at the first failure and leaves what is already unpacked to the caller's roll
// back.
bool G91220Ctrl::extractTree(const QString& folder, const QString& target, QString* refused)
{
    // Made before the entries are looked at, so a disc folder without archives also gets its
    // counterpart.
    makeFolderPath(target);
    const QDir dir(absolutePath(folder));
    for (const QFileInfo& e : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        const QString name = e.fileName();
        if (e.isDir()) {
            // The name comes from the disc and becomes part of a path that is written to, so it is
            // checked before the descent.
            if (!kaldor::isSafeName(name)
                || !extractTree(folder + name + QLatin1Char('/'), target + name + QLatin1Char('/'), refused))
                return false;
            continue;
        }
        showMessage(QStringLiteral("MG912002"));
        QString why;
        // Files that are not archives are passed over without an error, which is why
        // restoreFullData() copies the info files itself.
        if (name.contains(QLatin1String(".ZIP"))
            && !unzipFiles(e.absoluteFilePath(), target, false, nullptr, 0, QString(), &why)) {
            if (!why.isEmpty())
                *refused = folder + name + QStringLiteral("：") + why;
            return false;
        }
    }
    return true;
}

// Uses the reception's own run, with the disc as its source, on an object that lives for this one
// call. The hooks for the keys and the menus stay unset, since recovery() locks and unlocks them.
// The outcome is asked of the run afterwards.
bool G91220Ctrl::applyGenerations()
{
    ReceptionRun::Hooks hooks;
    hooks.showMessage = [this](const QString& id) { showMessage(id); };
    hooks.errorBox = [this](const QString& id, const QString& arg) { showErrorBox(id, arg); };
    ReceptionRun::Options options;
    options.manual = true;
    options.discRoot = m_drive;
    ReceptionRun run(std::move(hooks), options);
    run.setAppSettings(ShellEnv::settings());
    run.receiveData();
    return run.appliedWithoutFailure();
}

void G91220Ctrl::writeRunLog(const QString& text)
{
    // The name comes from m_stamp, so all lines of one recovery go to one file, and the stamp must
    // be set before the first line. The file is opened for each line, and if that fails the line
    // is dropped and the recovery goes on.
    const QString path = absolutePath(QStringLiteral("../log/") + stampDigits(m_stamp) + QStringLiteral(".log"));
    makeFolderPath(path);
    QFile log(path);
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(kaldor::encode8(text) + "\r\n");
}

int G91220Ctrl::askRetry(const QString& msgId, const QString& arg)
{
    // The wait cursor of recovery() is taken off while the user has to answer and put back for the
    // work that follows. Callers take 0 as OK and anything else as cancel.
    MiscUtil::setWaitCursor(false);
    const int answer = showMessageBox(getScreenTitle(), msgId, QStringLiteral("OK"),
                                      QCoreApplication::translate("G91220Ctrl", "キャンセル"), QString(), 0, arg);
    MiscUtil::setWaitCursor(true);
    return answer;
}

void G91220Ctrl::showErrorBox(const QString& msgId, const QString& arg) { showOkBox(msgId, arg); }

void G91220Ctrl::fkeyEvent(int key)
{
    // F2 leaves the screen just as Escape does; keys other than 2 and 10 do nothing.
    if (key == 2)
        prevscreen(0);
    else if (key == 10)
        recovery();
}

void G91220Ctrl::escapePressed() { prevscreen(0); }
