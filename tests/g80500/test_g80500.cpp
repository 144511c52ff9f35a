// The substitute and procurement history G80500 on the domestic
// demonstration catalogue, opened with F9 of the business menu: the input,
// both look-ups, their chains (one of them returning to its start) and the
// search guard of the settings.
#include "DemoScreens.h"

#include "ButtonBar.h"
#include "EnvSettings.h"
#include "InputGrab.h"
#include "KeyTimer.h"
#include "PelApplication.h"
#include "PooledWindowFactory.h"
#include "ScreenTexts.h"
#include "ShellEnv.h"
#include "Table2.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include "AppController.h"
#include "CommonData.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class History {
public:
    History() : demo(DemoScreens::Area::JP, QStringLiteral(KALDOR_DEMO_DIR), QStringLiteral(KALDOR_PROGRAM_DIR)) {}

    bool open(const char* daiChoSearch = "0")
    {
        if (!demo.start())
            return false;
        // The screen definitions beyond the start group load after the
        // first screen shows, as in kmain.
        QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
        QCoreApplication::processEvents();
        settle();
        ShellEnv::settings()->setValue(QStringLiteral("DaiChoSearch"), QLatin1String(daiChoSearch),
                                       QStringLiteral("ENVSET"), true);
        pressKey(Qt::Key_F9);
        return current() == QLatin1String("G80500");
    }

    static void settle()
    {
        (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        QCoreApplication::processEvents();
    }
    static void pressKey(Qt::Key key)
    {
        resetKeyTimer();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key);
        // The key bar's button clicks itself a moment later.
        QList<QPointer<QPushButton>> down;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* b = qobject_cast<QPushButton*>(w); b && b->isDown())
                down << b;
        for (const QPointer<QPushButton>& b : down)
            (void)QTest::qWaitFor([b] { return !b || !b->isDown(); }, 5000);
        settle();
    }
    QString current() const { return demo.app()->pool()->currentName(); }
    template <class T = QWidget>
    T* w(const char* name) const
    {
        return qobject_cast<T*>(demo.widget(QStringLiteral("G80500"), name));
    }
    QLineEdit* edit(const char* name) const { return w<QLineEdit>(name); }
    QString message() const { return demo.screen(QStringLiteral("G80500"))->messageText(); }
    static QString text(const char* id) { return ScreenTexts::current().message(QLatin1String(id)); }
    int page() const { return w<QStackedWidget>("TableStack")->currentIndex(); }

    // The part number typed and searched with Enter in the third field.
    void search(const QString& partNo)
    {
        edit("IN001")->setFocus();
        QTest::keyClicks(edit("IN001"), partNo.left(5));
        QTest::keyClicks(QApplication::focusWidget(), partNo.mid(5, 5));
        if (partNo.size() > 10)
            QTest::keyClicks(QApplication::focusWidget(), partNo.mid(10));
        pressKey(Qt::Key_Return);
    }
    void fkey(int k)
    {
        resetKeyTimer();
        QTest::mouseClick(demo.controller(QStringLiteral("G80500"))->getButtonBar()->getButton(k), Qt::LeftButton);
        settle();
    }
    // Column c of every row.
    QStringList column(const char* table, int c) const
    {
        QStringList out;
        auto* t = w<Table2>(table);
        for (int r = 0; r < t->numRows(); ++r)
            out << t->text(r, c);
        return out;
    }

    DemoScreens demo;
};

