/*
 * Collects part numbers in table1, searches the datasets for catalogue rows that use them, and
 * lists those rows in table2. addPartNumber fills table1; search copies the numbers without
 * hyphens into searchPartNumbers and has one list per number filled in resultLists;
 * fillResultTable sorts and shows them. The print and the abbreviations read the same lists, so
 * the order in the lists must stay the order in the table. After a successful search the inputs
 * stay locked until clearScreen resets the state. The wrapping helpers serve the screen, by pixels
 * and bytes, and the print, by bytes alone.
 */
#include "G20100Ctrl.h"

#include "G20100.h"

#include "ButtonBar.h"
#include "Fonts.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "ProgramRunner.h"
#include "ShellEnv.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "EnvSettings.h"
#include "MiscUtil.h"
#include "RegExpValidatorFactory.h"

#include "CharWidths.h"
#include "Clock.h"
#include "Codec.h"
#include "Paths.h"
#include "PrintText.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

KALDOR_KMAIN_SCREEN(G20100, G20100, G20100Ctrl)

namespace {

enum Menu { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, HelpMenu = 11 };
// The constructor adds the menu entries under these numbers and menuEvent gets them back, so both
// sides must use the same ones.
enum Item {
    ItemClear = 14,
    ItemSearch = 15,
    ItemAbbreviation = 16,
    ItemDatasets = 17,
    ItemBack = 34,
    ItemBusinessMenu = 35,
    ItemListPrint = 54,
    ItemHardCopy = 55,
    ItemHelp = 94
};

// Admits Latin letters of either case, digits and blanks; editChanged then turns small letters
// into capitals.
const char kValidator[] = "([a-z]|[A-Z]|[0-9]|[ ])+";
// The parts of one part number in the order in which editChanged moves the focus through them.
const char* const kInputs[] = {"IN001", "IN002", "IN003"};

// Widths in bytes of the print columns.
constexpr int kPrintRemarksBytes = 36;
constexpr int kPartNameBytes = 30;

QString translated(const char* text) { return QCoreApplication::translate("G20100", text); }

// The two codes are compared as one joined text: catalogue "A1" with code "20" comes before "A1"
// with "30". Rows with equal text keep the order of the search, because the caller sorts stably.
bool byCatalogueAndCode(const TekiyouRow& a, const TekiyouRow& b)
{
    return a.catalogCode + a.hinmeiCode < b.catalogCode + b.hinmeiCode;
}

// The lines of a cell; a trailing line break adds no empty line.
QStringList cellLines(const QString& text)
{
    // Splitting "a\n" gives "a" and an empty text, of which the second is dropped. An empty text,
    // or a line break alone, ends as no lines at all, so it adds nothing to the height of a print
    // row.
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() == 1 && lines.first().isEmpty())
        lines.clear();
    return lines;
}

// Unlike cellLines this counts a trailing line break as a further line: "a\n" counts 2 and an
// empty text 1. The row heights of table2 rely on that.
int lineCount(const QString& text) { return int(text.count(QLatin1Char('\n'))) + 1; }

// text as "%-<width>s" would print its bytes: filled with blanks, never cut.
QByteArray column(const QString& text, int width)
{
    // The width counts encoded bytes and not QChars, so that columns line up in the print file
    // where a character may take more than one byte.
    QByteArray b = kaldor::encode8(text);
    if (b.size() < width)
        b.append(QByteArray(width - b.size(), ' '));
    return b;
}

// The counterpart of column() for right alignment: "2020" at width 6 becomes two blanks and
// "2020". Longer text is likewise never cut.
QByteArray rightColumn(const QString& text, int width)
{
    QByteArray b = kaldor::encode8(text);
    if (b.size() < width)
        b.prepend(QByteArray(width - b.size(), ' '));
    return b;
}

// The break of the part name in the print: after the longest beginning of
// fewer than 30 bytes, once.
QStringList partNameLines(const QString& name)
{
    const QString n = name.trimmed();
    if (kaldor::byteWidth(n) <= kPartNameBytes)
        return n.isEmpty() ? QStringList() : QStringList{n};
    // A name of 40 one-byte characters gives lines of 29 and 11. The rest is taken by the length
    // of the head, so no character is lost, and it is not broken again however long it is.
    const QString head = kaldor::cutToBytes(n, kPartNameBytes - 1);
    return {head, n.mid(head.size())};
}

// The print form of a part number: at most 10 significant characters get
// one hyphen, longer ones two (counted on the unstripped number).
QString printPartNo(const QString& partNo)
{
    const QString stripped = partNo.trimmed();
    if (stripped.size() <= 10)
        return stripped.size() > 5 ? stripped.left(5) + QLatin1Char('-') + stripped.mid(5) : stripped;
    // The hyphen at 10 goes in first, because one at 5 would shift the later position:
    // "1234567890AB" becomes "1234567890-AB" and then "12345-67890-AB". More than 10 significant
    // characters are certain here, so both positions exist.
    QString p = partNo;
    p.insert(10, QLatin1Char('-'));
    p.insert(5, QLatin1Char('-'));
    return p;
}

// The QChars of the character at position i: a high surrogate takes the
// next one with it.
int characterLength(const QString& text, int i)
{
    return text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
}

