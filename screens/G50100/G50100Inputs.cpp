// The header inputs of the result list, the quantity keys of its table,
// the price text of a part number, the Clear reset and the catalogue colour.
#include "G50100Ctrl.h"

#include "G50100Common.h"

#include "ButtonBar.h"
#include "RegistrationBox.h"
#include "SpecialTableHandler.h"
#include "Table2.h"

#include "CommonData.h"
#include "EraYear.h"
#include "qem_src0.h"
#include "qem_src1.h"
#include "qem_src3.h"
#include "qem_src4.h"

#include "Clock.h"
#include "Codec.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QSpinBox>

#include <tuple>

using namespace g50100;

namespace {

// The colours go into all three palette groups, because Qt takes a disabled or inactive widget's
// colours from a group of its own. With only the active group set, the field would change colour
// as soon as it is disabled or the window loses focus.
void setLook(QLineEdit* e, const QColor& text, const QColor& base)
{
    QPalette p = e->palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Text, text);
        p.setColor(g, QPalette::Base, base);
    }
    e->setPalette(p);
}

// Asks for the status of the last QEM call and keeps only the code; the detail number and the
// texts are dropped. Callers in this part treat 1000 as a failed look-up even when the call itself
// returned true, so both have to be tested.
int status()
{
    int detail = 0;
    QString source, text;
    return QEM_GetErrorStatus(&detail, &source, &text);
}

} // namespace

// ---- serial look and checks -------------------------------------------------------------------

void G50100Ctrl::setSerialFieldLook(bool edit)
{
    auto* e = child<QLineEdit>("IN002");
    if (!e)
        return;
    // Read-only is lifted first so that a lock from an earlier call does not stay. After that the
    // field is either open with the text colour of the saved palette, or disabled with grey text
    // on white.
    e->setReadOnly(false);
    setLook(e, edit ? m_serialPalette.color(QPalette::Active, QPalette::Text) : kGreyText, Qt::white);
    e->setEnabled(edit);
    // The lock wins over the edit argument: the field ends up enabled but read-only, grey on pink.
    // It needs colour tag "0", a known serial, and either no pattern or a m_tokuKbn beginning with
    // '1'. setCatalogColour tests the same condition, so change both together.
    if (m_colourTag == QLatin1String("0") && !m_serial.isEmpty()
        && (m_patern.isEmpty() || m_tokuKbn.startsWith(QLatin1Char('1')))) {
        e->setEnabled(true);
        e->setReadOnly(true);
        setLook(e, kGreyText, kPink);
    }
}

