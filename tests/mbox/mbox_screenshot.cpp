// Screenshot of the reception program's screens for a person to look at:
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/tests/mbox_screenshot <out folder>
//
// Lays out a temporary installation, opens each screen of qem_mbox through
// its factory (the automatic reception does not start its run) and writes
// <screen id>.png into the folder.
#include "MboxInstall.h"

#include "MboxScreens.h"
#include "ReceptionTables.h"

#include "AppController.h"
#include "LanguageSwitch.h"
#include "PelApplication.h"
#include "ScreenTexts.h"
#include "WindowBase.h"

#include "SystemProperties.h"

#include "Paths.h"

#include <QDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <out folder>\n", argv[0]);
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    MboxInstall inst;
    inst.installProgram();
    qputenv("KALDOR_RECEPTION_DELAY_MS", "86400000");
    inst.enter();
    SystemProperties::setStartFolderOnly(true);
    ReceptionTables::installMbox();
    new PelApplication(argc, argv);
    auto* controller = new AppController<WindowFactoryQem_mbox>("G91210");
    auto* language = new CLanguageSwitch(qApp, "pelkora", CLanguageSwitch::TranslationsFolderOnly);
    language->set("02");
    ScreenTexts::current().loadAll();
    int status = 0;
    for (const QString& id : WindowFactoryQem_mbox::screenIds()) {
        if (!WindowFactoryQem_mbox::hasCreator(id))
            continue;
        WindowBase* w = controller->showScreen(id, 1);
        if (!w) {
            status = 1;
            continue;
        }
        QTimer::singleShot(500, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        if (!w->getWindow()->grab().save(out + "/" + id + ".png", "PNG"))
            status = 1;
    }
    delete language;
    delete controller;
    return status;
}
