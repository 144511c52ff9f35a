// The rows of the result list: the search library's row block turned into
// the cells of table1, and the marks and quantities written back.
#include "G50100Ctrl.h"

#include "G50100Common.h"

#include "Fonts.h"
#include "SpecialTableHandler.h"
#include "Table2.h"

#include "CommonData.h"
#include "EraYear.h"
#include "MiscUtil.h"
#include "RegExpValidatorFactory.h"
#include "qem_src0.h"
#include "qem_src1.h"
#include "qem_src8.h"

#include "Codec.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSpinBox>

#include <optional>

using namespace g50100;

namespace {

// Turns the flat string block of a part search into the rows of a table and carries the user's
// marks and quantities back into the part records. buildResultList fills m_rowBlock;
// showResultRows uses it up and empties it, so each display needs a fresh build. Rows can be
// marked and edited on the last page alone; elsewhere the table is for viewing. There
// checkQuantities tests the quantities, storeTableState copies the rows into the records by the
// key held in ColKey, and collectPriceRows gathers them into CommonData's price lists.
const int kRight = int(Qt::AlignRight | Qt::AlignVCenter);
const int kCentre = int(Qt::AlignHCenter | Qt::AlignVCenter);
const int kLeft = int(Qt::AlignLeft | Qt::AlignVCenter);
const int kLeftTop = int(Qt::AlignLeft | Qt::AlignTop);
// Milliseconds between two rounds of event processing while the rows fill.
const qint64 kEventInterval = 100;

QRegularExpressionValidator* quantityValidator()
{
    // The pattern wants two digits, so a lone "5" is unfinished input while "00" is accepted. That
    // is why checkQuantities still tests for a value of at least 1.
    return CRegExpValidatorFactory::instance()->validator(QStringLiteral("[0-9][0-9]"));
}

} // namespace

// Collects the search conditions from the header fields and hands them to the list library, which
// writes its rows into m_rowBlock. A missing input widget counts as empty text. The table isn't
// touched here; the result is the library's own success flag.
bool G50100Ctrl::buildResultList(CG501310* record)
{
    MiscUtil::setWaitCursor(true);
    m_rowBlock.clear();
    const bool brax = hasBraxPartsFile();
    const bool small = Fonts::isSmallScreen();
    const bool local2 = hasLocalPartsFile2();
    const bool local1 = hasLocalPartsFile1();
    QString serial = child<QLineEdit>("IN002") ? child<QLineEdit>("IN002")->text().trimmed() : QString();
    // A six-character serial gets a leading "@" and so becomes seven long: "123456" goes out as
    // "@123456". Other lengths pass unchanged.
    if (serial.size() == 6)
        serial.prepend(QLatin1Char('@'));
    CommonData* d = CommonData::instance();
    const QString cdNumber = d->cdNumberList.value(0);
    // The header may show an era year; the frame-number periods are kept
    // under the Western year.
    QString year = eraYearToYear(child<QSpinBox>("IN003") ? child<QSpinBox>("IN003")->text() : QString(), m_domestic);
    // The converter reports a year it can't read as "ERR"; the search gets an empty year instead
    // of that word.
    if (year == QLatin1String("ERR"))
        year.clear();
    QString month = child<QSpinBox>("IN004") ? child<QSpinBox>("IN004")->text().trimmed() : QString();
    // The tenth character of a VIN is its model-year code. With fewer than ten characters a blank
    // stands in for it.
    QString modelYear = m_vin.size() >= 10 ? m_vin.mid(9, 1) : QStringLiteral(" ");
    QStringList ranges;
    // Without a serial there is nothing to look up, and the library receives an empty range list.
    if (!serial.isEmpty())
        QEM_GetFrameNoKanriInfoForRange(m_frameModel, year, month, modelYear, ranges);
    const bool ok = QEM_ListHinban2(
        &m_rowBlock, record, serial, m_condition, m_domestic, brax, small, local2, local1, m_catalog, cdNumber,
        m_frameModel, tr("該当品番無し"), tr("(LOCAL)", ":F"), QString(28, QLatin1Char(' ')), tr("(BRAXI)", ":J"),
        tr("ﾀﾞｲﾚｸﾄ品番"), tr("入力品番"), tr("ﾌﾚｰﾑNo.確認"), QStringLiteral("** Rev.Ref.No **"), tr("From"), tr("To"),
        tr("From "), tr("To   "), tr("特殊代"), tr("代替新"), tr("メイン"), tr("子部品"), tr("素地品"), &ranges);
    int detail = 0;
    QString source, text;
    QEM_GetErrorStatus(&detail, &source, &text);
    MiscUtil::setWaitCursor(false);
    return ok;
}

