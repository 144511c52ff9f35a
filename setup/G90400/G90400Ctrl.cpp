/*
 * Copies set-up files between this installation and a DOZIRO folder on a chosen drive, in either
 * direction. Key 8 extracts to that folder and key 6 reflects from it; both go through run(),
 * which handles the ticked groups in a fixed order: group files, environment files, screen files.
 * Each group reports a Step, and the first Stop ends the run. Single files pass through copy() and
 * settle(), which turn a copy result into a message, a question or a retry. During a reflect,
 * m_replaced collects the files already overwritten, so that stop() can list them.
 */
#include "G90400Ctrl.h"

#include "G90400.h"
#include "SetupFileKit.h"
#include "SetupScreens.h"
#include "SetupStaging.h"

#include "ButtonBar.h"
#include "MenuBar.h"
#include "WindowBase.h"

#include "EnvSettings.h"
#include "FileSettings.h"
#include "MiscUtil.h"
#include "QemException.h"

#include "FileIo.h"
#include "Paths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

KALDOR_SETUP_SCREEN(G90400, G90400, G90400Ctrl)

namespace {

const QString kIni = QStringLiteral("DOZIRO.INI");
const QString kSetupFil = QStringLiteral("SETUP.FIL");
const QString kGroupFolder = QStringLiteral("../groupfil");
const QString kTranslations = QStringLiteral("./translations");

// The sections of the environment file whose data sets are trimmed.
const char* const kDatasetSections[] = {"DatasetSA01", "DatasetSA02", "DatasetSA03", "DatasetSA04",
                                        "DatasetSV01", "DatasetSV02", "DatasetSV03", "DatasetSV04",
                                        "DatasetCL01", "DatasetCL02", "DatasetCL03", "DatasetCL04"};
const char* const kFrameSections[] = {"FDatasetSA0", "FDatasetSA1", "FDatasetSV0",
                                      "FDatasetSV1", "FDatasetCL0", "FDatasetCL1"};
const char* const kDatasetKeys[] = {"A1", "A2", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8",
                                    "B9", "Y1", "Y2", "Y3", "T1", "T2", "T3", "M1", "M2", "M3"};
const char* const kFrameKeys[] = {"F1", "F2", "F3", "F4", "F5"};

// A file that can be opened for reading (no folder in its place).
bool isReadable(const QString& path)
{
    const QString file = kaldor::resolvePath(path);
    QFile f(file);
    return QFileInfo(file).isFile() && f.open(QIODevice::ReadOnly);
}

// A folder of that name counts as existing too, unlike in isReadable().
bool exists(const QString& path) { return QFileInfo::exists(kaldor::resolvePath(path)); }

bool makeFolder(const QString& path) { return kaldor::io::makePath(QDir::cleanPath(kaldor::resolvePath(path))); }

} // namespace

// Built once, on the first call: five name forms times six language codes give 30 names, from
// "pelkora_01.qm" to "src99-sjis.ini". An extract needs them all, while a reflect takes those it
// finds.
const QStringList& G90400Ctrl::screenFileNames()
{
    static const QStringList names = [] {
        const char* const languages[] = {"01", "02", "03", "04", "05", "99"};
        QStringList out;
        for (const char* form : {"pelkora_%1.qm", "pelkora_%1.ini", "pelkora_%1.ts", "trans%1.ini", "src%1-sjis.ini"})
            for (const char* l : languages)
                out << QString::fromLatin1(form).arg(QLatin1String(l));
        return out;
    }();
    return names;
}

