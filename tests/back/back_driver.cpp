// Drives the data restore screen in a process of its own, so that a test
// can kill it with SIGKILL in the middle of a job (KALDOR_HALT)
// and then open the screen again in a new process:
//
//   back_driver <program folder> rollback|recover|open|cd
//
// "rollback" undoes the main data's last delivery, "recover" copies the
// data folder of drive E: over that of D: (deleting it first), "open" only
// opens the screen. "cd" is the reception program's CD recovery G91220
// instead (qem_mbox 1, F8, F10), run from its first CD drive through
// qem_mbox's own screen table. Boxes are answered through KALDOR_AUTO_ANSWER.
#include "BackScreens.h"
#include "MboxScreens.h"
#include "ReceptionTables.h"

#include "AppController.h"
#include "ButtonBar.h"
#include "InputGrab.h"
#include "LanguageSwitch.h"
#include "PelApplication.h"
#include "ScreenTexts.h"
#include "WindowBase.h"

#include "SystemProperties.h"

#include "Paths.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    kaldor::setProgramDir(QString::fromLocal8Bit(argv[1]));
    const QString mode = QString::fromLocal8Bit(argv[2]);
    SystemProperties::setStartFolderOnly(true);
    const bool cd = mode == QLatin1String("cd");
    if (cd)
        ReceptionTables::installMbox();
    else
        ReceptionTables::installBack();
    new PelApplication(argc, argv);
    AppControllerBase* controller = nullptr;
    if (cd)
        controller = new AppController<WindowFactoryQem_mbox>(QStringLiteral("G91210"));
    else
        controller = new AppController<WindowFactoryQem_back>(QStringLiteral("G91210"));
    auto* language = new CLanguageSwitch(qApp, QStringLiteral("pelkora"), CLanguageSwitch::TranslationsFolderOnly);
    language->set(QStringLiteral("02"));
    ScreenTexts::current().loadAll();
    WindowBase* w = controller->showScreen(cd ? QStringLiteral("G91220") : QStringLiteral("G91400"), 1);
    if (!w)
        return 3;
    QTest::qWaitFor([] { return !InputGrab::isActive(); });
    auto click = [w](const char* name) {
        if (auto* b = w->form()->findChild<QAbstractButton*>(QLatin1String(name)))
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, 4));
    };
    if (mode == QLatin1String("rollback")) {
        click("OP002");
        click("CH003");
    } else if (mode == QLatin1String("recover")) {
        click("CH002");
        auto* source = w->form()->findChild<QComboBox*>(QStringLiteral("CB002"));
        source->setCurrentIndex(source->findText(QStringLiteral("E:/")));
    }
    if (mode != QLatin1String("open"))
        QTest::mouseClick(w->getButtonBar()->getButton(10), Qt::LeftButton);
    std::fprintf(stderr, "message:%s\n", w->messageText().toUtf8().constData());
    delete language;
    delete controller;
    return 0;
}