// Bytes of the character of n QChars at position i in the file codec.
int characterBytes(const QString& text, int i, int n)
{
    if (n == 1)
        return kaldor::charByteWidth(text.at(i).unicode());
    if (text.at(i + 1).isLowSurrogate())
        return kaldor::charByteWidth(QChar::surrogateToUcs4(text.at(i), text.at(i + 1)));
    // A high surrogate followed by something other than a low one is no valid pair, so the two
    // QChars are measured as plain text.
    return kaldor::byteWidth(text.mid(i, n));
}

// The advance of single characters in a font, measured once per font (by
// its key) and character for the life of the process (screens wrap on the
// GUI thread only).
class AdvanceCache {
public:
    // Keeps a pointer into the static table of advancesOf(). Adding another font there may move
    // the entries, so a cache should live only as long as one wrap call, as it does inside
    // PieceWidth.
    explicit AdvanceCache(const QFont& font) : m_metrics(font), m_advances(&advancesOf(font)) {}
    qreal advance(const QString& text, int i, int n) const
    {
        // A pair is packed into one key with the high surrogate in the upper 16 bits, for example
        // 0xD842DFB7. Single QChars stay below 0x10000, so the two kinds of key cannot collide.
        const char32_t key = n == 1 ? char32_t(text.at(i).unicode())
                                    : (char32_t(text.at(i).unicode()) << 16) | text.at(i + 1).unicode();
        auto it = m_advances->constFind(key);
        if (it == m_advances->constEnd())
            it = m_advances->insert(key, m_metrics.horizontalAdvance(text.mid(i, n)));
        return *it;
    }

private:
    static QHash<char32_t, qreal>& advancesOf(const QFont& font)
    {
        static QHash<QString, QHash<char32_t, qreal>> fonts;
        return fonts[font.key()];
    }
    QFontMetricsF m_metrics;
    QHash<char32_t, qreal>* m_advances;
};

// The pixel width of the growing piece is estimated by adding the advance
// of each new character; only when the estimate comes near the limit is the
// piece measured as a whole, which decides. So the breaks are those of a
// whole-piece measurement while most characters are measured only once.
class PieceWidth {
public:
    // width <= 0: bytes only.
    PieceWidth(const QFont* font, int width) : m_width(width)
    {
        // Without a font or a positive width both optionals stay empty; advance() then returns 0
        // and tooWide() false, which leaves the byte limit as the only one.
        if (font && width > 0) {
            m_advances.emplace(*font);
            m_exact.emplace(*font);
        }
    }
    bool active() const { return m_advances.has_value(); }
    qreal advance(const QString& text, int i, int n) const { return active() ? m_advances->advance(text, i, n) : 0; }
    // True when the piece (with the estimated width) is wider than the
    // limit; piece() gives its text when it has to be measured.
    template <typename Text>
    bool tooWide(qreal estimate, const Text& piece) const
    {
        // With a limit of 370 pixels an estimate up to 362 passes unmeasured; anything above is
        // measured exactly. piece is a callable, so its text is built only in that second case.
        if (!active() || estimate + kMargin <= m_width)
            return false;
        return m_exact->horizontalAdvance(piece()) > m_width;
    }

private:
    // The room left for the difference between summed single advances and the width of the whole
    // text, which kerning and rounding can cause. A smaller margin risks accepting a piece that is
    // really too wide.
    static constexpr qreal kMargin = 8;
    int m_width;
    std::optional<AdvanceCache> m_advances;
    std::optional<QFontMetrics> m_exact;
};

// Breaks one line of the wrap helpers into pieces within the limits.
void wrapLine(const QString& line, int byteLimit, const PieceWidth& measure, bool domestic, QString* out)
{
    // The piece is a run of the line's characters.
    struct Char {
        // Position and length count QChars within the line; bytes and pixels are kept so that the
        // sums can be rebuilt after a break without measuring again.
        int at;
        int length;
        int bytes;
        qreal pixels;
    };
    std::vector<Char> piece;
    int pieceBytes = 0;
    qreal piecePixels = 0;
    auto pieceText = [&]() {
        return piece.empty() ? QString() : line.mid(piece.front().at, piece.back().at + piece.back().length - piece.front().at);
    };
    for (int i = 0; i < line.size();) {
        const int n = characterLength(line, i);
        const Char ch{i, n, characterBytes(line, i, n), measure.advance(line, i, n)};
        i += n;
        piece.push_back(ch);
        pieceBytes += ch.bytes;
        piecePixels += ch.pixels;
        // A single character is never broken off, even if it alone exceeds the limit; otherwise an
        // empty piece would be written and the same character would overflow again.
        if (piece.size() < 2 || (pieceBytes <= byteLimit && !measure.tooWide(piecePixels, pieceText)))
            continue;
        int blank = -1;
        // Searches backwards for the last blank, starting with the overflowing character itself.
        // Index 0 is left out, since a break there would write an empty line.
        if (!domestic)
            for (int k = int(piece.size()) - 1; k > 0 && blank < 0; --k)
                if (piece[size_t(k)].length == 1 && line.at(piece[size_t(k)].at) == QLatin1Char(' '))
                    blank = k;
        // The line break goes in place of the blank, or before the
        // character that overflowed; measuring starts again after it.
        const int cut = blank > 0 ? blank : int(piece.size()) - 1;
        out->append(QStringView(line).mid(piece.front().at, piece[size_t(cut)].at - piece.front().at));
        out->append(QLatin1Char('\n'));
        // The blank is dropped along with the text before it, while an overflowing character stays
        // as the start of the next piece. If the blank was the last character, the piece is empty
        // afterwards, which pieceText allows for.
        piece.erase(piece.begin(), piece.begin() + (blank > 0 ? cut + 1 : cut));
        pieceBytes = 0;
        piecePixels = 0;
        for (const Char& p : piece) {
            pieceBytes += p.bytes;
            piecePixels += p.pixels;
        }
    }
    // The remainder is written without a line break; wrapWith puts the breaks between the original
    // lines.
    out->append(pieceText());
}