G90400Ctrl::G90400Ctrl(WindowBase* window) : SetupScreenCtrl(window)
{
    window->setFixedButtonWidth(3);
    if (auto* cb = form() ? form()->findChild<QComboBox*>(QStringLiteral("CB001")) : nullptr) {
        cb->addItems(SetupFileKit::driveRoots());
        cb->setCurrentIndex(0);
    }

    SetupFileKit::addFileMenus(*this);

    // Without file settings the list stays empty, and groupFiles() treats an empty list as missing
    // files.
    if (FileSettings* files = getFileSettings())
        for (const char* id : {"FL50", "FL51"})
            groupNames << files->getmstfilename(QLatin1String(id), QString(), QStringLiteral("A1"), QString());
    environmentNames << kIni;
    // SETUP.FIL travels with the environment file only under this condition; environmentFiles()
    // gives it a SETFIL folder of its own on both sides.
    if (isDomesticPackage() && getSystemKbn() == 2)
        environmentNames << kSetupFil;

    // A box that cannot be ticked here is greyed out.
    auto grey = [](QCheckBox* box) {
        // Unticking matters as much as disabling: run() looks only at the tick, so a box left
        // ticked by the form would still have its group copied.
        box->setChecked(false);
        box->setEnabled(false);
        box->setBackgroundRole(QPalette::Window);
        box->setAutoFillBackground(true);
        QPalette p = box->palette();
        // Qt picks the colour group by the widget's state, so all three are set to keep the box
        // grey whether or not its window is active.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            p.setColor(g, QPalette::Window, Qt::gray);
            p.setColor(g, QPalette::WindowText, Qt::gray);
        }
        box->setPalette(p);
    };
    if (QCheckBox* b = check("CH001")) {
        // Kind 3 is a client, which does not copy the group files.
        if (getSystemEnv() == 3)
            grey(b);
        else
            b->setChecked(true);
    }
    if (QCheckBox* b = check("CH002"))
        b->setChecked(true);
    if (QCheckBox* b = check("CH003")) {
        if (isDomesticPackage())
            grey(b);
        else
            b->setChecked(true);
    }
    for (const char* name : {"CH001", "CH002", "CH003"})
        if (QCheckBox* b = check(name))
            connect(b, &QCheckBox::clicked, this, &G90400Ctrl::updateKeys);
    showMessage(QStringLiteral("MG904000"));
}

QCheckBox* G90400Ctrl::check(const char* name) const
{
    QWidget* f = form();
    return f ? f->findChild<QCheckBox*>(QLatin1String(name)) : nullptr;
}

bool G90400Ctrl::ticked(const char* name) const
{
    const QCheckBox* b = check(name);
    return b && b->isChecked();
}

void G90400Ctrl::updateKeys()
{
    // With no box ticked a run would have nothing to copy, so the keys 6 and 8 and the two menu
    // items are switched together.
    const bool any = ticked("CH001") || ticked("CH002") || ticked("CH003");
    if (ButtonBar* bar = getButtonBar()) {
        bar->setButtonEnabled(6, any);
        bar->setButtonEnabled(8, any);
    }
    if (MenuBar* mb = getMenuBar()) {
        mb->setItemEnabled(menuId(100), itemId(102), any);
        mb->setItemEnabled(menuId(100), itemId(103), any);
    }
}

QString G90400Ctrl::transferFolder() const
{
    const auto* cb = form() ? form()->findChild<QComboBox*>(QStringLiteral("CB001")) : nullptr;
    // The folder name is appended without a separator, so the drive entry has to end in one: "E:/"
    // gives "E:/DOZIRO".
    return (cb ? cb->currentText() : QString()) + QStringLiteral("DOZIRO");
}

// ---- the environment clean-up ----------------------------------------------------------

void G90400Ctrl::INI_Clear(const QString& section, const QString& key, const CEnvSettings& env,
                           QList<CEnvSettings::KeyValue>* out)
{
    // Keeps the first three comma fields, each followed by a comma, and drops the rest:
    // "L,HD,1,abc" becomes "L,HD,1,". A shorter value is filled up, so "L,HD" becomes "L,HD,,".
    // Without its fourth field a value no longer passes the test for local data in
    // G90300Ctrl::isAreaOffered().
    const QString value = env.getValue(key, section);
    if (value.trimmed().isEmpty())
        return;
    const QStringList fields = value.split(QLatin1Char(','));
    QString trimmed;
    for (int i = 0; i < 3; ++i)
        trimmed += fields.value(i) + QLatin1Char(',');
    // A value already in the short form is not queued for writing. The change is only collected in
    // out; cleanTransferCopy() does the writing.
    if (trimmed != value)
        out->append({section, key, trimmed});
}

bool G90400Ctrl::cleanTransferCopy(const QString& path)
{
    // The path must name the copy in the transfer folder, never this installation's own file,
    // because the values are changed in place.
    CEnvSettings env(path);
    if (env.isFileMissing())
        return false;
    // Every key cleaned in one rewrite of the copy: a copy is either the
    // whole cleaned file or the one copied.
    QList<CEnvSettings::KeyValue> values{{QStringLiteral("ENVSET"), QStringLiteral("Pattern"), QString()},
                                         {QStringLiteral("DataFile"), QStringLiteral("LocalFileDrv"), QString()},
                                         {QStringLiteral("DataFile"), QStringLiteral("PriceFileDrv"), QString()}};
    for (const char* s : kDatasetSections) {
        const QString section = QLatin1String(s);
        for (const char* k : kDatasetKeys)
            INI_Clear(section, QLatin1String(k), env, &values);
        // QZ is trimmed in these two sections only, so it is not part of kDatasetKeys.
        if (section == QLatin1String("DatasetSA04") || section == QLatin1String("DatasetSV04"))
            INI_Clear(section, QStringLiteral("QZ"), env, &values);
    }
    for (const char* s : kFrameSections)
        for (const char* k : kFrameKeys)
            INI_Clear(QLatin1String(s), QLatin1String(k), env, &values);
    return env.setValues(values);
}

