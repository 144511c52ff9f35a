// tour [--quick] OUT [SCREEN ...]: walks the screens of every program on
// the demonstration packages in this process and writes one PNG per
// screen, named by the screen id, into OUT: kmain's and the settings
// program's steps of TourSteps.cpp (the overseas package in English), the
// reception and restore programs, the installer's wizard and binrefresh's
// dialog. For people to look at, run it under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tools/tour/tour shots/
//
// With QT_QPA_PLATFORM=offscreen it runs without a display. A full tour
// fails (status 1) naming every step it did not reach and every screen of
// the programs' screen tables it has no picture of; --quick waits only a
// moment where a screen settles (the check of the test suite).
#include "qemtoolkit.h"
#include "InstallTour.h"
#include "Tour.h"
#include "ProgramTour.h"

#include "BackScreens.h"
#include "InputGrab.h"
#include "KmainScreens.h"
#include "MboxScreens.h"
#include "PelApplication.h"
#include "ScreensDefinition.h"
#include "SetupScreens.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include "Paths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QMap>
#include <QPixmap>
#include <QSet>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <memory>

namespace {

bool isSetup(DemoScreens::Area area) { return area == DemoScreens::Area::SetupJP || area == DemoScreens::Area::SetupEU; }

// The screens each program can show, from its own screen table.
QList<QPair<QString, QStringList>> screenTables()
{
    QStringList kmain;
    for (const KmainScreenInfo& row : kmainScreenTable())
        kmain << QLatin1String(row.id);
    return {{QStringLiteral("kmain"), kmain},
            {QStringLiteral("qemsetup"), WindowFactoryQemsetup::screenIds()},
            {QStringLiteral("qem_mbox"), WindowFactoryQem_mbox::screenIds()},
            {QStringLiteral("qem_back"), WindowFactoryQem_back::screenIds()},
            {QStringLiteral("qeminstall"), installerScreens()},
            {QStringLiteral("binrefresh"), {QStringLiteral("UpdateDlg")}}};
}

// The picture of a screen: its window, or its form where the window shows
// another screen now (a screen that goes back as soon as it is built).
QWidget* pictureOf(WindowBase* screen, QWidget* fallback)
{
    if (!screen)
        return nullptr;
    QWidget* window = screen->getWindow() ? static_cast<QWidget*>(screen->getWindow()) : fallback;
    QWidget* form = screen->getController() ? screen->getController()->form() : nullptr;
    if (form && window && !form->isVisibleTo(window))
        return form;
    return window;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const bool quick = args.removeAll(QStringLiteral("--quick")) > 0;
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: %s [--quick] OUT [SCREEN ...]\n", argv[0]);
        return 64;
    }
    Tour::setQuick(quick);
    installDebugHandler();
    setDebugMode(false);
    PelApplication app(argc, argv);
    // kmain initialises the vector toolkit shortly after its start; the
    // tour does it at once.
    ZRInitialize();
    const QString out = QFileInfo(args.takeFirst()).absoluteFilePath();
    const QStringList wanted = args;
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "tour: cannot make %s\n", qPrintable(out));
        return 1;
    }
    QElapsedTimer clock;
    clock.start();

    QMap<QString, QSet<QString>> pictures;
    const Reached reached = [&pictures](const QString& program, const QString& id) { pictures[program].insert(id); };

    std::unique_ptr<DemoScreens> demo;
    DemoScreens::Area area = DemoScreens::Area::JP;
    int failures = 0;
    const QList<TourStep>& steps = tourSteps();
    for (int i = 0; i < steps.size(); ++i) {
        const TourStep& step = steps.at(i);
        if (!demo || step.area != area) {
            demo.reset();
            area = step.area;
            demo = std::make_unique<DemoScreens>(area, QStringLiteral(KALDOR_DEMO_DIR), QStringLiteral(KALDOR_PROGRAM_DIR));
            // The settings program's areas bring its own screen definitions.
            if (!demo->start()) {
                std::fprintf(stderr, "tour: the program does not start on the demonstration catalogue\n");
                return 1;
            }
            // The screen definitions beyond the start group load after the
            // first screen shows, as in kmain.
            QCoreApplication::postEvent(&app, new QEvent(PelApplication::DeferredLoadEvent));
            QTest::qWait(quick ? 50 : 500);
        }
        Tour tour(*demo);
        step.walk(tour);
        // Later steps build on this one; only the shot is left out.
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(step.shot)))
            continue;
        // A shot of a later state of a screen is named "<screen id>_<state>".
        const QString id = QString::fromLatin1(step.shot).section(QLatin1Char('_'), 0, 0);
        const QString program = QLatin1String(isSetup(step.area) ? "qemsetup" : "kmain");
        QWidget* picture = tour.picture(id) ? tour.picture(id) : pictureOf(demo->screen(id), demo->mainWindow());
        const QString file = out + QLatin1Char('/') + QLatin1String(step.shot) + QStringLiteral(".png");
        if (!picture || !picture->grab().save(file, "PNG")) {
            std::fprintf(stderr, "tour: %s %s was not reached\n", qPrintable(program), step.shot);
            ++failures;
            continue;
        }
        std::printf("%s\n", qPrintable(file));
        reached(program, id);
    }
    demo.reset();
    // Then the screens of the reception and the restore program, in both
    // packages' languages.
    failures += tourReceptionPrograms(out, wanted, QStringLiteral("02"), {}, QString(), reached);
    failures += tourReceptionPrograms(out, wanted, QStringLiteral("01"), {}, QStringLiteral("_EU"), reached);
    // The installer and the updater of both packages.
    if (wanted.isEmpty()) {
        failures += tourInstallerAndUpdater(out, true, reached);
        failures += tourInstallerAndUpdater(out, false, reached);
    }

    // Every screen of every program's table has its picture.
    if (wanted.isEmpty()) {
        for (const auto& table : screenTables()) {
            for (const QString& id : table.second) {
                if (pictures.value(table.first).contains(id))
                    continue;
                std::fprintf(stderr, "tour: %s %s has no picture\n", qPrintable(table.first), qPrintable(id));
                ++failures;
            }
        }
    }
    std::fprintf(stderr, "tour: %d pictures in %.1f s, %d faults\n",
                 int(QDir(out).entryList({QStringLiteral("*.png")}, QDir::Files).size()), clock.elapsed() / 1000.0, failures);
    return failures ? 1 : 0;
}
