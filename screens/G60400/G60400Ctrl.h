// The component selection G60400 of a technical (PLOV) catalogue: for each
// contents entry handed over by G60300 its diagram page beside the table of
// its components (partdata.csv). The clerk selects rows (toggled by a
// click), pages through the diagram (F8/F9) and moves between the entries
// (F6/F7); the selection of every entry is kept. F3 hands the selection to
// the order form G60500, F5 to the dealer-link screens (WEX G91020, RUX
// G91030), F4 the current page to the diagram print G60410, F11 opens the
// model-code pages G60210.
#pragma once

#include "PlovScreen.h"

#include <QStringList>

#include <memory>

class CCSVReader;
class G60400;
class ScrollView;

// The selected components of all entries, five lists in step. The key is
// the entry number and the table row + 1, three digits each ("002015").
struct ComponentSelection {
    QStringList keys, marks, partNumbers, partNames, quantities;

    int indexOf(const QString& key) const { return int(keys.indexOf(key)); }
    void append(const QString& key, const QString& mark, const QString& partNumber, const QString& partName,
                const QString& quantity);
    void removeAt(int i);
    void clear();
    bool isEmpty() const { return keys.isEmpty(); }
};

class G60400Ctrl : public PlovScreenCtrl {
    Q_OBJECT
public:
    explicit G60400Ctrl(WindowBase* window);
    ~G60400Ctrl() override;

    enum ItemId {
        ItemClear = 14, ItemOrderForm = 15, ItemDiagram = 16, ItemLink = 17, ItemPreviousPage = 18,
        ItemNextPage = 19, ItemModelCodes = 20, ItemPreviousEntry = 21, ItemNextEntry = 22
    };
    // The byte limits of the seven columns' lines.
    static constexpr int kLineLimits[7] = {3, 10, 3, 13, 22, 6, 5};
    // The mark of a component that is ordered through the dealer's system.
    static QString dealerMark() { return QStringLiteral("※"); }

    const ComponentSelection& selection() const { return picked; }
    int page() const { return pageNumber; }

public slots:
    void escapePressed() override;
    void menuEvent(int itemId) override;
    void homePressed() override;
    void fkeyEvent(int key) override;
    void screenRestored(QString from) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString pagePath(int page) const;
    void fillTable(bool restoring);
    void showPage();
    void collectSelection();
    QString rowKey(int row) const;
    void clearAll();
    void previousPage();
    void nextPage();
    void changeEntry(int step);
    void orderForm();
    void dealerLink();
    void diagramPrint();

    G60400* ui = nullptr;
    ScrollView* view = nullptr;
    std::unique_ptr<CCSVReader> parts;
    ComponentSelection picked;
    QString catalogue, entryCode, entryTitle, entryPages;
    int pageNumber = 1;
    int rowLines = 1;   // the line count of the row being filled
    int systemKind = 0;
};