// Wraps each line of the text on its own, so existing line breaks are kept as breaks, and then
// removes empty lines. domestic selects breaking at any character instead of at blanks.
QString wrapWith(const QString& text, int byteLimit, const PieceWidth& measure, bool domestic)
{
    QString out;
    if (text.size() <= 1) {
        out = text;
    } else {
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (int k = 0; k < lines.size(); ++k) {
            if (k > 0)
                out.append(QLatin1Char('\n'));
            wrapLine(lines.at(k), byteLimit, measure, domestic, &out);
        }
    }
    // One replace pass handles pairs only: three breaks in a row become two and need a second pass
    // to become one, hence the loop. A single break at the very start stays.
    while (out.contains(QLatin1String("\n\n")))
        out.replace(QLatin1String("\n\n"), QLatin1String("\n"));
    if (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

// True when the encoded text has another length than its QChars, that is, when not every QChar
// takes exactly one byte.
bool hasMultiByteCharacters(const QString& text) { return kaldor::byteWidth(text) != text.size(); }

FormattedTableItem* newCell(QTable* table, int alignment)
{
    return new FormattedTableItem(table, QTableItem::WhenCurrent, QStringLiteral(""), alignment);
}

} // namespace

// ---- construction ------------------------------------------------------------------------

G20100Ctrl::G20100Ctrl(WindowBase* window) : WindowBaseController(window)
{
    // The children are looked up by name and may be null, so the construction tests each one
    // before using it.
    table1 = child<Table2>("table1");
    table2 = child<Table2>("table2");

    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemClear);
    addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemSearch);
    addSubmenu(QStringLiteral("MN103"), FunctionMenu, ItemAbbreviation);
    addSubmenu(QStringLiteral("MN104"), FunctionMenu, ItemDatasets);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemBack);
    addSubmenu(QStringLiteral("MN202"), BackMenu, ItemBusinessMenu);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addSubmenu(QStringLiteral("MN301"), PrintMenu, ItemListPrint);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN500"), HelpMenu, ItemHelp);

    QRegularExpressionValidator* validator = CRegExpValidatorFactory::instance()->validator(QLatin1String(kValidator));
    for (const char* name : kInputs)
        if (auto* e = child<QLineEdit>(name)) {
            MiscUtil::setImeMode(e, 0);
            e->setValidator(validator);
        }

    if (table1)
        createSpecialTableHandler(table1, SpecialTableHandler::SingleSelection);
    if (table2)
        createSpecialTableHandler(table2, SpecialTableHandler::SingleSelection);

    if (table1) {
        table1->setNumCols(2);
        table1->setNumRows(0);
        table1->setColumnLabels({translated("品番"), translated("品名")});
        table1->setColumnWidth(0, 180);
        table1->setColumnStretchable(0, false);
        table1->setColumnStretchable(1, true);
        table1->setColumnReadOnly(0, true);
        table1->setColumnReadOnly(1, true);
    }

    // The height of one text line, from which fillResultTable computes the row heights of table2.
    lineHeight = QFontMetrics(Fonts::listFont()).height();
    if (table2) {
        table2->setNumCols(8);
        table2->setNumRows(0);
        // Seven widths for columns 0 to 6; the last column stretches and has none, so the loop
        // below must not read widths[7].
        const int widths[] = {30, 150, 70, 45, 75, 180, 70};
        table2->setColumnLabels({translated("No"), translated("品番"), translated("品名ｺｰﾄﾞ"), translated("個数"),
                                 translated("ｶﾀﾛｸﾞｺｰﾄﾞ"), translated("車名"), translated("実施時期"),
                                 translated("適用型式／備考")});
        for (int c = 0; c < 8; ++c) {
            table2->setColumnReadOnly(c, true);
            if (c < 7) {
                table2->setColumnWidth(c, widths[c]);
                table2->setColumnStretchable(c, false);
            }
        }
        table2->setColumnStretchable(7, true);
        // The period column takes at least its end line ("  yyyyMM") in
        // the table's font, which is wider here than the designed one.
        const int period = QFontMetrics(table2->font()).horizontalAdvance(QStringLiteral("  000000")) + 12;
        table2->setColumnWidth(6, std::max(widths[6], period));
    }

    // Nothing can be printed yet; fillResultTable enables the item as soon as a search finds rows.
    if (MenuBar* mb = getMenuBar())
        mb->setItemEnabled(PrintMenu, ItemListPrint, false);
    searched = false;
    showMessage(QStringLiteral("MG201000"));

    if (auto* e = child<QLineEdit>("IN001"))
        connect(e, &QLineEdit::textChanged, this, &G20100Ctrl::EditChanged1);
    if (auto* e = child<QLineEdit>("IN002"))
        connect(e, &QLineEdit::textChanged, this, &G20100Ctrl::EditChanged2);
    if (auto* e = child<QLineEdit>("IN003"))
        connect(e, &QLineEdit::textChanged, this, &G20100Ctrl::EditChanged3);

    lastTable = 0;
    // Both tables start disabled because they hold no rows: the first added part number enables
    // table1, a search enables table2. The event filter is needed for the current-line highlight
    // that follows the focus.
    for (Table2* t : {table1, table2})
        if (t) {
            t->setEnabled(false);
            t->installEventFilter(this);
        }
    for (const char* name : kInputs)
        if (QWidget* e = child(name))
            e->installEventFilter(this);
    if (getWindowBase())
        getWindowBase()->installEventFilter(this);
}

