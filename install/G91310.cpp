/*
 * Builds the wizard's window at fixed coordinates and gives it its texts, without connecting any
 * signal. The constructor fills two stacks in step: each id of pageIds() gets a content page in
 * WS001 and a button page in WS002 at the same index, so one pageIndex() serves both. The widgets
 * are then put on their pages through two maps keyed by page id, and languageChange() sets
 * captions and placeholders that the subclass partly replaces.
 */
#include "G91310.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Looks the text up in the context "G91310" and returns it unchanged when there is no translation.
QString tr_(const char* text)
{
    return QCoreApplication::translate("G91310", text);
}

// The parent owns the new widget, so nothing here is deleted by hand. The coordinates count from
// the parent's corner, which matters for nested boxes.
template <class W>
W* make(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    W* widget = new W(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(x, y, w, h);
    return widget;
}

QLabel* message(QWidget* page, const char* name, int x, int y, int w, int h)
{
    QLabel* l = make<QLabel>(page, name, x, y, w, h);
    l->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    l->setWordWrap(true);
    return l;
}

QFrame* frame(QWidget* parent, const char* name, int x, int y, int w, int h, const QColor& colour)
{
    QFrame* f = make<QFrame>(parent, name, x, y, w, h);
    f->setFrameShape(QFrame::NoFrame);
    f->setLineWidth(0);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, colour);
    f->setPalette(p);
    // Without this the child would show its parent's background and the palette colour above would
    // have no effect.
    f->setAutoFillBackground(true);
    return f;
}

// A button group without title: a flat group box.
QGroupBox* buttonGroup(QWidget* page, const char* name, int x, int y, int w, int h)
{
    QGroupBox* g = make<QGroupBox>(page, name, x, y, w, h);
    g->setFlat(true);
    // A flat group box may still draw a line along its top; the style sheet takes that away too.
    g->setStyleSheet(QStringLiteral("QGroupBox { border: none; }"));
    return g;
}

// The yes/no question of a page: two options one above the other, the
// second checked. Wider than the 150 pixels of the original, so that the
// texts fit.
QGroupBox* yesNoGroup(QWidget* page, const char* name, const char* yes, const char* no, QRadioButton** yesButton,
                      QRadioButton** noButton)
{
    QGroupBox* g = buttonGroup(page, name, 20, 130, 300, 62);
    auto* layout = new QVBoxLayout(g);
    // The buttons come back through the addresses of the caller's members. Both have the group box
    // as parent, which makes them exclude each other, and the order here is their order on the
    // page.
    for (auto [button, buttonName] : {std::pair{yesButton, yes}, std::pair{noButton, no}}) {
        *button = new QRadioButton(g);
        (*button)->setObjectName(QLatin1String(buttonName));
        layout->addWidget(*button);
    }
    (*noButton)->setChecked(true);
    return g;
}

// A button of the bar; "< Back" stands at 128, right against "Next >" at 210.
QPushButton* button(QWidget* page, const char* name, int x)
{
    // All bar buttons are 82 wide: "Next >" at 210 ends at 292, which leaves a gap of 18 before
    // the button at 310.
    return make<QPushButton>(page, name, x, 10, 82, 25);
}

} // namespace

// The order is the stack order, which differs from the id once an id is left out: id 2 has index 1
// and id 18 has index 15. The two name arrays in the constructor follow this list position by
// position.
const QList<int>& G91310::pageIds()
{
    static const QList<int> ids{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 18};
    return ids;
}

int G91310::pageIndex(int id)
{
    return pageIds().indexOf(id);
}

