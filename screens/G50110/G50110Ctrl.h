// The reference price screen G50110: the reference prices of the rows that
// the result list handed over (six texts per row in the common data). Prices
// come from the price library, or for dealer-parts rows from the dealer
// parts list; with a three-price file the clerk switches between list,
// trade and cost prices.
#pragma once

#include "WindowBaseController.h"

#include "qem_src4.h"

#include <QList>
#include <QString>

class G50110;
class SpecialTableHandler;

class G50110Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G50110Ctrl(WindowBase* window);

public slots:
    void escapePressed() override;
    void enterPressed() override {}
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;

private:
    QString priceDateFile();
    void showPriceDate();
    void fillList();
    QString domesticPrices(const QString& partNumbers, bool dealer);
    QString domesticPrice(const QString& partNo);
    QString dealerPrice(const QString& partNo);
    PriceRow overseasPrices(const QString& partNumbers);
    QString wrapName(const QString& name) const;
    void switchPrices(int kind);

    int kind = 0;                   // price-file kind
    QString selection;
    QList<PriceRow> priceRows;
    int priceFailed = 0;
    G50110* ui = nullptr;
    SpecialTableHandler* handler = nullptr;
};