// Checks the re-search inputs against m_snapshot, which enterReSearch fills in the order IN002 to
// IN006, so index 0 is the serial, 2 the month and 3 the colour. On a failure it shows one
// message, puts the focus on the failed field and returns false.
bool G50100Ctrl::validateFields()
{
    auto* in2 = child<QLineEdit>("IN002");
    auto* in3 = child<QSpinBox>("IN003");
    auto* in4 = child<QSpinBox>("IN004");
    auto* in5 = child<QLineEdit>("IN005");
    QWidget* failed = nullptr;
    // Only the first failure is kept. The checks run in the order of the fields, so the focus
    // lands on the foremost wrong one.
    auto fail = [&failed](QWidget* w) {
        if (!failed)
            failed = w;
    };
    // The serial is checked only when it was empty at the start and has been changed since the
    // snapshot. An empty text passes and one to five characters fail.
    if (in2 && m_serialEmpty && in2->text() != m_snapshot.value(0)) {
        const QString t = in2->text().toUpper();
        if (t.size() >= 1 && t.size() <= 5) {
            fail(in2);
        } else if (t.size() == 6) {
            // Six characters must all be digits. From seven on, one leading ASCII character or
            // U+203E is accepted and the rest must be digits: "@123456" passes, "AB12345" fails.
            if (!QRegularExpression(QStringLiteral("\\A[0-9]+\\z")).match(t).hasMatch())
                fail(in2);
            else
                in2->setText(t);
        } else if (t.size() >= 7
                   && !QRegularExpression(QStringLiteral("\\A[\\x{0000}-\\x{007F}\\x{203E}][0-9]+\\z")).match(t).hasMatch()) {
            fail(in2);
        }
    }
    if (in3 && eraYearToYear(in3->text(), m_domestic) == QLatin1String("ERR"))
        fail(in3);
    // An "ERR" answer turns into 0 through toInt(), so y < 1 covers both a missing and an unusable
    // year. A missing month box gives -1 and so never counts as an entered month.
    const int y = in3 ? eraYearToYear(QString::number(in3->value()), m_domestic).toInt() : 0;
    const int m = in4 ? in4->value() : -1;
    if (in4 && m_monthEmpty && in4->text() != m_snapshot.value(2) && y < 1 && m > 0)
        fail(in3);
    // A month without a year is reported on the year box, since that is the field the clerk still
    // has to fill.
    if (y < 1 && m > 0)
        fail(in3);
    // One or two characters are an unfinished colour code and fail. An empty field passes, and so
    // does a text that has not changed since the snapshot.
    if (in5 && in5->text() != m_snapshot.value(3)) {
        const int n = int(in5->text().toUpper().size());
        if (n == 1 || n == 2)
            fail(in5);
    }
    if (!failed)
        return true;
    showMessage(QStringLiteral("ME501005"));
    failed->setFocus();
    // The content is selected so that the next key typed replaces the wrong entry.
    if (auto* e = qobject_cast<QLineEdit*>(failed))
        e->selectAll();
    else if (auto* s = qobject_cast<QSpinBox*>(failed))
        s->selectAll();
    return false;
}

// ---- header slots ---------------------------------------------------------------------------------

namespace {

// Returns the first enabled widget in the order of the names; names without a widget are skipped.
// The fallback comes back even when it is disabled, and is null when the form has no such child,
// so callers test the result.
QWidget* firstEnabled(QWidget* form, std::initializer_list<const char*> names, const char* fallback)
{
    for (const char* n : names)
        if (QWidget* w = form->findChild<QWidget*>(QLatin1String(n)))
            if (w->isEnabled())
                return w;
    return form->findChild<QWidget*>(QLatin1String(fallback));
}

// QSpinBox keeps its lineEdit() accessor protected, so the inner editor is looked up as a child
// object.
QLineEdit* spinEdit(QSpinBox* box) { return box ? box->findChild<QLineEdit*>() : nullptr; }

} // namespace

void G50100Ctrl::IN003_valueChanged(int v) { m_yearBox->valueChanged(v); }
void G50100Ctrl::IN004_valueChanged(int v) { m_monthBox->valueChanged(v); }

void G50100Ctrl::IN002_textChanged(const QString& text)
{
    // While m_filling is set the screen writes the fields itself, and the focus must stay where it
    // is. Otherwise seven characters count as a full serial and the focus goes on to the next
    // input that is open.
    if (m_filling || text.size() < 7 || !form())
        return;
    if (QWidget* w = firstEnabled(form(), {"IN003", "IN004", "IN005", "IN006"}, "IN007"))
        w->setFocus();
}

void G50100Ctrl::IN003_textChanged(const QString& text)
{
    auto* box = child<QSpinBox>("IN003");
    QString t = text;
    t.remove(QLatin1Char(' '));
    // Blanks are taken out of the inner editor directly. The comparison before setText() avoids
    // writing a text that is already there, and the cleaned text is remembered as the previous one
    // for the next change.
    if (text.contains(QLatin1Char(' '))) {
        if (box && spinEdit(box) && spinEdit(box)->text() != t)
            spinEdit(box)->setText(t);
        m_spinPrevious[0] = t;
        return;
    }
    // The old text has to be read before it is overwritten, since the test below compares the two.
    // It is stored even when the slot returns early, so that the next comparison starts from what
    // the box really shows.
    const QString previous = m_spinPrevious[0];
    m_spinPrevious[0] = t;
    if (m_filling || !box || !box->isEnabled())
        return;
    const int n = number(t), p = number(previous);
    // The fourth digit moves the focus to the month, but a step of the spin box must not. "202" to
    // "2024" is typing and moves on; "999" to "1000" differs by one and stays.
    if (t.size() >= 4 && previous.size() == 3 && n != p + 1 && n != p - 1)
        if (QWidget* w = child("IN004"))
            w->setFocus();
}

