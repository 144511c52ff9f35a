// YouhinTableWidget: the form of the accessory picture table: nine cell
// forms "youhinCellWidget1" ... "youhinCellWidget9" in a 3 x 3 grid, row
// by row, and the vertical slider "scrollBar1" beside them. The picture
// table of the accessory selection derives from it.
#pragma once

#include <QPixmap>
#include <QWidget>

class QGridLayout;
class QScrollBar;
class YouhinCellWidget;

namespace Ui {
class YouhinTableWidget;
}

class YouhinTableWidget : public QWidget {
    Q_OBJECT
public:
    explicit YouhinTableWidget(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~YouhinTableWidget() override;

    // Cell form n (1 ... 9); null outside.
    YouhinCellWidget* cellWidget(int n) const;
    QScrollBar* scrollBar1() const;
    QGridLayout* formLayout() const;

protected:
    // The form's small 22 x 22 picture.
    QPixmap image0;

private:
    Ui::YouhinTableWidget* m_ui;
};
