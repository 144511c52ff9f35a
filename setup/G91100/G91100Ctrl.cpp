/*
 * Shows the system log in a form, prints it and passes it on by mail. The constructor builds the
 * menus and reads the log once into the text field. Printing works from that field, while mailing
 * attaches the file behind logPath, so lines logged after opening can be in the mail but not on
 * paper. Function keys and menu items meet in menuEvent(), which picks the action.
 */
#include "G91100Ctrl.h"

#include "G91100.h"
#include "SetupScreens.h"

#include "ButtonBar.h"
#include "MenuBar.h"
#include "ProgramRunner.h"
#include "WindowBase.h"

#include "MiscUtil.h"

#include "Clock.h"
#include "Codec.h"
#include "FileWrite.h"
#include "Paths.h"
#include "Runner.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

KALDOR_SETUP_SCREEN(G91100, G91100, G91100Ctrl)

namespace {

const QString kLog = QStringLiteral("../log/syslog.txt");
const QString kPrintFile = QStringLiteral("../TEMP/G91100.PRN");

// Menu items: close (MN102), back (MN201), print (MN301), hard copy
// (MN302), help (MN501) and mail (MN502).
constexpr int kClose = 15, kBack = 34, kPrint = 54, kHardCopy = 55, kHelp = 94, kMail = 95;
constexpr int kFunctions = 7, kBackMenu = 8, kPrintMenu = 9, kHelpMenu = 11;

// The mail program's longest run before the screen gives up on it.
constexpr int kMailTimeoutMs = 120000;

} // namespace

G91100Ctrl::G91100Ctrl(WindowBase* window) : SetupScreenCtrl(window)
{
    window->setFixedButtonWidth(4);
    addMenu(QStringLiteral("MN100"), kFunctions);
    addSubmenu(QStringLiteral("MN102"), kFunctions, kClose);
    addMenu(QStringLiteral("MN200"), kBackMenu);
    addSubmenu(QStringLiteral("MN201"), kBackMenu, kBack);
    addMenu(QStringLiteral("MN300"), kPrintMenu);
    addSubmenu(QStringLiteral("MN301"), kPrintMenu, kPrint);
    addSubmenu(QStringLiteral("MN302"), kPrintMenu, kHardCopy);
    addMenu(QStringLiteral("MN500"), kHelpMenu);
    addSubmenu(QStringLiteral("MN501"), kHelpMenu, kHelp);
    addSubmenu(QStringLiteral("MN502"), kHelpMenu, kMail);

    logPath = kaldor::resolvePath(kLog);
    // Without a log, printing and mailing are switched off. Button 6 has to be disabled as well as
    // the menu item, since fkeyEvent() looks at the button alone.
    if (!QFile::exists(logPath)) {
        if (MenuBar* mb = getMenuBar()) {
            mb->setItemEnabled(kPrintMenu, kPrint, false);
            mb->setItemEnabled(kHelpMenu, kMail, false);
        }
        if (ButtonBar* bar = getButtonBar())
            bar->setButtonEnabled(6, false);
    }
    QFile log(logPath);
    if (log.open(QIODevice::ReadOnly)) {
        showMessage(QStringLiteral("MG911001"));
        QStringList lines;
        while (!log.atEnd()) {
            // Reads at most 1025 bytes at a time, so a longer line arrives in pieces and each
            // piece is shown as a line of its own.
            QByteArray line = log.readLine(1025);
            if (line.endsWith('\n'))
                line.chop(1);
            // Tested after the line feed is gone, so that "abc\r\n" ends as "abc".
            if (line.endsWith('\r'))
                line.chop(1);
            lines << kaldor::decode8(line);
        }
        if (QTextEdit* t = text())
            t->setPlainText(lines.join(QLatin1Char('\n')));
    } else {
        showMessage(QStringLiteral("ME911001"));
    }
    if (QLabel* label = form()->findChild<QLabel*>(QStringLiteral("LB001_NOBG")))
        label->setText(QDir::toNativeSeparators(logPath));
}

// Null when there is no form or the form has no such field; callers must check.
QTextEdit* G91100Ctrl::text() const
{
    QWidget* f = form();
    return f ? f->findChild<QTextEdit*>(QStringLiteral("LB002_NOBG")) : nullptr;
}