// The colour of the part-number cell: a substitute pair in pink or green,
// other substitutes and new part numbers in yellow; an invalid colour for a
// cell without one. The colour tags of the list are recorded on the way.
QColor G50100Ctrl::partColour(const QString& code, const QString& partText, bool recordTag)
{
    // Blanks go first, so that padding inside the code can't hide a label from the searches below.
    // The searches for the substitute, main and base-part labels ask for a position above 0: a
    // label counts when some other character stands before it.
    QString t = code;
    t.remove(QLatin1Char(' '));
    const qsizetype nl = partText.indexOf(QLatin1Char('\n'));
    const QString a = nl < 0 ? QString() : partText.left(nl);
    QString b = nl < 0 ? QString() : partText.mid(nl + 1);
    const bool main = t.indexOf(tr("メイン")) > 0;
    // For a main part the second line alone is compared. In the other cases a third line stays in
    // b, makes it too long for the length tests, and so rules out pink and green.
    if (main && b.contains(QLatin1Char('\n')))
        b = b.left(b.indexOf(QLatin1Char('\n')));
    // The length tests come first and guard the at() calls, since b is empty when the text has a
    // single line.
    const bool green = a.size() == 14 && b.size() == 11 && b.at(1) != QLatin1Char('9') && b.at(8) == QLatin1Char('9');
    QColor colour;
    QString tag;
    if (t.indexOf(tr("代替新")) > 0 || main) {
        // Pink means two 14-character numbers with the same first ten characters and different
        // last two: "12345-67890-A0" over "12345-67890-B1" qualifies. If the endings are equal
        // too, the pair falls through to yellow.
        if (a.size() == 14 && b.size() == 14 && a.left(10) == b.left(10) && a.right(2) != b.right(2)) {
            colour = kPink;
            tag = QStringLiteral("2");
        } else if (green) {
            colour = Qt::green;
            tag = QStringLiteral("3");
        } else {
            colour = Qt::yellow;
            tag = QStringLiteral("1");
        }
    } else if (t.indexOf(tr("素地品")) > 0) {
        // The tag goes to "0" before the pair is judged; a green pair then replaces it with "3"
        // below if recordTag is set.
        m_currentColourTag = QStringLiteral("0");
        if (!green)
            return QColor();
        colour = Qt::green;
        tag = QStringLiteral("3");
    } else if (!t.contains(tr("特殊代")) && partText.size() >= 17 && partText.size() <= 33) {
        colour = Qt::yellow;
    } else {
        return QColor();
    }
    if (!tag.isEmpty() && recordTag) {
        m_currentColourTag = tag;
        const QString first = lineOf(partText);
        // m_colouredParts and m_colourTags run in parallel and must grow together. A part is
        // entered once under its first line, with the tag it had first; a later tag changes
        // m_currentColourTag only.
        if (!m_colouredParts.contains(first)) {
            m_colouredParts << first;
            m_colourTags << tag;
        }
    }
    return colour;
}

void G50100Ctrl::placeColour(int row, const QString& code, const QString& partText, bool recordTag)
{
    const QColor colour = partColour(code, partText, recordTag);
    // Without a valid colour the cell keeps whatever item it has.
    if (colour.isValid())
        m_table->setItem(row, ColPartNo, new ColoredTableItem(m_table, partText, colour, kLeftTop));
}