void G50100Ctrl::IN004_textChanged(const QString& text)
{
    auto* box = child<QSpinBox>("IN004");
    QString t = text;
    t.remove(QLatin1Char(' '));
    if (text.contains(QLatin1Char(' '))) {
        if (box && spinEdit(box) && spinEdit(box)->text() != t)
            spinEdit(box)->setText(t);
        m_spinPrevious[1] = t;
        return;
    }
    // A text that stands for no month empties the box, and the remembered text goes with it, so
    // the next digit is not compared with an old month.
    if (RegistrationBox::isNoMonth(t)) {
        m_monthBox->clear();
        m_spinPrevious[1].clear();
        return;
    }
    const QString previous = m_spinPrevious[1];
    m_spinPrevious[1] = t;
    if (m_filling || !form())
        return;
    const int n = number(t), p = number(previous);
    QWidget* in5 = child("IN005");
    // Two ways to see that a month is complete. "1" to "12" is typed and moves on, while "9" to
    // "10" differs by one, counts as a step and stays. "05" has a value of 1 to 9 in two
    // characters, so it also moves on, through the second branch.
    if (in5 && in5->isEnabled() && t.size() >= 2 && p >= 1 && p <= 9 && n != p + 1 && n != p - 1)
        in5->setFocus();
    else if (t.size() >= 2 && n >= 1 && n <= 9)
        if (QWidget* w = firstEnabled(form(), {"IN005", "IN006"}, "IN007"))
            w->setFocus();
}

void G50100Ctrl::IN005_textChanged(const QString& text)
{
    // Three characters make a full colour code. The trim field is skipped when it is disabled, and
    // the memo takes the focus instead.
    if (m_filling || text.size() < 3)
        return;
    QWidget* in6 = child("IN006");
    if (in6 && in6->isEnabled())
        in6->setFocus();
    else if (QWidget* w = child("IN007"))
        w->setFocus();
}

void G50100Ctrl::IN006_textChanged(const QString& text)
{
    // Four characters make a full trim code; the memo is the last input, so there is no other
    // candidate.
    if (m_filling || text.size() < 4)
        return;
    if (QWidget* w = child("IN007"))
        w->setFocus();
}

void G50100Ctrl::IN007_textChanged(const QString& text)
{
    auto* e = child<QLineEdit>("IN007");
    if (!e)
        return;
    // The memo goes with the saved look-up and the print as typed: a
    // character outside the package's set of the clerk's text is refused as
    // it is typed (a memo the screen fills in itself stays whole; the save
    // refuses it). The width is counted in the bytes of that set.
    QStringList refused;
    const QString cut = kaldor::keepClerkText(text, 30, m_filling ? nullptr : &refused);
    if (!refused.isEmpty())
        showMessage(QStringLiteral("ME501008"), refused.last());
    // setText() below fires this slot again with the shortened text. That second run ends here as
    // soon as nothing more is cut, which is what stops the recursion.
    if (cut == text)
        return;
    // setText() puts the cursor at the end, so its place is noted first and then limited to the
    // new length: position 12 in a text cut to 11 becomes 11.
    const int pos = e->cursorPosition();
    e->setText(cut);
    e->setCursorPosition(std::min(pos, int(cut.size())));
}

// ---- quantity keys -------------------------------------------------------------------------------

