// The vehicle information input: the inputs, their locking and colours,
// the registration boxes, the memo and the focus moved by the arrow keys.
#include "G3010XCtrl.h"

#include "RegistrationBox.h"
#include "WindowBase.h"

#include "CommonData.h"

#include "qem_src0.h"
#include "qem_src1.h"
#include "qem_src2.h"

#include "Codec.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <initializer_list>

namespace {

// White marks an editable input, grey a locked one, pink a locked IN002 that meets the frame
// number conditions in setInputEditable. Yellow is for the catalogue label LB030_NOBG.
const QColor kWhite(255, 255, 255);
const QColor kGrey(192, 192, 192);
const QColor kPink(255, 153, 204);
const QColor kYellow(255, 255, 0);

// The widget's own class name becomes the selector, so a QLineEdit in white gets "QLineEdit {
// background-color: rgb(255, 255, 255); }". The call replaces the whole style sheet the widget had
// before.
void setBackground(QWidget* w, const QColor& c)
{
    if (!w)
        return;
    w->setStyleSheet(QStringLiteral("%1 { background-color: rgb(%2, %3, %4); }")
                         .arg(QLatin1String(w->metaObject()->className()))
                         .arg(c.red())
                         .arg(c.green())
                         .arg(c.blue()));
}

// A spin box edits its text in a child QLineEdit. Writing there changes the text as typed without
// going through the numeric value.
QLineEdit* innerEdit(QWidget* w) { return w ? w->findChild<QLineEdit*>() : nullptr; }

} // namespace

// ---- locking and colours --------------------------------------------------------------------

void G3010XCtrl::setInputEditable(QLineEdit* e, bool editable)
{
    if (!e)
        return;
    if (editable) {
        e->setReadOnly(false);
        setBackground(e, kWhite);
        return;
    }
    e->setReadOnly(true);
    // Read-only inputs are plain grey, except IN002, whose colour depends on the frame data held
    // in CommonData.
    if (e->objectName() != QLatin1String("IN002")) {
        setBackground(e, kGrey);
        return;
    }
    const CommonData* data = CommonData::instance();
    // value(0) gives an empty string for an empty list, so a missing narrowing class counts as
    // different from "0" and the checks below still run.
    const QString narrowing = data->partNarrowingClassList.value(0);
    qDebug("１品番絞込み区分：%s", qPrintable(narrowing));
    QColor colour = kGrey;
    if (narrowing != QLatin1String("0")) {
        QString serial = e->text().trimmed();
        // The text in the field comes first; the stored frame serial stands in when the field is
        // blank. With neither, the colour stays grey.
        if (serial.isEmpty())
            serial = data->frameSerialList.value(0);
        if (!serial.isEmpty()) {
            // Either condition alone turns the field pink: the frame flag is "1", or the extra
            // code is blank. An empty extra code list also reads as blank.
            if (data->frameFlagList.value(0) == QLatin1String("1")) {
                qDebug("--- フレーム№(特設区分:1) 背景 薄赤色 確定 -----");
                colour = kPink;
            } else if (data->frameExtraCodeList.value(0).trimmed().isEmpty()) {
                qDebug("--- フレーム№(仕様パターン№ブランク) 背景 薄赤色 確定 -----");
                colour = kPink;
            }
        }
    }
    setBackground(e, colour);
}

void G3010XCtrl::setCatalogLabelColour(const QString& narrowingClass)
{
    if (auto* l = widget<QLabel>("LB030_NOBG"))
        l->setStyleSheet(QStringLiteral("QLabel { background-color: %1; color: rgb(0, 0, 0); }")
                             .arg(narrowingClass == QLatin1String("0") ? kYellow.name() : kWhite.name()));
}

// Fixed means non-blank text in a field that is locked, by being read-only or by being disabled
// below its window. Null and blank fields give false. openPlovCatalog uses this to decide whether
// the model text may select catalogues.
bool G3010XCtrl::isFixedInput(const QLineEdit* e)
{
    // Disabled by the screen itself, not with its window: while a screen
    // change runs the window is disabled, and a dealer system's vehicle put
    // into the inputs then is still typed-in text, not a fixed value.
    return e && !e->text().trimmed().isEmpty() && (!e->isEnabledTo(e->window()) || e->isReadOnly());
}

