#include "InstallTour.h"

#include "CheckEnv.h"
#include "G91300.h"
#include "G91310Impl.h"
#include "InstInf.h"
#include "InstScreensDef.h"

#include "UpdateDlg.h"
#include "UpdaterApp.h"

#include "ProgramLook.h"

#include "Dialogs.h"
#include "LockFile.h"
#include "Paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QComboBox>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <cstdio>
#include <memory>

namespace {

// The process-wide state the installer and the updater change, put back
// when the walk ends.
class Scene {
public:
    explicit Scene(const QString& root) : m_previous(QDir::currentPath())
    {
        for (const char* v : {"XDG_DATA_HOME", "XDG_DESKTOP_DIR", "KALDOR_DRIVES"})
            m_env.append({v, qgetenv(v), qEnvironmentVariableIsSet(v)});
        // The menu entries and the desktop link of the installation.
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + QStringLiteral("/xdg/data")));
        qputenv("XDG_DESKTOP_DIR", QFile::encodeName(root + QStringLiteral("/xdg/desktop")));
    }
    ~Scene()
    {
        kaldor::Dialogs::clearHandler();
        CCheckEnv::setFreeSpaceQuery({});
        CInstInf::destroy();
        CInstScreensDef::destroy();
        CUpdaterApp::clearMessageTable();
        CUpdaterApp::setLauncher({});
        for (const auto& e : m_env) {
            if (e.set)
                qputenv(e.name, e.value);
            else
                qunsetenv(e.name);
        }
        QDir::setCurrent(m_previous);
        kaldor::DriveTable::instance().reload();
    }

private:
    struct Env {
        const char* name;
        QByteArray value;
        bool set;
    };
    QList<Env> m_env;
    QString m_previous;
};

using Visit = std::function<bool(const QString&, QWidget*)>;

class Shots {
public:
    Shots(const QString& out, const QString& suffix, const Reached& reached, const Visit& visit)
        : m_out(out), m_suffix(suffix), m_reached(reached), m_visit(visit)
    {
    }

    // "<id><suffix>.png", or the window to the visitor; false when it
    // cannot be written or the visitor refuses it. A screen that a walk
    // before this one has taken already is "<id>_<walk><suffix>.png".
    bool take(const QString& program, const QString& id, QWidget* window, const QString& walk = QString())
    {
        const QString name = m_taken.contains(id) && !walk.isEmpty() ? id + QLatin1Char('_') + walk : id;
        m_taken.insert(id);
        if (m_visit) {
            if (!m_visit(id, window))
                return false;
            if (m_reached)
                m_reached(program, id);
            return true;
        }
        const QString file = m_out + QLatin1Char('/') + name + m_suffix + QStringLiteral(".png");
        if (!window->grab().save(file, "PNG")) {
            std::fprintf(stderr, "tour: %s %s%s: the picture cannot be written\n", qPrintable(program), qPrintable(name),
                         qPrintable(m_suffix));
            return false;
        }
        std::printf("%s\n", qPrintable(file));
        if (m_reached)
            m_reached(program, id);
        return true;
    }

private:
    QString m_out, m_suffix;
    Reached m_reached;
    Visit m_visit;
    QSet<QString> m_taken;
};

QString pageId(int page) { return QStringLiteral("G91310_%1").arg(page, 2, 10, QLatin1Char('0')); }

