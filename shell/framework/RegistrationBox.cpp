/*
 * Tells typed digits from steps in a year or month spin box and keeps the last meaningful value.
 * The event filter notes the kind of input before the box handles it; the screen's slot then hands
 * the new number to valueChanged, which records it, blanks it or replaces it. Settings by the
 * program pass through set, whose guard keeps them from being read as input.
 */
#include "RegistrationBox.h"

#include "RegExpValidatorFactory.h"

#include "Clock.h"

#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>

namespace {

QLineEdit* lineEditOf(QSpinBox* box) { return box ? box->findChild<QLineEdit*>() : nullptr; }

} // namespace

RegistrationBox::RegistrationBox(QSpinBox* box, Kind kind, QObject* parent)
    : QObject(parent), m_box(box), m_kind(kind)
{
    if (!m_box)
        return;
    m_box->installEventFilter(this);
    if (m_kind == Month)
        if (QLineEdit* e = lineEditOf(m_box))
            e->setValidator(CRegExpValidatorFactory::instance()->validator(QStringLiteral("[0-9]{0,2}")));
}

void RegistrationBox::set(int value)
{
    if (!m_box)
        return;
    m_guard = true;
    m_box->setValue(value);
    m_guard = false;
    // Recorded here as well, because the box sends no signal when its number stays the same.
    m_value = value > 0 ? value : -1;
}

void RegistrationBox::valueChanged(int v)
{
    if (m_guard) {
        m_value = v > 0 ? v : -1;
        return;
    }
    // A typed "0" ends here, while an arrow up from -1 also gives 0 but goes on to today's date.
    if (v <= 0 && !m_stepping) {
        m_value = -1;
        return;
    }
    if (m_value < 0 && v <= 0) {
        const QDate today = kaldor::today();
        m_value = m_kind == Year ? today.year() : today.month();
        if (m_box)
            m_box->setValue(m_value);
        return;
    }
    if (v < 0) {
        m_value = -1;
    } else if (v == 0) {
        m_value = 1;
        if (m_box)
            m_box->setValue(1);
    } else {
        m_value = v;
    }
}

void RegistrationBox::clear()
{
    set(-1);
    if (QLineEdit* e = lineEditOf(m_box))
        e->clear();
}

bool RegistrationBox::isNoMonth(const QString& text)
{
    return text.toInt() > 12 || text == QLatin1String("00");
}

bool RegistrationBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            const int k = static_cast<QKeyEvent*>(event)->key();
            m_stepping = k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown;
            break;
        }
        case QEvent::Wheel:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_stepping = true;
            break;
        default:
            break;
        }
    }
    // False lets the box handle the event itself.
    return false;
}
