// The PLOV supply-parts order form G60500, a fax form the dealer prints and
// sends: the orderer's header (remembered in ./plovorder.ini), the vehicle,
// the ordered components in five side-by-side tables that scroll and move
// row by row together (No, part number, name and quantity; planned
// shipping date; shipping date; K/N; L/P) and the office fields. F7 checks
// the dates, writes "../TEMP/G60500.PRN" and, when the clerk agrees,
// starts the print program and remembers the header. F12 shows the
// ordering notes G60510.
#pragma once

#include "PlovScreen.h"

#include <QByteArray>
#include <QList>
#include <QString>

class G60500;
class QLineEdit;
class Table2;

class G60500Ctrl : public PlovScreenCtrl {
    Q_OBJECT
public:
    explicit G60500Ctrl(WindowBase* window);

    enum ItemId { ItemBack = 14, ItemNotes = 15, ItemPrint = 54 };
    static constexpr int kTables = 5;

    // The header file in the program folder.
    static QString headerFile() { return QStringLiteral("./plovorder.ini"); }
    // A K/N or L/P value of 1 to 7 characters as a grouped number ("1234"
    // -> "1,234", "0" -> "0"); any other value as it stands.
    static QString groupedNumber(const QString& value);
    // A date cell as printed: "/" after the 4th and 6th character of a
    // text of more than 7 characters.
    static QString printedDate(const QString& value);
    // The catalogue name as printed: without line breaks and mark-up, cut
    // to at most 60 bytes on a character boundary.
    static QString printedCatalogueName(const QString& name);

public slots:
    void escapePressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setTblCursorEnabled(bool on);
    void fncTblRepaint();
    void tblInputstart(QLineEdit* editor);
    void table1_contentsMoving(int x, int y);
    void table2_contentsMoving(int x, int y);
    void table3_contentsMoving(int x, int y);
    void table4_contentsMoving(int x, int y);
    void table5_contentsMoving(int x, int y);

private:
    Table2* table(int n) const;   // 1 ... 5
    int tableNumber(const QObject* object) const;   // 0 when not one of the five
    static int inputColumnOf(int n) { return n == 1 ? 3 : 0; }
    static QString cellText(const Table2* t, int row, int col);
    void setUpTables();
    void fill();
    void readHeader();
    bool saveHeader();
    void focusTable(int n);
    // The other four tables follow the row of table n.
    void followRow(int n, int row);
    void moveOthersTo(int n, int row);
    void moveFocus(int from, bool forward);
    void contentsMoving(int n, int x, int y);
    bool datesValid();
    void print();
    QByteArray printFileBytes();
    // The first character typed into the form that the print program would
    // not read back as it is; "" when it reads them all.
    QString characterThePrintLoses();
    bool writePrintFile(const QByteArray& bytes);
    // The form's fields IN001 ... IN023.
    QList<QLineEdit*> fields() const;
    // A character of the field outside the package's set of the clerk's text
    // is refused as it is typed, the message naming it.
    void keepTyped(QLineEdit* field, const QString& text);

    G60500* ui = nullptr;
    QString m_activeTable;
    int m_lastRow = -1;
    int m_lastScroll = -1;
    bool m_focusGuard = false;
    bool m_scrollGuard = false;
    int m_lineCounter = 0;
};
