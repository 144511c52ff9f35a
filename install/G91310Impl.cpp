/*
 * Runs the install wizard: it turns the pages, stores the user's choices in CInstInf and starts
 * the worker threads. m_step is a position in a page sequence that pageForStep() picks by
 * installation kind and market. next() evaluates the current page, advances and posts StartWorker;
 * customEvent() then starts the worker that belongs to the new page, if it has one. The workers
 * report back by events, which turn the page or end the wizard through fail(). Worker objects live
 * on until the destructor, which waits for them first.
 */
#include "G91310Impl.h"

#include "CheckEnv.h"
#include "CopySetupFile.h"
#include "CopySystemFile.h"
#include "CreateShortcut.h"
#include "InstInf.h"
#include "InstScreensDef.h"
#include "InstUtil.h"

#include <Dialogs.h>
#include <Paths.h>
#include <Runner.h>

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

QString title()
{
    return CInstScreensDef::instance()->getTitle(QStringLiteral("G91310"));
}

QString message(const char* id)
{
    return CInstScreensDef::instance()->getMessage(QLatin1String(id));
}

// The numbers are those of the Windows call GetDriveType. fillDriveList() takes its types in this
// form.
int driveType(kaldor::DriveKind kind)
{
    switch (kind) {
    case kaldor::DriveKind::Removable:
        return 2;
    case kaldor::DriveKind::Fixed:
        return 3;
    case kaldor::DriveKind::Remote:
        return 4;
    case kaldor::DriveKind::Cdrom:
        return 5;
    }
    return 0;
}

} // namespace