void G50100Ctrl::setCurrentLineHighlight(bool on)
{
    if (m_table)
        m_table->setHighlightCurrentLine(on);
}

// Makes the screen the event filter of the cell editor, which is how eventFilter gets its Tab,
// arrow and mouse events. Qt keeps one entry per filter object, so a repeated call does not
// deliver events twice.
void G50100Ctrl::tblInputstart(QLineEdit* editor)
{
    if (editor)
        editor->installEventFilter(this);
}

void G50100Ctrl::stepQuantity(int step)
{
    if (!m_table || m_table->currentRow() < 0)
        return;
    const int r = m_table->currentRow();
    QLineEdit* e = openEditor();
    bool ok = false;
    // Text in an open editor counts before the cell, because it may not have reached the table
    // yet. A quantity that is no number, or a result outside 1 to 99, leaves everything as it was:
    // "99" plus 1 is refused.
    const int q = number(e ? e->text() : m_table->text(r, ColQuantity), &ok) + step;
    if (!ok || q < 1 || q > 99)
        return;
    // Quantities are kept with two digits, so 1 plus 1 becomes "02". Editor and cell are both
    // written so that they cannot differ.
    const QString t = QStringLiteral("%1").arg(q, 2, 10, QLatin1Char('0'));
    if (e)
        e->setText(t);
    m_table->setText(r, ColQuantity, t);
}

// Returns false only for a selected row whose quantity is not a number above zero. In a row that
// is not selected such a quantity is replaced by "01", and a read-only row passes untouched. A
// good quantity is rewritten with two digits, "5" as "05".
bool G50100Ctrl::checkQuantity()
{
    if (!m_table || m_table->currentRow() < 0)
        return true;
    const int r = m_table->currentRow();
    if (rowReadOnly(r))
        return true;
    QLineEdit* e = openEditor();
    bool ok = false;
    const int q = number(e ? e->text() : m_table->text(r, ColQuantity), &ok);
    if (ok && q > 0) {
        const QString t = QStringLiteral("%1").arg(q, 2, 10, QLatin1Char('0'));
        if (e)
            e->setText(t);
        m_table->setText(r, ColQuantity, t);
        return true;
    }
    if (m_handler && m_handler->isSelected(r)) {
        showMessage(QStringLiteral("ME501005"));
        return false;
    }
    if (e)
        e->setText(QStringLiteral("01"));
    m_table->setText(r, ColQuantity, QStringLiteral("01"));
    return true;
}

void G50100Ctrl::valueChanged(int row, int)
{
    // Changes are ignored while G50120 is open for a typed part, and on pages before the last one.
    if (m_partInput || !isLastPage() || !m_table || row < 0 || row >= m_table->numRows())
        return;
    // enterPressed reads this flag after its call and leaves the selection alone when it is false.
    m_quantityAccepted = true;
    if (m_table->text(row, ColNo).isEmpty() || m_table->text(row, ColPartNo) == tr("該当品番無し"))
        return;
    if (rowReadOnly(row))
        return;
    QLineEdit* e = openEditor();
    bool ok = false;
    const int q = number(e ? e->text() : m_table->text(row, ColQuantity), &ok);
    if (ok && q > 0) {
        showMessage(QStringLiteral("MG501000"));
        const QString t = QStringLiteral("%1").arg(q, 2, 10, QLatin1Char('0'));
        if (e)
            e->setText(t);
        // With Enter, or in a selected row, a bad quantity is an error: the cell is emptied and
        // the flag tells enterPressed to stop. In other rows it is quietly set to "01".
        m_table->setText(row, ColQuantity, t);
    } else if ((m_handler && m_handler->isSelected(row)) || m_enterFlag) {
        showMessage(QStringLiteral("ME501005"));
        m_table->setText(row, ColQuantity, QString());
        m_quantityAccepted = false;
    } else {
        if (e)
            e->setText(QStringLiteral("01"));
        m_table->setText(row, ColQuantity, QStringLiteral("01"));
    }
    if (!m_enterFlag && e)
        e->clear();
}