// The steps depend on each other: the stacks come first, then the pages, then the widgets on them,
// and the texts last, since languageChange() uses nearly every widget made before it.
G91310::G91310(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setObjectName(QLatin1String(name && *name ? name : "G91310"));
    setModal(modal);

    frame4 = frame(this, "frame4", 2, 2, 90, 280, QColor(0, 0, 141));
    frame4->setMinimumWidth(90);
    // The parts adjoin: the strip ends at 2 + 90 = 92, where this area begins, and both end at y
    // 282, just above the button bar at 283.
    frame5 = frame(this, "frame5", 92, 2, 434, 280, Qt::white);
    // The page's title, as high as a line of its bold font needs above
    // the page.
    LB000 = make<QLabel>(frame5, "LB000", 18, 6, 391, 24);
    QFont bold = LB000->font();
    bold.setWeight(QFont::Bold);
    bold.setPointSize(11);
    LB000->setFont(bold);
    LB000->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    WS001 = make<QStackedWidget>(frame5, "WS001", 20, 30, 400, 250);
    frame3 = frame(this, "frame3", 1, 283, 526, 40, QColor(176, 176, 176));
    frame3->setMinimumHeight(40);
    WS002 = make<QStackedWidget>(frame3, "WS002", 110, -1, 400, 40);

    // Names go by position, not by id: the content names count from 20 (id 18 is "page_38") and
    // the button names from 1 (id 18 is "page_19"). A new page id needs an entry at the same place
    // in both arrays, otherwise later names shift and the loop reads past the end.
    static const char* const contentNames[] = {"page_20", "page_22", "page_23", "page_24", "page_25", "page_26",
                                               "page_27", "page_28", "page_29", "page_30", "page_31", "page_32",
                                               "page_33", "page_34", "page_35", "page_38"};
    static const char* const buttonNames[] = {"page",    "page_3",  "page_4",  "page_5",  "page_6",  "page_7",
                                              "page_8",  "page_9",  "page_10", "page_11", "page_12", "page_13",
                                              "page_14", "page_15", "page_16", "page_19"};
    // Page id to page widget, for content and buttons. Use only ids from pageIds() below: for
    // another id operator[] gives a null parent, and the widget would become a window of its own.
    QHash<int, QWidget*> c, b;
    for (int i = 0; i < pageIds().size(); ++i) {
        QWidget* cp = new QWidget(WS001);
        cp->setObjectName(QLatin1String(contentNames[i]));
        // Adding to both stacks in the same round keeps their indexes equal, which lets a page
        // change use one index for both.
        WS001->addWidget(cp);
        c.insert(pageIds().at(i), cp);
        QWidget* bp = new QWidget(WS002);
        bp->setObjectName(QLatin1String(buttonNames[i]));
        WS002->addWidget(bp);
        b.insert(pageIds().at(i), bp);
    }

    // Content pages.
    LB010 = message(c[0], "LB010", 20, 20, 361, 181);
    LB030 = message(c[2], "LB030", 10, 20, 381, 130);
    GB030 = make<QGroupBox>(c[2], "GB030", 10, 160, 371, 50);
    CB030 = make<QComboBox>(GB030, "CB030", 20, 20, 320, 20);
    LB040 = message(c[3], "LB040", 10, 30, 381, 181);
    LB050 = message(c[4], "LB050", 10, 30, 381, 201);
    LB060 = message(c[5], "LB060", 10, 30, 380, 201);
    LB070 = message(c[6], "LB070", 10, 30, 381, 50);
    // The options below the message, where they stood.
    BG070 = buttonGroup(c[6], "BG070", 20, 80, 290, 120);
    // The position does not follow the number: RB070, the default, stands lowest at y 82. The
    // shared parent BG070 is what makes the three exclude each other.
    RB071 = make<QRadioButton>(BG070, "RB071", 12, 10, 268, 17);
    RB072 = make<QRadioButton>(BG070, "RB072", 12, 46, 268, 17);
    RB070 = make<QRadioButton>(BG070, "RB070", 12, 82, 268, 17);
    RB070->setChecked(true);
    LB080 = message(c[7], "LB080", 10, 30, 381, 50);
    // A group of its own, so that the choice here leaves the one in BG070 alone.
    BG080 = buttonGroup(c[7], "BG080", 30, 80, 290, 90);
    RB080 = make<QRadioButton>(BG080, "RB080", 12, 0, 268, 17);
    RB081 = make<QRadioButton>(BG080, "RB081", 12, 36, 268, 17);
    RB082 = make<QRadioButton>(BG080, "RB082", 12, 72, 268, 17);
    RB080->setChecked(true);
    GB080 = make<QGroupBox>(c[7], "GB080", 10, 190, 371, 50);
    CB080 = make<QComboBox>(GB080, "CB080", 20, 20, 320, 20);
    LB090 = message(c[8], "LB090", 10, 30, 361, 71);
    LB091 = make<QLabel>(c[8], "LB091", 20, 130, 340, 21);
    PB090 = make<QProgressBar>(c[8], "PB090", 20, 161, 360, 20);
    LB100 = message(c[9], "LB100", 10, 30, 381, 181);
    LB110 = message(c[10], "LB110", 10, 30, 371, 80);
    BG110 = yesNoGroup(c[10], "BG110", "RB110", "RB111", &RB110, &RB111);
    LB120 = message(c[11], "LB120", 10, 30, 381, 80);
    GB120 = make<QGroupBox>(c[11], "GB120", 10, 160, 360, 50);
    CB120 = make<QComboBox>(GB120, "CB120", 20, 20, 320, 20);
    LB130 = message(c[12], "LB130", 10, 30, 341, 51);
    LB131 = make<QLabel>(c[12], "LB131", 20, 130, 351, 20);
    PB130 = make<QProgressBar>(c[12], "PB130", 20, 160, 370, 20);
    LB140 = message(c[13], "LB140", 10, 30, 381, 81);
    BG140 = yesNoGroup(c[13], "BG140", "RB140", "RB141", &RB140, &RB141);
    LB150 = message(c[14], "LB150", 10, 20, 381, 50);
    GB150 = make<QGroupBox>(c[14], "GB150", 10, 80, 380, 160);
    // Placed inside GB150, so 20, 30 counts from that box. LB151 and BT153 in turn count from
    // GB151.
    GB151 = make<QGroupBox>(GB150, "GB151", 20, 30, 351, 51);
    LB151 = make<QLabel>(GB151, "LB151", 10, 15, 255, 30);
    BT153 = make<QPushButton>(GB151, "BT153", 271, 10, 70, 30);
    GB152 = make<QGroupBox>(GB150, "GB152", 20, 90, 351, 50);
    LB152 = make<QLabel>(GB152, "LB152", 10, 15, 255, 30);
    BT154 = make<QPushButton>(GB152, "BT154", 271, 10, 70, 30);
    LB160 = message(c[15], "LB160", 20, 20, 361, 171);
    // LB190 and LB191 stay empty until the subclass sets their messages; the other message labels
    // start with their own names as text.
    LB190 = message(c[18], "LB190", 10, 30, 341, 51);
    BG190 = buttonGroup(c[18], "BG190", 10, 100, 241, 80);
    RB190 = make<QRadioButton>(BG190, "RB190", 0, 0, 191, 21);
    RB191 = make<QRadioButton>(BG190, "RB191", 0, 30, 191, 21);
    RB190->setChecked(true);
    LB191 = message(c[18], "LB191", 10, 190, 360, 30);

    // Button pages.
    BT011 = button(b[0], "BT011", 210);
    // Pages 3, 8, 9 and 12 get no buttons: on them the user waits for a worker, and its event
    // turns the page.
    BT012 = button(b[0], "BT012", 310);
    BT031 = button(b[2], "BT031", 210);
    BT032 = button(b[2], "BT032", 310);
    BT050 = button(b[4], "BT050", 128);
    BT051 = button(b[4], "BT051", 210);
    BT052 = button(b[4], "BT052", 310);
    BT060 = button(b[5], "BT060", 128);
    BT062 = button(b[5], "BT062", 310);
    BT071 = button(b[6], "BT071", 210);
    BT072 = button(b[6], "BT072", 310);
    BT080 = button(b[7], "BT080", 128);
    BT081 = button(b[7], "BT081", 210);
    BT082 = button(b[7], "BT082", 310);
    BT111 = button(b[10], "BT111", 210);
    BT120 = button(b[11], "BT120", 128);
    BT121 = button(b[11], "BT121", 210);
    BT141 = button(b[13], "BT141", 210);
    BT150 = button(b[14], "BT150", 128);
    BT151 = button(b[14], "BT151", 210);
    // The last page has a single button at the place where others have Cancel.
    BT163 = button(b[15], "BT163", 310);
    BT190 = button(b[18], "BT190", 128);
    BT191 = button(b[18], "BT191", 210);
    BT192 = button(b[18], "BT192", 310);

    // For a radio group in the list one button is enough, since the arrow keys move within a
    // group.
    const QList<QWidget*> chain{BT011, BT012, CB030, BT031, BT032, BT050, BT051, BT052, BT060, BT062,
                                RB070, BT071, BT072, RB080, BT080, BT081, BT082, RB110, BT111, CB120,
                                BT120, BT121, RB141, BT141, BT153, BT154, BT150, BT151, BT163};
    // Links each widget to the one before it, so the list order is the tab order across the pages.
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));

    languageChange();
    resize(QSize(528, 324).expandedTo(minimumSizeHint()));
}