void G50100Ctrl::placeAbbreviation(int row, const QString& text)
{
    auto* button = new AbbreviationButton(tr("略語"), m_table);
    // The caption is the same on each button, so the object name carries the row's own text.
    button->setObjectName(text);
    button->setMaximumSize(40, 20);
    connect(button, &QPushButton::clicked, this, &G50100Ctrl::ryakugoButtonClicked);
    // The text has moved to the button. Emptying the cell also keeps tableScrolled from treating
    // the row as one still waiting for a button.
    m_table->setText(row, ColAbbreviation, QString());
    m_table->setCellWidget(row, ColAbbreviation, button);
}

bool G50100Ctrl::showResultRows(bool keepMarks)
{
    if (!m_table || !m_handler)
        return false;
    MiscUtil::setWaitCursor(true);
    const int rows = int(m_rowBlock.size()) / kRowStrings;
    // The part count is the running number of the next-to-last row (the
    // last is a separator); a list of one row shows that row's number.
    QString count = QStringLiteral("0");
    if (rows == 1)
        count = m_rowBlock.at(2).isEmpty() ? QStringLiteral("0") : m_rowBlock.at(2);
    else if (rows > 1)
        count = m_rowBlock.at(kRowStrings * rows - 26);
    if (auto* l = child<QLabel>("LB032_NOBG"))
        l->setText(count);
    // The marks below are the list's own: preselected rows are marked
    // silently and the selected parts stay as they are.
    const QScopedValueRollback<bool> quiet(m_selecting, true);
    m_handler->clearSelection();
    // Going down to no rows first drops the cells of the previous list. The fill below skips empty
    // strings and wouldn't overwrite them.
    m_table->setNumRows(0);
    m_table->setNumRows(rows);
    m_colouredParts.clear();
    m_colourTags.clear();
    const bool last = isLastPage();
    // The line height of the font the table paints with now, and the
    // columns for its texts.
    m_baseRowHeight = QFontMetrics(m_table->font()).lineSpacing() + 2;
    fitColumns();
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    m_table->setUpdatesEnabled(false);
    // The cells are reported to the view once, when the fill (or a part of
    // it before the events below) ends.
    std::optional<Qt3Table::BulkFill> fill(std::in_place, m_table);
    for (int r = 0; r < rows; ++r) {
        // A copy of the row, so the changes made next don't reach m_rowBlock. The number of rows
        // was taken before the loop, so the block must keep its length while events are processed.
        QStringList s = m_rowBlock.mid(r * kRowStrings, kRowStrings);
        // String 12 is "1" for a preselected row. Such a row is enabled below in any case; it is
        // the "FALSE" in string 1 that keeps its quantity open for input on the last page.
        if (keepMarks && s.at(12) == QLatin1String("1")) {
            s[0] = QStringLiteral("TRUE");
            s[1] = QStringLiteral("FALSE");
        }
        const int lines = number(s.at(11));
        // Counts of one, zero or less keep the default height; with a base height of 18, three
        // lines give 54.
        if (lines != 1 && lines > 0)
            m_table->setRowHeight(r, m_baseRowHeight * lines);
        if (!s.at(4).isEmpty())
            m_table->setItem(r, ColQuantity, new AlignedTableItem(m_table, s.at(4), kRight));
        if (last) {
            if (s.at(12) == QLatin1String("1")) {
                // The row is enabled before it is selected; the call after this block then settles
                // the state for marked and unmarked rows alike.
                m_handler->setRowEnabled(r, true);
                m_handler->selectRow(r);
            }
            m_handler->setRowEnabled(r, s.at(0) == QLatin1String("TRUE") || s.at(12) == QLatin1String("1"));
            if (s.at(1) == QLatin1String("TRUE")) {
                m_table->setRowReadOnly(r, true);
            } else {
                m_table->setRowReadOnly(r, false);
                m_handler->setInputColumn(ColQuantity, -1, quantityValidator(), QString());
            }
        } else {
            m_handler->setRowEnabled(r, false);
            m_table->setRowReadOnly(r, true);
        }
        if (s.at(12) == QLatin1String("1")) {
            const QString p = lineOf(s.at(5));
            // Preselected parts are noted on every page, by the first line of the part text, but
            // they join the selected parts on the last page only.
            if (!m_preselected.contains(p))
                m_preselected << p;
            if (last && !m_selectedParts.contains(p))
                m_selectedParts << p;
        }
        // Each cell is made once, with its final item and text: a dealer
        // part's row in blue, a part number in its colour.
        const bool dealer = s.at(3).contains(tr("(BRAXI)", ":J"));
        // Padded to three digits, and a longer number keeps its last three: "7" becomes "007",
        // "1234" becomes "234". ColIndex holds the number unshortened.
        const QString no = s.at(2).isEmpty() ? QString() : s.at(2).rightJustified(3, QLatin1Char('0')).right(3);
        if (!s.at(2).isEmpty())
            m_table->setItem(r, ColIndex, new QTableItem(m_table, QTableItem::OnTyping, s.at(2)));
        if (dealer) {
            m_table->setItem(r, ColNo, new DealerPartTableItem(m_table, no, kCentre));
            m_table->setItem(r, ColCode, new DealerPartTableItem(m_table, s.at(3), kLeftTop));
        } else {
            if (!s.at(2).isEmpty())
                m_table->setItem(r, ColNo, new AlignedTableItem(m_table, no, kCentre));
            if (!s.at(3).isEmpty())
                m_table->setItem(r, ColCode, new AlignedTableItem(m_table, s.at(3), kLeft));
        }
        // Called for a dealer row as well, although its cell stays blue, because the call also
        // records the colour tag.
        const QColor colour = s.at(5).isEmpty() ? QColor() : partColour(s.at(3), s.at(5), true);
        if (dealer)
            m_table->setItem(r, ColPartNo, new DealerPartTableItem(m_table, s.at(5), kLeftTop));
        else if (colour.isValid())
            m_table->setItem(r, ColPartNo, new ColoredTableItem(m_table, s.at(5), colour, kLeftTop));
        else if (!s.at(5).isEmpty())
            m_table->setItem(r, ColPartNo, new AlignedTableItem(m_table, s.at(5), kLeftTop));
        const int aligns[] = {kRight, kLeft, kLeft, kLeft};
        // The string for a column lies one past the column's number. The alignment table has four
        // entries, so the span from ColCount to ColRemarks must not grow beyond four columns.
        for (int c = ColCount; c <= ColRemarks; ++c)
            if (!s.at(c + 1).isEmpty())
                m_table->setItem(r, c, new AlignedTableItem(m_table, s.at(c + 1), aligns[c - ColCount]));
        if (!s.at(13).isEmpty())
            m_table->setItem(r, ColKey, new QTableItem(m_table, QTableItem::OnTyping, s.at(13)));
        if (!s.at(10).isEmpty() && s.at(3) != tr("(BRAXI)", ":J")) {
            const QString text = QString::number(r) + QStringLiteral("  ") + s.at(10);
            // The first kButtonRows rows get their buttons at once. Later rows keep the text in
            // the cell, such as "12  " and the abbreviation for row 12, until tableScrolled
            // replaces it with a button.
            if (r < kButtonRows)
                placeAbbreviation(r, text);
            else
                m_table->setItem(r, ColAbbreviation, new QTableItem(m_table, QTableItem::OnTyping, text));
        }
        // The clerk's events go on during a long fill, but not so often
        // that the table lays itself out again and again.
        if (sinceEvents.elapsed() >= kEventInterval) {
            // The bulk fill is closed before events run, so that the view knows the cells made so
            // far, and a new one opens afterwards. The timer restarts last, which leaves the time
            // spent on events out of the next interval.
            fill.reset();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
            fill.emplace(m_table);
            sinceEvents.restart();
        }
    }
    fill.reset();
    m_table->setUpdatesEnabled(true);
    m_rowBlock.clear();
    m_table->setFocus();
    if (rows > 0) {
        m_table->setCurrentCell(0, ColQuantity);
        m_table->scrollToTop();
    }
    MiscUtil::setWaitCursor(false);
    return false;
}