// ---- the run -------------------------------------------------------------------------------

void G90400Ctrl::processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents, 100); }

// Asks a question in the middle of a run and returns the index of the pressed button; the callers
// count on 0 for the first one. The wait cursor is taken away for the question and always put back
// afterwards, so this belongs inside run(), which removes it at the end.
int G90400Ctrl::box(const QString& id, const QString& b0, const QString& b1, const QString& b2, const QString& arg)
{
    MiscUtil::setWaitCursor(false);
    const QString caption = getWindowBase() ? getWindowBase()->caption() : QString();
    const int answer = showMessageBox(caption, id, b0, b1, b2, 0, arg);
    MiscUtil::setWaitCursor(true);
    processEvents();
    return answer;
}

// Every controlled end of a run comes through here, a cancel by the user included. If a reflect
// has already replaced files, possibly in an earlier group, their names go to the log and into a
// message box, since nothing puts the old ones back. The returned Stop lets callers end with a
// single return statement.
G90400Ctrl::Step G90400Ctrl::stop(const QString& id, const QString& file)
{
    showMessage(id, file.isEmpty() ? file : kaldor::resolvePath(file));
    if (m_reflecting && !m_replaced.isEmpty()) {
        SetupStaging::log(QStringLiteral("反映を中止しました（%1）。置き換えたファイル（元に戻していません）：").arg(id));
        for (const QString& f : qAsConst(m_replaced))
            SetupStaging::log(QStringLiteral("  ") + f);
        box(QStringLiteral("ME904010"), QStringLiteral("OK"), QString(), QString(), m_replaced.join(QLatin1Char('\n')));
    }
    return Step::Stop;
}

int G90400Ctrl::copy(const QString& source, const QString& target)
{
    processEvents();
    // A source that cannot be read is never taken for a copied file.
    if (!isReadable(source))
        return MiscUtil::CopySourceFailed;
    return MiscUtil::copyFile(source, target, 4096);
}

// Returns true when the run may go on and false when stop() has already reported the end. The loop
// is there for the read-only case: after the attribute is cleared, the file is copied again and
// the new result is judged from the start, so a full disk on the second try is still reported as
// such.
bool G90400Ctrl::settle(int result, const QString& source, const QString& target, bool askReadOnly)
{
    for (;;) {
        switch (result) {
        case MiscUtil::CopyOk:
            // Only files really written are noted, and only in a reflect, because there the target
            // is this installation's own file.
            if (m_reflecting)
                m_replaced << kaldor::resolvePath(target);
            return true;
        case MiscUtil::CopyNoSpace: stop(QStringLiteral("ME904002")); return false;
        case MiscUtil::CopyDriveReadOnly: stop(QStringLiteral("ME904001")); return false;
        case MiscUtil::CopySourceFailed: stop(QStringLiteral("ME904003"), source); return false;
        default: break;
        }
        // The target cannot be written: a read-only file may be made
        // writable; any other target stops the run.
        if (!askReadOnly || !exists(target)) {
            stop(QStringLiteral("ME904001"));
            return false;
        }
        // Any answer but the first skips this file: the old target stays, it is not listed as
        // replaced, and the run goes on with the next one.
        if (box(QStringLiteral("MB904001"), tr("はい"), tr("いいえ")) != 0)
            return true;
        if (!SetupFileKit::clearReadOnly(target)) {
            stop(QStringLiteral("ME904005"));
            return false;
        }
        result = copy(source, target);
    }
}

