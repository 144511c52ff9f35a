// Screenshots of the settings program's screens for a person to look at:
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/tests/qemsetup_screenshot
//       <program folder> <output folder> [name suffix]
//
// Opens G90100, G90300, G91500, G90200, G90210 and G90220 in turn on the program folder's
// DOZIRO.INI (scripts/run.sh lays one out under run/; the demonstration
// catalogue's install.sh too) and writes <id><suffix>.png for each.
#include "SetupScreens.h"
#include "SetupTables.h"

#include "AppController.h"
#include "LanguageSwitch.h"
#include "PelApplication.h"
#include "WindowBase.h"

#include "Paths.h"

#include <QDir>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <program folder> <output folder> [name suffix]\n", argv[0]);
        return 2;
    }
    installDebugHandler();
    PelApplication app(argc, argv);
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    const QString suffix = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    QDir().mkpath(out);
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    kaldor::setProgramDir(QDir::currentPath());
    SetupTables::install();

    auto* controller = new AppController<WindowFactoryQemsetup>(QStringLiteral("G90100"));
    CLanguageSwitch language(&app, QStringLiteral("pelkora"));
    const QString code = controller->getValue(QStringLiteral("ScreenLANG"), QStringLiteral("ENVSET"));
    language.set(code.isEmpty() ? QStringLiteral("02") : code);

    int status = 0;
    const QStringList ids = {QStringLiteral("G90100"), QStringLiteral("G90300"), QStringLiteral("G91500"),
                             QStringLiteral("G90200"), QStringLiteral("G90210"), QStringLiteral("G90220")};
    int next = 0;
    std::function<void()> step = [&] {
        if (next == ids.size()) {
            QCoreApplication::exit(status);
            return;
        }
        const QString id = ids.at(next++);
        WindowBase* w = controller->showScreen(id, 1);
        QTimer::singleShot(800, &app, [&, w, id] {
            if (!w || !w->getWindow()->grab().save(out + QLatin1Char('/') + id + suffix + QStringLiteral(".png"), "PNG"))
                status = 1;
            step();
        });
    };
    QTimer::singleShot(0, &app, step);
    QCoreApplication::exec();
    delete controller;
    return status;
}
