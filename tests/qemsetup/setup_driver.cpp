// Drives the settings program's data set-up in a process of its own, so
// that a test can kill it with SIGKILL in the middle of a run (KALDOR_HALT)
// and then start it again:
//
//   setup_driver <program folder> run <table> <row>
//   setup_driver <program folder> open
//   setup_driver <program folder> master <kind button> <source file>
//
// Both start as qemsetup starts (a set-up cut short is settled first).
// "run" opens G90200, selects the row of the table and presses F10; the
// copy halts before each file at the seam "setup-file". "open" only opens
// the set-up menu. Boxes are answered through KALDOR_AUTO_ANSWER.
#include "SetupScreens.h"
#include "SetupStart.h"
#include "SetupTables.h"

#include "AppController.h"
#include "ButtonBar.h"
#include "InputGrab.h"
#include "LanguageSwitch.h"
#include "PelApplication.h"
#include "Table2.h"
#include "WindowBase.h"

#include "MiscUtil.h"

#include "Dialogs.h"
#include "Journal.h"
#include "Paths.h"

#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    QDir::setCurrent(QString::fromLocal8Bit(argv[1]));
    kaldor::setProgramDir(QString::fromLocal8Bit(argv[1]));
    const QString mode = QString::fromLocal8Bit(argv[2]);
    new PelApplication(argc, argv);
    SetupTables::install();
    auto* controller = new AppController<WindowFactoryQemsetup>(QStringLiteral("G90100"));
    auto* language = new CLanguageSwitch(qApp, QStringLiteral("pelkora"));
    language->set(QStringLiteral("02"));
    MiscUtil::setFolderCopyHook([](const QString&) {
        kaldor::Journal::halt("setup-file");
        return true;
    });
    if (mode == QLatin1String("master") && argc >= 5) {
        const QString source = QString::fromLocal8Bit(argv[4]);
        kaldor::Dialogs::setHandler([source](const kaldor::Dialogs::Request& r) {
            kaldor::Dialogs::Reply reply;
            reply.answer = kaldor::Dialogs::Answer::Ok;
            if (r.kind == kaldor::Dialogs::Kind::OpenFile)
                reply.path = source;
            else if (r.kind == kaldor::Dialogs::Kind::Question)
                reply.answer = r.id == QLatin1String("MB905001") || r.id == QLatin1String("MB905002")
                                   ? kaldor::Dialogs::Answer::No
                                   : kaldor::Dialogs::Answer::Yes;
            return reply;
        });
    }
    const QStringList args = mode == QLatin1String("run")      ? QStringList{QStringLiteral("G90200")}
                             : mode == QLatin1String("master") ? QStringList{QStringLiteral("G90500")}
                                                               : QStringList();
    WindowBase* w = SetupStart::openFirstScreen(*controller, args);
    if (!w)
        return 3;
    if (!QTest::qWaitFor([] { return !InputGrab::isActive(); }))
        return 5;
    if (mode == QLatin1String("run") && argc >= 5) {
        auto* table = w->form()->findChild<Table2*>(QString::fromLocal8Bit(argv[3]));
        if (!table)
            return 4;
        const int row = QString::fromLocal8Bit(argv[4]).toInt();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualItemRect(table->item(row, 0)).center());
        // The run ends before the click returns.
        QTest::mouseClick(w->getButtonBar()->getButton(10), Qt::LeftButton);
    }
    if (mode == QLatin1String("master") && argc >= 5) {
        auto* kind = w->form()->findChild<QRadioButton*>(QString::fromLocal8Bit(argv[3]));
        auto* choose = w->form()->findChild<QPushButton*>(QStringLiteral("BT001"));
        if (!kind || !choose)
            return 4;
        QTest::mouseClick(kind, Qt::LeftButton, Qt::NoModifier, QPoint(8, kind->height() / 2));
        QTest::mouseClick(choose, Qt::LeftButton);
        QTest::mouseClick(w->getButtonBar()->getButton(8), Qt::LeftButton);
    }
    delete language;
    delete controller;
    return 0;
}
