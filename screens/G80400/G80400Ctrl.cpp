/*
 * Shows a help text chosen by the calling screen and lets the clerk print it. The constructor
 * derives the file name from the previous screen, the screen language and, for one caller, the
 * vehicle data; then it adds the menus and loads the text into the form's text widget. Printing
 * reads the text back from that widget, wraps it in head and list tags and starts the print
 * program on the written file. When no help file can be read, the print item is disabled.
 */
#include "G80400Ctrl.h"

#include "G80400.h"
#include "PriceScreens.h"

#include "CommonData.h"
#include "EnvSettings.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "ProgramRunner.h"
#include "WindowBase.h"

#include "Clock.h"
#include "Codec.h"
#include "Paths.h"

#include <QDate>
#include <QFile>
#include <QTextCursor>

KALDOR_KMAIN_SCREEN(G80400, G80400, G80400Ctrl)

namespace {

using namespace kmainmenus;
// The screen's own item "MN101".
enum OwnItem { ItemClose = 14 };

constexpr int kTitleColumns = 88;
constexpr qint64 kLineBytes = 1024;   // 1023 bytes and the terminating zero

} // namespace

G80400Ctrl::G80400Ctrl(WindowBase* window) : WindowBaseController(window)
{
    ui = qobject_cast<G80400*>(form());
    const CommonData* data = CommonData::instance();
    const QString caller = previousScreenName();
    bool figureNames = false;
    // Only this caller has two help texts. The catalogue stays empty unless both the catalogue and
    // the car name list have entries, and without environment settings figureNames stays false.
    if (caller == QLatin1String("G30200")) {
        const QString catalogue = !data->catalogCDList.isEmpty() && !data->carNameList.isEmpty()
                                      ? data->catalogCDList.first() : QString();
        short status = 0;
        if (CEnvSettings* env = getDOZIroSettings())
            figureNames = env->hasFigureNameFile(catalogue, data->cdNoList.value(0), &status);
    }
    m_helpName = helpName(caller, getScreenLang(), figureNames);

    kmainmenus::addMenus(*this, 1, WithPrint);
    if (WindowBase* w = getWindowBase())
        w->setFixedButtonWidth(4);

    QString enquiry;
    if (isDomesticPackage())
        enquiry = getSystemKbn() == 2 ? tr("    システム提供元にお問い合わせください。")
                                      : tr("    共販店にお問い合わせください。");
    else
        enquiry = QStringLiteral("   ") + QCoreApplication::translate("G80400Ctrl", "海外ヘルプメッセージ");
    // Comes after addMenus, because loadHelp disables the print item when the help file cannot be
    // read.
    loadHelp(enquiry);
}

// With language "02", "G30200" gives "G30200002" when figure names exist and "G30200102" when not;
// "G91220" shares the text of another screen and gives "G9121002".
QString G80400Ctrl::helpName(const QString& caller, const QString& language, bool figureNames)
{
    if (caller == QLatin1String("G30200"))
        return caller + (figureNames ? QLatin1Char('0') : QLatin1Char('1')) + language;
    if (caller == QLatin1String("G91220"))
        return QStringLiteral("G91210") + language;
    return caller + language;
}

void G80400Ctrl::loadHelp(const QString& enquiry)
{
    if (!ui)
        return;
    QFile file;
    // The name is made of a screen id; it must not lead out of the help folder.
    if (kaldor::isSafeName(m_helpName))
        file.setFileName(kaldor::resolvePath(QStringLiteral("../help/") + m_helpName + QStringLiteral(".txt")));
    // A rejected name leaves the file name empty and so ends in the same message as a file that
    // does not exist or cannot be opened.
    if (file.fileName().isEmpty() || !file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        showMessage(QStringLiteral("ME804001"));
        if (MenuBar* mb = screenMenuBar())
            mb->setItemEnabled(PrintMenu, ItemPrint, false);
        return;
    }
    QTextCursor cursor = ui->LB001_NOBG->textCursor();
    QByteArray line;
    // A blank line in the file still holds its line feed, so only the end of the file, or a read
    // error, gives an empty array and ends the loop.
    while (!(line = file.readLine(kLineBytes)).isEmpty())
        cursor.insertText(kaldor::decode8(line));
    file.close();
    // translate() returns its source text when it finds no translation, so a line the constructor
    // has already translated passes through unchanged.
    cursor.insertText(QCoreApplication::translate("G80400Ctrl", enquiry.toUtf8().constData()));
    ui->LB001_NOBG->moveCursor(QTextCursor::Start);
    showMessage(QStringLiteral("MG804001"));
}

QByteArray G80400Ctrl::printHead(const QString& title, const QDate& date, bool shiftJis, bool printerOn)
{
    QByteArray out;
    if (shiftJis)
        out += "encoding=Shift-JIS\n";
    out += QByteArray("printsize=") + (printerOn ? "0" : "1") + "\n";
    out += "<head>\n";
    // The width 2 pads with blanks, which then become zeros: month 3 and day 5 give "/ 3/ 5" and
    // then "/03/05".
    QString date8 = QStringLiteral("%1/%2/%3\n").arg(date.year()).arg(date.month(), 2).arg(date.day(), 2);
    date8.replace(QLatin1Char(' '), QLatin1Char('0'));
    // The title's length is subtracted because a full-width character takes two columns: 10 of
    // them are padded to 78 characters, 20 + 68 = 88 columns, and the date follows. From 44
    // characters on no padding is added, and nothing is cut off.
    out += kaldor::encode8(title.leftJustified(kTitleColumns - int(title.size())) + date8);
    out += "</head>\n<list>\n";
    return out;
}

bool G80400Ctrl::printText()
{
    if (!ui)
        return false;
    const bool shiftJis = getScreenLang() == QLatin1String("02") || getPrintLang() == QLatin1String("02");
    QByteArray content = printHead(getScreenTitle(), kaldor::today(), shiftJis, getPrinter());
    // The text goes between the "<list>" that printHead leaves open and the closing tag below.
    content += kaldor::encode8(ui->LB001_NOBG->toPlainText());
    content += "</list>";
    return pricescreens::writePrintFile(QStringLiteral("G80400"), content);
}

void G80400Ctrl::print()
{
    const QString caption = getWindowBase() && getWindowBase()->getWindow()
                                ? getWindowBase()->getWindow()->windowTitle() : QString();
    // Answer 0 stands for the first button, "はい"; any other answer leaves without printing.
    const int answer = showMessageBox(caption, QStringLiteral("MB804001"),
                                      QCoreApplication::translate("G80400Ctrl", "はい", "G80400"),
                                      QCoreApplication::translate("G80400Ctrl", "いいえ", "G80400"));
    if (answer != 0)
        return;
    // The print program is started only on a complete print file.
    if (!printText()) {
        showMessage(QStringLiteral("ME804002"));
        return;
    }
    runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 1 %1").arg(QStringLiteral("G80400")),
                              ProgramRequest::StartAndGoOn));
}

void G80400Ctrl::escapePressed() { prevscreen(0); }

void G80400Ctrl::fkeyEvent(int key)
{
    if (key == 8)
        menuEvent(ItemBack);
}

void G80400Ctrl::menuEvent(int itemId)
{
    switch (itemId) {
    case ItemClose:
    case ItemBack:
        prevscreen(0);
        break;
    case ItemPrint:
        print();
        break;
    case ItemHardCopy:
        CommonData::instance()->write();
        runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 3"), ProgramRequest::StartAndGoOn));
        break;
    default:
        break;
    }
}
