// The candidate catalogue list G60100: the entry of the technical (PLOV)
// catalogue line. The vehicle input hands over the candidate model codes;
// the screen lists the catalogues that cover them (car name, catalogue
// name, model codes, body builder, production period), searches again by a
// model code typed into IN001, opens the search by car name (G60110), and
// hands the chosen catalogue to the catalogue confirmation G60200.
#pragma once

#include "PlovScreen.h"

#include <QStringList>

#include <memory>

class CCSVReader;
class G60100;

class G60100Ctrl : public PlovScreenCtrl {
    Q_OBJECT
public:
    explicit G60100Ctrl(WindowBase* window);
    ~G60100Ctrl() override;

    enum ItemId { ItemClear = 14, ItemNameSearch = 15, ItemComplete = 16 };
    // The byte limits of the five columns' lines.
    static constexpr int kLineLimits[5] = {14, 40, 22, 20, 14};

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void clearAll();
    void dispPlovKatasiki();
    void commitSelect();
    void screenRestored(QString from) override;
    void focusChanged(QWidget* widget, bool in) override;
    void IN001_textChanged(const QString& text);
    void dispData();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void searchByModelCode();
    // Appends one table row of the five texts, each broken at its limit.
    void appendRow(const QStringList& cells);
    void takeRow(int row);
    void chooseAtOnce(int row);
    void readCatalogues(int keyField, const QStringList& values);
    void focusTable(int col);
    void finishFocus();

    G60100* ui = nullptr;
    QString lastFocus;
    std::unique_ptr<CCSVReader> reader;
    QStringList codes;
    QString typelistPath, catalogPath;
    bool filling = false;
};
