/*
 * Wraps the generated form of fifteen cells, a grid and a slider, and hands out its widgets to
 * callers.
 */
#include "CEmokujiTable.h"

#include "ui_CEmokujiTable.h"

CEmokujiTable::CEmokujiTable(QWidget* parent) : QWidget(parent), m_ui(new Ui::CEmokujiTable)
{
    m_ui->setupUi(this);
}

CEmokujiTable::~CEmokujiTable()
{
    // Frees only the generated struct of pointers; the widgets are children of this one and go
    // with it.
    delete m_ui;
}

CellEmokuji* CEmokujiTable::formCell(int n) const
{
    CellEmokuji* const cells[] = {m_ui->cellEmokuji1,  m_ui->cellEmokuji2,  m_ui->cellEmokuji3,
                                  m_ui->cellEmokuji4,  m_ui->cellEmokuji5,  m_ui->cellEmokuji6,
                                  m_ui->cellEmokuji7,  m_ui->cellEmokuji8,  m_ui->cellEmokuji9,
                                  m_ui->cellEmokuji10, m_ui->cellEmokuji11, m_ui->cellEmokuji12,
                                  m_ui->cellEmokuji13, m_ui->cellEmokuji14, m_ui->cellEmokuji15};
    // Cells count from 1, so 1 gives cells[0]; a number outside 1 to 15 gives null.
    return n >= 1 && n <= 15 ? cells[n - 1] : nullptr;
}

QGridLayout* CEmokujiTable::formLayout() const
{
    return m_ui->CEmokujiTableLayout;
}

QScrollBar* CEmokujiTable::formSlider() const
{
    return m_ui->scrollBar1;
}
