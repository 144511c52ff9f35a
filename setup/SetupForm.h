// The form of a settings screen: the Designer form's widgets on a dialog,
// whose texts are translated again whenever the language changes.
#pragma once

#include <QDialog>
#include <QEvent>

template <class Ui>
class SetupForm : public QDialog, public Ui {
public:
    explicit SetupForm(QWidget* parent = nullptr) : QDialog(parent)
    {
        this->setupUi(this);
        resize(size().expandedTo(minimumSizeHint()));
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            this->retranslateUi(this);
        QDialog::changeEvent(event);
    }
};
