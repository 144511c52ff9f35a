// CEmokujiTable: the form of the picture index: 15 picture cells in three
// rows of five ("cellEmokuji1" ... "cellEmokuji15" in reading order) in the
// grid "CEmokujiTableLayout", and the vertical slider "scrollBar1" beside
// them.
#pragma once

#include <QWidget>

class CellEmokuji;
class QGridLayout;
class QScrollBar;

namespace Ui {
class CEmokujiTable;
}

class CEmokujiTable : public QWidget {
    Q_OBJECT
public:
    explicit CEmokujiTable(QWidget* parent = nullptr);
    ~CEmokujiTable() override;

    // Cell n (1 ... 15) of the form.
    CellEmokuji* formCell(int n) const;
    QGridLayout* formLayout() const;
    QScrollBar* formSlider() const;

private:
    Ui::CEmokujiTable* m_ui;
};
