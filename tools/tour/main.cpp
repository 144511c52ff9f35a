// tour OUT [SCREEN ...]: walks kmain's screens on the demonstration
// catalogue in this process and writes one PNG per screen, named by the
// screen id, into OUT (all steps of TourSteps.cpp, or only the screens
// named). For people to look at, run it under Xvfb:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tools/tour/tour shots/
//
// With QT_QPA_PLATFORM=offscreen it runs without a display.
#include "qemtoolkit.h"
#include "Tour.h"
#include "ProgramTour.h"

#include "InputGrab.h"
#include "ScreensDefinition.h"
#include "PelApplication.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include "Paths.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPixmap>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT [SCREEN ...]\n", argv[0]);
        return 64;
    }
    installDebugHandler();
    setDebugMode(false);
    PelApplication app(argc, argv);
    // kmain initialises the vector toolkit shortly after its start; the
    // tour does it at once.
    ZRInitialize();
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QStringList wanted;
    for (int i = 2; i < argc; ++i)
        wanted << QString::fromLocal8Bit(argv[i]);
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "tour: cannot make %s\n", qPrintable(out));
        return 1;
    }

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
            QTest::qWait(500);
        }
        Tour tour(*demo);
        step.walk(tour);
        // Later steps build on this one; only the shot is left out.
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(step.shot)))
            continue;
        // A shot of a later state of a screen is named "<screen id>_<state>".
        WindowBase* screen = demo->screen(QString::fromLatin1(step.shot).section(QLatin1Char('_'), 0, 0));
        QWidget* window = screen && screen->getWindow() ? static_cast<QWidget*>(screen->getWindow()) : demo->mainWindow();
        const QString file = out + QLatin1Char('/') + QLatin1String(step.shot) + QStringLiteral(".png");
        if (!screen || !window || !window->grab().save(file, "PNG")) {
            std::fprintf(stderr, "tour: %s was not reached\n", step.shot);
            ++failures;
            continue;
        }
        std::printf("%s\n", qPrintable(file));
    }
    demo.reset();
    // Then the screens of the reception and the restore program.
    failures += tourReceptionPrograms(out, wanted);
    return failures ? 1 : 0;
}
