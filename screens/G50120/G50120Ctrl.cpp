/*
 * Collects a part number in IN001 to IN003 and a quantity in IN004, and hands them on as four
 * consecutive strings in CommonData's typedParts. While the clerk types, the text-change slots of
 * the three pieces run through typed(), which upper-cases the text and moves the focus on when a
 * piece is full. Function keys and menu items meet in fkeyEvent(), where key 8 checks the input
 * and returns to the previous screen. The flag filling marks text set by the code itself, so that
 * typed() ignores it.
 */
#include "G50120Ctrl.h"

#include "G50120.h"

#include "KmainMenus.h"
#include "KmainScreens.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "MiscUtil.h"
#include "RegExpValidatorFactory.h"

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpressionValidator>

KALDOR_KMAIN_SCREEN(G50120, G50120, G50120Ctrl)

namespace {

enum Menu { FunctionMenu = 0, BackMenu = 1, PrintMenu = 2, HelpMenu = 4 };
enum Item { ItemClear = 14, ItemBack = 15, ItemComplete = 17, ItemPrevious = 34, ItemHardCopy = 55, ItemHelp = 94 };

} // namespace

G50120Ctrl::G50120Ctrl(WindowBase* window) : WindowBaseController(window)
{
    ui = qobject_cast<G50120*>(form());
    if (window)
        window->setFixedButtonWidth(3);
    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemClear);
    addSubmenu(QStringLiteral("MN104"), FunctionMenu, ItemBack);
    addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemComplete);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemPrevious);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN501"), HelpMenu, ItemHelp);
    if (!ui)
        return;

    // Blanks are allowed in the pieces, so a piece can pass the validator and still count as empty
    // in complete(), which trims before it tests.
    auto* pieces = CRegExpValidatorFactory::instance()->validator(QStringLiteral("([a-z]|[A-Z]|[0-9]|[ ])+"));
    for (QLineEdit* e : {ui->IN001, ui->IN002, ui->IN003})
        e->setValidator(pieces);
    ui->IN004->setValidator(CRegExpValidatorFactory::instance()->validator(QStringLiteral("[0-9]+")));
    for (QLineEdit* e : {ui->IN001, ui->IN002, ui->IN003, ui->IN004})
        MiscUtil::setImeMode(e, 0);
    connect(ui->IN001, &QLineEdit::textChanged, this, &G50120Ctrl::EditChanged1);
    connect(ui->IN002, &QLineEdit::textChanged, this, &G50120Ctrl::EditChanged2);
    connect(ui->IN003, &QLineEdit::textChanged, this, &G50120Ctrl::EditChanged3);
    connect(ui->IN004, &QLineEdit::textChanged, this, &G50120Ctrl::EditChanged4);
    connect(ui->IN001, &QLineEdit::editingFinished, this, &G50120Ctrl::lostFocus);
    connect(ui->IN002, &QLineEdit::editingFinished, this, &G50120Ctrl::lostFocus);
    filling = true;
    ui->IN004->setText(QStringLiteral("01"));
    filling = false;
    ui->IN001->setFocus();
    showMessage(QStringLiteral("MG501200"));
}

void G50120Ctrl::clear()
{
    filling = true;
    ui->IN001->clear();
    ui->IN002->clear();
    ui->IN003->clear();
    ui->IN004->setText(QStringLiteral("01"));
    filling = false;
    ui->IN001->setFocus();
    showMessage(QStringLiteral("MG501200"));
}

void G50120Ctrl::complete()
{
    // The trimmed copies serve only the test for emptiness. One filled piece of the two is enough,
    // and the untrimmed text is what is handed on.
    const QString piece1 = ui->IN001->text().trimmed();
    const QString piece2 = ui->IN002->text().trimmed();
    if (piece1.isEmpty() && piece2.isEmpty()) {
        showMessage(QStringLiteral("ME501201"));
        ui->IN001->setFocus();
        return;
    }
    bool number = false;
    const int quantity = ui->IN004->text().toInt(&number, 10);
    // toInt() also fails on a value too large for int, so digits alone are not enough; "00" passes
    // the validator but is 0 and is refused.
    if (ui->IN004->text().isEmpty() || !number || quantity == 0) {
        showMessage(QStringLiteral("ME501202"));
        ui->IN004->setFocus();
        return;
    }
    const QString five(5, QLatin1Char(' '));
    QStringList& out = CommonData::instance()->typedParts;
    // Four strings are appended whatever was left out: "12345" in IN001 with the rest untouched
    // gives "12345", five blanks, two blanks and "01".
    out << (piece1.isEmpty() ? five : ui->IN001->text()) << (piece2.isEmpty() ? five : ui->IN002->text())
        << (ui->IN003->text().isEmpty() ? QStringLiteral("  ") : ui->IN003->text()) << ui->IN004->text();
    prevscreen(0);
}

void G50120Ctrl::typed(int piece, const QString& text)
{
    // Empty text stops here, so deleting a piece does not move the focus.
    if (filling || !ui || text.isEmpty())
        return;
    QLineEdit* edit = piece == 1 ? ui->IN001 : piece == 2 ? ui->IN002 : ui->IN003;
    const QString upper = text.toUpper();
    if (upper != text) {
        const int pos = edit->cursorPosition();
        // setText() emits textChanged again and puts the cursor at the end; the flag stops the
        // nested call, and the saved position lets typing go on in the middle of the text.
        filling = true;
        edit->setText(upper);
        filling = false;
        edit->setCursorPosition(pos);
    }
    qDebug("%d TEXT CHANGE!!%s", piece, qPrintable(upper));
    // Typing "ab12c" into IN001 gives "AB12C", five characters, and moves on to IN002; IN003 moves
    // on after two.
    if (piece == 1 && upper.size() >= 5)
        ui->IN002->setFocus();
    else if (piece == 2 && upper.size() >= 5)
        ui->IN003->setFocus();
    else if (piece == 3 && upper.size() >= 2 && ui->IN004->isEnabled())
        ui->IN004->setFocus();
}

void G50120Ctrl::EditChanged1(const QString& text) { typed(1, text); }
void G50120Ctrl::EditChanged2(const QString& text) { typed(2, text); }
void G50120Ctrl::EditChanged3(const QString& text) { typed(3, text); }
void G50120Ctrl::EditChanged4(const QString&) {}
void G50120Ctrl::lostFocus() {}

void G50120Ctrl::fkeyEvent(int key)
{
    switch (key) {
    case 1:
        clear();
        break;
    case 2:
        escapePressed();
        break;
    case 8:
        complete();
        break;
    default:
        break;
    }
}

void G50120Ctrl::menuEvent(int itemId)
{
    switch (itemId) {
    case ItemClear:
        fkeyEvent(1);
        break;
    case ItemBack:
    case ItemPrevious:
        escapePressed();
        break;
    case ItemComplete:
        fkeyEvent(8);
        break;
    default:
        kmainmenus::hardCopyOrHelp(*this, itemId);
        break;
    }
}

// Leaves typedParts as it was, as only complete() appends to it.
void G50120Ctrl::escapePressed() { prevscreen(0); }

// Enter only steps through the fields in order; from IN004 it does nothing, and completing takes
// key 8 or its menu item.
void G50120Ctrl::enterPressed()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == ui->IN001)
        ui->IN002->setFocus();
    else if (focus == ui->IN002)
        ui->IN003->setFocus();
    else if (focus == ui->IN003 && ui->IN004->isEnabled())
        ui->IN004->setFocus();
}

void G50120Ctrl::screenRestored(QString)
{
    if (ui)
        ui->IN001->setFocus();
}
