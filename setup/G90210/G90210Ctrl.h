// The data environment screen G90210: for the installation kind of
// [ENVSET] SystemENV, how each catalogue data set is operated (CD-ROM,
// hard disk, server) and where its data comes from and goes to, per area
// (TBL001), per destination of the frame-number data (TBL002) and for the
// data sets common to all areas (TBL003); besides, the sales area code
// ([ENVSET] HanbaiCode) and the search guard ([ENVSET] DaiChoSearch).
// Each row's three cells are editors; F10 checks them and writes them
// into DOZIRO.INI, F8 opens the system environment G90220, after whose
// save the screen is built again from the file.
#pragma once

#include "SetupDatasets.h"
#include "SetupScreenCtrl.h"

#include <QStringList>

class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;
class Table2;

class G90210Ctrl : public SetupScreenCtrl {
    Q_OBJECT
public:
    explicit G90210Ctrl(WindowBase* window);

    // The families of the tables: 1 catalogue, 2 frame-number, 3 accessory
    // and PLOV, 4 N-KOV data.
    static QStringList componentCodes(int family);
    // The family of an editor name ("B3_NONE" 1, "F2_NONE" 2, "M1_NONE" 3);
    // 0 when none.
    static int tableOfCode(const QString& editorName);
    // The index of the first entry beginning with text; -1 when none.
    static int findByPrefix(const QStringList& list, const QString& text);

public slots:
    void escapePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void screenRestored(QString from) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- life cycle, lists and keys
    void initLists(bool connectSignals);
    void askLeave();
    void keepCleanFlags(bool keep);
    void applyDaiChoSearch(const QString& value);
    void saveEnvironment();
    void rebuildScreen();
    void ChiikiChange();
    void ShimukeChange();
    void ChgLS001();
    void ChgLS002();
    void focusFirst();
    bool chainKey(QObject* watched, bool forward);
    bool tableKey(Table2* table, QObject* watched, int key);

    // ---- tables and editors
    void fillRows(Table2* table, int family);
    void fillAreaRows();
    void createEditors(bool areaOnly);
    void createRowEditors(Table2* table, int row);
    void fillValues(Table2* table);
    void buildDriveList();
    QString readDatasetField(const QString& code, int area, int index, int flag);
    QString editorName(const QString& code) const;
    bool isSatelliteRow(Table2* table, int row) const;
    bool isFileRow(Table2* table, int row) const;
    int areaOf(Table2* table) const;
    void UnyoChanged(QComboBox* sender, const QString& kind);
    void markChanged(const QString& editorName);
    bool validateTable(Table2* table);
    bool ServerChechk();
    // The values of the table's rows to be written into the section.
    void tableRowValues(const QString& section, Table2* table, int area, QList<CEnvSettings::KeyValue>* out);
    QComboBox* combo(Table2* table, int row, int col) const;
    QLineEdit* satelliteEdit(Table2* table, int row) const;
    QString sourceText(Table2* table, int row) const;
    void resetSource(Table2* table, int row, bool withDrives);
    void resetTarget(Table2* table, int row, bool withDrives);
    QWidget* lastEditor(Table2* table) const;
    QList<QWidget*> chain() const;

    bool areaClean = true, frameClean = true, optionClean = true;
    bool savedAreaClean = true, savedFrameClean = true, savedOptionClean = true;
    QString prevAreaText, prevDestText;
    QStringList targetDrives, sourceDrives;
    int savedScroll = 0;
    SetupDatasets::ListPairing pairing;   // the echo guards of the two lists
    bool m_filling = false;
    bool m_reverting = false;
    bool m_listsHidden = false;

    QListWidget* ls001 = nullptr;
    QListWidget* ls023 = nullptr;
    QLineEdit* in001 = nullptr;
    Table2* tbl001 = nullptr;
    Table2* tbl002 = nullptr;
    Table2* tbl003 = nullptr;
};