// The buttons of the rows that scroll into view.
void G50100Ctrl::tableScrolled(int, int)
{
    if (!m_table || m_table->numRows() == 0)
        return;
    const int top = m_table->rowAt(0);
    int bottom = m_table->rowAt(m_table->viewport()->height() - 1);
    // No row at the lower edge means the list ends above it, so the last row is the limit.
    if (bottom < 0)
        bottom = m_table->numRows() - 1;
    // One row more is taken on either side, within the table: visible rows 10 to 25 give 9 to 26.
    const int from = std::max(0, (top < 0 ? 0 : top) - 1);
    const int to = std::min(m_table->numRows() - 1, bottom + 1);
    for (int r = from; r <= to; ++r) {
        const QString text = m_table->text(r, ColAbbreviation);
        if (!text.isEmpty() && !m_table->cellWidget(r, ColAbbreviation))
            placeAbbreviation(r, text);
    }
}

QLineEdit* G50100Ctrl::openEditor() const { return m_handler ? m_handler->currentEditor : nullptr; }

// Returns false at the first selected row without a quantity of at least 1, after moving the
// cursor there and showing a message. Unselected rows are silently set to "01" instead. Rows after
// the failing one are not looked at.
bool G50100Ctrl::checkQuantities()
{
    if (!isLastPage() || m_reSearchMode || !m_table || !m_handler)
        return true;
    for (int r = 0; r < m_table->numRows(); ++r) {
        if (m_table->text(r, ColNo).trimmed().isEmpty() || m_table->text(r, ColPartNo) == tr("該当品番無し"))
            continue;
        QLineEdit* e = openEditor();
        // While this row's quantity is being edited, the number is taken from the editor, not from
        // the cell. The default "01" is likewise written to both.
        const bool editorHere = e && m_table->cellWidget(r, ColQuantity) == e;
        bool ok = false;
        const int q = number(editorHere ? e->text() : m_table->text(r, ColQuantity), &ok);
        if (ok && q >= 1)
            continue;
        if (m_handler->isSelected(r)) {
            m_table->setFocus();
            m_table->setCurrentCell(r, ColQuantity);
            showMessage(QStringLiteral("ME501005"));
            return false;
        }
        if (editorHere)
            e->setText(QStringLiteral("01"));
        m_table->setText(r, ColQuantity, QStringLiteral("01"));
    }
    return true;
}

