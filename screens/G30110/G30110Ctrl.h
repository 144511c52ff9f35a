// The catalogue list G30110: the catalogues that fit what the clerk has
// identified so far, from the catalogue file or from the candidates the
// vehicle input left in the common data. Taking a row writes that
// catalogue into the nine catalogue lists of the common data and goes back
// (or on to the model list while candidates of several models remain); F3
// and F4 lead to the feature-symbol list and the model list of the row.
//
// Opened by the vehicle input (G30100, G30101), the part-number tools
// G20100, G20200 and G20300 and the model list G30130. Everything shown is
// decided at construction.
#pragma once

#include "WindowBaseController.h"

#include "VehicleRecords.h"

#include <QList>
#include <QString>

class Table2;

class G30110Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G30110Ctrl(WindowBase* window);
    ~G30110Ctrl() override;

    enum MenuId { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, HelpMenu = 11 };
    enum ItemId {
        ItemFeatures = 15, ItemModels = 16, ItemComplete = 17, ItemBack = 34, ItemPrint = 54, ItemHardCopy = 55,
        ItemHelp = 94
    };

    // True when two of the candidates differ in model code, engine codes or
    // feature symbols (as stored).
    static bool checkShakataHitCount(const QList<QEM_ShakataJohoRec>& candidates);
    // The content of "G30110.PRN" for the catalogues shown.
    QByteArray printContent();

    const QList<CShamei>& shownCatalogs() const { return catalogList; }

public slots:
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void escapePressed() override;
    void enterPressed() override;
    void buttonClicked(QPushButton& button) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void screenRestored(QString from) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void setListTable();
    void setListfor();
    void setList(const CShamei* record);
    void judgResultDisp();
    void judgResultSet();
    void printText();
    void currentChanged(int row, int col);
    void clearItem();

private:
    // QEM_GetCatalogList into catalogList; false when the catalogue data
    // are not set up (code 1000).
    bool lookUp(const QString& code, const QStringList& names, const QStringList& cds, int kind);
    // One record per position of the nine lists whose catalogue code did
    // not occur before.
    QList<CShamei> distinctListRecords() const;
    void leaveToVehicleInput();
    void clearAndLeave();
    void disableListKeys();
    // Takes the current row (Enter, double click, F10).
    void takeRow();
    // The current row's record when it may be taken; null otherwise.
    const CShamei* takableRow() const;
    void openSideScreen(int key);
    // F3, F4 and F10 need a selected row ("ME301101" otherwise).
    bool rowSelected();
    void narrowModelsToCatalog();

    Table2* table1 = nullptr;
    QString caller;
    QList<CShamei> catalogList;
    bool cdAreaVersionValid = true;
    QList<QEM_ShakataJohoRec> savedModelCandidates;
    int errorDetail = 0;
    QString errorSource, errorText;
};
