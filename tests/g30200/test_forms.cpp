// The two Designer forms: object names, classes, limits and the tab order.
#include "G30200.h"
#include "G30200Ctrl.h"
#include "G30300.h"
#include "Table2.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Searches the whole tree below the form, matching both the object name and the class T or a
// subclass. T needs its own Q_OBJECT, or the failure text would name a base class.
template <class T>
void expectChildren(const QWidget& form, const QStringList& names)
{
    // EXPECT rather than ASSERT, so one run reports all the names that are missing.
    for (const QString& n : names)
        EXPECT_NE(form.findChild<T*>(n), nullptr) << n.toStdString() << " " << T::staticMetaObject.className();
}

} // namespace

// The form is built but not shown: children, limits and the focus chain can all be read without a
// window on screen.
TEST(Forms, SearchRouteFormHasEveryObjectOfTheScreen)
{
    G30200 form;
    EXPECT_EQ(form.objectName(), QStringLiteral("G30200"));
    EXPECT_GE(form.width(), 1053);
    expectChildren<QCheckBox>(form, {"CH001_NOBG", "CH002_NOBG", "CH003_NOBG", "CH004_NOBG"});
    expectChildren<QRadioButton>(form, {"OP001", "OP002", "OP003"});
    expectChildren<QPushButton>(form, {"BT001", "BT002", "BT003", "BT004", "BT005", "BT006", "BT007"});
    expectChildren<QLabel>(form, {"LB001", "LB006", "LB007", "LB008", "LB009", "LB010", "LB011", "LB012", "LB013",
                                  "LB014", "LB015", "LB016", "LB017", "textNone"});
    expectChildren<QStackedWidget>(form, {"imgWidgetStack"});
    // QLabel and QStackedWidget derive from QFrame, so this accepts those too; it proves that a
    // frame of the name exists, not that it is a plain QFrame.
    expectChildren<QFrame>(form, {"frame1", "frame4", "frame4_2", "frame6", "frame17", "frame18", "frame35", "frame36",
                                  "frame37", "frame38", "frame207", "SV001BASE", "SV002BASE", "SV003BASE"});
    // The suffix repeats the group's digit none to three times: g = 2 gives groupBox2_NOBG,
    // groupBox22_NOBG, groupBox222_NOBG and groupBox2222_NOBG. With btnGrp and the six
    // groupBoxMarge boxes that makes 19 names.
    QStringList boxes{"btnGrp"};
    for (int g = 1; g <= 3; ++g)
        for (const QString& suffix : {QString(), QString::number(g), QString::number(g) + QString::number(g),
                                      QString::number(g) + QString::number(g) + QString::number(g)})
            boxes << QStringLiteral("groupBox%1%2_NOBG").arg(g).arg(suffix);
    for (int m = 1; m <= 6; ++m)
        boxes << QStringLiteral("groupBoxMarge%1").arg(m);
    expectChildren<QGroupBox>(form, boxes);
    expectChildren<QWidget>(form, {"page", "page_2"});

    // Input limits of the form.
    const QList<QPair<const char*, int>> limits = {{"IN001", 2}, {"IN002", 2}, {"IN003", 6}, {"IN004", 5},
                                                   {"IN005", 5}, {"IN006", 2}, {"IN007", 3}};
    for (const auto& l : limits) {
        QLineEdit* e = form.findChild<QLineEdit*>(QLatin1String(l.first));
        // Ends the test here, because the next checks dereference the field.
        ASSERT_NE(e, nullptr) << l.first;
        EXPECT_EQ(e->maxLength(), l.second) << l.first;
        EXPECT_TRUE(e->text().isEmpty());
    }
    // The options are exclusive with the ids 0, 1, 2 and take no focus.
    auto* group = form.findChild<QButtonGroup*>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->exclusive());
    // id() gives -1 for a button outside the group, and Qt hands out negative ids when none is
    // set, so these checks prove both membership and an explicitly set id.
    EXPECT_EQ(group->id(form.OP001), 0);
    EXPECT_EQ(group->id(form.OP003), 2);
    EXPECT_EQ(form.OP002->focusPolicy(), Qt::NoFocus);
    // Tab reaches this button, but a mouse click on it leaves the focus where it was.
    EXPECT_EQ(form.BT006->focusPolicy(), Qt::TabFocus);
    EXPECT_EQ(form.imgWidgetStack->indexOf(form.page_2), 1);
    // The section labels start with the three-line placeholder.
    EXPECT_EQ(form.LB015->text().count(QLatin1Char('\n')), 2);
    EXPECT_TRUE(form.LB015->text().startsWith(QStringLiteral("エクステリア/")));

    // The keyboard order of the widgets that take the focus (the options
    // take none).
    const QStringList order{"CH001_NOBG", "CH002_NOBG", "CH003_NOBG", "CH004_NOBG", "BT001", "IN001", "IN002",
                            "IN003", "IN004", "IN005", "IN006", "BT002", "BT003", "BT004", "IN007", "BT005",
                            "BT006", "BT007"};
    QStringList chain;
    QWidget* w = form.findChild<QWidget*>(order.first());
    // The focus chain is a ring that also holds labels, frames and inner widgets, so names outside
    // the list are skipped and just the relative order counts. The limit of 500 steps ends the
    // walk when a name is missing; the shorter chain then fails the comparison.
    for (int i = 0; w && i < 500 && chain.size() < order.size(); ++i, w = w->nextInFocusChain())
        if (order.contains(w->objectName()) && !chain.contains(w->objectName()))
            chain << w->objectName();
    EXPECT_EQ(chain, order) << chain.join(' ').toStdString();
}