TEST(History, TypedPartNumberMovesOnByItselfAndListsTheProcurementHistory)
{
    History h;
    ASSERT_TRUE(h.open());
    EXPECT_EQ(h.page(), 1);
    EXPECT_EQ(h.message(), History::text("MG805001"));
    h.edit("IN001")->setFocus();
    QTest::keyClicks(h.edit("IN001"), "90a1-0");
    // Only letters and digits, upper case; the fifth character moves on.
    EXPECT_EQ(h.edit("IN001")->text(), QStringLiteral("90A10"));
    EXPECT_EQ(QApplication::focusWidget(), h.edit("IN002"));
    h.edit("IN001")->setText(QStringLiteral("90101"));
    QTest::keyClicks(h.edit("IN002"), "54g00");
    EXPECT_EQ(QApplication::focusWidget(), h.edit("IN003"));
    // The third field may stay empty: Enter there searches 10 characters.
    History::pressKey(Qt::Key_Return);
    EXPECT_EQ(h.message(), History::text("MG805002"));
    // Sorted by start date, the start beyond every real date kept; an open
    // end is blank.
    EXPECT_EQ(h.column("tableCho", 0), (QStringList{"90101-54G04", "90101-54G05", "90101-54G06"}));
    EXPECT_EQ(h.column("tableCho", 1),
              (QStringList{"2020/01/01-2021/12/31", "2022/01/01-          ", "zzzz/zz/zz-          "}));
    EXPECT_EQ(h.column("tableCho", 2), (QStringList{"", QString::fromUtf8("グレー 1G3"), ""}));
    EXPECT_FALSE(h.edit("IN001")->isEnabled());
    EXPECT_FALSE(h.w<QPushButton>("BT001")->isEnabled());

    // F6 shows the other list (not searched yet); F1 unlocks the input.
    h.fkey(6);
    EXPECT_EQ(h.page(), 0);
    EXPECT_EQ(h.w<Table2>("tableDai")->numRows(), 0);
    h.fkey(1);
    EXPECT_TRUE(h.edit("IN001")->isEnabled());
    EXPECT_TRUE(h.edit("IN001")->text().isEmpty());
    EXPECT_EQ(h.w<Table2>("tableCho")->numRows(), 0);

    // An incomplete part number.
    h.edit("IN001")->setText(QStringLiteral("9010"));
    h.edit("IN003")->setFocus();
    History::pressKey(Qt::Key_Return);
    EXPECT_EQ(h.message(), History::text("ME805001"));
    EXPECT_EQ(QApplication::focusWidget(), h.edit("IN001"));
}

TEST(History, SubstituteChainsFollowEachSubstituteAndStopWhereTheyReturn)
{
    struct Case {
        const char* partNo;
        QStringList parts;
    };
    const Case cases[] = {
        {"9010154G00", {"90101-54G01", "90101-54G02"}},
        // Two substitutes: the first one's chain comes before the second.
        {"9030154G00", {"90301-54G01", "90301-54G11", "90301-54G02"}},
        // The chain comes back to its start, which ends it.
        {"9020154G00", {"90201-54G01", "90201-54G02", "90201-54G00"}},
    };
    History h;
    ASSERT_TRUE(h.open());
    h.fkey(6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.partNo);
        h.fkey(1);
        h.search(QLatin1String(c.partNo));
        EXPECT_EQ(h.message(), History::text("MG805002"));
        EXPECT_EQ(h.page(), 0);
        EXPECT_EQ(h.column("tableDai", 0), c.parts);
    }
    // The first chain's quantity, switch date and colour: a quantity of 1 is
    // "01"; a date of seven characters is blank.
    h.fkey(1);
    h.search(QStringLiteral("9010154G00"));
    EXPECT_EQ(h.column("tableDai", 2), (QStringList{"01", "02"}));
    EXPECT_EQ(h.column("tableDai", 1), (QStringList{"2023/01/01", QString(10, QLatin1Char(' '))}));
    EXPECT_EQ(h.column("tableDai", 3), (QStringList{QString::fromUtf8("シルバー 1F7"), ""}));

    // A part replaced by a set stops the list with a box.
    h.fkey(1);
    h.demo.boxes.clear();
    h.search(QStringLiteral("4412254G00"));
    EXPECT_EQ(h.w<Table2>("tableDai")->numRows(), 0);
    ASSERT_EQ(h.demo.boxes.size(), 1);
    EXPECT_TRUE(h.demo.boxes.first().startsWith(QLatin1String("MB805001:")));
    EXPECT_TRUE(h.edit("IN001")->isEnabled());

    // Nothing found.
    h.fkey(1);
    h.search(QStringLiteral("1234512345"));
    EXPECT_EQ(h.message(), History::text("ME805002"));
}

TEST(History, TheSearchGuardOfTheSettingsClosesOneList)
{
    struct Case {
        const char* mode;
        int page;
        const char* message;
    };
    const Case cases[] = {{"1", 1, "ME805002"}, {"1", 0, "MG805002"}, {"2", 0, "ME805002"}, {"2", 1, "MG805002"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " page " + std::to_string(c.page));
        History h;
        ASSERT_TRUE(h.open(c.mode));
        if (c.page == 0)
            h.fkey(6);
        h.search(QStringLiteral("9010154G00"));
        EXPECT_EQ(h.message(), History::text(c.message));
    }
}

} // namespace