// An installation medium (the working folder) with the program, the
// settings files of the system kinds and a set-up medium on E:; the target
// drives C: and D: fixed, N: the server, A: a floppy drive without a disk.
void writeMedium(const QString& root, bool domestic)
{
    const QByteArray folder = domestic ? "kaldor/" : "vedazuv3/";
    QByteArray ini = "[DISK]\nFREESPACE=200000000\n"
                     "[CHECK]\nEXEFILE=kaldor/dovo/kmain\nINIFILE=kaldor/dovo/DOZIRO.INI\n"
                     "[DIR]\nkaldor/dovo\nkaldor/temp\nkaldor/setfil\nkaldor/groupfil\n"
                     "[COPYFILE]\nU:kaldor/dovo/kmain\nK:kaldor/dovo/DOZIRO.INI\n"
                     "[HANBAI]\nK:kaldor/setfil/hanbai.dat\n"
                     "[BUHIN]\nK:kaldor/setfil/buhin.dat\n"
                     "[ICON]\nFILE=kaldor/dovo/kmain\nNAME=Kaldor\nDIR=kaldor/dovo\nGROUP=Kaldor\n"
                     "[GRPSETUP]\nNEWVER=GCODE.D,GHINMEI.D\n"
                     "[SETUP]\nsetup/other.ini\n";
    ini.replace("kaldor/", folder);
    const QString medium = root + QStringLiteral("/medium");
    putTourFile(medium + QStringLiteral("/install.ini"), ini);
    putTourFile(medium + QStringLiteral("/qemsys/dovo/DOZIRO.INI"),
        QByteArray("[ENVSET]\nPkgKBN=") + (domestic ? "0" : "1") + "\nSystemKBN=0\nSystemENV=0\nServerDrive=\n");
    for (const char* f : {"dovo/kmain", "setfil/hanbai.dat", "setfil/buhin.dat"})
        putTourFile(medium + QStringLiteral("/qemsys/") + QLatin1String(f), f);
    putTourFile(root + QStringLiteral("/e/GCODE.D"), "gcode");
    putTourFile(root + QStringLiteral("/e/GHINMEI.D"), "ghinmei");
    putTourFile(root + QStringLiteral("/e/setup/other.ini"), "other");
    putTourFile(root + QStringLiteral("/n/") + QLatin1String(folder) + QStringLiteral("dovo/DOZIRO.INI"), "[ENVSET]\n");
    putTourFile(root + QStringLiteral("/pictures/menu.png"), "png");
    for (const char* d : {"c", "d", "n", "nofloppy"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(d));
    auto& drives = kaldor::DriveTable::instance();
    drives.clear();
    drives.set(QLatin1Char('A'), root + QStringLiteral("/nofloppy"), kaldor::DriveKind::Removable);
    drives.set(QLatin1Char('C'), root + QStringLiteral("/c"));
    drives.set(QLatin1Char('D'), root + QStringLiteral("/d"));
    drives.set(QLatin1Char('E'), root + QStringLiteral("/e"), kaldor::DriveKind::Cdrom);
    drives.set(QLatin1Char('N'), root + QStringLiteral("/n"), kaldor::DriveKind::Remote);
    QDir::setCurrent(medium);
}

// One run of the wizard: every page it raises is taken as it comes up
// (the pages of the workers go by on their own). The clicks lead through
// the pages as a clerk answers them; false when a page does not come.
class WizardRun {
public:
    // walk: the name of this run's pictures of pages an earlier run took.
    WizardRun(Shots& shots, bool domestic, const QString& walk = QString())
        : m_shots(shots), m_domestic(domestic), m_walk(walk)
    {
        CInstInf::destroy();
        CInstScreensDef::destroy();
        m_wizard = std::make_unique<G91310Impl>();
        // The button stack changes last when a page is raised.
        QObject::connect(m_wizard->WS002, &QStackedWidget::currentChanged, m_wizard.get(),
                         [this] { take(m_wizard->currentPage()); });
        m_wizard->show();
        (void)QTest::qWaitForWindowExposed(m_wizard.get(), 2000);
        take(0);
    }
    ~WizardRun()
    {
        // The workers of the pages passed use the wizard until they end.
        if (m_wizard->isVisible())
            m_wizard->G91310::reject();
    }

    G91310Impl& wizard() { return *m_wizard; }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // A radio button reacts to clicks on its indicator and its text only.
    void check(QRadioButton* r) { QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2)); }
    bool reaches(int page)
    {
        if (QTest::qWaitFor([&] { return m_wizard->currentPage() == page; }, 20000))
            return true;
        std::fprintf(stderr, "tour: qeminstall (%s package) %s was not reached (on %s)\n",
                     m_domestic ? "domestic" : "overseas", qPrintable(pageId(page)),
                     qPrintable(pageId(m_wizard->currentPage())));
        return false;
    }

