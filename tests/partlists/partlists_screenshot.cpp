// Screenshots of the new part-number list G20200, the part-number list
// G20300 (each with a search result) and the saved-data recall G20500 for a
// person to look at:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/partlists_screenshot
//       <program folder> <output folder>
//
// The program folder holds DOZIRO.INI and translations/ as kmain's does on
// the demonstration catalogue; one saved look-up is written into its
// ../SAVE/ first. G20200.png, G20300.png and G20500.png are written into
// the output folder.
#include "AppController.h"
#include "ButtonBar.h"
#include "KmainScreens.h"
#include "PelApplication.h"
#include "PooledWindowFactory.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include "CommonData.h"
#include "G501310Record.h"

#include "Paths.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QSpinBox>
#include <QTest>

#include <cstdio>

namespace {

// Starts the program on a given folder, opens three screens from the business menu by clicking
// their function-key buttons, and saves a picture of the whole primary screen for each. main first
// writes one saved look-up, so that the recall screen has a row to show. Choices that normally
// come from other list screens are put into CommonData, and screenRestored is then called with
// that list's name, which starts the hand-over. Fixed waits give the windows time to paint before
// shoot grabs the screen.
bool shoot(const QString& file)
{
    QTest::qWait(800);
    return QGuiApplication::primaryScreen()->grabWindow(0).save(file, "PNG");
}

// A null window or a missing button skips the click, but the wait still runs.
void press(WindowBase* w, int key)
{
    if (QPushButton* b = w ? w->getButtonBar()->getButton(key) : nullptr)
        QTest::mouseClick(b, Qt::LeftButton);
    QTest::qWait(400);
}

void saveOneLookUp()
{
    QDir().mkpath(kaldor::resolvePath(QStringLiteral("../SAVE")));
    CG501310 record;
    record.setHeader1(QStringLiteral("2"));
    record.setHeader3(QStringLiteral("20240601101010"));
    record.setHeader4(QStringLiteral("01"));
    // The id and serial are set before the paths are made, because the file names are built from
    // them, as in 20240601101010_01.
    record.setDefaultSaveDir();
    record.makeVehicleFilePath();
    record.makePartsFilePath();
    SavedVehicleInfo& v = record.vehicle();
    v.VIN = QStringLiteral("JKD0000000A000001");
    v.FrameNoK = QStringLiteral("ABC12");
    v.FrameNo = QStringLiteral("100001");
    v.CatalogCD = QStringLiteral("1201A1");
    v.CarName = QStringLiteral("ｱﾙﾃｨｽ");
    v.Memo = QStringLiteral("お客様の見積り");
    record.saveSyaryo();
    record.saveKanri();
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
    // The output folder is made absolute before setCurrent changes the working directory; a
    // relative argument would otherwise end up inside the program folder.
    const QString out = QDir(QString::fromLocal8Bit(argv[2])).absolutePath();
    QDir().mkpath(out);
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    kaldor::setProgramDir(QDir::currentPath());
    // Comes after setProgramDir, so that the relative save path is resolved with the program
    // folder already set.
    saveOneLookUp();

    auto* controller = new AppController<WindowFactoryKmain>(QStringLiteral("G10100"));
    WindowBase* menu = controller->showStartScreen();
    if (!menu)
        return 1;
    QCoreApplication::postEvent(&app, new QEvent(PelApplication::DeferredLoadEvent));
    QTest::qWait(800);
    bool ok = true;

    press(menu, 4);
    if (WindowBase* w = controller->pool()->getScreen(QStringLiteral("G20200"))) {
        press(w, 2);
        CommonData* d = CommonData::instance();
        // The four lists are parallel, with entry 0 of each describing the same catalogue.
        d->catalogCDList = QStringList{QStringLiteral("1201A1")};
        d->carNameList = QStringList{QStringLiteral("ｱﾙﾃｨｽ")};
        d->periodFromList = QStringList{QStringLiteral("201301")};
        d->periodToList = QStringList{QStringLiteral("999999")};
        w->getController()->screenRestored(QStringLiteral("G30110"));
        w->form()->findChild<QSpinBox*>(QStringLiteral("IN002"))->setValue(2000);
        w->form()->findChild<QSpinBox*>(QStringLiteral("IN003"))->setValue(1);
        press(w, 10);
        // shoot stands to the left of &&, so a picture is still taken after an earlier one failed,
        // while the failure stays in ok.
        ok = shoot(out + QStringLiteral("/G20200.png")) && ok;
        w->getController()->gotoStartScreen();
        QTest::qWait(400);
    }
    press(menu, 5);
    if (WindowBase* w = controller->pool()->getScreen(QStringLiteral("G20300"))) {
        CommonData::instance()->selectedNameCodes = QStringList{QStringLiteral("11041")};
        CommonData::instance()->selectedPartNames = QStringList{QStringLiteral("ｶﾞｽｹｯﾄ")};
        w->getController()->screenRestored(QStringLiteral("G30710"));
        ok = shoot(out + QStringLiteral("/G20300.png")) && ok;
        w->getController()->gotoStartScreen();
        QTest::qWait(400);
    }
    press(menu, 7);
    if (controller->pool()->getScreen(QStringLiteral("G20500")))
        ok = shoot(out + QStringLiteral("/G20500.png")) && ok;
    delete controller;
    // Exit status 0 means no attempted picture failed to save, 1 that one did or the menu did not
    // open, and 2 that arguments were missing.
    return ok ? 0 : 1;
}