// Sets the title and the labels back to placeholders. A call after the subclass has put in its
// messages wipes them out, and they would have to be set again.
void G91310::languageChange()
{
    setWindowTitle(tr_("G91310"));
    // Placeholders until the controller sets the messages.
    for (QLabel* l : {LB000, LB010, LB030, LB040, LB050, LB060, LB070, LB080, LB090, LB091, LB100, LB110,
                      LB120, LB130, LB131, LB140, LB150, LB151, LB152, LB160})
        l->setText(tr_(qPrintable(l->objectName())));
    LB190->clear();
    LB191->clear();
    GB030->setTitle(tr_("インストール先"));
    GB080->setTitle(tr_("カルドル電子カタログシステム　インストールドライブ(サーバー)"));
    GB120->setTitle(tr_("格納元ドライブ"));
    GB150->setTitle(tr_("選択された画像"));
    GB151->setTitle(tr_("1.メニュー"));
    GB152->setTitle(tr_("2.共通（メニュー以外）"));
    RB070->setText(tr_("kp58・電子カタログ単独"));
    RB071->setText(tr_("共販店"));
    RB072->setText(tr_("部品商"));
    RB080->setText(tr_("スタンドアロン"));
    RB081->setText(tr_("クライアント"));
    RB082->setText(tr_("サーバー"));
    RB110->setText(tr_("はい"));
    RB111->setText(tr_("いいえ"));
    RB140->setText(tr_("はい（ユーザ独自）"));
    RB141->setText(tr_("いいえ（カルドル標準）"));
    RB190->setText(tr_("現ＷＥＸ(ＢＳＣ版)"));
    // The subclass inserts the caption of RB190 or RB191 into the text of LB191, so a change here
    // shows there as well.
    RB191->setText(tr_("新ＷＥＸ(ＴＣＰ／ＩＰ版)"));
    // Captions go by these three lists; a new bar button that is in none of them stays blank. The
    // subclass connects its handlers with lists of the same grouping.
    for (QPushButton* p : {BT050, BT060, BT080, BT120, BT150, BT190})
        p->setText(tr_("< 戻る"));
    for (QPushButton* p : {BT011, BT031, BT051, BT071, BT081, BT111, BT121, BT141, BT151, BT191})
        p->setText(tr_("次へ >"));
    for (QPushButton* p : {BT012, BT032, BT052, BT062, BT072, BT082, BT192})
        p->setText(tr_("ｷｬﾝｾﾙ"));
    BT163->setText(tr_("完了"));
    BT153->setText(tr_("参照"));
    BT154->setText(tr_("参照"));
}
