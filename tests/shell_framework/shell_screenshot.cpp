// Shows a test screen of the framework in a real window - the business
// menu's frame with its function-key bar, menu bar and message line, the
// texts from the built-in screen definitions and the message file - and
// saves a picture of it, so that a person can look at the look.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/shell_screenshot out.png
//   xvfb-run -a -s "-screen 0 800x600x24"   build/tests/shell_screenshot small.png
//
// Writes out.png (the window) and out-screen.png (the whole screen).
#include "AppController.h"
#include "MenuBar.h"
#include "PelApplication.h"
#include "TestScreens.h"
#include "WindowBase.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

namespace {
class ShotCtrl : public WindowBaseController {
public:
    explicit ShotCtrl(WindowBase* window) : WindowBaseController(window)
    {
        addMenu("MN100", 7);
        addSubmenu("MN101", 7, 14);
        addSubmenu("MN102", 7, 15);
        addSubmenu("MN103", 7, 16);
        addMenu("MN200", 8);
        addSubmenu("MN201", 8, 34);
        addMenu("MN300", 9);
        addSubmenu("MN302", 9, 55);
        addMenu("MN500", 11);
        addSubmenu("MN501", 11, 94);
    }
};

class ShotFactory : public WindowFactory {
public:
    ShotFactory() { registerScreen<TestForm, ShotCtrl>("G10100", 1); }
};

void write(const QString& path, const QByteArray& text)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(text);
}
} // namespace

int main(int argc, char** argv)
{
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shell_screenshot.png");
    const QString outAbs = QFileInfo(out).absoluteFilePath();
    // An installation tree of its own: <root>/kaldor/dovo is the program
    // folder and the root stands for drive C:.
    QTemporaryDir dir;
    const QString programDir = dir.path() + QStringLiteral("/kaldor/dovo");
    QDir().mkpath(programDir);
    qputenv("KALDOR_DRIVES", ("C=" + dir.path()).toUtf8());
    QDir::setCurrent(programDir);
    write("VERSION.INI", "5.20.01\n");
    write("DOZIRO.INI", "[ENVSET]\nPkgKBN=0\nSystemENV=1\nCDAreaVer=1\nScreenLANG=02\n"
                        "[DatasetSA01]\nA1=D,C,HD,20240315\n"
                        "[GUI]\nButtonBarBackgroundColor=#E8E8F0\nButtonBarForegroundColor=#000000\n"
                        "ButtonBackground=#D8E4F0\nButtonFontColor=#000000\nMessageBackgroundColor=#FFFFE0\n");
    QDir().mkpath("translations");
    // The message file as the build writes it (Shift-JIS).
    QFile::copy(QStringLiteral(KALDOR_PROGRAM_DIR "/translations/pelkora_02.ini"), "translations/pelkora_02.ini");

    PelApplication app(argc, argv);
    auto* controller = new AppController<ShotFactory>(QStringLiteral("G10100"));
    WindowBase* menu = controller->showStartScreen();
    if (!menu)
        return 2;
    menu->getController()->showMessage("MG301000");
    int status = 0;
    QTimer::singleShot(800, [&] {
        QCoreApplication::processEvents();
        if (!menu->getWindow()->grab().save(outAbs))
            status = 3;
        QString whole = outAbs;
        whole.insert(whole.lastIndexOf(QLatin1Char('.')), QStringLiteral("-screen"));
        QGuiApplication::primaryScreen()->grabWindow(0).save(whole);
        // Screen windows refuse to close, so quit() would be refused too.
        QCoreApplication::exit(status);
    });
    app.exec();
    delete controller;
    return status;
}