private:
    void take(int page)
    {
        // Each page once a run: a page raised again (back) is not taken anew.
        if (m_taken.contains(page))
            return;
        m_taken.append(page);
        m_shots.take(QStringLiteral("qeminstall"), pageId(page), m_wizard.get(), m_walk);
    }

    Shots& m_shots;
    bool m_domestic;
    QString m_walk;
    std::unique_ptr<G91310Impl> m_wizard;
    QList<int> m_taken;
};

int walkWizard(const QString& root, Shots& shots, bool domestic)
{
    writeMedium(root, domestic);
    kaldor::Dialogs::setHandler([root](const kaldor::Dialogs::Request& r) {
        kaldor::Dialogs::Reply reply;
        reply.answer = kaldor::Dialogs::Answer::Yes;
        if (r.kind == kaldor::Dialogs::Kind::OpenFile)
            reply.path = root + QStringLiteral("/pictures/menu.png");
        return reply;
    });
    CCheckEnv::setFreeSpaceQuery([](const QString&, quint64* bytes) {
        *bytes = 1ull << 40;
        return true;
    });
    int failures = 0;
    {
        // The splash window, then a first installation: the domestic one as
        // a parts dealer (its ordering-system page), the overseas one on D:
        // with own background pictures.
        {
            G91300Impl splash;
            splash.show();
            (void)QTest::qWaitForWindowExposed(&splash, 2000);
            QTest::qWait(50);
            if (!shots.take(QStringLiteral("qeminstall"), QStringLiteral("G91300"), &splash))
                ++failures;
        }
        WizardRun run(shots, domestic);
        G91310Impl& w = run.wizard();
        run.click(w.BT011);
        bool ok = true;
        if (domestic) {
            ok = run.reaches(6);
            if (ok) {
                run.check(w.RB072);
                run.click(w.BT071);
                ok = run.reaches(7);
            }
            if (ok) {
                run.click(w.BT081);
                ok = run.reaches(18);
            }
            if (ok) {
                run.click(w.BT191);
                ok = run.reaches(10);
            }
        } else {
            ok = run.reaches(2);
            if (ok) {
                w.CB030->setCurrentText(QStringLiteral("D:"));
                run.click(w.BT031);
                ok = run.reaches(7);
            }
            if (ok) {
                run.click(w.BT081);
                ok = run.reaches(10);
            }
        }
        if (ok) {
            run.check(w.RB110);
            run.click(w.BT111);
            ok = run.reaches(11);
        }
        if (ok) {
            w.CB120->setCurrentText(QStringLiteral("E:"));
            run.click(w.BT121);
            ok = run.reaches(domestic ? 15 : 13);
        }
        if (ok && !domestic) {
            run.check(w.RB140);
            run.click(w.BT141);
            ok = run.reaches(14);
            if (ok) {
                run.click(w.BT153);
                run.click(w.BT151);
                ok = run.reaches(15);
            }
        }
        failures += ok ? 0 : 1;
    }
    {
        // Again on the installed system: the page that says so.
        WizardRun run(shots, domestic, QStringLiteral("installed"));
        G91310Impl& w = run.wizard();
        run.click(w.BT011);
        if (!domestic) {
            if (run.reaches(2)) {
                w.CB030->setCurrentText(QStringLiteral("D:"));
                run.click(w.BT031);
            }
        }
        failures += run.reaches(4) ? 0 : 1;
    }
    {
        // A drive without the space the installation needs.
        CCheckEnv::setFreeSpaceQuery([](const QString&, quint64* bytes) {
            *bytes = 10;
            return true;
        });
        WizardRun run(shots, domestic, QStringLiteral("nospace"));
        G91310Impl& w = run.wizard();
        run.click(w.BT011);
        if (!domestic && run.reaches(2))
            run.click(w.BT031);
        failures += run.reaches(5) ? 0 : 1;
    }
    return failures;
}

