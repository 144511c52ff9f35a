/*
 * Explains abbreviations in a table, from two sources. At entry the constructor loads the key
 * list, takes the remarks text out of CommonData and scans it for starred words, which are
 * narrowed to a listed key and looked up. Later the user types abbreviations, which go to the
 * look-up directly, without the key list. Both ways end in appendRow, which wraps the meaning to
 * the cell, and both stop at maxRows.
 */
#include "G80100Ctrl.h"

#include "G80100.h"

#include "Fonts.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "MiscUtil.h"
#include "RegExpValidatorFactory.h"

#include "qem_src0.h"
#include "qem_src4.h"

#include "Codec.h"
#include "Paths.h"

#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QTimer>

KALDOR_KMAIN_SCREEN(G80100, G80100, G80100Ctrl)

namespace {

using namespace kmainmenus;
// The screen's own items "MN101" ... "MN103".
enum OwnItem { ItemClear = 14, ItemSearch = 15, ItemClose = 16 };

// Used for the key field at the start of a file line as well as for the window moved over the
// remarks, so a window is long enough for a whole key with its star.
constexpr int kWindowBytes = 20;

} // namespace

G80100Ctrl::G80100Ctrl(WindowBase* window) : WindowBaseController(window)
{
    ui = qobject_cast<G80100*>(form());
    // Has to run before listAbbreviations below, which finds nothing without the keys.
    loadAbbreviationKeys();
    showMessage(QStringLiteral("MG801001"));
    if (WindowBase* w = getWindowBase())
        w->setFixedButtonWidth(3);

    CommonData& data = *CommonData::instance();
    // The text is brought to half-width capitals because the comparison with the keys is exact.
    // The shared field is then reset, so that the same remarks are not taken over again at the
    // next opening.
    if (!data.remarksText.isEmpty())
        handOverText = toHalfWidth(data.remarksText.toUpper());
    data.remarksText = QStringLiteral("");

    if (ui) {
        Table2* t = ui->table1;
        createSpecialTableHandler(t, SpecialTableHandler::NoSelection);
        t->setNumRows(0);
        t->setNumCols(3);
        t->setColumnLabels({QCoreApplication::translate("G80100Ctrl", "No"),
                            QCoreApplication::translate("G80100Ctrl", "略語"),
                            QCoreApplication::translate("G80100Ctrl", "意味")});
        for (int c = 0; c < 3; ++c)
            t->setColumnReadOnly(c, true);
        t->setColumnWidth(0, 25);
        t->setColumnWidth(1, 250);
        t->setColumnStretchable(0, false);
        t->setColumnStretchable(1, false);
        t->setColumnStretchable(2, true);
        ui->IN001->clear();
        // Admits printable ASCII only, from the blank to the tilde.
        ui->IN001->setValidator(CRegExpValidatorFactory::instance()->validator(QStringLiteral("([ -~])+")));
        MiscUtil::setImeMode(ui->IN001, 0);
    }

    kmainmenus::addMenus(*this, 3, WithHelp);

    if (!ui)
        return;
    if (!handOverText.isEmpty()) {
        listAbbreviations();
        // A list that reached the limit may lack abbreviations from the rest of the text, so the
        // user gets the message that a full table also gives in searchAbbreviation.
        showMessage(foundAbbreviations.size() >= maxRows ? QStringLiteral("ME801003") : QStringLiteral("MG801002"));
    }
    MiscUtil::enableIfRows(ui->table1);
    for (QObject* o : std::initializer_list<QObject*>{ui->table1, ui->BT001, ui->IN001, this})
        o->installEventFilter(this);
}

G80100Ctrl::~G80100Ctrl() = default;

// ---- rules -------------------------------------------------------------------------

QString G80100Ctrl::toHalfWidth(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        const ushort u = c.unicode();
        // The full-width forms lie in the same order as ASCII, so a fixed shift converts them:
        // U+FF21 less 0xFF01 plus 0x21 gives 0x41, the letter A.
        if (u >= 0xFF01 && u <= 0xFF5E)
            c = QChar(ushort(u - 0xFF01 + 0x21));
        else if (u == 0xFF00 || u == 0x3000)
            c = QLatin1Char(' ');
    }
    return out;
}