G20100Ctrl::~G20100Ctrl() = default;

// ---- slots -----------------------------------------------------------------------------------

void G20100Ctrl::tableClicked(QTable&, int, int, int, const QPoint&) {}
void G20100Ctrl::tableDoubleClicked(QTable&, int, int, int, const QPoint&) {}

void G20100Ctrl::emptyResults()
{
    for (QList<TekiyouRow>& l : resultLists)
        l.clear();
}

// The lists are emptied before leaving, as on the way to the business menu, so no results of this
// visit remain in them.
void G20100Ctrl::escapePressed()
{
    emptyResults();
    prevscreen(0);
}

void G20100Ctrl::homePressed() { menuEvent(ItemBusinessMenu); }

void G20100Ctrl::enterPressed()
{
    WindowBase* w = getWindowBase();
    QMenuBar* bar = w ? w->getWindowMenuBar() : nullptr;
    // A disabled menu bar means that a search is running, see setControlsEnabled; Enter must not
    // change the part numbers then.
    if (bar && !bar->isEnabled())
        return;
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return;
    const QString name = focus->objectName();
    if (name == QLatin1String("IN001") || name == QLatin1String("IN002") || name == QLatin1String("IN003")
        || name == QLatin1String("BT002"))
        addPartNumber();
}

void G20100Ctrl::buttonClicked(QPushButton& button)
{
    ButtonBar* keys = getButtonBar();
    QPushButton* f10 = keys ? keys->getButton(10) : nullptr;
    // The state of F10 stands for the whole entry phase: it is disabled during a search and after
    // a successful one, and in both cases the list of part numbers must not change.
    if (f10 && !f10->isEnabled())
        return;
    if (button.objectName() == QLatin1String("BT002"))
        addPartNumber();
    else if (button.objectName() == QLatin1String("BT001"))
        deletePartNumber();
}

void G20100Ctrl::fkeyEvent(int key)
{
    switch (key) {
    case 1:
        clearScreen();
        break;
    case 10:
        // A second search is refused until F1 has reset the flag, even if the first one found
        // nothing.
        if (!searched)
            search();
        break;
    case 11:
        abbreviations();
        break;
    case 12:
        openKmainScreen(this, QStringLiteral("G20110"), 0, 0);
        break;
    default:
        break;
    }
}

void G20100Ctrl::menuEvent(int itemId)
{
    switch (itemId) {
    case ItemBusinessMenu:
        emptyResults();
        gotoStartScreen();
        break;
    case ItemListPrint:
        printList();
        break;
    default:
        // The pairs tie each menu item to the function key with the same action in fkeyEvent; a
        // new action needs an entry in both places. The items without a pair are left to the
        // shared helper as well.
        kmainmenus::screenItem(*this, itemId,
                               {{ItemClear, 1}, {ItemSearch, 10}, {ItemAbbreviation, 11}, {ItemDatasets, 12}});
        break;
    }
}

void G20100Ctrl::editChanged(const char* edit, const char* next, const QString& text)
{
    auto* e = child<QLineEdit>(edit);
    // Clearing an input also raises textChanged; the empty text ends here, so clearing moves no
    // focus.
    if (!e || text.isEmpty())
        return;
    const QString upper = text.toUpper();
    // setText raises textChanged again, and the nested call finds the text already in capitals and
    // does not set it a second time. Since setText moves the cursor to the end, its position is
    // restored for typing in the middle.
    if (upper != text) {
        const int pos = e->cursorPosition();
        e->setText(upper);
        e->setCursorPosition(pos);
    }
    // After the fifth character the focus goes on to the next input; IN003 has no successor and
    // passes null.
    if (next && upper.size() >= 5)
        if (QWidget* n = child(next))
            n->setFocus();
}

void G20100Ctrl::EditChanged1(const QString& text) { editChanged("IN001", "IN002", text); }
void G20100Ctrl::EditChanged2(const QString& text) { editChanged("IN002", "IN003", text); }
void G20100Ctrl::EditChanged3(const QString& text) { editChanged("IN003", nullptr, text); }