// Keeps the focus ring by hand: Tab leads from the list to the F1 button and from F12 to the memo,
// and Shift+Tab goes from F1 to the list and from there to the memo. Returning true swallows the
// key, so that Qt does not move the focus a second time.
bool G50100Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    ButtonBar* keys = getButtonBar();
    QWidget* f1 = keys ? keys->getButton(1) : nullptr;
    QWidget* f12 = keys ? keys->getButton(12) : nullptr;
    auto* editor = qobject_cast<QLineEdit*>(watched);
    const bool rowEditor = editor && m_table && m_table->isAncestorOf(editor);
    if (event->type() == QEvent::KeyPress && m_table && m_handler) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The row editor is closed before the check, so checkQuantity works on the row after its
        // input has ended. When the check fails, the branches below start the input again on the
        // same row.
        auto closeAndCheck = [this, rowEditor]() {
            if (rowEditor)
                m_handler->endInput(true);
            return checkQuantity();
        };
        if (key == Qt::Key_Tab && (rowEditor || watched == m_table)) {
            if (closeAndCheck()) {
                if (f1)
                    f1->setFocus();
            } else {
                m_table->setFocus();
                m_handler->startInput(m_table->currentRow());
            }
            return true;
        }
        if (key == Qt::Key_Tab && watched == f12) {
            if (QWidget* w = child("IN007"))
                w->setFocus();
            return true;
        }
        if (key == Qt::Key_Backtab && (rowEditor || watched == m_table)) {
            if (closeAndCheck()) {
                if (QWidget* w = child("IN007"))
                    w->setFocus();
            } else {
                m_handler->startInput(m_table->currentRow());
            }
            return true;
        }
        if ((key == Qt::Key_Backtab || key == Qt::Key_Up) && watched == f1) {
            m_table->setFocus();
            m_handler->startInput(m_table->currentRow());
            return true;
        }
        // After a good quantity the key is passed on, so the normal row movement still happens. Up
        // in the first row has nowhere to go, so it gives the focus to the table itself and is
        // swallowed.
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && rowEditor) {
            if (!closeAndCheck()) {
                m_handler->startInput(m_table->currentRow());
                return true;
            }
            if (key == Qt::Key_Up && m_table->currentRow() == 0) {
                m_table->setFocus();
                return true;
            }
            return false;
        }
        return false;
    }
    if (!isLastPage() || !m_table)
        return false;
    // In an open quantity editor the left button adds one and the right button takes one off. The
    // event is not swallowed, so the editor still receives the click.
    if (event->type() == QEvent::MouseButtonPress && rowEditor) {
        const auto button = static_cast<QMouseEvent*>(event)->button();
        if (button == Qt::LeftButton)
            stepQuantity(1);
        else if (button == Qt::RightButton)
            stepQuantity(-1);
    } else if (event->type() == QEvent::FocusIn && watched == m_table) {
        setCurrentLineHighlight(true);
        const int r = m_table->currentRow();
        if (r >= 0 && !rowReadOnly(r) && m_handler && !m_handler->editing)
            m_handler->startInput(r);
    } else if (event->type() == QEvent::FocusOut) {
        const int r = m_table->currentRow();
        // When the table loses the focus on a writable row the highlight stays, since the focus
        // may just be going into that row's own editor. The editor losing it changes nothing here;
        // other watched widgets switch the highlight off.
        if (watched == m_table) {
            if (r >= 0 && rowReadOnly(r))
                setCurrentLineHighlight(false);
        } else if (!rowEditor) {
            setCurrentLineHighlight(false);
        }
    }
    return false;
}

// ---- price text ----------------------------------------------------------------------------------

