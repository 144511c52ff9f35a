/*
 * Takes a fatal exception from the first message to the exit status. The input grab is ended
 * first, then the error code is written to the shared data, the box is shown and its answer
 * decides whether a screen print runs, and last the system log entry is made. The question itself
 * has three routes: an installed answer function, the dialog seam for unattended runs, and a real
 * message box.
 */
#include "FatalError.h"

#include "ExceptionMessages.h"
#include "InputGrab.h"
#include "PelApplication.h"
#include "SystemLog.h"

#include "CommonData.h"
#include "MiscUtil.h"
#include "QemException.h"
#include "SystemProperties.h"

#include "Dialogs.h"
#include "Runner.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

namespace {
FatalErrorHandler::Answer& answerFunction()
{
    // Never destroyed: still there for a call from an exit handler.
    static FatalErrorHandler::Answer& a = *new FatalErrorHandler::Answer;
    return a;
}
} // namespace

void FatalErrorHandler::setAnswer(Answer answer) { answerFunction() = std::move(answer); }

QString FatalErrorHandler::caption()
{
    return SystemProperties::getApplicationTitle() + SystemProperties::getVersion() + QStringLiteral(" : Error");
}

bool FatalErrorHandler::ask(const QEM_Exception& e, const QString& text, Box kind)
{
    const QString title = caption();
    if (answerFunction())
        return answerFunction()(title, text);
    // A widget box needs a QApplication, so a program with a plain core application takes this
    // route too. The false result ends the loop in handle().
    if (!qEnvironmentVariableIsEmpty("KALDOR_AUTO_ANSWER") || !qobject_cast<QApplication*>(qApp)) {
        kaldor::Dialogs::critical(nullptr, ExceptionMessages::keyOf(e.code), title, text);
        return false;
    }
    QMessageBox box;
    box.setWindowTitle(title);
    box.setTextFormat(Qt::RichText);
    box.setText(text);
    box.setIconPixmap(SystemProperties::applicationIcon());
    box.setWindowIcon(SystemProperties::applicationIcon());
    box.setWindowFlags(box.windowFlags() | Qt::WindowStaysOnTopHint);
    QPushButton* end = kind == Box::OkOrPrintOnce ? box.addButton(QMessageBox::Ok)
                                                  : box.addButton(ExceptionMessages::endButtonText(), QMessageBox::AcceptRole);
    QPushButton* print = box.addButton(ExceptionMessages::printButtonText(), QMessageBox::ActionRole);
    box.setDefaultButton(end);
    // Escape or closing the window counts as the end button, so it can never start a print.
    box.setEscapeButton(end);
    box.exec();
    return box.clickedButton() == print;
}

bool FatalErrorHandler::printScreen()
{
    // Let the closed box leave the screen before the picture is taken.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    MiscUtil::saveScreenShot(QStringLiteral("hardcopy.jpeg"), QStringLiteral("JPEG"));
    QProcess process;
    process.setProgram(kaldor::resolveProgram(QStringLiteral("qem_prn.exe")));
    process.setArguments(QStringList() << QStringLiteral("3"));
    process.start();
    if (!process.waitForStarted())
        return false;
    // waitForFinished also returns false on a timeout, hence the state check: the loop goes on
    // only while the program still runs, and repaints happen between the waits.
    while (!process.waitForFinished(100) && process.state() != QProcess::NotRunning)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    return true;
}

int FatalErrorHandler::handle(const QEM_Exception& e, int& argc, char** argv, Box box)
{
    if (!QCoreApplication::instance()) {
        qDebug("kmain:app==NULL exception in static data ?");
        new PelApplication(argc, argv);
    }
    // Must come before the box: while a grab is busy, the application's event filter swallows keys
    // and mouse buttons, and the box could not be answered.
    InputGrab::end();
    const QString text = ExceptionMessages::instance()->userText(e);
    CommonData* data = CommonData::instance();
    // Code 5001 is stored as "05001". It is written before the box opens, so it is in place when a
    // print is started from there.
    data->errorCode = QString::asprintf("%05d", e.code);
    data->write();
    if (box == Box::OkOrPrintOnce) {
        if (ask(e, text, box))
            printScreen();
    } else {
        while (ask(e, text, box))
            printScreen();
    }
    writeSystemLog(QStringLiteral("../log/syslog.txt"), e);
    return 1;
}