void G20100Ctrl::screenRestored(QString)
{
    if (QWidget* e = child("IN001"))
        e->setFocus();
}

bool G20100Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == table1 || watched == table2) {
            // Qt sends the FocusOut of the old widget before the FocusIn of the new one, so
            // lastTable still names the table being left when the highlight is taken off below.
            lastTable = watched == table1 ? 0 : 1;
            static_cast<Table2*>(watched)->setHighlightCurrentLine(true);
        }
    } else if (event->type() == QEvent::FocusOut) {
        if (qobject_cast<QLineEdit*>(watched) || watched == table1 || watched == table2) {
            if (Table2* t = lastTable == 0 ? table1 : table2)
                t->setHighlightCurrentLine(false);
        }
    }
    // The filter only observes; returning true would keep the focus events from the widgets.
    return false;
}

// ---- part numbers ------------------------------------------------------------------------------

void G20100Ctrl::addPartNumber()
{
    auto* in1 = child<QLineEdit>("IN001");
    auto* in2 = child<QLineEdit>("IN002");
    auto* in3 = child<QLineEdit>("IN003");
    if (!in1 || !in2 || !in3 || !table1)
        return;
    const QString first = in1->text().trimmed();
    const QString second = in2->text().trimmed();
    if (first.size() != 5 || second.size() != 5) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 500);
        in1->setFocus();
        showMessage(QStringLiteral("ME201004"));
        return;
    }
    QString partNo = first + QLatin1Char('-') + second;
    if (!in3->text().isEmpty())
        partNo += QLatin1Char('-') + in3->text();
    // The limit also bounds the index into resultLists, which holds one list per part number.
    if (partCount >= kMaxPartNumbers) {
        showMessage(QStringLiteral("ME201003"));
        return;
    }
    // Duplicates are found by comparing the hyphenated texts in column 0, so the new number must
    // be put together in the same form before this check.
    for (int r = 0; r < partCount; ++r)
        if (table1->text(r, 0) == partNo) {
            showMessage(QStringLiteral("ME201007"));
            return;
        }
    // partCount is at once the number of used rows and the index of the next one, so it is raised
    // only after the row has been filled.
    table1->insertRow(partCount);
    for (int c = 0; c < 2; ++c)
        table1->setItem(partCount, c, newCell(table1, int(Qt::AlignTop | Qt::AlignLeft)));
    table1->setText(partCount, 0, partNo);
    ++partCount;

    in1->clear();
    in2->clear();
    in3->clear();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 500);
    in1->setFocus();
    showMessage(QStringLiteral("MG201000"));
    table1->setEnabled(true);
    table1->setHighlightCurrentLine(false);
}

void G20100Ctrl::deletePartNumber()
{
    SpecialTableHandler* h = table1 ? getSpecialTableHandler(table1) : nullptr;
    const int row = h ? h->selectedRow() : -1;
    if (row < 0) {
        showMessage(QStringLiteral("ME201001"));
        return;
    }
    // The selection is cleared while its row still exists; after removeRow the row number would
    // mean the following part number or none.
    h->clearSelection();
    table1->removeRow(row);
    --partCount;
    // Selecting the first remaining row lets the user go on deleting at once. With no row left the
    // focus returns to the input before table1 is disabled.
    if (partCount > 0) {
        table1->setFocus();
        table1->setCurrentCell(0, 0);
        h->selectRow(0);
    } else if (QWidget* e = child("IN001")) {
        e->setFocus();
    }
    showMessage(QStringLiteral("MG201000"));
    if (partCount == 0)
        table1->setEnabled(false);
}

// ---- search ------------------------------------------------------------------------------------

void G20100Ctrl::setControlsEnabled(bool on)
{
    if (WindowBase* w = getWindowBase())
        if (QMenuBar* bar = w->getWindowMenuBar())
            bar->setEnabled(on);
    if (ButtonBar* keys = getButtonBar())
        for (int k : {1, 10, 11, 12})
            keys->setButtonEnabled(k, on);
    for (const char* name : {"BT001", "BT002", "IN001", "IN002", "IN003"})
        if (QWidget* w = child(name))
            w->setEnabled(on);
    if (table1)
        table1->setEnabled(on);
}