// Tells whether anything is selected. Away from the last page the table offers no marks, so the
// answer comes from the records; on the last page it comes from the rows, which are written to the
// records on the way.
bool G50100Ctrl::storeTableState()
{
    if (!isLastPage()) {
        for (const QEM_PartNoInfo& e : partList())
            if (e.selectionKind() > 0)
                return true;
        return false;
    }
    if (!m_table || !m_handler)
        return false;
    // Input still open is ended before the quantities are read from the cells.
    if (m_handler->editing)
        m_handler->endInput(true);
    bool any = false;
    for (int r = 0; r < m_table->numRows(); ++r) {
        const QString key = m_table->text(r, ColKey);
        if (key.isEmpty())
            continue;
        const bool selected = m_handler->isSelected(r);
        const QString quantity = m_table->text(r, ColQuantity);
        any = any || selected;
        int entry;
        QChar letter;
        const int i = recordIndex(key, &entry, &letter);
        // A key that names no record of the list is passed over.
        if (i < 0 || i >= partList().size())
            continue;
        QEM_PartNoInfo& info = partList()[i];
        // A negative entry means the row stands for the record itself. Otherwise it is an index
        // into the record's dealer lists in domestic mode, or into its local lists.
        if (entry < 0) {
            info.selected = selected ? 1 : 0;
            info.quantity = quantity;
        } else if (m_domestic) {
            // The lists may be shorter than the index: entry 2 on an empty list first grows it to
            // three unselected places, then sets the last.
            while (info.braxiSelected.size() <= entry)
                info.braxiSelected << false;
            while (info.braxiQuantities.size() <= entry)
                info.braxiQuantities << QString();
            info.braxiSelected[entry] = selected;
            info.braxiQuantities[entry] = quantity;
        } else {
            while (info.localSelected.size() <= entry)
                info.localSelected << false;
            while (info.localQuantities.size() <= entry)
                info.localQuantities << QString();
            info.localSelected[entry] = selected;
            info.localQuantities[entry] = quantity;
        }
    }
    return any;
}

