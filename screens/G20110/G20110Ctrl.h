// The recorded-number selection G20110: lists the parts data sets of this
// installation with their dates and lets the user choose those that the
// part-number searches use (CommonData::selectedDatasets). In the display
// mode (satellite data set, or opened from G20200) the list is only shown.
#pragma once

#include "WindowBaseController.h"

#include <QString>
#include <QStringList>

class Table2;

class G20110Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G20110Ctrl(WindowBase* window);
    ~G20110Ctrl() override;

    bool isDisplayOnly() const { return displayOnly || openedFromNewPartList; }
    // "20240115" -> "2024-01-15", "202401" -> "2024-01   "; other lengths
    // unchanged.
    static QString formatDate(const QString& date);

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prepareTable(QTable* table);
    void addRow(QTable* table, int row, const QString& code, const QString& date);
    void fillDatasets();
    void store();

    QStringList installedDatasets;
    QStringList chosenDatasets;
    bool displayOnly = false;
    int lastTable = 0;
    bool openedFromNewPartList = false;
    Table2* table1 = nullptr;
    QTable* table2 = nullptr;
};
