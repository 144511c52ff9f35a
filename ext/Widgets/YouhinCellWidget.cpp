/*
 * Hosts the form set up by Ui::YouhinCellWidget and hands out its child widgets for callers to
 * fill; the pointers are valid only while the cell lives.
 */
#include "YouhinCellWidget.h"

#include "ui_YouhinCellWidget.h"

YouhinCellWidget::YouhinCellWidget(QWidget* parent, const char* name, Qt::WindowFlags flags)
    : QWidget(parent, flags), m_ui(new Ui::YouhinCellWidget)
{
    m_ui->setupUi(this);
    // Set after setupUi(), so the caller's name is the one that stays.
    if (name)
        setObjectName(QLatin1String(name));
}

YouhinCellWidget::~YouhinCellWidget() { delete m_ui; }

QFrame* YouhinCellWidget::frame4() const { return m_ui->frame4; }
QLabel* YouhinCellWidget::pixLabel() const { return m_ui->pixLabel; }
QLabel* YouhinCellWidget::noLabel() const { return m_ui->noLabel; }
QLabel* YouhinCellWidget::timeLabel() const { return m_ui->timeLabel; }
QLabel* YouhinCellWidget::nameLabel() const { return m_ui->nameLabel; }
QLabel* YouhinCellWidget::priceLabel() const { return m_ui->priceLabel; }
QLabel* YouhinCellWidget::codeLabel() const { return m_ui->codeLabel; }
