/*
 * Builds the form of the picture table and gives access to its nine cells by number, its slider
 * and its layout.
 */
#include "YouhinTableWidget.h"

#include "YouhinCellWidget.h"
#include "ui_YouhinTableWidget.h"

#include <QPainter>

YouhinTableWidget::YouhinTableWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_ui(new Ui::YouhinTableWidget)
{
    m_ui->setupUi(this);
    if (name)
        setObjectName(QLatin1String(name));
    image0 = QPixmap(22, 22);
    image0.fill(Qt::white);
    QPainter p(&image0);
    p.setPen(Qt::darkGray);
    // The outline of a 17 x 17 rectangle at 2 covers pixels 2 to 19, which leaves a white margin
    // of 2 on every side of the 22.
    p.drawRect(2, 2, 17, 17);
}

YouhinTableWidget::~YouhinTableWidget() { delete m_ui; }

YouhinCellWidget* YouhinTableWidget::cellWidget(int n) const
{
    YouhinCellWidget* cells[9] = {m_ui->youhinCellWidget1, m_ui->youhinCellWidget2, m_ui->youhinCellWidget3,
                                  m_ui->youhinCellWidget4, m_ui->youhinCellWidget5, m_ui->youhinCellWidget6,
                                  m_ui->youhinCellWidget7, m_ui->youhinCellWidget8, m_ui->youhinCellWidget9};
    return n >= 1 && n <= 9 ? cells[n - 1] : nullptr;
}

QScrollBar* YouhinTableWidget::scrollBar1() const { return m_ui->scrollBar1; }
QGridLayout* YouhinTableWidget::formLayout() const { return m_ui->YouhinTableWidgetLayout; }
