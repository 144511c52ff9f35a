// Screenshots of the where-used list G20100 (with a search result) and of
// the recorded-number selection G20110 for a person to look at:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/g20100_screenshot
//       <program folder> <output folder>
//
// The program folder holds DOZIRO.INI and translations/ as kmain's does
// (scripts/run.sh lays one out under run/); G20100.png and G20110.png are
// written into the output folder.
#include "AppController.h"
#include "ButtonBar.h"
#include "KmainScreens.h"
#include "PelApplication.h"
#include "PooledWindowFactory.h"
#include "WindowBase.h"

#include "Paths.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

bool shoot(const QString& file)
{
    QTest::qWait(800);
    return QGuiApplication::primaryScreen()->grabWindow(0).save(file, "PNG");
}

void press(WindowBase* w, int key)
{
    if (QPushButton* b = w ? w->getButtonBar()->getButton(key) : nullptr)
        QTest::mouseClick(b, Qt::LeftButton);
    QTest::qWait(400);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <program folder> <output folder>\n", argv[0]);
        return 2;
    }
    installDebugHandler();
    PelApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString out = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(out);
    QDir::setCurrent(folder);
    kaldor::setProgramDir(QDir::currentPath());

    auto* controller = new AppController<WindowFactoryKmain>(QStringLiteral("G10100"));
    WindowBase* menu = controller->showStartScreen();
    if (!menu)
        return 1;
    QCoreApplication::postEvent(&app, new QEvent(PelApplication::DeferredLoadEvent));
    QTest::qWait(800);
    press(menu, 3);
    WindowBase* where = controller->pool()->getScreen(QStringLiteral("G20100"));
    if (!where)
        return 1;
    for (const char* p : {"1104154G10", "4412254G00", "0890110199", "9999999999"}) {
        const QString n = QLatin1String(p);
        QTest::keyClicks(where->form()->findChild<QLineEdit*>(QStringLiteral("IN001")), n.left(5));
        QTest::keyClicks(where->form()->findChild<QLineEdit*>(QStringLiteral("IN002")), n.mid(5));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    press(where, 10);
    bool ok = shoot(out + QStringLiteral("/G20100.png"));
    press(where, 12);
    ok = shoot(out + QStringLiteral("/G20110.png")) && ok;
    delete controller;
    return ok ? 0 : 1;
}
