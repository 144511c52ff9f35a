// The where-used list G20100: up to ten part numbers are entered, and the
// screen lists for each of them the catalogues and vehicles in which it is
// used (part-name code, quantity, catalogue, car name, period, applicable
// models and remarks). The list can be printed; G20110 restricts the search
// to chosen data sets, G80100 looks up the abbreviations of a row's remarks.
#pragma once

#include "WindowBaseController.h"

#include "qem_src6.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QFont;
class Table2;

class G20100Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    static constexpr int kMaxPartNumbers = 10;

    explicit G20100Ctrl(WindowBase* window);
    ~G20100Ctrl() override;

    // Enables or disables, together, the main menu bar, F-keys 1, 10, 11
    // and 12, the buttons, the inputs and the part-number table.
    void setControlsEnabled(bool on);
    // Writes "../TEMP/G20100.PRN" from the search result; false when the
    // file cannot be written completely.
    bool writePrintFile();

    // The print lines of one result record: as many as its tallest cell
    // (part number, part-name code, part name, remarks) has lines.
    static QList<QByteArray> printLines(const TekiyouRow& record, bool domestic);

    // Breaks every line of text into pieces whose pixel width in the font
    // (less 10 pixels of margin) and whose byte length in the file codec
    // stay within the limits. Domestic packages break before the character
    // that overflows; the others at the last blank of the piece when it has
    // one. Double line breaks become one, a trailing one is removed.
    static QString wrapRemarks(const QString& text, int byteLimit, int width, const QFont& font, bool domestic);
    // The same rule on the byte limit alone (the print file's columns).
    static QString wrapBytes(const QString& text, int byteLimit, bool domestic);
    // The part number as the list shows it: 10 significant characters
    // "12345-67890", longer ones "12345-67890-12".
    static QString displayPartNo(const QString& partNo);
    // The running number of a result row: three digits, modulo 1000.
    static QString rowNumber(int n);

    // The search result (one list per entered part number) and the part
    // numbers handed to the search.
    const QList<TekiyouRow>& resultList(int i) const { return resultLists[i]; }
    QStringList searchedPartNumbers() const { return searchPartNumbers; }
    bool isSearched() const { return searched; }

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void EditChanged1(const QString& text);
    void EditChanged2(const QString& text);
    void EditChanged3(const QString& text);
    void screenRestored(QString from) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addPartNumber();
    void deletePartNumber();
    void search();
    void fillResultTable();
    void clearScreen();
    void abbreviations();
    void printList();
    void emptyResults();
    void editChanged(const char* edit, const char* next, const QString& text);
    template <class T = QWidget>
    T* child(const char* name) const { return formChild<T>(QLatin1String(name)); }

    QList<TekiyouRow> resultLists[kMaxPartNumbers];
    int partCount = 0;
    bool searched = false;
    QStringList searchPartNumbers;
    int lineHeight = 18;
    int lastTable = 0;
    Table2* table1 = nullptr;
    Table2* table2 = nullptr;
};
