/*
 * Drives the registration of a master file: the user picks one of four kinds and a source file,
 * and F8 hands over to the derived screen's registrationRun. That run has startRun for the checks,
 * installMaster for building and swapping the files, and endRun or stopRun to give the controls
 * back. The swap is staged through SetupStaging, so that a failure can be rolled back to the old
 * master and index. The number of the chosen kind, current, indexes both the radio buttons and the
 * kinds list, which the derived class has to fill before a source is asked for.
 */
#include "MasterSetupCtrl.h"

#include "SetupFileKit.h"
#include "SetupStaging.h"

#include "ButtonBar.h"
#include "MenuBar.h"
#include "WindowBase.h"

#include "FileSettings.h"
#include "MiscUtil.h"
#include "QemException.h"

#include "Dialogs.h"
#include "FileIo.h"
#include "FileWrite.h"
#include "Paths.h"
#include "Runner.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>


namespace {

const char kIndexMaker[] = "qem_mkidx.exe";
// The index levels a master may have: stem + "1" ... stem + "9".
constexpr int kIndexLevels = 9;
// A local master of a dealer takes the index maker seconds; a run of many
// minutes is one that hangs.
int g_indexMakerLimitMs = 10 * 60 * 1000;

// The hidden name under which the new version of a file is made beside it.
QString asideName(const QString& path)
{
    // The new file stays in the folder of the old one, so putting it in place is a rename within
    // one folder. "/data/PARTS" gives "/data/.PARTS.qemsetup-new"; for an index stem the level
    // digit follows at the very end.
    const QFileInfo info(path);
    return info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".qemsetup-new");
}
// The position in this table is the kind number used by option, current and kinds.
const char* const kKindButtons[] = {"OP001", "OP002", "OP003", "OP004"};

} // namespace

MasterSetupCtrl::MasterSetupCtrl(WindowBase* window, const QString& guidance, const QString& chosen)
    : SetupScreenCtrl(window), guidanceId(guidance), chosenId(chosen)
{
}

QStringList MasterSetupCtrl::indexMakerArguments(const FileKind& kind)
{
    // installMaster's paths arrive here resolved already, so resolvePath has to leave a resolved
    // path as it is.
    return {kaldor::resolvePath(kind.masterFile), kaldor::resolvePath(kind.indexFile),
            QString::number(kind.recordLength), QString::number(kind.keyStart), QString::number(kind.keyLength)};
}

MasterSetupCtrl::FileKind MasterSetupCtrl::makeKind(int kind, const KindIds& ids)
{
    FileKind k;
    // The label is the text of the radio button, so the form has to be loaded before the kinds are
    // made; otherwise it stays empty.
    k.label = option(kind) ? option(kind)->text() : QString();
    // Without file settings the three names stay empty, and checkFolder later refuses a kind with
    // an empty master name.
    if (FileSettings* files = getFileSettings()) {
        const QString component = QStringLiteral("A1");
        k.fileFilter = files->getmstfilename(QLatin1String(ids.filter), QString(), component, QString());
        k.masterFile = files->getmstfilename(QLatin1String(ids.master), QString(), component, QString());
        k.indexFile = files->getIDXfilename(QLatin1String(ids.master), QString(), component, QString());
    }
    k.recordLength = ids.recordLength;
    // Offset 0 becomes keyStart 1, since the index maker counts key bytes from 1.
    k.setKeyOffset(0);
    k.keyLength = ids.keyLength;
    return k;
}