// Checks that all files are present before the first one is copied, so a missing source does not
// leave half a set behind. The lambdas name the same file on both sides, and extract decides which
// side is the source.
G90400Ctrl::Step G90400Ctrl::groupFiles(bool extract)
{
    const QString transfer = transferFolder() + QStringLiteral("/GCODE_INFO");
    auto local = [](const QString& name) { return kGroupFolder + QLatin1Char('/') + name; };
    auto remote = [&transfer](const QString& name) { return transfer + QLatin1Char('/') + name; };
    for (;;) {
        // An empty list counts as missing too; otherwise the group would pass as copied without a
        // single file.
        bool missing = groupNames.isEmpty();
        for (const QString& name : groupNames)
            missing = missing || !exists(extract ? local(name) : remote(name));
        if (!missing)
            break;
        // Ignoring is offered only while another group is ticked, since there would be nothing
        // left to do without one. Answer 0 ends the run, 1 checks again, and 2 leaves this group
        // out and goes on.
        const bool others = ticked("CH002") || ticked("CH003");
        const int answer = others ? box(QStringLiteral("MB904002"), tr("中止"), tr("再試行"), tr("無視"))
                                  : box(QStringLiteral("MB904005"), tr("キャンセル"), tr("再試行"));
        if (answer == 0)
            return stop(QStringLiteral("MG904000"));
        if (answer != 1)
            return Step::GoOn;
    }
    if (extract) {
        // The outer DOZIRO folder is made first, then GCODE_INFO inside it. A reflect makes no
        // folders.
        if (!makeFolder(transferFolder()) || !makeFolder(transfer))
            return stop(QStringLiteral("ME904001"));
    }
    for (const QString& name : groupNames) {
        const QString from = extract ? local(name) : remote(name);
        const QString to = extract ? remote(name) : local(name);
        if (!settle(copy(from, to), from, to, true))
            return Step::Stop;
    }
    return Step::GoOn;
}

// Works in stages: all sources present, read-only targets cleared, folder made, then the copies.
// Questions about missing or read-only files thus come before anything is overwritten. The
// environment file gets extra care in both directions: a backup before a reflect, a clean-up after
// an extract.
G90400Ctrl::Step G90400Ctrl::environmentFiles(bool extract)
{
    const QString transfer = transferFolder();
    auto local = [](const QString& name) {
        return (name == kSetupFil ? QStringLiteral("../SETFIL/") : QStringLiteral("./")) + name;
    };
    auto remote = [&transfer](const QString& name) {
        return transfer + (name == kSetupFil ? QStringLiteral("/SETFIL/") : QStringLiteral("/")) + name;
    };
    for (;;) {
        bool missing = false;
        for (const QString& name : environmentNames) {
            if (exists(extract ? local(name) : remote(name)))
                continue;
            // An installation without its own environment files is an error and not a question, so
            // only a reflect reaches the retry below. run() resets the cursor and passes the
            // exception on.
            if (extract)
                throw QEM_Exception(5001, __LINE__, QStringLiteral(__FILE__), local(name));
            missing = true;
        }
        if (!missing)
            break;
        const int answer = ticked("CH003") ? box(QStringLiteral("MB904003"), tr("中止"), tr("再試行"), tr("無視"))
                                           : box(QStringLiteral("MB904006"), tr("キャンセル"), tr("再試行"));
        if (answer == 0)
            return stop(QStringLiteral("MG904000"));
        if (answer != 1)
            return Step::GoOn;
    }
    QStringList readOnly;
    for (const QString& name : environmentNames)
        if (SetupFileKit::isReadOnly(extract ? remote(name) : local(name)))
            readOnly << (extract ? remote(name) : local(name));
    // One question covers all read-only targets. A refusal ends the whole run here, unlike in
    // settle(), where it skips a single file.
    if (!readOnly.isEmpty()) {
        if (box(QStringLiteral("MB904001"), tr("はい"), tr("いいえ")) != 0)
            return stop(QStringLiteral("MG904000"));
        for (const QString& file : readOnly)
            if (!SetupFileKit::clearReadOnly(file))
                return stop(QStringLiteral("ME904005"));
    }
    if (extract && !makeFolder(transfer))
        return stop(QStringLiteral("ME904001"));
    for (const QString& name : environmentNames) {
        const QString from = extract ? local(name) : remote(name);
        const QString to = extract ? remote(name) : local(name);
        // The subfolder is needed only when SETUP.FIL is in the list, so it is made just before
        // that file is copied.
        if (name == kSetupFil && extract && !makeFolder(transfer + QStringLiteral("/SETFIL")))
            return stop(QStringLiteral("ME904001"));
        // This installation's environment file is kept before the
        // transferred one takes its place: as DOZIRO.BAK, which every later
        // settings write overwrites with the file it writes, and as
        // DOZIRO_REFLECT.BAK, which stays until the next reflect, so that a
        // bad transferred file has a way back.
        if (!extract && name == kIni && exists(to)) {
            // Both backups must succeed before the copy below may overwrite the file; if either
            // fails, the run stops with the current file still in place.
            for (const QString& backup : {QStringLiteral("./DOZIRO.BAK"), QStringLiteral("./DOZIRO_REFLECT.BAK")})
                if (MiscUtil::copyFile(to, backup, 4096) != MiscUtil::CopyOk)
                    return stop(QStringLiteral("ME904007"));
        }
        // The last argument is false because read-only targets were dealt with above; a target
        // that still cannot be written ends the run.
        if (!settle(copy(from, to), from, to, false))
            return Step::Stop;
        // The clean-up runs on the copy, right after it is written, so this installation keeps its
        // own full values.
        if (extract && name == kIni && !cleanTransferCopy(to)) {
            // A copy cleaned in part still names this installation's
            // drives: no later reflect may take it.
            kaldor::removeTree(kaldor::resolvePath(to));
            return stop(QStringLiteral("ME904001"));
        }
    }
    return Step::GoOn;
}