// Runs the search for the numbers in table1 and either shows the results and locks the entry, or
// gives the controls back for another try. The wait cursor is set and reset in this one method, so
// no return may be added in between.
void G20100Ctrl::search()
{
    if (partCount == 0) {
        showMessage(QStringLiteral("ME201002"));
        return;
    }
    showMessage(QStringLiteral("MG201005"));
    for (const char* name : kInputs)
        if (auto* e = child<QLineEdit>(name))
            e->clear();
    // The controls are locked before events are processed: the call below lets the message and the
    // grey controls be painted, and a key or click delivered there must not start a second action.
    setControlsEnabled(false);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    searchPartNumbers.clear();
    // The search gets the numbers without hyphens, "12345-67890-AB" as "1234567890AB". The order
    // of the rows is kept, since the index later ties each number to its result list and its row
    // in table1.
    for (int r = 0; r < partCount; ++r)
        searchPartNumbers << table1->text(r, 0).remove(QLatin1Char('-'));

    const QStringList datasets = datasetsToSearch();
    MiscUtil::setWaitCursor(true);
    for (Table2* t : {table1, table2})
        if (SpecialTableHandler* h = getSpecialTableHandler(t))
            h->clearSelection();

    emptyResults();
    QString daiCho = getDaiChoSearch();
    // An empty setting is passed on as "0".
    if (daiCho.isEmpty())
        daiCho = QStringLiteral("0");
    const bool domestic = isDomesticPackage();
    // Hidden catalogues are searched on the domestic package; the overseas
    // package has no area-version data that would allow them.
    const bool areaVersionValid = domestic;
    const bool ok = QEM_Hinbantekiyou(&datasets, &searchPartNumbers, QString::number(partCount), translated("特殊代"),
                                      translated("代替新"), translated("メイン"), translated("子部品"), getHanbaiCode(), getDistributorNo(),
                                      daiCho, domestic ? 1 : 0, areaVersionValid ? 1 : 0, resultLists);
    if (ok) {
        // This must come before the locking below, because fillResultTable switches all controls
        // on again at its end and would undo it.
        fillResultTable();
        if (ButtonBar* keys = getButtonBar())
            keys->setButtonEnabled(10, false);
        if (MenuBar* mb = getMenuBar())
            mb->setItemEnabled(FunctionMenu, ItemSearch, false);
        showMessage(QStringLiteral("MG201006"));
        if (SpecialTableHandler* h = getSpecialTableHandler(table1))
            for (int r = 0; r < partCount; ++r)
                h->setRowEnabled(r, false);
        for (const char* name : {"BT001", "BT002", "IN001", "IN002", "IN003"})
            if (QWidget* w = child(name))
                w->setEnabled(false);
        if (!Fonts::isSmallScreen())
            table1->setEnabled(false);
        // The inputs that had the keyboard are locked now: the result table
        // takes it (also when it lists nothing), so that F1, F11, F12,
        // Escape and Home reach the screen.
        table2->setEnabled(true);
        table2->setFocus();
    } else {
        setControlsEnabled(true);
        if (QWidget* e = child("IN001"))
            e->setFocus();
    }
    MiscUtil::setWaitCursor(false);
}

QString G20100Ctrl::displayPartNo(const QString& partNo)
{
    // Hyphens go in from the back so that the first does not shift the second: "1234567890AB"
    // becomes "12345-67890-AB", "1234567890" becomes "12345-67890", and up to 5 characters stay as
    // they are.
    QString p = partNo.trimmed();
    if (p.size() > 10)
        p.insert(10, QLatin1Char('-'));
    if (p.size() > 5)
        p.insert(5, QLatin1Char('-'));
    return p;
}

// Three digits with leading zeros, starting again after 999: 7 gives "007", 1000 gives "000" and
// 1001 gives "001".
QString G20100Ctrl::rowNumber(int n) { return QStringLiteral("%1").arg(n % 1000, 3, 10, QLatin1Char('0')); }

void G20100Ctrl::fillResultTable()
{
    searched = true;
    for (const char* name : {"IN001", "IN002", "IN003", "BT001", "BT002"})
        if (QWidget* w = child(name))
            w->setEnabled(false);

    int total = 0;
    // One index serves the part number, its result list and its row in table1. The lists are
    // sorted in place, before the first name is read, and the print and the abbreviations later
    // depend on this order.
    for (int i = 0; i < searchPartNumbers.size() && i < kMaxPartNumbers; ++i) {
        QList<TekiyouRow>& list = resultLists[i];
        if (!list.isEmpty()) {
            std::stable_sort(list.begin(), list.end(), byCatalogueAndCode);
            table1->setText(i, 1, list.first().hinmei);
        } else {
            table1->setText(i, 1, translated("該当なし"));
        }
        total += int(list.size());
    }
    // Without any row table2 is not filled and printing stays disabled. The part numbers still
    // count as searched, so F1 is needed before the next search.
    if (total == 0) {
        setControlsEnabled(true);
        if (MenuBar* mb = getMenuBar())
            mb->setItemEnabled(PrintMenu, ItemListPrint, false);
        return;
    }
    if (MenuBar* mb = getMenuBar())
        mb->setItemEnabled(PrintMenu, ItemListPrint, true);

    const bool domestic = isDomesticPackage();
    // wrapRemarks takes off another 10 pixels: a column of 400 pixels on a large screen gives 380
    // here and a wrapping limit of 370.
    const int remarksWidth = table2->columnWidth(7) - (Fonts::isSmallScreen() ? 15 : 20);
    const QFont font = table2->font();
    const int centred = int(Qt::AlignTop | Qt::AlignHCenter);
    const int left = int(Qt::AlignTop | Qt::AlignLeft);
    const int alignments[] = {centred, left, centred, centred, left, left, centred, left};

    // Painting is held back while the rows are filled, so the table is not redrawn for each cell;
    // it must be switched on again at the end.
    table2->setUpdatesEnabled(false);
    table2->setNumRows(total);
    int row = 0;
    for (int i = 0; i < searchPartNumbers.size() && i < kMaxPartNumbers; ++i) {
        for (const TekiyouRow& r : resultLists[i]) {
            QString partNo = displayPartNo(r.partNo);
            if (!r.replacementPartNo.isEmpty())
                partNo += QLatin1Char('\n') + r.replacementPartNo;
            QString code = r.hinmeiCode;
            if (!r.replacementKind.isEmpty())
                code += QLatin1Char('\n') + r.replacementKind;
            // A semicolon in the remarks stands for a line break.
            const QString remarksText = QString(r.remarks).replace(QLatin1Char(';'), QLatin1Char('\n'));
            // 65536 is in effect no byte limit, so the pixel width decides alone; only overseas
            // remarks with multi-byte characters are also held to 35 bytes per line.
            const int byteLimit = !domestic && hasMultiByteCharacters(remarksText) ? 35 : 65536;
            const QString remarks = wrapRemarks(remarksText, byteLimit, remarksWidth, font, domestic);
            // The period takes two lines, for example "202001-" and below it "  202112". The line
            // breaks after number, catalogue code and car name make these cells two lines high as
            // well.
            const QString texts[] = {rowNumber(row + 1) + QLatin1Char('\n'),
                                     partNo,
                                     code,
                                     r.quantity,
                                     r.catalogCode + QLatin1Char('\n'),
                                     r.carName + QLatin1Char('\n'),
                                     r.fromYm + QStringLiteral("-\n  ") + r.toYm,
                                     remarks};
            for (int c = 0; c < 8; ++c) {
                table2->setItem(row, c, newCell(table2, alignments[c]));
                table2->setText(row, c, texts[c]);
            }
            // Two lines are the minimum because of the part number and the period. Remarks of 4
            // lines give 4 times lineHeight.
            table2->setRowHeight(row, lineHeight * std::max({2, lineCount(remarks), lineCount(code)}));
            ++row;
        }
    }
    table2->setUpdatesEnabled(true);

    setControlsEnabled(true);
    table2->setEnabled(true);
    table1->setHighlightCurrentLine(false);
}

