// The model list G30130: the vehicle-model candidates of the common data,
// one row per candidate, in two tables side by side (the models, and their
// 21 feature symbols). F10 takes the model of the current row into the
// common data and opens the vehicle input again; F3 opens the
// feature-symbol list for it. Opened by the vehicle input, the catalogue
// list G30110 and the feature-symbol list G30120.
#pragma once

#include "WindowBaseController.h"

#include "VehicleRecords.h"

#include <QString>
#include <QStringList>

#include <cstdio>

class QKeyEvent;
class Table2;

class G30130Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G30130Ctrl(WindowBase* window);
    ~G30130Ctrl() override;

    enum MenuId { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, HelpMenu = 11 };
    enum ItemId { ItemFeatures = 15, ItemComplete = 16, ItemBack = 34, ItemPrint = 54, ItemHardCopy = 55, ItemHelp = 94 };

    // Model code, frame code, the two engine codes and the 21 symbols.
    static QString rowKey(const QEM_ShakataJohoRec& m);
    // The content of "G30130.PRN".
    QByteArray printContent();
    bool isBackAllowed() const { return backAllowed; }

public slots:
    void arrowPressed(QKeyEvent* event);
    void escapePressed() override;
    void enterPressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void dispTable();
    void printText();
    void currentChangedTable1(int row, int col);
    void currentChangedTable2(int row, int col);
    void setCommonData();
    void screenRestored(QString from) override;
    void buttonClicked(QPushButton& button) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openFeatureList();
    // Both tables have a selected row; otherwise "ME301301" is shown.
    bool rowChosen();
    // The candidates of table1's current row (every one of the merged row).
    QList<QEM_ShakataJohoRec> rowCandidates() const;
    // The nine lists of the chosen candidates (see setCommonData).
    struct ModelValues {
        QStringList catalogs, designations, modelCodes, frameModels, variants, suffixes, from, to, symbols;
    };
    void collectModelValues(const QEM_ShakataJohoRec& m, bool firstChosen, bool hiding, ModelValues& v) const;
    void selectBoth(int row);

    Table2* table1 = nullptr;
    Table2* table2 = nullptr;
    int syncedRow = -1;
    QString callerName;
    bool returnedFromFeatureList = false;
    QStringList rowKeys;
    bool backAllowed = true;
    bool hiding = false;
    int errorDetail = 0;
    QString errorSource, errorText;
};
