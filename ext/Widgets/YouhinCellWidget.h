// YouhinCellWidget: the form of one accessory picture cell: the frame
// "frame4" holding the picture label "pixLabel" above the labels
// "noLabel", "nameLabel" (row 0), "codeLabel" (row 1), "priceLabel" and
// "timeLabel" (row 2). The accessory picture table drives it.
#pragma once

#include <QWidget>

class QFrame;
class QLabel;

namespace Ui {
class YouhinCellWidget;
}

class YouhinCellWidget : public QWidget {
    Q_OBJECT
public:
    explicit YouhinCellWidget(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});
    ~YouhinCellWidget() override;

    QFrame* frame4() const;
    QLabel* pixLabel() const;
    QLabel* noLabel() const;
    QLabel* timeLabel() const;
    QLabel* nameLabel() const;
    QLabel* priceLabel() const;
    QLabel* codeLabel() const;

private:
    Ui::YouhinCellWidget* m_ui;
};
