// The registration year and month boxes of the vehicle input and the result
// list: spin boxes whose lowest value -1 shows blank (the special value text
// " ") until the clerk sets them.
//
// Typed digits are typed digits: a "0" typed first (the start of "05" or
// "00") is no value yet and no step out of the blank. Only the arrow keys,
// PageUp and PageDown, the wheel and the spin buttons step; the first step
// out of the blank shows the current year or month, a step down from 1
// stays at 1. The month box takes any two digits, so that "13" and "00"
// reach the screen's text slot, which empties the box for them.
#pragma once

#include <QObject>

class QSpinBox;

class RegistrationBox : public QObject {
    Q_OBJECT
public:
    enum Kind { Year, Month };

    // For a month, after the screen gave the box its line-edit mode: the
    // box's line editor then takes up to two digits of any value.
    RegistrationBox(QSpinBox* box, Kind kind, QObject* parent);

    QSpinBox* box() const { return m_box; }
    // The value as last seen; -1 when blank.
    int value() const { return m_value; }
    // The screen's own setting of the box: the value is only recorded.
    void set(int value);
    // Called from the box's valueChanged slot of the screen.
    void valueChanged(int v);
    // Blank: the value -1 and no text in the line editor.
    void clear();
    // A month text (without blanks) above 12 or "00", which empties the box.
    static bool isNoMonth(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSpinBox* m_box;
    Kind m_kind;
    int m_value = -1;
    // Set around the screen's own setting.
    bool m_guard = false;
    // The last input was a step, not a typed key.
    bool m_stepping = false;
};