QByteArray G91100Ctrl::printFile(const QString& logText)
{
    QString out;
    if (getScreenLang() == QLatin1String("02") || getPrintLang() == QLatin1String("02"))
        out += QStringLiteral("encoding=Shift-JIS\n");
    // "1" gives page size 2; any other value, an empty one included, gives 0.
    const bool continuous = getValue(QStringLiteral("Printer"), QStringLiteral("ENVSET")) == QLatin1String("1");
    out += QStringLiteral("printsize=") + QLatin1String(continuous ? "2" : "0") + QLatin1Char('\n');
    out += QStringLiteral("<head>\n");
    const QString title = getScreenTitle();
    const QDate d = kaldor::today();
    // Counts each title character as two columns, to set the date at the right edge: a title of 10
    // characters gets 88 - 20 = 68 blanks, and with the 10 characters of the date the line fills
    // 98, the width the log is wrapped to. From 44 characters on there is no blank left.
    out += title + QString(qMax(0, 88 - 2 * int(title.size())), QLatin1Char(' '))
           + QStringLiteral("%1/%2/%3\n")
                 .arg(d.year(), 4, 10, QLatin1Char('0'))
                 .arg(d.month(), 2, 10, QLatin1Char('0'))
                 .arg(d.day(), 2, 10, QLatin1Char('0'));
    out += QStringLiteral("</head>\n<list>");
    out += MiscUtil::wrapText(logText, 98);
    out += QStringLiteral("</list>");
    return kaldor::toSjis(out);
}

void G91100Ctrl::print()
{
    // 0 is the first button, yes; any other answer leaves the old print file untouched.
    if (showMessageBox(getWindowBase()->caption(), QStringLiteral("MB911001"), tr("はい"),
                       tr("いいえ"))
        != 0)
        return;
    const QByteArray content = printFile(text() ? text()->toPlainText() : QString());
    // The print program is started only on a complete print file.
    if (!kaldor::replaceFile(kaldor::resolvePath(kPrintFile), content)) {
        showMessage(QStringLiteral("ME911002"));
        return;
    }
    runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 1 %1"), ProgramRequest::StartAndGoOn,
                              {QStringLiteral("G91100")}));
}

QStringList G91100Ctrl::mailArguments(const QString& log, const QString& environment)
{
    // Each file needs its own attach option, and each path is a separate list entry without
    // quoting.
    return {QStringLiteral("--utf8"), QStringLiteral("--attach"), log, QStringLiteral("--attach"), environment};
}

void G91100Ctrl::mail()
{
    // Kept so that the working directory can be put back after the run, whatever its result.
    const QString folder = QDir::currentPath();
    const QString environment = kaldor::resolvePath(folder + QStringLiteral("/doziro.ini"));
    // Waits for the program to end, for two minutes at most.
    const kaldor::RunResult result = kaldor::runProgram(QStringLiteral("xdg-email"), mailArguments(logPath, environment),
                                                        kaldor::RunMode::Wait, QString(), kMailTimeoutMs);
    QDir::setCurrent(folder);
    // The mail program was not found, failed, or ran out of time.
    if (!result.started || result.crashed || result.timedOut || result.exitCode != 0)
        showMessageBox(getWindowBase()->caption(), QStringLiteral("MB911002"), tr("はい"));
    // Reached after success and failure alike.
    if (WindowBase* w = getWindowBase())
        w->restoreFocus();
}

void G91100Ctrl::fkeyEvent(int key)
{
    ButtonBar* bar = getButtonBar();
    // F6 is refused only if its button exists and is disabled; with no bar or no button it still
    // prints.
    if (key == 6 && !(bar && bar->getButton(6) && !bar->getButton(6)->isEnabled()))
        menuEvent(kPrint);
    else if (key == 8)
        menuEvent(kBack);
}

void G91100Ctrl::menuEvent(int item)
{
    switch (item) {
    case kClose:
    case kBack: prevscreen(0); break;
    case kPrint: print(); break;
    case kHardCopy: hardCopy(); break;
    case kHelp: openHelp(); break;
    case kMail: mail(); break;
    default: break;
    }
}

// Goes to a fixed screen, unlike close and back, which use prevscreen(0).
void G91100Ctrl::escapePressed() { openScreen(QStringLiteral("G90100"), 0); }
