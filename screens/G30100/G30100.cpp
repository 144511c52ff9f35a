/*
 * Keeps the code inputs of the two vehicle input forms in upper case. Each constructor builds its
 * Designer widgets and connects their textChanged signals to the form's slots, which pass the text
 * to upperCaseInput.
 */
#include "G30100.h"

#include <QLineEdit>

void upperCaseInput(QLineEdit* edit, const QString& text)
{
    if (!edit || text.isEmpty())
        return;
    const QString upper = text.toUpper();
    // setText below emits textChanged again, and this test ends that second pass.
    if (upper == text)
        return;
    // setText moves the cursor to the end, so its position is saved first.
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(cursor);
}

namespace {

// The connections that both forms make to their own slots.
template <class Form>
void connectCodeInputs(Form* f)
{
    QObject::connect(f->IN001, &QLineEdit::textChanged, f, &Form::IN001_textChanged);
    QObject::connect(f->IN002, &QLineEdit::textChanged, f, &Form::IN002_textChanged);
    QObject::connect(f->IN003, &QLineEdit::textChanged, f, &Form::IN003_textChanged);
    QObject::connect(f->IN004, &QLineEdit::textChanged, f, &Form::IN004_textChanged);
    QObject::connect(f->IN006, &QLineEdit::textChanged, f, &Form::IN006_textChanged);
    QObject::connect(f->IN007, &QLineEdit::textChanged, f, &Form::IN007_textChanged);
    QObject::connect(f->IN008, &QLineEdit::textChanged, f, &Form::IN008_textChanged);
    QObject::connect(f->IN010, &QLineEdit::textChanged, f, &Form::IN010_textChanged);
}

} // namespace

G30100::G30100(QWidget* parent) : QDialog(parent)
{
    // Creates the widgets, so it must run before connectCodeInputs reads their pointers.
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
    connectCodeInputs(this);
}

G30101::G30101(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
    connectCodeInputs(this);
}
