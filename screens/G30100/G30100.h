// The forms of the vehicle input: G30100 (domestic package) and G30101
// (overseas package), Designer forms G30100.ui and G30101.ui with the same
// widget object names. The code inputs show their text in upper case with
// the cursor kept; the memo IN009 keeps its case (the controller limits it).
#pragma once

#include "ui_G30100.h"
#include "ui_G30101.h"

#include <QDialog>

class QLineEdit;

// Upper-cases the text of a code input, keeping the cursor where it was.
void upperCaseInput(QLineEdit* edit, const QString& text);

class G30100 : public QDialog, public Ui::G30100 {
    Q_OBJECT
public:
    explicit G30100(QWidget* parent = nullptr);

public slots:
    void IN001_textChanged(const QString& text) { upperCaseInput(IN001, text); }
    void IN002_textChanged(const QString& text) { upperCaseInput(IN002, text); }
    void IN003_textChanged(const QString& text) { upperCaseInput(IN003, text); }
    void IN004_textChanged(const QString& text) { upperCaseInput(IN004, text); }
    void IN006_textChanged(const QString& text) { upperCaseInput(IN006, text); }
    void IN010_textChanged(const QString& text) { upperCaseInput(IN010, text); }
    void IN007_textChanged(const QString& text) { upperCaseInput(IN007, text); }
    void IN008_textChanged(const QString& text) { upperCaseInput(IN008, text); }
};

class G30101 : public QDialog, public Ui::G30101 {
    Q_OBJECT
public:
    explicit G30101(QWidget* parent = nullptr);

public slots:
    void IN001_textChanged(const QString& text) { upperCaseInput(IN001, text); }
    void IN002_textChanged(const QString& text) { upperCaseInput(IN002, text); }
    void IN003_textChanged(const QString& text) { upperCaseInput(IN003, text); }
    void IN004_textChanged(const QString& text) { upperCaseInput(IN004, text); }
    void IN006_textChanged(const QString& text) { upperCaseInput(IN006, text); }
    void IN010_textChanged(const QString& text) { upperCaseInput(IN010, text); }
    void IN007_textChanged(const QString& text) { upperCaseInput(IN007, text); }
    void IN008_textChanged(const QString& text) { upperCaseInput(IN008, text); }
};