G91310Impl::G91310Impl(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : G91310(parent, name, modal, flags)
{
    // The title bar offers no way to close the wizard.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setWindowIcon(QIcon(QPixmap::fromImage(CInstScreensDef::windowIcon())));
    QSizePolicy p = sizePolicy();
    p.setHorizontalPolicy(QSizePolicy::Fixed);
    p.setVerticalPolicy(QSizePolicy::Fixed);
    setSizePolicy(p);

    // From here on the messages replace the placeholders that the base constructor has set.
    setWindowTitle(title());
    LB000->setText(title());
    LB010->setText(message("MG913001"));
    LB030->setText(message("MG913005"));
    LB040->setText(message("MG913002"));
    LB050->setText(message("MG913013"));
    LB070->setText(message("MG913003"));
    LB080->setText(message("MG913004"));
    LB090->setText(message("MG913006"));
    LB130->setText(message("MG913006"));
    LB100->setText(message("MG913007"));
    LB110->setText(message("MG913008"));
    LB120->setText(message("MG913009"));
    LB140->setText(message("MG913010"));
    LB150->setText(message("MG913011"));
    LB160->setText(message("MG913012"));
    LB190->setText(message("MG913023"));
    // Page 18 opens with RB191 checked, so its caption is the right one to begin with.
    // RadioCheck() changes it later.
    LB191->setText(message("MG913024").replace(QLatin1String("%1"), RB191->text()));
    LB091->clear();
    LB131->clear();
    PB090->setTextVisible(false);
    PB130->setTextVisible(false);
    // Stays off until showDialogMenu() or showDialogOther() has a picture.
    BT151->setEnabled(false);

    bool ok = false;
    double space = CInstInf::instance()->getValue(QStringLiteral("FREESPACE"), QStringLiteral("DISK")).toDouble(&ok);
    // An absent or non-numeric setting counts as 0 and is shown as such.
    if (!ok)
        space = 0;
    // Turns bytes into megabytes: 524288000 / 1048576 is shown as "500", since the 'g' format
    // drops trailing zeros.
    LB060->setText(message("MG913014").replace(QLatin1String("%1"), QString::number(space / 1048576.0, 'g', 10)));

    // "Back" is hidden where it would lead to the check on page 3 or past it to nothing worth
    // changing. A domestic run has no drive page before the check; otherwise page 7 can follow
    // page 3 directly.
    if (CInstInf::instance()->isDomestic()) {
        BT050->hide();
        BT060->hide();
    } else {
        BT080->hide();
    }

    // Fixed drives for the installation, network drives for the server, and with -1 every drive
    // for the group setup.
    CB030->addItems(fillDriveList({3}));
    CB080->addItems(fillDriveList({4}));
    CB080->setEnabled(false);
    CB120->addItems(fillDriveList({-1}));

    for (QPushButton* b : {BT012, BT032, BT052, BT062, BT072, BT082, BT192})
        connect(b, &QPushButton::clicked, this, [this] { cancel(); });
    for (QPushButton* b : {BT050, BT060, BT080, BT120, BT150, BT190})
        connect(b, &QPushButton::clicked, this, [this] { back(); });
    for (QPushButton* b : {BT011, BT031, BT051, BT071, BT081, BT111, BT121, BT141, BT151, BT191})
        connect(b, &QPushButton::clicked, this, [this] { next(); });
    connect(BT163, &QPushButton::clicked, this, [this] { end(); });
    connect(BT153, &QPushButton::clicked, this, [this] { showDialogMenu(); });
    connect(BT154, &QPushButton::clicked, this, [this] { showDialogOther(); });
    // toggled also comes when code changes the choice, as showWidget() does for page 18. The
    // clicked signals below do not come from setChecked().
    connect(RB190, &QRadioButton::toggled, this, [this](bool on) { RadioCheck(on); });
    connect(RB191, &QRadioButton::toggled, this, [this](bool on) { RadioCheck(on); });
    for (QRadioButton* r : {RB070, RB071, RB072})
        connect(r, &QRadioButton::clicked, this, [this] { RadioButtonClicked2(); });
    for (QRadioButton* r : {RB080, RB081, RB082})
        connect(r, &QRadioButton::clicked, this, [this] { RadioButtonClicked3(); });
    for (QRadioButton* r : {RB110, RB111})
        connect(r, &QRadioButton::clicked, this, [this] { RadioButtonClicked4(); });
    for (QRadioButton* r : {RB140, RB141})
        connect(r, &QRadioButton::clicked, this, [this] { RadioButtonClicked5(); });
    for (QRadioButton* r : {RB190, RB191})
        connect(r, &QRadioButton::clicked, this, [this] { RadioButtonClicked8(); });
}

// The wait must come first: destroying a QThread that still runs ends the whole program. The
// workers also hold pointers to this wizard and its widgets, which exist until the base class is
// destroyed.
G91310Impl::~G91310Impl()
{
    finishWorkers();
    delete m_checkEnv;
    delete m_copySystem;
    delete m_shortcut;
    delete m_copySetup;
}

// A worker uses the wizard until its thread ends: wait for it.
void G91310Impl::finishWorkers()
{
    // A pointer stays null until its worker has been started. The wait blocks this thread, so a
    // worker must not in turn wait for the wizard.
    for (QThread* t : std::initializer_list<QThread*>{m_checkEnv, m_copySystem, m_shortcut, m_copySetup})
        if (t)
            t->wait();
}

// The same step means different pages in different sequences: step 2 is page 6 in dom1, 4 in dom2
// and 3 in ovs1. Kind 2 uses dom2 whatever the market. The step is clamped, so one beyond the end
// gives the last page, 15.
int G91310Impl::pageForStep(int step) const
{
    static const QList<int> dom1{0, 3, 6, 7, 18, 8, 9, 10, 11, 12, 15};
    static const QList<int> dom2{0, 3, 4, 6, 7, 18, 8, 9, 10, 11, 12, 15};
    static const QList<int> dom3{0, 3, 4, 18, 8, 9, 10, 11, 12, 15};
    static const QList<int> ovs1{0, 2, 3, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    static const QList<int> ovs3{0, 2, 3, 4, 8, 9, 10, 11, 12, 13, 14, 15};
    CInstInf* inf = CInstInf::instance();
    const int kind = inf->installKind();
    const bool domestic = inf->isDomestic();
    const QList<int>& seq = kind == 2 ? dom2 : kind == 3 ? (domestic ? dom3 : ovs3) : (domestic ? dom1 : ovs1);
    return seq.at(qBound(0, step, int(seq.size()) - 1));
}

int G91310Impl::currentPage() const
{
    // Falls back to page 0 when the stack has no current index.
    return pageIds().value(WS001->currentIndex(), 0);
}

// The pages on which a worker runs; reject() does nothing on them.
bool G91310Impl::workerPage() const
{
    const int page = currentPage();
    return page == 3 || page == 8 || page == 9 || page == 12;
}

QStringList G91310Impl::fillDriveList(const QList<int>& types) const
{
    QStringList out;
    const kaldor::DriveTable& table = kaldor::DriveTable::instance();
    for (const kaldor::Drive& d : table.drives()) {
        for (int type : types) {
            if (type == -1 || type == driveType(d.kind)) {
                out.append(QString(d.letter) + QLatin1Char(':'));
                // A drive is listed once even when several of the given types fit it.
                break;
            }
        }
    }
    return out;
}

// Runs before the copy worker starts, so that a gap on the medium is found while the installation
// is still untouched. The list of the chosen system kind is added to the common one: the loops of
// the other two kinds end at once.
bool G91310Impl::checkMediumFiles()
{
    CInstInf* inf = CInstInf::instance();
    QStringList lines;
    for (int i = 0; i < inf->copyFileCount(); ++i)
        lines.append(inf->copyFileEntry(i));
    const int kind = inf->systemKbn();
    for (int i = 0; kind == 1 && i < inf->hanbaiCount(); ++i)
        lines.append(inf->hanbaiEntry(i));
    for (int i = 0; kind == 2 && i < inf->kyohanCount(); ++i)
        lines.append(inf->kyohanEntry(i));
    for (int i = 0; kind == 3 && i < inf->buhinCount(); ++i)
        lines.append(inf->buhinEntry(i));
    for (const QString& line : lines) {
        // The path starts at the third character of a list line. A path that is not a safe
        // relative one gets the same message as an absent file.
        const QString source = inst::mediumSource(line.mid(2));
        if (!inst::isSafeRelative(line.mid(2)) || !QFileInfo::exists(kaldor::resolvePath(source))) {
            showError(message("ME913002").replace(QLatin1String("%1"), source));
            return false;
        }
    }
    return true;
}

int G91310Impl::detectGroupSetupKind(const QString& drive) const
{
    return CCopySetupFile::detectGroupSetupKind(drive);
}

QString G91310Impl::selectImageFile()
{
    return kaldor::Dialogs::getOpenFileName(this, QStringLiteral("open file dialog"), title(), QString(),
                                            QStringLiteral("Bitmap file (*.bmp);;JPEG file (*.jpeg *.jpg);;PNG file (*.png)"));
}

void G91310Impl::showError(const QString& text)
{
    kaldor::Dialogs::critical(this, QStringLiteral("G91310"), title(), text);
}

bool G91310Impl::confirmCancel()
{
    return kaldor::Dialogs::question(this, QStringLiteral("MB913001"), title(), message("MB913001"));
}

// Gives a path in Windows form such as "C:/kaldor/dovo/DOZIRO.INI", with the drive and folder
// chosen at that moment. Call it only once both are settled.
QString G91310Impl::newEnvFile() const
{
    CInstInf* inf = CInstInf::instance();
    return inf->installDrive() + QLatin1Char('/') + inf->installFolder() + QStringLiteral("/dovo/DOZIRO.INI");
}

// Shows a page without touching m_step, which page 5 and the jumps to page 15 rely on.
// showWidget() runs while the old page is still current, so RadioCheck() ignores the toggle that
// page 18 causes.
void G91310Impl::raisePage(int id)
{
    showWidget(id);
    WS001->setCurrentIndex(pageIndex(id));
    WS002->setCurrentIndex(pageIndex(id));
}

void G91310Impl::advance(int positions)
{
    m_step += positions;
    raisePage(pageForStep(m_step));
}

// Escape arrives here. While a worker runs it is ignored; code that must close the wizard even
// then calls G91310::reject() directly.
void G91310Impl::reject()
{
    if (workerPage())
        return;
    G91310::reject();
}

// Closes with accept(), the same result as a finished installation. The rejected result is left to
// failures and Escape.
void G91310Impl::cancel()
{
    if (confirmCancel())
        accept();
}

void G91310Impl::back()
{
    const int page = currentPage();
    m_step -= 1;
    // Steps over page 3 as well, so that the check does not come up again by itself: in ovs3 page
    // 4 is step 3, and 3 - 2 = 1 is the drive page 2. Page 5 needs no such step, because it is
    // shown while m_step still stands on page 3.
    if (page == 4 && !CInstInf::instance()->isDomestic())
        m_step -= 1;
    m_step = qMax(0, m_step);
    raisePage(pageForStep(m_step));
}

// Evaluates the current page, then moves on by one position plus extra, the number of pages to
// leave out. A return inside the switch either keeps the page or has jumped to page 15; in both
// cases no worker is asked for.
void G91310Impl::next()
{
    CInstInf* inf = CInstInf::instance();
    const int page = currentPage();
    int extra = 0;
    switch (page) {
    case 2:
        inf->setInstallDrive(CB030->currentText());
        break;
    case 4:
        // The system kind is already known here, so the page after this one is left out: page 6 in
        // dom2, page 18 in dom3.
        if (inf->systemKbn() == 1 || inf->systemKbn() == 2)
            extra = 1;
        break;
    case 6:
        if (RB070->isChecked() || RB071->isChecked()) {
            inf->setSystemKbn(RB070->isChecked() ? 1 : 2);
            // Page 18 may have set this before the user went back and chose another kind. For kind
            // 3 page 18 follows and sets it itself.
            m_newOrdering = false;
        } else {
            inf->setSystemKbn(3);
        }
        break;
    case 7: {
        // 1 is stand-alone, 2 server and 3 client.
        int env = 1;
        if (RB082->isChecked()) {
            env = 2;
        } else if (RB081->isChecked()) {
            // Only the letter is kept, "S" from "S:", and the server drive is stored that way,
            // while the installation drive keeps its colon. An empty drive list gives an empty
            // letter and ends in the message below.
            const QString drive = CB080->currentText().left(1);
            const QString file = drive + QLatin1Char(':')
                                 + QLatin1String(inf->isDomestic() ? "" : "/VEDAZUV3") + QStringLiteral("/dovo/DOZIRO.INI");
            // A client needs an installed server: for "S" this looks for "S:/dovo/DOZIRO.INI" in a
            // domestic run, otherwise for "S:/VEDAZUV3/dovo/DOZIRO.INI". Without it the page
            // stays, and nothing has been stored yet.
            if (drive.isEmpty() || !QFileInfo(kaldor::resolvePath(file)).isFile()) {
                kaldor::Dialogs::information(this, QStringLiteral("MB913003"), title(), message("MB913003"));
                return;
            }
            inf->setServerDrive(drive);
            env = 3;
        }
        inf->setSystemEnv(env);
        // Page 18 is for system kind 3 only. In dom1 page 7 is step 3, and 3 + 2 = 5 is page 8.
        if (inf->isDomestic() && inf->systemKbn() != 3)
            extra = 1;
        break;
    }
    case 10:
        // The Windows 95 rule (an empty defaultBgnd) has no counterpart here.
        if (RB111->isChecked()) {
            if (inf->isDomestic()) {
                raisePage(15);
                return;
            }
            // Leaves out the group setup pages 11 and 12: in ovs1 page 10 is step 6, and 6 + 3 = 9
            // is page 13.
            extra = 2;
        }
        break;
    case 11: {
        const int kind = detectGroupSetupKind(CB120->currentText());
        // Neither value stands for a group setup that can be copied, so the user stays and may
        // pick another drive. Page 12 asks again with the same selection to give the worker its
        // kind.
        if (kind == 0 || kind == -1) {
            kaldor::Dialogs::information(this, QStringLiteral("MB913002"), title(), message("MB913002"));
            return;
        }
        break;
    }
    case 13:
        // With the standard pictures only their names are written to the new DOZIRO.INI, and the
        // picture page 14 is passed over.
        if (RB141->isChecked()) {
            inst::writeProfileString(QStringLiteral("GUI"), QStringLiteral("G10100Bgnd"), QStringLiteral("kmenu.jpg"), newEnvFile());
            inst::writeProfileString(QStringLiteral("GUI"), QStringLiteral("defaultBgnd"), QStringLiteral("kcommon.jpg"), newEnvFile());
            raisePage(15);
            return;
        }
        break;
    case 14: {
        const QList<QPair<QLabel*, const char*>> images{{LB151, "G10100Bgnd"}, {LB152, "defaultBgnd"}};
        for (const auto& image : images) {
            // The labels hold the chosen paths. An empty one means no choice, and its key in
            // DOZIRO.INI stays as it is.
            const QString path = image.first->text();
            if (path.isEmpty())
                continue;
            // Only the file name is stored: "/home/a/menu.bmp" is copied into the dovo folder and
            // entered as "menu.bmp".
            const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
            const QString destination = kaldor::resolvePath(inf->installDrive() + QLatin1Char('/') + inf->installFolder()
                                                            + QStringLiteral("/dovo/") + name);
            // The entry is written only after its picture has been copied, so it never names a
            // picture whose copy failed here. On failure the page stays; a first picture already
            // copied is simply copied again at the next click.
            if (!inst::copyReplacing(path, destination)) {
                qDebug("%s", qPrintable(path + QLatin1String(QFileInfo::exists(path) ? " file copy failed" : " file not found")));
                return;
            }
            inst::makeWritable(destination);
            inst::writeProfileString(QStringLiteral("GUI"), QLatin1String(image.second), name, newEnvFile());
        }
        break;
    }
    default:
        break;
    }
    advance(1 + extra);
    // The event names the page it was posted for: clicks that come faster
    // than the events are handled must not start a worker twice or on a
    // later page.
    QApplication::postEvent(this, new inst::InstEvent(StartWorker, QString::number(currentPage()), true));
}

void G91310Impl::end()
{
    // Set when page 18 was shown and not taken back on page 6.
    if (m_newOrdering) {
        const QString program = kaldor::resolvePath(QStringLiteral("./QEMSYS/WEX/WEXSETUP.EXE"));
        kaldor::runProgram(program, {}, kaldor::RunMode::Detached);
    }
    accept();
}

void G91310Impl::showDialogMenu()
{
    const QString path = selectImageFile();
    // An empty path means that the dialog gave no file; the earlier choice then stands.
    if (!path.isEmpty())
        LB151->setText(path);
    // One picture is enough to go on.
    BT151->setEnabled(!LB151->text().isEmpty() || !LB152->text().isEmpty());
}

void G91310Impl::showDialogOther()
{
    const QString path = selectImageFile();
    if (!path.isEmpty())
        LB152->setText(path);
    BT151->setEnabled(!LB151->text().isEmpty() || !LB152->text().isEmpty());
}

// Sets the focus for a page about to be shown, and for pages 14 and 18 also their starting state.
// It runs each time such a page is raised, so coming back to page 14 clears the pictures chosen
// before.
void G91310Impl::showWidget(int id)
{
    auto checked = [](std::initializer_list<QRadioButton*> buttons) {
        for (QRadioButton* r : buttons)
            if (r->isChecked())
                r->setFocus();
    };
    switch (id) {
    case 0:
        BT011->setFocus();
        break;
    case 2:
        CB030->setFocus();
        break;
    case 4:
        BT051->setFocus();
        break;
    case 5:
        BT060->setFocus();
        break;
    case 6:
        checked({RB070, RB071, RB072});
        break;
    case 7:
        checked({RB080, RB081, RB082});
        break;
    case 10:
        RB111->setFocus();
        break;
    case 11:
        CB120->setFocus();
        break;
    case 13:
        checked({RB140, RB141});
        break;
    case 14:
        LB151->clear();
        LB152->clear();
        BT151->setEnabled(false);
        BT153->setFocus();
        break;
    case 15:
        BT163->setFocus();
        break;
    case 18:
        // Check RB191 before RB190 is disabled, so that the choice never rests on a disabled
        // button. RB191 is then the only option.
        RB191->setChecked(true);
        RB191->setFocus();
        RB190->setEnabled(false);
        m_newOrdering = true;
        break;
    default:
        break;
    }
}

void G91310Impl::RadioCheck(bool)
{
    if (currentPage() != 18)
        return;
    // One change toggles both buttons and calls this twice. Reading the state rather than the
    // argument gives the same text both times.
    LB191->setText(message("MG913024").replace(QLatin1String("%1"), (RB190->isChecked() ? RB190 : RB191)->text()));
}

void G91310Impl::RadioButtonClicked2()
{
    for (QRadioButton* r : {RB070, RB071, RB072})
        if (r->isChecked())
            r->setFocus();
}

void G91310Impl::RadioButtonClicked3()
{
    for (QRadioButton* r : {RB080, RB081, RB082})
        if (r->isChecked())
            r->setFocus();
    // The server drive matters to a client only.
    CB080->setEnabled(RB081->isChecked());
}

void G91310Impl::RadioButtonClicked4()
{
    (RB110->isChecked() ? RB110 : RB111)->setFocus();
}

void G91310Impl::RadioButtonClicked5()
{
    (RB140->isChecked() ? RB140 : RB141)->setFocus();
}

void G91310Impl::RadioButtonClicked8()
{
    m_newOrdering = true;
    (RB190->isChecked() ? RB190 : RB191)->setFocus();
}

// Ends the wizard after a failed worker. The message comes first, then the wait, because a thread
// may still be running when its event arrives. The base class's reject() is needed, since the
// wizard's own ignores the call on worker pages.
void G91310Impl::fail(const QString& text, const char* debugLine)
{
    showError(text);
    if (debugLine)
        qDebug("%s", debugLine);
    finishWorkers();
    G91310::reject();
}

// Runs on the wizard's thread, although the workers post from theirs, so widgets may be changed
// here. The event types come from several classes and share one switch, so their numbers must
// differ.
void G91310Impl::customEvent(QEvent* event)
{
    const int type = event->type();
    // Null for a plain QEvent, such as those of CCreateShortcut. pathMessage() then uses the
    // general message ME913003, as there is no path to name.
    const auto* withText = dynamic_cast<const inst::InstEvent*>(event);
    const bool hasText = withText && withText->hasText();
    auto pathMessage = [&](const char* id) {
        return hasText ? message(id).replace(QLatin1String("%1"), withText->text()) : message("ME913003");
    };
    switch (type) {
    case StartWorker:
        if (!hasText || withText->text() != QString::number(currentPage()))
            break;
        switch (currentPage()) {
        case 3:
            // The check can be asked for again, after the user went back from page 5 to pick
            // another drive. The old thread must have ended before its object is deleted.
            if (m_checkEnv)
                m_checkEnv->wait();
            delete m_checkEnv;
            m_checkEnv = new CCheckEnv(this);
            m_checkEnv->start();
            break;
        case 8:
            // The copy is started once in the life of the wizard, whatever further events arrive.
            if (m_copySystem)
                break;
            // checkMediumFiles() has already shown the error, so the wizard only has to close.
            if (!checkMediumFiles()) {
                G91310::reject();
                break;
            }
            m_copySystem = new CCopySystemFile(this, PB090, LB091);
            m_copySystem->start();
            break;
        case 9:
            if (!m_shortcut) {
                m_shortcut = new CCreateShortcut(this);
                m_shortcut->start();
            }
            break;
        case 12:
            if (!m_copySetup) {
                const int kind = detectGroupSetupKind(CB120->currentText());
                m_copySetup = new CCopySetupFile(this, CB120->currentText(), kind, PB130, LB131);
                m_copySetup->start();
            }
            break;
        default:
            break;
        }
        break;
    case CCheckEnv::NotEnoughSpace:
        // m_step stays on page 3, so back() from here leads to the page before the check.
        raisePage(5);
        break;
    case CCheckEnv::EnvironmentChecked:
    case CCreateShortcut::ShortcutsMade:
    case CCopySetupFile::Done:
        advance(1);
        break;
    case CCopySystemFile::Done:
        advance(1);
        // Page 9 was reached without next(), so no StartWorker event follows and its worker has to
        // be started here. The test keeps it to a single shortcut thread.
        if (!m_shortcut) {
            m_shortcut = new CCreateShortcut(this);
            m_shortcut->start();
        }
        break;
    case CCopySystemFile::BackupFailed:
        fail(message("ME913001"), nullptr);
        break;
    case CCopySystemFile::DeleteFailed:
        fail(message("ME913003"), "delete \"kbk_kaldor/cdidx\" failed");
        break;
    case CCopySystemFile::MkdirFailed:
        fail(message("ME913003"), "make directory failed");
        break;
    case CCopySystemFile::CopyBackFailed:
        fail(message("ME913003"), "copy directory failed");
        break;
    case CCopySystemFile::SourceMissing:
    case CCopySetupFile::SourceMissing:
        fail(pathMessage("ME913002"), nullptr);
        break;
    case CCopySystemFile::CopyFailed:
        fail(message("ME913003"), "systemfile copy failed");
        break;
    case CCopySetupFile::CopyFailed:
        fail(message("ME913003"), "setupfile copy failed");
        break;
    case CCreateShortcut::ShortcutFailed:
        fail(message("ME913005"), "create shortcut failed");
        break;
    case CCopySystemFile::EnvFileMissing:
        fail(pathMessage("ME913004"), nullptr);
        break;
    default:
        break;
    }
}
