// The table of contents G60300 of the chosen catalogue: its contents.csv
// entries as pages of 20 buttons (F8/F9 turn the pages). The clerk marks
// entries (click or Enter) and confirms with F10: the marked entries go in
// entry order to the component selection G60400. F11 opens the index pages
// G60320, F12 the usage notes G60310.
#pragma once

#include "PlovScreen.h"

#include <QList>

#include <memory>

class CCSVReader;
class FormattedButton;
class G60300;
class QStackedWidget;

class G60300Ctrl : public PlovScreenCtrl {
    Q_OBJECT
public:
    explicit G60300Ctrl(WindowBase* window);
    ~G60300Ctrl() override;

    enum ItemId { ItemPreviousPage = 14, ItemNextPage = 15, ItemComplete = 16, ItemIndex = 17, ItemNotes = 18 };
    static constexpr int kPerPage = 20;
    static constexpr int kTextBytes = 56;

    // The numbers (from 1) of the marked entries, in the order marked.
    const QList<int>& marked() const { return selection; }
    int firstEntry() const { return first; }

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void focusChanged(QWidget* widget, bool in) override;
    void screenRestored(QString from) override;

private:
    FormattedButton* button(int k) const;
    QStackedWidget* stack(int k) const;
    // 1 ... 20 for a button of the page, 0 otherwise.
    int buttonNumber(const QObject* widget) const;
    void previousPage();
    void nextPage();
    void fillPage();
    void paint(FormattedButton* b, bool marked);
    static bool isMarked(const FormattedButton* b);
    void toggle(int k);
    void confirm();
    int rows() const;

    G60300* ui = nullptr;
    std::unique_ptr<CCSVReader> contents;
    int first = 1;
    QList<int> selection;
    QString lastFocus;
};