// ---- field behaviour ------------------------------------------------------------------------

void G3010XCtrl::LS003_valueChanged(int v) { yearBox->valueChanged(v); }

void G3010XCtrl::LS004_valueChanged(int v) { monthBox->valueChanged(v); }

void G3010XCtrl::LS003_textChanged(const QString& text)
{
    auto* box = widget<QSpinBox>("LS003");
    const QString trimmed = text.trimmed();
    // A blank in the year is removed by writing the trimmed text back. The comparison avoids
    // setting a text that is already there.
    if (text.contains(QLatin1Char(' '))) {
        if (QLineEdit* e = innerEdit(box); e && e->text() != trimmed)
            e->setText(trimmed);
    } else if (box && box->isEnabled() && trimmed.size() >= 4 && lastYearText.size() == 3) {
        // The focus moves on when the fourth digit has just been typed: "201" followed by "2015"
        // goes to the month. A change by one, such as 999 to 1000, counts as a step of the spin
        // box and leaves the focus where it is.
        const int n = trimmed.toInt();
        const int last = lastYearText.toInt();
        if (n != last - 1 && n != last + 1)
            if (QWidget* m = widget("LS004"))
                m->setFocus();
    }
    // The text is remembered on each path, because the next change is judged by the length and
    // value of this one.
    lastYearText = trimmed;
}

void G3010XCtrl::LS004_textChanged(const QString& text)
{
    auto* box = widget<QSpinBox>("LS004");
    const QString trimmed = text.trimmed();

    // The check is made before the branches because its result is needed again at the end, when
    // the month is remembered.
    const bool invalid = RegistrationBox::isNoMonth(trimmed);
    if (text.contains(QLatin1Char(' '))) {
        if (QLineEdit* e = innerEdit(box); e && e->text() != trimmed)
            e->setText(trimmed);
    } else if (invalid) {
        // Blank again: not the month typed before the second digit.
        monthBox->clear();
    } else if (QWidget* colour = widget("IN007"); colour && colour->isEnabled() && trimmed.size() >= 2) {
        // Going from "1" to "12" is typing and moves the focus to IN007, while "9" to "10" looks
        // like a step and stays. A two-character month below ten, such as "05", moves on whatever
        // came before.
        const int last = lastMonthText.toInt();
        const int n = trimmed.toInt();
        if ((last >= 1 && last <= 9 && n != last - 1 && n != last + 1) || (n >= 1 && n <= 9))
            colour->setFocus();
    }
    // After a refused month an empty text is remembered. It converts to 0, outside 1 to 9, so the
    // next entry is not compared with the refused one.
    lastMonthText = invalid ? QString() : trimmed;
}

void G3010XCtrl::IN009_textChanged(const QString& text)
{
    QLineEdit* memo = edit("IN009");
    if (!memo)
        return;
    // The cursor position is read before setText, which puts the cursor at the end of the text.
    const int cursor = memo->cursorPosition();
    // The memo is kept as typed in every file it goes into: a character
    // outside the package's set of the clerk's text is refused as it is
    // typed. The width is counted in the bytes of that set.
    QStringList refused;
    // The limit is 30 bytes, so fewer than 30 characters may fit when some take more than one
    // byte. Refused characters are collected, and the last of them is named in the message.
    const QString cut = kaldor::keepClerkText(text, 30, &refused);
    if (!refused.isEmpty())
        showMessage(QStringLiteral("ME301023"), refused.last());
    if (cut != text)
        memo->setText(cut);
    // The cursor goes back to where the clerk was typing, but no further than the end of the
    // shortened text.
    memo->setCursorPosition(qMin(cursor, int(cut.size())));
}