bool G50100Ctrl::collectPriceRows()
{
    CommonData* d = CommonData::instance();
    // Emptied before the checks, so a refused call leaves no rows of an earlier one behind.
    d->refPriceList.clear();
    d->refDealerPartNumbers.clear();
    if (!m_domestic && m_priceKind != 2 && m_priceKind != 3) {
        showMessage(QStringLiteral("ME501002"));
        return false;
    }
    if (!m_table || !m_handler)
        return true;
    for (int r = 0; r < m_table->numRows(); ++r) {
        if (m_table->text(r, ColNo).trimmed().isEmpty())
            continue;
        const QString code = m_table->text(r, ColCode);
        const QString part = m_table->text(r, ColPartNo);
        QString kind = QStringLiteral(" ");
        // The dealer label is tested first and wins over the "no part" text.
        if (code.contains(tr("(BRAXI)", ":J")))
            kind = QStringLiteral("X");
        else if (part.contains(tr("該当品番無し")))
            kind = QStringLiteral("Y");
        QString codeText = code;
        // A row above with a code but no running number serves as a heading, and its code goes in
        // front on a line of its own.
        if (r > 0 && m_table->text(r - 1, ColIndex).trimmed().isEmpty()
            && !m_table->text(r - 1, ColCode).trimmed().isEmpty())
            codeText = m_table->text(r - 1, ColCode) + QLatin1Char('\n') + code;
        QString name = m_table->text(r, ColName);
        for (const QString& cut : {QStringLiteral("\nFrom "), QStringLiteral("\n** Rev.Ref.No **"), tr("To   "),
                                   tr("ﾌﾚｰﾑNo.確認")}) {
            // The search starts at position 1, so a marker at the very start doesn't empty the
            // name. "BOLT\nFrom 2001" becomes "BOLT". Line breaks are removed only after the cuts,
            // because two of the markers begin with one.
            const qsizetype at = name.indexOf(cut, 1);
            if (at > 0)
                name = name.left(at);
        }
        name.remove(QLatin1Char('\n'));
        // Six strings per collected row here and one in refDealerPartNumbers: entry n there
        // belongs to the strings from 6 * n on. Skipped table rows don't count in n.
        d->refPriceList << (m_handler->isSelected(r) ? QStringLiteral("1") : QStringLiteral("0")) << kind << codeText
                        << m_table->text(r, ColQuantity) << part << name;
        d->refDealerPartNumbers << (kind == QLatin1String("X") ? storedDealerPartNo(r) : QString());
    }
    return true;
}

// The dealer part number of a dealer-parts row as its record holds it (the
// list shows it without "-"); "" when the row key names no dealer entry.
QString G50100Ctrl::storedDealerPartNo(int row) const
{
    int entry;
    QChar letter;
    const int i = recordIndex(m_table->text(row, ColKey), &entry, &letter);
    // In domestic mode alone does the entry index the dealer records; otherwise it belongs to the
    // local lists.
    if (i < 0 || i >= m_record.partList().size() || entry < 0 || !m_domestic)
        return QString();
    const QEM_PartNoInfo& info = m_record.partList().at(i);
    if (entry >= info.braxiRecords.size())
        return QString();
    // The 14 characters are cut from the record as stored and decoded afterwards, so the position
    // 21 counts in the encoded text.
    return kaldor::decode8(info.braxiRecords.at(entry).mid(21, 14)).trimmed();
}

bool G50100Ctrl::isCodeLabel(const QString& code) const
{
    for (const QString& label : {tr("(LOCAL)", ":F"), tr("(BRAXI)", ":J"), tr("入力品番")})
        if (code.contains(label))
            return true;
    return false;
}

QString G50100Ctrl::rowCode(int row) const
{
    if (!m_table)
        return QString();
    // Walks upwards, since rows with an empty code or a mere label belong to the code above them:
    // below "1234", an empty row and a "(LOCAL)" row both yield "1234". A row past the end starts
    // at the last one; a negative row gives an empty string.
    for (int r = std::min(row, m_table->numRows() - 1); r >= 0; --r) {
        const QString code = lineOf(m_table->text(r, ColCode));
        if (!code.isEmpty() && !isCodeLabel(code))
            return code;
    }
    return QString();
}