// The two directions differ in what they ask for: an extract needs the complete set of names, a
// reflect is content with at least one file and copies just those present.
G90400Ctrl::Step G90400Ctrl::screenFiles(bool extract)
{
    const QString transfer = transferFolder() + QStringLiteral("/translations");
    auto local = [](const QString& name) { return kTranslations + QLatin1Char('/') + name; };
    auto remote = [&transfer](const QString& name) { return transfer + QLatin1Char('/') + name; };
    QStringList names;
    if (extract) {
        names = screenFileNames();
        // All files are tested before the folder is made, so an incomplete installation leaves
        // nothing in the transfer folder from this group.
        for (const QString& name : names)
            if (!isReadable(local(name)))
                throw QEM_Exception(5001, __LINE__, QStringLiteral(__FILE__), local(name));
        if (!makeFolder(transfer))
            return stop(QStringLiteral("ME904001"));
    } else {
        // The loop is left only with at least one name found or by a cancel. Names cannot pile up
        // over the retries, because another round starts only while the list is still empty.
        for (;;) {
            for (const QString& name : screenFileNames())
                if (exists(remote(name)))
                    names << name;
            if (!names.isEmpty())
                break;
            if (box(QStringLiteral("MB904007"), tr("キャンセル"), tr("再試行")) != 1)
                return stop(QStringLiteral("MG904000"));
        }
    }
    for (const QString& name : names) {
        const QString from = extract ? local(name) : remote(name);
        const QString to = extract ? remote(name) : local(name);
        if (!settle(copy(from, to), from, to, true))
            return Step::Stop;
    }
    return Step::GoOn;
}

// The one entry for both directions; extract is true for copying out to the transfer folder. The
// direction flag and the list of replaced files are set anew before any step, because settle() and
// stop() read them and a list from an earlier run would be reported as this one's.
void G90400Ctrl::run(bool extract)
{
    showMessage(QStringLiteral("MG904001"));
    MiscUtil::setWaitCursor(true);
    m_reflecting = !extract;
    m_replaced.clear();
    Step step = Step::GoOn;
    // The transfer folder of an extract lies on a drive that must be there:
    // on the empty mount point of a drive not mounted nothing is made.
    const QString away = extract ? SetupFileKit::unreachableDrive(transferFolder()) : QString();
    // Setting the step to Stop here keeps all three groups below from running, and the normal end
    // still resets the cursor.
    if (!away.isEmpty()) {
        box(QStringLiteral("ME904011"), QStringLiteral("OK"), QString(), QString(), away);
        step = stop(QStringLiteral("MG904000"));
    }
    // The groups can throw when a file of this installation is missing. The handler only takes the
    // wait cursor away and passes the exception on, so the cursor does not stay behind.
    try {
        if (step == Step::GoOn && ticked("CH001"))
            step = groupFiles(extract);
        if (step == Step::GoOn && ticked("CH002"))
            step = environmentFiles(extract);
        if (step == Step::GoOn && ticked("CH003"))
            step = screenFiles(extract);
    } catch (...) {
        MiscUtil::setWaitCursor(false);
        throw;
    }
    MiscUtil::setWaitCursor(false);
    // After a Stop the message shown by stop() is left standing, so the user can still read why
    // the run ended.
    if (step == Step::GoOn)
        showMessage(QStringLiteral("MG904000"));
}

// ---- events --------------------------------------------------------------------------------

void G90400Ctrl::fkeyEvent(int key)
{
    // Replaces the message of an earlier run before the key is handled; run() then shows its own.
    showMessage(QStringLiteral("MG904000"));
    switch (key) {
    case 2: escapePressed(); break;
    case 6: run(false); break;
    case 8: run(true); break;
    default: break;
    }
}

void G90400Ctrl::menuEvent(int item)
{
    showMessage(QStringLiteral("MG904000"));
    runSetupMenuItem(item, {2, 6, 8});
}

// The previous screen is asked for at the moment of leaving, not remembered from the constructor
// as in G90300Ctrl.
void G90400Ctrl::escapePressed() { leaveTo(previousScreenName()); }