TEST(Forms, PictureIndexFormHasFourTabsWithTableAndPictureFrame)
{
    G30300 form;
    EXPECT_EQ(form.objectName(), QStringLiteral("G30300"));
    // The loop below indexes tabs 0 to 3, so another count must stop the test first.
    ASSERT_EQ(form.tabWidget1->count(), 4);
    const QStringList captions{"ﾂｰﾙ・ｴﾝｼﾞﾝ・ﾌｭｰｴﾙ", "   駆動・ｼｬｼｰ   ", "    ｴﾚｸﾄﾘｶﾙ    ", "    ﾎﾞﾃﾞｨｰ    "};
    const QStringList tabs{"tab", "tab_2", "tab_3", "tab_4"};
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ(form.tabWidget1->tabText(t), captions.at(t));   // the blanks stay
        EXPECT_EQ(form.tabWidget1->widget(t)->objectName(), tabs.at(t));
        // Stacks and group boxes count from 0 but tables from 1: tab 0 holds Stack0 with table1 on
        // its first page and groupBox0 on its second.
        auto* stack = form.findChild<QStackedWidget*>(QStringLiteral("Stack%1").arg(t));
        ASSERT_NE(stack, nullptr);
        ASSERT_EQ(stack->count(), 2);
        EXPECT_NE(stack->widget(0)->findChild<Table2*>(QStringLiteral("table%1").arg(t + 1)), nullptr);
        EXPECT_NE(stack->widget(1)->findChild<QGroupBox*>(QStringLiteral("groupBox%1").arg(t)), nullptr);
        const char* pages[4] = {"page", "page_3", "page_5", "page_7"};
        EXPECT_EQ(stack->widget(0)->objectName(), QLatin1String(pages[t]));
    }
    EXPECT_GE(form.width(), 1079);
}

// A break follows a slash that has text after it, and each new line is indented one blank more
// than the last. A slash at the end adds no empty line.
TEST(Forms, CaptionsBreakAtTheirSlashes)
{
    EXPECT_EQ(G30200Ctrl::breakAtSlashes(QStringLiteral("A/B/C")), QStringLiteral("A/\n B/\n  C"));
    EXPECT_EQ(G30200Ctrl::breakAtSlashes(QStringLiteral("AB/CD")), QStringLiteral("AB/\n CD"));
    EXPECT_EQ(G30200Ctrl::breakAtSlashes(QStringLiteral("AB/")), QStringLiteral("AB/"));
    EXPECT_EQ(G30200Ctrl::breakAtSlashes(QStringLiteral("AB")), QStringLiteral("AB"));
}

// In the last path component BEM becomes BES and the extension is dropped. Backslashes must count
// as separators on Linux too, or the dot and the BEM in the third case's folders would be touched.
TEST(Forms, SectionPictureArchiveIsNamedFromTheFileNameOnly)
{
    struct Case {
        const char* file;
        const char* base;
    };
    const Case cases[] = {
        {"../qemdata/JP/1201A1/BEM1201A.IA0", "../qemdata/JP/1201A1/BES1201A"},
        // Dots and "BEM" in folder names stay as they are.
        {"../BEM.data/JP/BEM1201A.IA0", "../BEM.data/JP/BES1201A"},
        {"C:\\KALDOR.V3\\BEMDATA\\BEM1201A.IA0", "C:\\KALDOR.V3\\BEMDATA\\BES1201A"},
        {"BEM1201A", "BES1201A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(G30200Ctrl::sectionPictureBase(QString::fromLatin1(c.file)), QString::fromLatin1(c.base)) << c.file;
}

// Five, five and two characters are joined without hyphens; a short or empty third part is filled
// with blanks on the right, so "A" becomes "A ".
TEST(Forms, PartNumbersAreTwelveCharacters)
{
    EXPECT_EQ(G30200Ctrl::partNumberOf("11041", "54G10", "AB"), QStringLiteral("1104154G10AB"));
    EXPECT_EQ(G30200Ctrl::partNumberOf("11041", "54G10", "A"), QStringLiteral("1104154G10A "));
    EXPECT_EQ(G30200Ctrl::partNumberOf("11041", "54G10", ""), QStringLiteral("1104154G10  "));
}