// Compares ever longer beginnings of the candidate and keeps the keys that still match, until none
// is left. With the keys AB-1 and AC-2, the candidate AC-9 keeps both at one character and AC-2 up
// to three; the fourth matches nothing, so AC-2 is returned. The candidate may thus run on into
// other text behind the abbreviation. Among keys that match equally far, the first in the list
// wins.
QString G80100Ctrl::narrowByPrefix(const QString& candidate, const QVector<QString>& keys)
{
    QVector<QString> current = keys;
    bool any = false;
    for (int n = 1; n <= candidate.size(); ++n) {
        const QString head = candidate.left(n);
        QVector<QString> kept;
        for (const QString& k : current)
            if (k.startsWith(head))
                kept << k;
        if (kept.isEmpty())
            break;
        current = kept;
        any = true;
    }
    return any ? current.first() : QString();
}

QString G80100Ctrl::wrapMeaning(const QString& meaning, int byteLimit, int width, const QFont& font,
                                bool breakAtBlank, bool scaleSmall)
{
    QString text = meaning;
    text.replace(QLatin1Char(';'), QLatin1Char('\n'));
    if (text.size() > 1) {
        const QFontMetrics fm(font);
        // A piece must satisfy both limits, pixels and bytes. The scaled width is cut to a whole
        // number: for a width of 210, 270 pixels become 210 and fit, 271 become 211 and do not.
        auto tooLong = [&](const QString& piece) {
            int w = fm.horizontalAdvance(piece);
            if (scaleSmall)
                w = int(w * 0.78125);
            return w > width || kaldor::byteWidth(piece) > byteLimit;
        };
        QStringList lines = text.split(QLatin1Char('\n'));
        for (QString& line : lines) {
            QString out;
            int start = 0;
            int end = 1;
            // The piece tested runs from start up to, but not including, end and grows by one
            // character until it is too long. With a limit of 5 bytes and enough width, "ABC DEFG"
            // fails at "ABC DE". With breakAtBlank it becomes "ABC" and "DEFG", otherwise "ABC D"
            // and "EFG".
            while (end <= line.size()) {
                if (!tooLong(line.mid(start, end - start))) {
                    ++end;
                    continue;
                }
                const int over = end - 1;
                const int blank = breakAtBlank ? line.lastIndexOf(QLatin1Char(' '), over) : -1;
                // The blank must lie behind the start of the piece, or start would not move on,
                // and not among the first two characters of the line. The blank itself is dropped
                // at the break.
                if (blank >= 2 && blank > start) {
                    out += line.mid(start, blank - start) + QLatin1Char('\n');
                    start = blank + 1;
                } else if (over > start) {
                    out += line.mid(start, over - start) + QLatin1Char('\n');
                    start = over;
                } else {
                    // A single character wider than the cell stands on its own line.
                    out += line.mid(start, 1) + QLatin1Char('\n');
                    start = over + 1;
                }
                end = start + 1;
            }
            line = out + line.mid(start);
        }
        text = lines.join(QLatin1Char('\n'));
    }
    // Double breaks come from two semicolons in a row or from a wide character at the end of a
    // line. "A;;B" becomes two lines without an empty one between them, and "A;" loses its last
    // break.
    text.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

// ---- the key list and the hand-over ------------------------------------------------

void G80100Ctrl::loadAbbreviationKeys()
{
    QString path;
    file_settings_getmstfilename(&path, QStringLiteral("F006"), QString(), QString());
    if (path.isEmpty()) {
        // Status 1000 is also the value that searchAbbreviation tests for after its look-up.
        QEM_SetErrorStatus(1000, 0, QString());
        return;
    }
    QFile f(kaldor::resolvePath(path));
    // Without the file the key list stays empty: the remarks then yield no rows, while typed
    // abbreviations can still be looked up.
    if (!f.open(QIODevice::ReadOnly))
        return;
    for (;;) {
        // Reads up to 125 bytes at a time. An empty line in the file still brings its line break,
        // so an empty result means that nothing more can be read.
        const QByteArray line = f.readLine(125);
        if (line.isEmpty())
            break;
        // The key stands in the first 20 bytes, star included. Lines that do not begin with a star
        // are skipped, and the star is not stored.
        const QString head = kaldor::decode8(line.left(kWindowBytes)).trimmed();
        if (head.startsWith(QLatin1Char('*')))
            abbreviationKeys << head.mid(1);
    }
}

// Moves a window over the encoded text byte by byte and takes those windows that begin with a star
// after trimming. As blanks before the star are trimmed, " *ABS" is met twice, once from the blank
// and once from the star; the test for known abbreviations keeps the second from becoming another
// entry.
void G80100Ctrl::findAbbreviations(const QString& text, QVector<AbbreviationEntry>& out)
{
    const QByteArray bytes = kaldor::encode8(text);
    for (int i = 0; i < bytes.size(); ++i) {
        QString window = kaldor::decode8(bytes.mid(i, kWindowBytes)).trimmed();
        window.remove(QLatin1Char('\r'));
        window.remove(QLatin1Char('\n'));
        // The Unicode hyphen would not match a key written with the ASCII one.
        window.replace(QChar(0x2010), QLatin1Char('-'));
        if (!window.startsWith(QLatin1Char('*')))
            continue;
        QString candidate = window.mid(1);
        if (candidate.isEmpty() || candidate.startsWith(QLatin1String("12V-"))
            || candidate.startsWith(QLatin1String("24V-")))
            continue;
        // Tyre sizes are listed under one key.
        if (candidate.contains(QLatin1String("PX")))
            candidate = QStringLiteral("0-0PX0-0");
        const QString abbreviation = narrowByPrefix(candidate, abbreviationKeys);
        if (abbreviation.isEmpty() || out.size() >= maxRows)
            continue;
        bool known = false;
        for (const AbbreviationEntry& e : out)
            known = known || e.abbreviation == abbreviation;
        if (known)
            continue;
        QString meaning;
        // The keys are stored without the star, so it is put back for the look-up. A null meaning
        // leaves the abbreviation out of the list.
        QEM_GetRyakugo(QLatin1Char('*') + abbreviation, &meaning);
        if (!meaning.isNull())
            out.append({abbreviation, meaning});
    }
}

// Adds one row at the end, numbered from 01. The domestic package allows 500 bytes a line and
// breaks at any character, so there the pixel width mostly decides; other packages allow 41 bytes
// and prefer to break at a blank.
void G80100Ctrl::appendRow(const QString& abbreviation, const QString& meaning)
{
    Table2* t = ui->table1;
    const int r = t->numRows();
    t->setNumRows(r + 1);
    const int align = Qt::AlignLeft | Qt::AlignTop;
    const bool domestic = isDomesticPackage();
    const bool small = Fonts::isSmallScreen();
    const QString wrapped =
        wrapMeaning(meaning, domestic ? 500 : 41, small ? 210 : 310, t->font(), !domestic, small);
    const QString texts[] = {QStringLiteral("%1").arg(r + 1, 2, 10, QLatin1Char('0')), abbreviation, wrapped};
    for (int c = 0; c < 3; ++c) {
        t->setItem(r, c, new FormattedTableItem(t, QTableItem::WhenCurrent, QString(), align));
        t->setText(r, c, texts[c]);
    }
    t->setRowReadOnly(r, true);
    // Each line gets 18 pixels, so a meaning with two breaks makes a row of 54. A single line
    // keeps the default height.
    const int breaks = wrapped.count(QLatin1Char('\n'));
    if (breaks > 0)
        t->setRowHeight(r, 18 * (breaks + 1));
}

void G80100Ctrl::listAbbreviations()
{
    findAbbreviations(handOverText, foundAbbreviations);
    for (const AbbreviationEntry& e : foundAbbreviations)
        appendRow(e.abbreviation, e.meaning);
}

// Looks up the typed text and appends one row. Rows made here do not enter foundAbbreviations, and
// an abbreviation already in the table gets a further row. Where input is missing or not found,
// the field is selected and focused so that the user can type over it.
void G80100Ctrl::searchAbbreviation()
{
    showMessage(QStringLiteral("MG801001"));
    Table2* t = ui->table1;
    const QString typed = ui->IN001->text().trimmed();
    if (ui->IN001->text().isEmpty()) {
        ui->IN001->selectAll();
        ui->IN001->setFocus();
        showMessage(QStringLiteral("ME801001"));
        MiscUtil::enableIfRows(t);
        return;
    }
    // Tested before the look-up, as no row could be added anyway.
    if (t->numRows() >= maxRows) {
        showMessage(QStringLiteral("ME801003"));
        MiscUtil::enableIfRows(t);
        return;
    }
    QString meaning;
    QEM_GetRyakugo(typed, &meaning);
    int detail = 0;
    QString source, text;
    // Status 1000 ends the search without a row and without a message of its own.
    if (QEM_GetErrorStatus(&detail, &source, &text) == 1000)
        return;
    meaning = meaning.trimmed();
    if (meaning.isEmpty()) {
        showMessage(QStringLiteral("ME801002"));
        ui->IN001->setFocus();
        ui->IN001->selectAll();
        MiscUtil::enableIfRows(t);
        return;
    }
    const int r = t->numRows();
    // The star is dropped from the row, as in the rows from the remarks, though the look-up got
    // the text as typed.
    appendRow(typed.startsWith(QLatin1Char('*')) ? typed.mid(1) : typed, meaning);
    // Making the new row current brings it into view; the selection this may cause is then removed
    // from both the table and its handler.
    t->setCurrentCell(r, 0);
    t->clearSelection();
    if (SpecialTableHandler* h = getSpecialTableHandler(t))
        h->clearSelection();
    ui->IN001->clear();
    // The focus returns to the input field by timer, after this call has ended.
    QTimer::singleShot(100, this, &G80100Ctrl::forceIN001Focus);
    showMessage(QStringLiteral("MG801001"));
    MiscUtil::enableIfRows(t);
}

// Empties the table and the entries found in the remarks. The keys and the handed-over text stay,
// but that text is not scanned again.
void G80100Ctrl::clear()
{
    ui->IN001->clear();
    ui->table1->setNumRows(0);
    ui->table1->clearSelection();
    MiscUtil::enableIfRows(ui->table1);
    foundAbbreviations.clear();
    showMessage(QStringLiteral("MG801001"));
}

// ---- screen slots ------------------------------------------------------------------

void G80100Ctrl::forceIN001Focus() { ui->IN001->setFocus(); }

// The current line is highlighted only while the table has the focus. The event itself goes on to
// the base class in either case.
bool G80100Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (ui) {
        if (event->type() == QEvent::FocusIn && watched == ui->table1)
            ui->table1->setHighlightCurrentLine(true);
        else if (event->type() == QEvent::FocusOut && (watched == ui->table1 || qobject_cast<QLineEdit*>(watched)))
            ui->table1->setHighlightCurrentLine(false);
    }
    return WindowBaseController::eventFilter(watched, event);
}

void G80100Ctrl::escapePressed() { prevscreen(0); }

void G80100Ctrl::enterPressed()
{
    if (ui)
        searchAbbreviation();
}

// Starts the search whichever button of the form was clicked.
void G80100Ctrl::buttonClicked(QPushButton&)
{
    if (ui)
        searchAbbreviation();
}

void G80100Ctrl::fkeyEvent(int key)
{
    if (!ui)
        return;
    if (key == 1)
        clear();
    else if (key == 6)
        searchAbbreviation();
    else if (key == 8)
        prevscreen(0);
}

void G80100Ctrl::menuEvent(int itemId)
{
    // Clear and search go through their function keys, F1 and F6; the close item is passed
    // separately.
    kmainmenus::menuItem(*this, itemId, {{ItemClear, 1}, {ItemSearch, 6}}, ItemClose);
}

// Clicks on the table have no action of their own here.
void G80100Ctrl::tableClicked(QTable&, int, int, int, const QPoint&) {}
void G80100Ctrl::tableDoubleClicked(QTable&, int, int, int, const QPoint&) {}