// ---- F1 ------------------------------------------------------------------------------------------

void G20100Ctrl::clearScreen()
{
    for (const char* name : kInputs)
        if (auto* e = child<QLineEdit>(name))
            e->clear();
    table1->setNumRows(0);
    table2->setNumRows(0);
    searchPartNumbers.clear();
    if (MenuBar* mb = getMenuBar()) {
        mb->setItemEnabled(PrintMenu, ItemListPrint, false);
        mb->setItemEnabled(FunctionMenu, ItemSearch, true);
    }
    searched = false;
    // The inputs are enabled before the focus is set, since Qt gives no keyboard focus to a
    // disabled widget.
    for (const char* name : {"BT001", "BT002", "IN001", "IN002", "IN003"})
        if (QWidget* w = child(name))
            w->setEnabled(true);
    if (QWidget* e = child("IN001"))
        e->setFocus();
    if (ButtonBar* keys = getButtonBar())
        keys->setButtonEnabled(10, true);
    SpecialTableHandler* h = getSpecialTableHandler(table1);
    if (h)
        for (int r = 0; r < partCount; ++r)
            h->setRowEnabled(r, true);
    emptyResults();
    if (h)
        h->clearSelection();
    if (SpecialTableHandler* h2 = getSpecialTableHandler(table2))
        h2->clearSelection();
    // Must be reset together with the rows of table1, because addPartNumber uses it as the next
    // row index.
    partCount = 0;
    showMessage(QStringLiteral("MG201000"));
    table1->setEnabled(false);
    table2->setEnabled(false);
}

// ---- abbreviations -----------------------------------------------------------------------------

void G20100Ctrl::abbreviations()
{
    QString text;
    SpecialTableHandler* h = table2 ? getSpecialTableHandler(table2) : nullptr;
    int row = h ? h->selectedRow() : -1;
    if (row >= 0) {
        // The selected row counts through all lists one after the other. With lists of 3 and 2
        // rows, row 4 is not in the first; 4 - 3 leaves 1, the second row of the second list.
        // Without a selection the row stays -1 and the text empty.
        for (int i = 0; i < searchPartNumbers.size() && i < kMaxPartNumbers; ++i) {
            if (row < resultLists[i].size()) {
                text = resultLists[i].at(row).remarks2;
                break;
            }
            row -= int(resultLists[i].size());
        }
    }
    if (!kmainScreenAvailable(QStringLiteral("G80100"))) {
        // Nobody would read and empty the text: leave it alone.
        showMessage(QStringLiteral("MG101001"), QStringLiteral("G80100"));
        return;
    }
    CommonData::instance()->remarksText += text;
    gotoscreen(QStringLiteral("G80100"), 0, 0);
}

// ---- print -------------------------------------------------------------------------------------

void G20100Ctrl::printList()
{
    if (!table2 || table2->numRows() == 0)
        return;
    const QString caption = getWindowBase() ? getWindowBase()->caption() : QString();
    // Only the answer 0, the first button, goes on to print.
    if (showMessageBox(caption, QStringLiteral("MB201008"), translated("はい"), translated("いいえ")) != 0)
        return;
    // The file must be complete before the print program is started; if writing fails, only the
    // message appears and no program runs.
    if (!writePrintFile()) {
        showMessage(QStringLiteral("ME201009"));
        return;
    }
    runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 1 %1"), ProgramRequest::StartAndGoOn,
                              {QStringLiteral("G20100")}));
}