QString G50100Ctrl::priceText(const QString& partNo, int kind, const QString& fallback)
{
    QString text;
    if (kind == 2) {
        QString p = partNo;
        p.remove(QLatin1Char(' ')).remove(QLatin1Char('\n'));
        QEM_BraxiHinbanList list;
        const bool ok = QEM_GetBraxiHinbanList(p, 'B', list);
        text = fallback;
        if (ok && status() != 1000) {
            // The first record with '1' at byte 20 decides. Its seven characters from byte 180
            // lose their leading zeros, "0001200" giving "1200"; if nothing is left, as with
            // "0000000", the fallback is used.
            for (const QEM_BraxiHinbanRec& r : list)
                if (r.data[20] == '1') {
                    QString t = QString::fromLatin1(r.data + 180, 7).trimmed();
                    while (t.startsWith(QLatin1Char('0')))
                        t.remove(0, 1);
                    text = t.isEmpty() ? fallback : t;
                    break;
                }
        } else {
            status();
        }
    } else if (kind == 1 || kind == 3 || kind == 4) {
        QList<PriceRow> rows;
        // Kinds 1, 3 and 4 ask for price lists 1, 2 and 3. The status is read straight after the
        // call, before another QEM call can change it.
        const bool ok = QEM_GetPriceList(partNo, kind == 1 ? 1 : kind == 3 ? 2 : 3, rows, getCDAreaVer());
        const int code = status();
        text = fallback;
        if (ok && code != 1000 && !rows.isEmpty()) {
            const PriceRow& r = rows.first();
            // Kind 4 follows the price selection: "1" is the list price, "2" the trade price and
            // anything else the cost price. The other kinds take the list price. An empty price in
            // a found row stays empty and does not become the fallback.
            if (kind == 4) {
                const QString sel = CommonData::instance()->priceSelection;
                text = (sel == QLatin1String("1") ? r.listPrice : sel == QLatin1String("2") ? r.tradePrice
                                                                                            : r.costPrice)
                           .trimmed();
            } else {
                text = r.listPrice.trimmed();
            }
        }
    } else {
        text = fallback;
    }
    // Leading zeros become blanks, so the text keeps its width: "00120" turns into two blanks and
    // "120". A zero before the decimal point stays, as in "0.50", and so does the last character,
    // so "000" still shows one zero.
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('0') || text.at(i + 1) == QLatin1Char('.'))
            break;
        text[i] = QLatin1Char(' ');
    }
    return text;
}

// ---- Clear and the catalogue colour ----------------------------------------------------------------