void G3010XCtrl::fillReportLanguages()
{
    languageKindList.clear();
    QEM_readLngkbnFile(languageKindList, getScreenLang().toInt());
    // A status of 1000 after the read leaves the screen, so the list is not filled from a failed
    // read.
    if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == 1000) {
        prevscreen(0);
        return;
    }
    // The first entry with code "02" is taken out. The loop must stop there, since the removal
    // shifts the entries behind it.
    for (int i = 0; i < languageKindList.size(); ++i)
        if (languageKindList.at(i).left(2) == QLatin1String("02")) {
            languageKindList.removeAt(i);
            break;
        }
    if (languageKindList.isEmpty())
        return;
    auto* list = widget<QListWidget>("LS002");
    if (!list)
        return;
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    const QString dataLanguage = getDataLang();
    // Rows are inserted when the list is still empty. A later call finds them there and just
    // selects the row of the data language again, so no entry is doubled.
    const bool fill = list->count() == 0;
    for (int i = 0; i < languageKindList.size(); ++i) {
        const QString& entry = languageKindList.at(i);
        // An entry starts with a two-character code, followed by up to 20 characters of name. Row
        // i belongs to languageKindList entry i, so the two must keep the same order.
        if (fill)
            list->insertItem(i, entry.mid(2, 20).trimmed());
        if (entry.left(2) == dataLanguage && i < list->count())
            list->setCurrentRow(i);
    }
}

// Returning true swallows the key press; false passes it on to the watched widget. Anything but a
// press of the up or down key is passed on untouched.
bool G3010XCtrl::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down)
        return false;
    Q_UNUSED(watched);
    return moveFocusByArrow(key);
}

