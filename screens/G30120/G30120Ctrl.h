// The feature-symbol list G30120: the feature classes of one catalogue with
// all their symbols; the clerk picks at most one symbol per class. The
// picked symbols either narrow the model candidates and lead to the model
// list G30130 (F4), or are checked against the catalogue and handed back to
// the caller as the vehicle's feature symbols (F10).
//
// The vehicle's symbols travel as 23 slots: slots 1 and 2 the engine
// symbols (class 1), slot n (3 to 23) the symbol of class n.
//
// Opened by the vehicle input, the catalogue list G30110, the model list
// G30130 and the result list G50100.
#pragma once

#include "WindowBaseController.h"

#include "VehicleRecords.h"
#include "qem_src1.h"

#include <QList>
#include <QString>
#include <QStringList>

class QSpecialTableWidget;

class G30120Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G30120Ctrl(WindowBase* window);
    ~G30120Ctrl() override;

    enum MenuId { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, HelpMenu = 11 };
    enum ItemId {
        ItemClear = 14, ItemModels = 15, ItemComplete = 16, ItemConfirm = 17, ItemBack = 34, ItemHardCopy = 55,
        ItemHelp = 94
    };

    // The rows of the vehicle's own symbols, each once (F1 restores them).
    const QList<int>& vehicleRows() const { return initialRows; }

public slots:
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void escapePressed() override;
    void enterPressed() override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void buttonClicked(QPushButton& button) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void screenRestored(QString from) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // False when the screen went back (no feature data, or a vehicle symbol
    // that the catalogue does not have).
    bool loadFeatures();
    void fillFeatureTable();
    void computeFirstRows();
    bool selectVehicleFeatures();
    void toggleFeatureRow(int row);
    void collectChosenSymbols();
    void checkAndSettle();
    bool narrowCandidatesBySymbols();
    void leaveAfterSettle();
    void settle(int mode);
    // The index of the class that holds the row; -1 for none.
    int classOfRow(int row) const;
    QStringList selectedRowList() const;
    void selectSymbolRow(int row, bool on);
    QString code() const;
    QString cdNumber() const;

    QSpecialTableWidget* table1 = nullptr;
    QString callerName;
    QList<TokuchoItem> featureClasses;
    QStringList rowsPerClass;
    QStringList firstRowOfClass;
    int lastRow = -1;
    bool anySelected = false;
    int settleMode = 1;
    QStringList selectedRows;
    QList<int> initialRows;
    QStringList chosenSymbols;
    bool restoring = false;
    QList<QEM_ShakataJohoRec> savedModelCandidates;
    int errorDetail = 0;
    QString errorSource, errorText;
};
