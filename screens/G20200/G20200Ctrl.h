// The new part-number list G20200: for one catalogue, chosen through the
// catalogue list, the part numbers whose implementation period begins in
// or after a year and month; with print, abbreviations of a row's remarks
// and the recorded-number selection.
#pragma once

#include "WindowBaseController.h"

#include "Records.h"

#include <QList>
#include <QString>
#include <QStringList>

class G20200;
class QFont;
class QPushButton;
class Table2;
struct QEM_PartNoInfo;

class G20200Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G20200Ctrl(WindowBase* window);
    ~G20200Ctrl() override;

    // The part number in display form: "-" after the 5th and, when longer
    // than 10 characters, after the 10th character.
    static QString displayPartNo(const QString& partNo);
    // The period cell: "from-" a line break, a blank and "to"; only "from-"
    // when the period is open ("999999").
    static QString displayPeriod(const QString& from, const QString& to);

public slots:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void escapePressed() override;
    void enterPressed() override;
    void homePressed() override;
    void screenRestored(QString from) override;
    void IN002_textChanged(const QString& text);
    void IN003_textChanged(const QString& text);

private:
    void clear();
    void catalogueList();
    void search();
    // Lists the hits; false when the part-name look-up failed on the way.
    bool fill(const QString& catalogue, const QString& start);
    void print();
    void abbreviations();
    void enableInput(bool on);
    void enableFunction(int key, int item, bool on);
    QByteArray printContent();

    QStringList columnLabels;
    QString previousYearText;
    QString previousMonthText;
    QList<StringPair> resultRows;
    int rowCount = 0;
    int lineHeight = 0;
    G20200* ui = nullptr;
    Table2* table = nullptr;
    bool filling = false;
};