void G50100Ctrl::resetInput()
{
    // Works in two ways. With m_partInput set, the inputs and the search condition are loaded
    // again from CommonData; otherwise only row selections and the memo are reset.
    CommonData* d = CommonData::instance();
    auto* in7 = child<QLineEdit>("IN007");
    if (m_partInput) {
        if (m_userEmptied[0])
            if (auto* e = child<QLineEdit>("IN002"))
                e->clear();
        // The last number is the place in m_userEmptied, not a length: 0 serial, 1 year, 2 month,
        // 3 colour, 4 trim. A field the user emptied stays empty, the others take the first value
        // of their list.
        const std::tuple<const char*, QString*, const QStringList*, int> fields[] = {
            {"IN005", &m_colour, &d->colourCodeList, 3}, {"IN006", &m_trim, &d->trimCodeList, 4}};
        for (const auto& [name, value, list, flag] : fields) {
            auto* e = child<QLineEdit>(name);
            if (m_userEmptied[flag]) {
                if (e)
                    e->clear();
            } else {
                *value = first(*list);
                if (e)
                    e->setText(*value);
            }
        }
        if (in7)
            in7->clear();
        // The date is four characters of year followed by the month, so "202405" gives "2024" and
        // "05". writeVehicleBack joins them in the same form.
        const QString reg = d->productionDates.isEmpty() ? QString() : d->productionDates.first();
        // The year as the header shows it, Western for the searches.
        m_year = eraYearToYear(reg.left(4), m_domestic);
        m_month = reg.mid(4).trimmed();
        const int y = number(reg.left(4)), m = number(m_month);
        setSpin(child<QSpinBox>("IN003"), m_userEmptied[1] || y < 1 ? -1 : y, m_userEmptied[1]);
        setSpin(child<QSpinBox>("IN004"), m_userEmptied[2] || m < 1 ? -1 : m, m_userEmptied[2]);
        m_patern = first(d->paternList);
        m_tokuKbn = first(d->tokuKbnList);
        // This needs the pattern and m_tokuKbn loaded just above. The start value 2 or 3 also
        // fixes which conditions switchCondition goes through.
        m_initialCondition = m_patern.isEmpty() || m_tokuKbn.startsWith(QLatin1Char('1')) ? 2 : 3;
        m_condition = m_initialCondition;
        return;
    }
    if (m_table && m_handler) {
        for (int r = 0; r < m_table->numRows(); ++r) {
            const QString key = m_table->text(r, ColKey);
            if (key.isEmpty())
                continue;
            int entry;
            QChar letter;
            const int i = recordIndex(key, &entry, &letter);
            if (i < 0 || i >= partList().size())
                continue;
            QEM_PartNoInfo& info = partList()[i];
            // The record is cleared first and its marks are read afterwards. A row that is still
            // marked keeps its selection; only rows selected beyond that are released.
            info.clearSelection();
            bool marked = info.selected != 0;
            if (entry >= 0)
                marked = m_domestic ? info.braxiSelected.value(entry) : info.localSelected.value(entry);
            if (!marked && m_handler->isSelected(r)) {
                // With m_selecting set, tableLineSelection does not react to the unselect, so the
                // part number has to be taken off the list here.
                const QScopedValueRollback<bool> quiet(m_selecting, true);
                m_handler->unselectRow(r);
                m_selectedParts.removeAll(lineOf(m_table->text(r, ColPartNo)));
            }
        }
    }
    if (in7)
        in7->clear();
}

void G50100Ctrl::applyCatalogColour(const QString& catalogue)
{
    QByteArray code = catalogue.left(6).toLatin1();
    QEM_CatalogRecList found;
    QStringList components;
    // Each entry is a comma-separated text of which only the first field is used for the query.
    for (const QString& c : getDatasetComponents(false))
        components << c.section(QLatin1Char(','), 0, 0);
    QEM_GetCatalogList(code.constData(), QStringList(), components, true, 0, found);
    status();
    // When no catalogue is found the tag becomes empty, which turns the label white and unlocks
    // the serial field.
    setCatalogColour(found.isEmpty() ? QString() : found.first().narrowingClass);
}

void G50100Ctrl::setCatalogColour(const QString& tag)
{
    m_colourTag = tag;
    auto* label = child<QLabel>("LB021_NOBG");
    auto* e = child<QLineEdit>("IN002");
    if (label) {
        QPalette p = label->palette();
        p.setColor(QPalette::Window, tag == QLatin1String("0") ? QColor(Qt::yellow) : QColor(Qt::white));
        // A label does not paint its own window colour unless this is switched on, so without it
        // the yellow would not show.
        label->setAutoFillBackground(true);
        label->setPalette(p);
    }
    if (!e)
        return;
    const bool lock = tag == QLatin1String("0") && !m_serial.isEmpty()
                      && (m_patern.isEmpty() || m_tokuKbn.startsWith(QLatin1Char('1')));
    if (lock) {
        e->setReadOnly(true);
        setLook(e, kGreyText, kPink);
        // A locked serial is also taken out of the focus order, so neither Tab nor a click stops
        // there; unlocking gives it back.
        e->setFocusPolicy(Qt::NoFocus);
    } else {
        e->setReadOnly(false);
        setLook(e, kGreyText, Qt::white);
        e->setFocusPolicy(Qt::StrongFocus);
    }
}
