// The widget tree of the install wizard: a dark strip on the left, the page
// area with the heading and the content stack WS001, and the button bar
// with the button stack WS002. Both stacks hold one page per page id.
#pragma once

#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QComboBox;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;

class G91310 : public QDialog {
public:
    G91310(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
           Qt::WindowFlags flags = Qt::WindowFlags());
    void languageChange();

    // The page ids of the stacks, in stack order.
    static const QList<int>& pageIds();
    // Stack index of a page id; -1 for an id without page.
    static int pageIndex(int id);

    QFrame *frame4, *frame5, *frame3;
    QLabel* LB000;
    QStackedWidget *WS001, *WS002;
    QLabel *LB010, *LB030, *LB040, *LB050, *LB060, *LB070, *LB080, *LB090, *LB091, *LB100, *LB110, *LB120,
        *LB130, *LB131, *LB140, *LB150, *LB151, *LB152, *LB160, *LB190, *LB191;
    QComboBox *CB030, *CB080, *CB120;
    QGroupBox *GB030, *GB080, *GB120, *GB150, *GB151, *GB152;
    QGroupBox *BG070, *BG080, *BG110, *BG140, *BG190;
    QRadioButton *RB070, *RB071, *RB072, *RB080, *RB081, *RB082, *RB110, *RB111, *RB140, *RB141, *RB190, *RB191;
    QProgressBar *PB090, *PB130;
    QPushButton *BT011, *BT012, *BT031, *BT032, *BT050, *BT051, *BT052, *BT060, *BT062, *BT071, *BT072, *BT080,
        *BT081, *BT082, *BT111, *BT120, *BT121, *BT141, *BT150, *BT151, *BT153, *BT154, *BT163, *BT190, *BT191,
        *BT192;
};