// Builds the whole print job in memory and writes it in one go: settings lines, a head block with
// title, date and column labels, then the list block with the rows in the order of table2.
bool G20100Ctrl::writePrintFile()
{
    const QString path = kaldor::resolvePath(QStringLiteral("../TEMP/") + QStringLiteral("G20100.PRN"));
    QByteArray out;
    if (getScreenLang() == QLatin1String("02") || getPrintLang() == QLatin1String("02"))
        out += "encoding=Shift-JIS\n";
    out += "printsize=" + QByteArray::number(getPrinter() ? 1 : 2) + "\n";
    out += "<head>\n";
    const QDate today = kaldor::today();
    char date[32];
    std::snprintf(date, sizeof date, "%d/%02d/%02d\n", today.year(), today.month(), today.day());
    out += column(getScreenTitle(), 140) + date;
    // The date already ends its own line, so this adds an empty line below the title.
    out += "\n";

    // A missing table or header item gives an empty label, which column() still fills to its
    // width, so the labels behind it keep their places.
    auto header = [](QTable* t, int c) {
        const QTableWidgetItem* item = t ? t->horizontalHeaderItem(c) : nullptr;
        return item ? item->text() : QString();
    };
    // These widths must match those in printLines, 152 bytes in both. The quantity has 4 bytes
    // between two blanks here and 2 between three there, and the 9 bytes of the catalogue code
    // plus 2 blanks equal 6 plus 5 there.
    out += column(header(table1, 0), 14) + "  " + column(header(table2, 2), 8) + "  " + column(header(table1, 1), 30)
           + "  " + column(header(table2, 3), 4) + "  " + column(header(table2, 4), 9) + "  "
           + column(header(table2, 5), 20) + "  " + column(header(table2, 6).remove(QLatin1Char('\n')), 13) + "  "
           + column(header(table2, 7), 40) + "\n";
    out += "</head>\n";
    out += "<list>\n";

    const bool domestic = isDomesticPackage();
    for (int i = 0; i < searchPartNumbers.size() && i < kMaxPartNumbers; ++i)
        for (const TekiyouRow& r : resultLists[i])
            for (const QByteArray& line : printLines(r, domestic))
                out += line;
    out += "</list>";

    return kaldor::writePrintJob(path, out);
}

// Prints one result as several lines, as many as the longest of its part number, code, name and
// remarks cells. Remarks wrap at 36 bytes within a column of 40.
QList<QByteArray> G20100Ctrl::printLines(const TekiyouRow& r, bool domestic)
{
    QString number = printPartNo(r.partNo);
    if (!r.replacementPartNo.isEmpty() || !r.replacementKind.isEmpty())
        number += QLatin1Char('\n') + r.replacementPartNo;
    const QStringList partNoCell = cellLines(number);
    const QStringList codeCell = cellLines(r.hinmeiCode + QLatin1Char('\n') + r.replacementKind);
    const QStringList nameCell = partNameLines(r.hinmei);
    const QStringList quantityCell = cellLines(r.quantity);
    const QStringList remarksCell =
        cellLines(wrapBytes(QString(r.remarks).replace(QLatin1Char(';'), QLatin1Char('\n')), kPrintRemarksBytes, domestic));
    const int lines = int(std::max({partNoCell.size(), codeCell.size(), nameCell.size(), remarksCell.size()}));
    QList<QByteArray> out;
    for (int k = 0; k < lines; ++k) {
        // value(k) gives an empty text beyond the end of a cell, so shorter cells are filled with
        // blanks and the columns behind them stay in line.
        QByteArray line = column(partNoCell.value(k), 14) + "  " + column(codeCell.value(k), 8) + "  "
                          + column(nameCell.value(k), 30) + "   " + column(quantityCell.value(k), 2) + "   ";
        // Catalogue code, car name and period appear in the first line only. The blanks for the
        // other lines must add up to the same width; the 13 stand for 6 bytes, the hyphen and 6
        // bytes.
        if (k == 0)
            line += column(r.catalogCode, 6) + "     " + column(r.carName, 20) + "  " + column(r.fromYm, 6) + "-"
                    + rightColumn(r.toYm, 6) + "  ";
        else
            line += QByteArray(6, ' ') + "     " + QByteArray(20, ' ') + "  " + QByteArray(13, ' ') + "  ";
        out << line + column(remarksCell.value(k), 40) + "\n";
    }
    return out;
}

// ---- wrapping ------------------------------------------------------------------------------------

QString G20100Ctrl::wrapRemarks(const QString& text, int byteLimit, int width, const QFont& font, bool domestic)
{
    // The lower bound of 1 keeps the pixel measurement active in a very narrow column; a width of
    // 0 or less would switch it off and leave the line unbroken.
    return wrapWith(text, byteLimit, PieceWidth(&font, std::max(1, width - 10)), domestic);
}

QString G20100Ctrl::wrapBytes(const QString& text, int byteLimit, bool domestic)
{
    // No font and width 0 leave the byte limit alone to decide, so the print breaks do not depend
    // on the screen font.
    return wrapWith(text, byteLimit, PieceWidth(nullptr, 0), domestic);
}
