// The part-number list G20300: every part number that the installed data
// sets hold for one part name, chosen by code or half-width katakana name
// through the part-name list; with print, abbreviations of a row's remarks
// and the recorded-number selection.
#pragma once

#include "WindowBaseController.h"

#include "qem_src6.h"

#include <QList>
#include <QString>
#include <QStringList>

class G20300;
class QPushButton;
class Table2;

using PartListRow = HinbanItiranRow;

class G20300Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G20300Ctrl(WindowBase* window);
    ~G20300Ctrl() override;

    // A typed part-name code that the part-name list can take: at least
    // five characters, or four ending in "*".
    static bool isAcceptedCode(const QString& code);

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
    void EditChanged(const QString& text);

private:
    void clear();
    void checkInput();
    void search();
    void fillTable();
    void print();
    QByteArray printContent();
    void abbreviations();
    void enableInput(bool on);
    void enableItem(int menu, int item, bool on);

    int activeTable = 0;
    int rowCount = 0;
    QStringList columnLabels;
    HinbanItiranRowList listRows;
    RemarksPairList resultRows;
    int lineHeight = 0;
    G20300* ui = nullptr;
    bool filling = false;
};
