// The reference-price search G20400 of the domestic package: part numbers
// (maker numbers in three pieces or BRAXI numbers) with quantities are
// priced one by one into a list with subtotals and a total, which can be
// printed and handed to the dealer ordering link (RUX or WEX).
#pragma once

#include "WindowBaseController.h"

#include <QString>

class G20400;
class QLineEdit;
class QTable;

class G20400Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G20400Ctrl(WindowBase* window);
    ~G20400Ctrl() override;

    // Amount rules of the list (public for the tests of the rules).
    // price x quantity as a plain decimal text, "999999999" above 9 digits.
    static QString amount(double value);
    // Thousands-separated form of a digit text: 1200 -> 1,200.
    static QString displayForm(const QString& digits);
    // A quantity text made two digits; "", "0" and "00" become "01".
    static QString normalisedQuantity(const QString& text);

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void changeSuryo(int row, int col, const QString text);
    void valueChanged(int row, int col);
    void focusChanged(QWidget* widget, bool in) override;
    void inputStart(QLineEdit* editor);
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void setFocusIN001();

private:
    void clear();
    void switchMode(bool braxi);
    void search(bool braxi);
    QString readMakerNumber();
    QString readBraxiNumber();
    QString lookUpPrice(int kind, const QString& partNo);
    bool alreadyListed(const QString& partNo) const;
    void addRow(const QString& mark, const QString& partNo, const QString& price, const QString& quantity);
    QString total() const;
    void showTotal(bool reportRows);
    void deleteRow();
    void print();
    void orderLink();
    void enableListActions(bool on);
    bool braxiMode() const;

    QWidget* lastFocused = nullptr;
    int linkKind = 0;           // 0 none, 1 RUX, 2 WEX
    int priceNotFound = 0;
    int braxiAllowed = 0;
    bool deleting = false;
    bool filling = false;       // the screen writes its own cells
    G20400* ui = nullptr;
    SpecialTableHandler* handler = nullptr;
};
