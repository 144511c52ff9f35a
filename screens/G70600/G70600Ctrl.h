// The accessory component selection G70600: the component pictures of one
// accessory part of the part-number list G70500, one at a time (F8, F9),
// beside the table of the components drawn on the picture shown. Marked
// components become component lines of the accessory order list when F10
// confirms; components ordered before are unmarked to leave the list. The
// marks of every picture are kept while the user pages, and F10 confirms
// the components of all pictures. G70500 learns whether the part still
// has ordered components.
#pragma once

#include "WindowBaseController.h"

#include "AccessoryOrder.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

class CCSVReader;
class G70600;
class Table2;

class G70600Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G70600Ctrl(WindowBase* window);
    ~G70600Ctrl() override;

    int pictureNumber() const { return m_picture; }
    int pictureCount() const { return m_pictures; }

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The component list's rows drawn on picture n, in file order.
    QList<int> rowsOfPicture(int n) const;
    // Fills the table with the components of picture n and marks those
    // marked before.
    void fillTable(int n);
    // Takes the marks of the table shown into the marks of all pictures.
    void keepMarks();
    void showPicture(int n);
    void turnPicture(int step);
    void confirm();
    void setKeyEnabled(int key, int itemId, bool on);
    QString cell(int listRow, int column) const;
    QString componentOf(int listRow) const;

    G70600* ui = nullptr;
    Table2* table1 = nullptr;
    ComponentRequest m_request;
    QString m_key;
    std::unique_ptr<CCSVReader> m_list;
    int m_picture = 1;
    int m_pictures = 0;
    QList<int> m_shown;     // component-list row of each table row
    // The components marked on every picture, as component part number and
    // name (a component drawn on two pictures is one mark).
    QSet<QString> m_marked;
};