QWidget* MasterSetupCtrl::child(const char* name) const
{
    QWidget* f = form();
    return f ? f->findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

QRadioButton* MasterSetupCtrl::option(int kind) const
{
    QWidget* f = form();
    // Null for a number outside 0 to 3, a missing form or a missing button; callers test the
    // result before using it.
    return f && kind >= 0 && kind < 4 ? f->findChild<QRadioButton*>(QLatin1String(kKindButtons[kind])) : nullptr;
}

void MasterSetupCtrl::addMenus(const QString& helpItem) { SetupFileKit::addFileMenus(*this, helpItem); }

void MasterSetupCtrl::connectKinds()
{
    for (int k = 0; k < 4; ++k)
        if (QRadioButton* b = option(k))
            connect(b, &QRadioButton::clicked, this, &MasterSetupCtrl::RadioButtonClicked);
    if (QRadioButton* b = option(0))
        b->setChecked(true);
    // setChecked raises no clicked signal, so RadioButtonClicked does not run and the number is
    // set by hand.
    current = 0;
}

// ---- the screen's state --------------------------------------------------------------

void MasterSetupCtrl::setExecuteEnabled(bool on)
{
    // The F8 button and the Execute menu item start the same run and are switched together.
    if (ButtonBar* bar = getButtonBar())
        bar->setButtonEnabled(8, on);
    if (MenuBar* mb = getMenuBar())
        mb->setItemEnabled(menuId(100), itemId(103), on);
}

void MasterSetupCtrl::INIT_Screen()
{
    // chooseSource reads this label to tell whether a source is on show, so emptying it also makes
    // a cancelled dialog switch Execute off.
    if (auto* label = qobject_cast<QLabel*>(child("LB004")))
        label->clear();
    setExecuteEnabled(false);
    showMessage(guidanceId);
}

void MasterSetupCtrl::Inhibit_Edit()
{
    // Keeps the kind and the source from changing while a run works with them. Permit_Edit undoes
    // it, through endRun on success and stopRun on an error.
    for (int k = 0; k < 4; ++k)
        if (QRadioButton* b = option(k))
            b->setEnabled(false);
    if (QWidget* b = child("BT001"))
        b->setEnabled(false);
}

void MasterSetupCtrl::Permit_Edit()
{
    for (int k = 0; k < 4; ++k)
        if (QRadioButton* b = option(k))
            b->setEnabled(true);
    if (QWidget* b = child("BT001"))
        b->setEnabled(true);
}

void MasterSetupCtrl::resetToFirstKind()
{
    if (QRadioButton* b = option(0))
        b->setChecked(true);
    current = 0;
    // Called directly, because checking the button from code does not go through
    // RadioButtonClicked.
    INIT_Screen();
    if (QRadioButton* b = option(0))
        b->setFocus();
}

void MasterSetupCtrl::endRun()
{
    Permit_Edit();
    resetToFirstKind();
}

void MasterSetupCtrl::RadioButtonClicked()
{
    // Kind 3 is what remains when none of the first three buttons is checked, so OP004 itself is
    // not asked.
    int kind = 3;
    for (int k = 0; k < 3; ++k)
        if (QRadioButton* b = option(k); b && b->isChecked()) {
            kind = k;
            break;
        }
    current = kind;
    // A second click on the same kind keeps the source already chosen; only a change of kind
    // clears the screen.
    if (current != previous)
        INIT_Screen();
    previous = current;
}

// ---- the source file -----------------------------------------------------------------

QString MasterSetupCtrl::askForSource() const
{
    // at() needs an entry for the current kind; the list must not be empty here.
    const FileKind& kind = kinds.at(current);
    const QString filter = kind.label + QLatin1Char('(') + filterPattern() + QLatin1Char(')');
    return kaldor::Dialogs::getOpenFileName(form(), QStringLiteral("open file dialog"),
                                            QCoreApplication::translate(metaObject()->className(), "ファイルを開く"),
                                            QString(), filter);
}

void MasterSetupCtrl::showSource(const QString& path, bool shorten)
{
    // The full path is kept even when the label shows a shortened one, so the label must not be
    // used to open the file.
    sourcePath = path;
    if (auto* label = qobject_cast<QLabel*>(child("LB004")))
        label->setText(shorten ? SetupFileKit::shortenedPath(path) : path);
}

void MasterSetupCtrl::chooseSource()
{
    const QString path = askForSource();
    if (path.isEmpty()) {
        auto* label = qobject_cast<QLabel*>(child("LB004"));
        // Cancelling the dialog leaves an earlier choice in force; only with no source on show
        // does Execute go off.
        if (!label || label->text().isEmpty()) {
            setExecuteEnabled(false);
            showMessage(guidanceId);
        }
        return;
    }
    showSource(path, true);
    setExecuteEnabled(true);
    showMessage(chosenId);
}

// ---- the run's steps -----------------------------------------------------------------

bool MasterSetupCtrl::checkFolder(const FileKind& kind)
{
    // A blank name, or one beginning with "/", is taken as a master whose folder is not set up.
    const QString master = kind.masterFile.trimmed();
    if (!master.isEmpty() && !master.startsWith(QLatin1Char('/')))
        return true;
    showMessage(QStringLiteral("MG905003"));
    // Nothing in this class clears the flag again: F1 and F8 stay without effect, while F2 and
    // Escape still leave the screen.
    locked = true;
    if (ButtonBar* bar = getButtonBar()) {
        bar->setButtonEnabled(8, false);
        bar->setButtonEnabled(1, false);
    }
    if (MenuBar* mb = getMenuBar()) {
        mb->setItemEnabled(menuId(100), itemId(101), false);
        mb->setItemEnabled(menuId(100), itemId(103), false);
    }
    return false;
}

void MasterSetupCtrl::requireIndexMaker() const
{
    const QFileInfo maker(kaldor::resolveProgram(QLatin1String(kIndexMaker)));
    if (!maker.isFile() || !maker.isExecutable())
        throw QEM_Exception(9000, __LINE__, QStringLiteral(__FILE__), QLatin1String(kIndexMaker));
}

int MasterSetupCtrl::indexMakerTimeLimit() { return g_indexMakerLimitMs; }

void MasterSetupCtrl::setIndexMakerTimeLimit(int ms) { g_indexMakerLimitMs = ms; }

bool MasterSetupCtrl::runIndexMaker(const FileKind& kind, const QString& master, const QString& index)
{
    // Only the two file names differ from the kind; record length and key position must be those
    // of the final master.
    FileKind aside = kind;
    aside.masterFile = master;
    aside.indexFile = index;
    QProcess maker;
    maker.setProgram(kaldor::resolveProgram(QLatin1String(kIndexMaker)));
    maker.setArguments(indexMakerArguments(aside));
    maker.setProcessChannelMode(QProcess::ForwardedChannels);
    // A maker that tries to read input gets end of file at once instead of waiting for a keyboard.
    maker.setStandardInputFile(QProcess::nullDevice());
    maker.start();
    if (!maker.waitForStarted(-1))
        return false;

    // The screen waits behind a box that keeps its input away and offers
    // the stop: its button, Escape (the dialog's reject) or the time limit
    // end the maker at once.
    QWidget* window = form() ? form()->window() : nullptr;
    QDialog wait(window);
    wait.setObjectName(QStringLiteral("IndexMakerWait"));
    wait.setWindowTitle(getWindowBase() ? getWindowBase()->caption() : QString());
    wait.setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(&wait);
    // The box repeats the message the window shows at this moment, normally the one given to
    // startRun.
    auto* text = new QLabel(getWindowBase() ? getWindowBase()->messageText() : QString(), &wait);
    text->setObjectName(QStringLiteral("LB_WAIT"));
    layout->addWidget(text);
    auto* stop = new QPushButton(tr("中止"), &wait);
    stop->setObjectName(QStringLiteral("BT_STOP"));
    // Keeps the Enter key from pressing the stop button through the dialog's default-button
    // handling.
    stop->setAutoDefault(false);
    layout->addWidget(stop, 0, Qt::AlignHCenter);
    connect(stop, &QPushButton::clicked, &wait, &QDialog::reject);
    connect(&maker, &QProcess::finished, &wait, &QDialog::accept);
    QTimer limit;
    limit.setSingleShot(true);
    bool timedOut = false;
    connect(&limit, &QTimer::timeout, &wait, [&wait, &timedOut] {
        timedOut = true;
        wait.reject();
    });
    // A maker that has already ended sends no further finished signal, so opening the box then
    // would leave nothing but the user or the timer to close it.
    if (maker.state() != QProcess::NotRunning) {
        limit.start(g_indexMakerLimitMs);
        wait.exec();
        limit.stop();
    }
    // The state of the process decides, not how the box was closed: a maker that finished just as
    // stop was pressed is still judged by its exit status.
    if (maker.state() != QProcess::NotRunning) {
        // timedOut only chooses the log text. The limit is logged in whole seconds, 600000 ms as
        // 600.
        SetupStaging::log(timedOut ? QStringLiteral("%1 が %2 秒で終わらないため終了しました。")
                                         .arg(QLatin1String(kIndexMaker))
                                         .arg(g_indexMakerLimitMs / 1000)
                                   : QStringLiteral("%1 を中止しました。").arg(QLatin1String(kIndexMaker)));
        maker.kill();
        // The maker must be gone before the caller rolls back, or it could still be writing to the
        // files being removed.
        maker.waitForFinished(-1);
        return false;
    }
    // The index is there when the maker says so and its first level exists.
    return maker.exitStatus() == QProcess::NormalExit && maker.exitCode() == 0
           && QFileInfo(index + QLatin1Char('1')).isFile();
}

bool MasterSetupCtrl::startRun(const FileKind& kind, const QString& messageId)
{
    showMessage(messageId);
    Inhibit_Edit();
    // This exit leaves the kind and browse buttons disabled, in keeping with the locked screen;
    // the later error exits go through stopRun.
    if (!checkFolder(kind))
        return false;
    // A folder on a drive that is away (the empty mount point of a drive
    // not mounted, say) is never filled in its place.
    const QString away = SetupFileKit::unreachableDrive(kind.masterFile);
    if (!away.isEmpty()) {
        const QString caption = getWindowBase() ? getWindowBase()->caption() : QString();
        showMessageBox(caption, QStringLiteral("ME904011"), QCoreApplication::translate(metaObject()->className(), "OK"),
                       QString(), QString(), 0, away);
        return stopRun(guidanceId);
    }
    // Comes before the folder is made, so that a missing index maker leaves no new folder behind.
    requireIndexMaker();
    if (!SetupFileKit::makeFolderOf(kind.masterFile)) {
        tell(QStringLiteral("ME904004"));
        return stopRun(guidanceId);
    }
    return true;
}

bool MasterSetupCtrl::stopRun(const QString& messageId)
{
    // The chosen source and the Execute state are not touched, so the user can try again. The
    // constant false lets callers stop and return in one statement.
    Permit_Edit();
    showMessage(messageId);
    return false;
}

bool MasterSetupCtrl::installMaster(const FileKind& kind, const QByteArray& master, const FileKind* replaced)
{
    const QString masterPath = kaldor::resolvePath(kind.masterFile);
    const QString indexStem = kaldor::resolvePath(kind.indexFile);
    // The new master and its index are made beside the old ones under
    // hidden names, then take their places together.
    const QString newMaster = asideName(masterPath);
    const QString newStem = asideName(indexStem);
    SetupStaging staging;
    // A registration that was interrupted earlier has to be settled before a new one begins; if
    // that fails, nothing new is started.
    if (SetupStaging::isPending(QStringLiteral("master")) && !SetupStaging::settleInterrupted())
        return stopRun(QStringLiteral("ME904009"));
    bool ok = staging.begin(QStringLiteral("master"), masterPath);
    // Left by a registration cut short before this one was settled.
    kaldor::removeTree(newMaster);
    // All nine levels are cleared, because the renaming below takes every level it finds: a stale
    // level 4 would otherwise join a new index of three levels.
    for (int n = 1; n <= kIndexLevels; ++n)
        kaldor::removeTree(newStem + QString::number(n));
    // The names are announced before the files exist, so that rollBack already knows of them when
    // writing or indexing fails halfway.
    ok = ok && staging.willMake(newMaster) && staging.willMakeNumbered(newStem, kIndexLevels);
    if (!ok || !writeNewMaster(newMaster, master)) {
        staging.rollBack();
        return stopRun(QStringLiteral("ME904004"));
    }
    SetupStaging::halt("master-written");
    if (!runIndexMaker(kind, newMaster, newStem)) {
        staging.rollBack();
        return stopRun(QStringLiteral("ME904008"));
    }
    SetupStaging::halt("master-indexed");
    // The old master and every old level go aside (the other kind's master
    // too when the new one replaces it); something other than a file in
    // the place of a level is left alone and stops the run.
    QList<const FileKind*> old = {&kind};
    if (replaced)
        old << replaced;
    for (const FileKind* k : old) {
        const QString stem = kaldor::resolvePath(k->indexFile);
        for (int n = 1; ok && n <= kIndexLevels; ++n) {
            // With old levels 1 to 3 and new levels 1 to 4, the first three are held and the
            // fourth is announced as a file to be made. A dangling link does not count as
            // existing, hence the separate isSymLink test. Levels of the replaced kind are only
            // held, since no new files take their places.
            const QFileInfo level(stem + QString::number(n));
            if (level.isDir())
                ok = false;
            else if (level.exists() || level.isSymLink())
                ok = staging.holdEntry(level.filePath());
            else if (k == &kind && QFileInfo::exists(newStem + QString::number(n)))
                ok = staging.willMake(level.filePath());
        }
        const QString file = kaldor::resolvePath(k->masterFile);
        ok = ok && !QFileInfo(file).isDir() && staging.holdEntry(file);
    }
    if (!ok) {
        // The result of the rollback picks the message: old files back in place, or still waiting
        // to be put back.
        const bool back = staging.rollBack();
        return stopRun(back ? QStringLiteral("ME904006") : QStringLiteral("ME904009"));
    }
    SetupStaging::halt("master-held");
    auto rename = [](const QString& from, const QString& to) {
        return kaldor::io::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
    };
    // The levels go first and the master last, so the new master appears under its real name only
    // after its index. Levels the maker did not produce are skipped; runIndexMaker has made sure
    // of level 1.
    for (int n = 1; ok && n <= kIndexLevels; ++n) {
        const QString level = newStem + QString::number(n);
        if (QFileInfo::exists(level))
            ok = rename(level, indexStem + QString::number(n));
    }
    ok = ok && rename(newMaster, masterPath);
    SetupStaging::halt("master-swapped");
    if (!ok || !staging.commit()) {
        // After a failed commit the staging may be active no longer; then there is nothing left to
        // roll back and wasPutBack tells how it ended.
        const bool back = staging.isActive() ? staging.rollBack() : staging.wasPutBack();
        return stopRun(back ? QStringLiteral("ME904004") : QStringLiteral("ME904009"));
    }
    return true;
}

bool MasterSetupCtrl::writeNewMaster(const QString& path, const QByteArray& master)
{
    // installMaster has cleared this name before, so a file still found here means the clearing
    // failed, and it is not overwritten.
    if (QFileInfo::exists(path))
        return false;
    const MiscUtil::FolderCopyHook hook = MiscUtil::folderCopyHook();
    kaldor::FileReplacement out(path);
    // A hook, where one is set, can refuse the write by returning false; nothing is written then.
    return (!hook || hook(path)) && out.write(master) && out.commit();
}

int MasterSetupCtrl::ask(const QString& id, bool withCancel)
{
    const QString caption = getWindowBase() ? getWindowBase()->caption() : QString();
    // className gives the derived screen's name, so the button texts are looked up in that
    // screen's translation context.
    const char* context = metaObject()->className();
    return showMessageBox(caption, id, QCoreApplication::translate(context, "Yes"),
                          QCoreApplication::translate(context, "No"),
                          withCancel ? QCoreApplication::translate(context, "Cancel") : QString());
}

void MasterSetupCtrl::tell(const QString& id)
{
    const QString caption = getWindowBase() ? getWindowBase()->caption() : QString();
    showMessageBox(caption, id, QCoreApplication::translate(metaObject()->className(), "OK"));
}

// ---- events --------------------------------------------------------------------------

void MasterSetupCtrl::fkeyEvent(int key)
{
    // The guidance goes up first, so that messages from the action below replace it and remain
    // visible.
    showMessage(guidanceId);
    switch (key) {
    case 1:
        // The lock is tested here too, so it does not rest on the disabled buttons alone.
        if (!locked)
            resetToFirstKind();
        break;
    case 2: escapePressed(); break;
    case 8:
        if (!locked && !sourcePath.isEmpty())
            registrationRun();
        break;
    default: break;
    }
}

void MasterSetupCtrl::menuEvent(int item)
{
    showMessage(guidanceId);
    runSetupMenuItem(item, {1, 2, 8});
}

void MasterSetupCtrl::buttonClicked(QPushButton& button)
{
    const QString name = button.objectName();
    if (name == QLatin1String("BT001")) {
        chooseSource();
        return;
    }
    // A click on a kind button only moves the focus here; the change of kind is handled by
    // RadioButtonClicked.
    for (int k = 0; k < 4; ++k)
        if (name == QLatin1String(kKindButtons[k]))
            if (QRadioButton* b = option(k))
                b->setFocus();
}

void MasterSetupCtrl::escapePressed() { leaveTo(previousScreenName()); }