// binrefresh's dialog as a client one version behind its server sees it.
int showUpdateDialog(const QString& root, Shots& shots, bool domestic)
{
    const QString prog = root + QStringLiteral("/client/dovo");
    const char* messages = domestic ? "binrefr_00.ini" : "binrefr_01.ini";
    QDir().mkpath(prog + QStringLiteral("/translations"));
    QFile::copy(QStringLiteral(KALDOR_PROGRAM_DIR "/translations/") + QLatin1String(messages),
                prog + QStringLiteral("/translations/") + QLatin1String(messages));
    putTourFile(prog + QStringLiteral("/DOZIRO.INI"),
        QByteArray("[ENVSET]\nPkgKBN=") + (domestic ? "0" : "1") + "\nSystemENV=3\nServerDrive=S\n");
    putTourFile(prog + QStringLiteral("/VERSION.INI"), "V01.00.00-001\n");
    putTourFile(root + QStringLiteral("/server/") + QLatin1String(domestic ? "" : "VEDAZUV3/")
            + QStringLiteral("QEMDATA/DOVO/VERSION.INI"),
        "V01.00.00-002\n");
    kaldor::DriveTable::instance().clear();
    kaldor::DriveTable::instance().set(QLatin1Char('S'), root + QStringLiteral("/server"), kaldor::DriveKind::Remote);
    CUpdaterApp::setLauncher([](const QString&, const QStringList&) {});
    // The locks of this client alone: the dialog as it shows while kmain is
    // not running, whatever else runs on the machine.
    kaldor::NamedMutex::setLockFolder(root + QStringLiteral("/locks"));
    QDir().mkpath(root + QStringLiteral("/locks"));
    CUpdaterApp updater;
    if (updater.start(prog) != CUpdaterApp::Start::UpdateDue) {
        std::fprintf(stderr, "tour: binrefresh (%s package): no update is due, the dialog was not reached\n",
                     domestic ? "domestic" : "overseas");
        kaldor::NamedMutex::setLockFolder(QString());
        return 1;
    }
    CUpdateDlg dialog(&updater);
    dialog.show();
    (void)QTest::qWaitForWindowExposed(&dialog, 2000);
    QTest::qWait(100);
    const bool ok = shots.take(QStringLiteral("binrefresh"), QStringLiteral("UpdateDlg"), &dialog);
    dialog.hide();
    kaldor::NamedMutex::setLockFolder(QString());
    return ok ? 0 : 1;
}

} // namespace

QStringList installerScreens()
{
    QStringList ids{QStringLiteral("G91300")};
    for (int page : G91310::pageIds())
        ids << pageId(page);
    return ids;
}

int tourInstallerAndUpdater(const QString& out, bool domestic, const Reached& reached, const Visit& visit)
{
    // qeminstall and binrefresh are plain widget programs: they draw in the
    // toolkit's style and the platform's font, whatever program this
    // process showed before.
    const QFont previousFont = QApplication::font();
    const ProgramLook::Style previousStyle = ProgramLook::currentStyle();
    ProgramLook::useStyle(ProgramLook::Style::Toolkit);
    QApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    // The overseas packages carry the installer's English texts.
    QTranslator english;
    const bool translated =
        !domestic && english.load(QStringLiteral("install_01.qm"), QStringLiteral(KALDOR_PROGRAM_DIR));
    if (translated)
        QCoreApplication::installTranslator(&english);
    Shots shots(out, QLatin1String(domestic ? "" : "_EU"), reached, visit);
    int failures = 0;
    {
        QTemporaryDir tmp;
        const QString root = QFileInfo(tmp.path()).canonicalFilePath();
        Scene scene(root);
        failures += walkWizard(root, shots, domestic);
    }
    {
        QTemporaryDir tmp;
        const QString root = QFileInfo(tmp.path()).canonicalFilePath();
        Scene scene(root);
        failures += showUpdateDialog(root, shots, domestic);
    }
    if (translated)
        QCoreApplication::removeTranslator(&english);
    QApplication::setFont(previousFont);
    ProgramLook::useStyle(previousStyle);
    return failures;
}
