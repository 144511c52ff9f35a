// The list-price look-up G20401 of the overseas package: part numbers are
// looked up in the price file and listed with name, remark and one of the
// list, trade and cost prices, switchable for all rows; the list prints.
#pragma once

#include "WindowBaseController.h"

#include "qem_src4.h"

class G20401;
class QTable;

class G20401Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G20401Ctrl(WindowBase* window);
    ~G20401Ctrl() override;

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void IN001_textChanged(const QString& text);
    void IN002_textChanged(const QString& text);
    void IN003_textChanged(const QString& text);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clear();
    QString readPartNumber();
    void search();
    bool lookUpAndAdd(const QString& partNo);
    void showPriceKind(const QString& kind);
    QString priceOf(const PriceRow& row) const;
    void print();

    int priceFileKind_ = 0;
    QList<PriceRow> priceRows;
    bool filling = false;
    G20401* ui = nullptr;
};