// Works from the widget that has the focus, not from the one that received the event. The result
// goes straight back through eventFilter: true means the key is used up.
bool G3010XCtrl::moveFocusByArrow(QKeyEvent* event)
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return false;
    const QString name = focus->objectName();
    const bool down = event->key() == Qt::Key_Down;
    // A field that does not exist counts as read-only, so nextFree passes over it.
    auto readOnly = [this](const QString& n) { return !edit(qPrintable(n)) || edit(qPrintable(n))->isReadOnly(); };
    auto hasText = [this](const char* n) { return edit(n) && !edit(n)->text().isEmpty(); };
    auto enabled = [this](const char* n) { return widget(n) && widget(n)->isEnabled(); };
    auto focusOn = [this](const char* n) {
        if (QWidget* w = widget(n))
            w->setFocus();
    };
    // The first of the inputs that is not read-only gets the focus; true
    // when one did.
    auto nextFree = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (!readOnly(QLatin1String(n))) {
                focusOn(n);
                return true;
            }
        return false;
    };
    auto enter = [this]() {
        enterPressed();
        return true;
    };
    auto is = [&name](const char* n) { return name == QLatin1String(n); };

    if (down) {
        // On a button whose name starts with "BT", the down key acts as a click.
        if (auto* b = qobject_cast<QPushButton*>(focus); b && name.startsWith(QLatin1String("BT"))) {
            buttonClicked(*b);
            return true;
        }
        // From IN007 and IN008 the focus may move, yet false is returned, so the key press still
        // reaches the watched widget.
        if (is("IN007")) {
            if (enabled("IN008"))
                focusOn("IN008");
            return false;
        }
        if (is("IN008")) {
            if (enabled("IN009"))
                focusOn("IN009");
            return false;
        }
        // The domestic layout has its own order of inputs and includes IN010; the other layout
        // below starts from IN003 and leaves IN010 out.
        if (domestic) {
            if (is("IN001")) {
                nextFree({"IN003", "IN004", "IN006", "IN010"});
                return true;
            }
            if (is("IN002")) {
                // Down works as Enter when IN002 has text, when an editable IN001 has text, or
                // when IN004 is locked and empty. Otherwise it looks for the next free input and
                // falls back to the registration year.
                if (hasText("IN002") || (!readOnly(QStringLiteral("IN001")) && hasText("IN001"))
                    || (readOnly(QStringLiteral("IN004")) && !hasText("IN004")))
                    return enter();
                if (!nextFree({"IN003", "IN004", "IN006"}))
                    focusOn("LS003");
                return true;
            }
            if (is("IN003")) {
                if (hasText("IN003"))
                    return enter();
                // IN010 is the last resort and is offered only when technical data is present.
                // Without it the key is used up and the focus stays.
                if (!nextFree({"IN004", "IN006"}) && hasTechData)
                    focusOn("IN010");
                return true;
            }
            if (is("IN004")) {
                if (hasText("IN004"))
                    return enter();
                if (!readOnly(QStringLiteral("IN006")))
                    focusOn("IN006");
                else if (hasTechData)
                    focusOn("IN010");
                return true;
            }
            if (is("IN006")) {
                if (hasText("IN006"))
                    return enter();
                if (hasTechData)
                    focusOn("IN010");
                return true;
            }
            if (is("IN010")) {
                // Unlike the other inputs, IN010 lets the key press go on after Enter has been
                // run.
                if (hasText("IN010"))
                    enterPressed();
                return false;
            }
            return false;
        }
        // In this layout IN003 comes before IN001, so the way down leads from IN003 to IN001,
        // IN004 and IN006.
        if (is("IN003")) {
            if (hasText("IN003"))
                return enter();
            nextFree({"IN001", "IN004", "IN006"});
            return true;
        }
        if (is("IN001")) {
            nextFree({"IN004", "IN006"});
            return true;
        }
        if (is("IN002")) {
            // The same test as in the domestic layout, but without the condition on IN004.
            if (hasText("IN002") || (!readOnly(QStringLiteral("IN001")) && hasText("IN001")))
                return enter();
            if (!nextFree({"IN004", "IN006"}))
                focusOn("LS003");
            return true;
        }
        if (is("IN004")) {
            if (hasText("IN004"))
                return enter();
            if (!readOnly(QStringLiteral("IN006")))
                focusOn("IN006");
            return true;
        }
        if (is("IN006")) {
            if (hasText("IN006"))
                return enter();
            return true;
        }
        return false;
    }

    // Up.
    if (is("IN009")) {
        if (enabled("IN008"))
            focusOn("IN008");
        return false;
    }
    if (is("IN008")) {
        if (enabled("IN007"))
            focusOn("IN007");
        return false;
    }
    if (is("IN007")) {
        if (enabled("LS003"))
            focusOn("LS003");
        return false;
    }
    if (domestic) {
        // The comma discards the result of nextFree: the key counts as used even if no earlier
        // input is free. Each list names the inputs in the order they are tried, so IN006 tries
        // IN004 first and IN002 last.
        if (is("IN002"))
            return nextFree({"IN001"}), true;
        if (is("IN003"))
            return nextFree({"IN001", "IN002"}), true;
        if (is("IN004"))
            return nextFree({"IN003", "IN001", "IN002"}), true;
        if (is("IN006"))
            return nextFree({"IN004", "IN003", "IN001", "IN002"}), true;
        if (is("IN010"))
            return nextFree({"IN006", "IN004", "IN003", "IN001", "IN002"}), true;
        return false;
    }
    // Here IN003 stands at the top, so it is the last one tried on the way up, and the key on
    // IN003 itself is passed on.
    if (is("IN001"))
        return nextFree({"IN003"}), true;
    if (is("IN002"))
        return nextFree({"IN001", "IN003"}), true;
    if (is("IN004"))
        return nextFree({"IN001", "IN002", "IN003"}), true;
    if (is("IN006"))
        return nextFree({"IN004", "IN001", "IN002", "IN003"}), true;
    return false;
}

void G3010XCtrl::focusNextInput()
{
    // Pending events are handled first, for up to 100 ms, since the slots they run may still
    // change the state that decides where the focus goes.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    // With the period end matched and the production year shown, the focus goes straight to IN007;
    // in other cases focusFirstInput chooses.
    if (periodEndMatched && productionYearShown) {
        if (QWidget* w = widget("IN007"))
            w->setFocus();
        return;
    }
    focusFirstInput();
}
