// The screen window: caption, refused close, the saved share of a page,
// placement by window mode, small-screen scaling, focus memory.
#include "FrameworkFixture.h"

#include "ButtonBar.h"
#include "Fonts.h"
#include "MenuBar.h"
#include "WindowBase.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

// Runs a started application and checks how its screens behave as windows. SetUp() starts the
// application through the fixture and keeps the start screen in menu; the tests then open further
// screens with go() and compare what the page, its bars and its Qt window report. Pages such as
// G30100 share the start screen's main window and button bar, while G20110 and G80400 are opened
// with a second argument of 0 and examined through their own getWindow(). Expected sizes depend on
// Fonts::isSmallScreen(), so the size tests carry a set of numbers for either case.
class WindowTest : public FrameworkTest {
protected:
    // The base fixture has to be set up before startApp(). A failed ASSERT here makes GoogleTest
    // skip the test body, so the tests use menu without checking it again.
    void SetUp() override
    {
        FrameworkTest::SetUp();
        startApp();
        menu = app->showStartScreen();
        ASSERT_NE(menu, nullptr);
    }
    WindowBase* menu = nullptr;
};

// The expected start ends with the blank after the bracket, so it also shows that the caption goes
// on behind the screen title.
TEST_F(WindowTest, CaptionNamesProgramVersionScreenAndData)
{
    const QString caption = menu->caption();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("カルドル電子カタログシステム 5.20.01 [TG10100] "))) << qPrintable(caption);
    // A screen without a title has nothing between the brackets.
    WindowBase* page = go("G30200");
    EXPECT_TRUE(page->caption().contains(QStringLiteral(" 5.20.01 [] "))) << qPrintable(page->caption());
}

TEST_F(WindowTest, CloseIsRefusedUntilTheScreenIsDropped)
{
    QMainWindow* w = menu->getWindow();
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);

    WindowBase* own = go("G20110", 0);
    QPointer<QMainWindow> ownWindow = own->getWindow();
    // A new QCloseEvent starts out accepted, so finding it not accepted proves that the window
    // refused it.
    QCloseEvent e;
    QApplication::sendEvent(ownWindow, &e);
    EXPECT_FALSE(e.isAccepted());
    EXPECT_TRUE(ownWindow->isVisible());
    own->closeScreen();
    // closeScreen() marks the window by this object name; the same close that was refused before
    // now succeeds.
    EXPECT_EQ(ownWindow->objectName(), "_toclose_");
    EXPECT_TRUE(ownWindow->close());
}

TEST_F(WindowTest, PageGivesBackItsShareOfTheMainWindowExactly)
{
    WindowBase* page = go("G30100");
    ButtonBar* bar = page->getButtonBar();
    ASSERT_EQ(bar, menu->getButtonBar());
    // Keys 5, 7 and 9 are changed by hand, so the values to be restored differ from those the page
    // was opened with.
    bar->setButtonText(5, QStringLiteral("F5用品"), true);
    bar->setButtonEnabled(7, false);
    bar->setButtonText(9, QStringLiteral("特別"), false);
    page->getMessageBar()->setMessage(QStringLiteral("フレーム番号を入力してください"));
    page->setCaption(QStringLiteral("caption of G30100"));
    // This local list hides the fixture's texts, whose labels the retranslation test fills. Key k
    // is stored at index k - 1.
    QStringList texts;
    QList<bool> states;
    for (int k = 1; k <= 12; ++k) {
        texts << bar->getButton(k)->text();
        states << bar->getButton(k)->isEnabled();
    }
    go("G30200");
    // Shows that G30200 really overwrote the shared bar; otherwise the comparisons after
    // prevscreen(0) would prove nothing.
    EXPECT_NE(bar->getButton(5)->text(), texts[4]);
    app->prevscreen(0);
    EXPECT_EQ(page->caption(), "caption of G30100");
    EXPECT_EQ(page->messageText(), QStringLiteral("フレーム番号を入力してください"));
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(bar->getButton(k)->text(), texts[k - 1]) << k;
        EXPECT_EQ(bar->getButton(k)->isEnabled(), states[k - 1]) << k;
    }
    // The bar breaks the line behind the key name, so "F5用品" reads back in two lines.
    EXPECT_EQ(bar->getButton(5)->text(), QStringLiteral("F5\n用品"));
}

TEST_F(WindowTest, FullSizeScreenPlacement)
{
    QMainWindow* w = menu->getWindow();
    if (Fonts::isSmallScreen()) {
        EXPECT_EQ(w->size(), QSize(800, 553));
        EXPECT_EQ(w->pos().x(), 0);
    } else {
        // Both window heights leave 78 pixels beside the page stack: 719 - 641 here and 553 - 475
        // on a small screen.
        EXPECT_EQ(w->size(), QSize(1024, 719));
    }
}

TEST_F(WindowTest, HelpWindowIsAsHighAsTheDesktopLessFifty)
{
    go("G30100");
    WindowBase* help = go("G80400", 0);
    ASSERT_EQ(help->getWindowMode(), 4);
    const int avail = QGuiApplication::primaryScreen()->availableGeometry().height();
    // The available geometry leaves out panels and task bars, and height() leaves out the window
    // frame. With 1040 available pixels the window is 990 high.
    EXPECT_EQ(help->getWindow()->height(), avail - 50);
    EXPECT_TRUE(help->getWindow()->windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(WindowTest, CentredDialogWindow)
{
    WindowBase* list = go("G20110", 0);
    ASSERT_EQ(list->getWindowMode(), 3);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The frame geometry includes the title bar, so it is the whole window that must be centred.
    // Two pixels of tolerance absorb the rounding of halves.
    const QRect frame = list->getWindow()->frameGeometry();
    EXPECT_LE(qAbs(frame.center().x() - screen.center().x()), 2);
    EXPECT_LE(qAbs(frame.center().y() - screen.center().y()), 2);
}

TEST_F(WindowTest, DisabledWindowDropsKeys)
{
    WindowBase* page = go("G30100");
    auto* form = static_cast<TestForm*>(page->getForm());
    form->edit->setFocus();
    page->setEnabled(false);
    // keyClicks() sends the keys straight to the edit, so an empty text comes from the disabled
    // page and not merely from a lost focus.
    QTest::keyClicks(form->edit, "ABC");
    EXPECT_EQ(form->edit->text(), "");
    page->setEnabled(true);
    // Disabling a widget takes its focus away, so it is set again before typing.
    form->edit->setFocus();
    QTest::keyClicks(form->edit, "ABC");
    EXPECT_EQ(form->edit->text(), "ABC");
}

TEST_F(WindowTest, FocusComesBackToTheRememberedWidget)
{
    WindowBase* page = go("G30100");
    auto* form = static_cast<TestForm*>(page->getForm());
    page->setLastFocusWidget(form->edit);
    page->restoreFocus();
    EXPECT_EQ(page->getLastFocusWidget(), form->edit);
    // A widget inside a table is remembered as the table.
    auto* cell = new QLineEdit;
    // The table takes ownership of the cell widget, so the test does not delete it.
    form->table->setCellWidget(0, 0, cell);
    page->setLastFocusWidget(cell);
    EXPECT_EQ(page->getLastFocusWidget(), form->table);
    // Widgets of other windows are not taken.
    QLineEdit stranger;
    page->setLastFocusWidget(&stranger);
    // A refused widget leaves the earlier memory as it was instead of clearing it.
    EXPECT_EQ(page->getLastFocusWidget(), form->table);
    // A disabled remembered widget gives way to the first focusable one.
    page->setLastFocusWidget(form->edit);
    form->edit->setEnabled(false);
    page->restoreFocus();
    QWidget* focus = QApplication::focusWidget();
    EXPECT_NE(focus, form->edit);
    // No focus widget at all is accepted too, since Qt reports one only while a window of the
    // application has the keyboard focus.
    EXPECT_TRUE(focus == nullptr || focus->isEnabled());
}

TEST_F(WindowTest, SmallScreenScalesTheForm)
{
    WindowBase* page = go("G30100");
    auto* form = static_cast<TestForm*>(page->getForm());
    if (!Fonts::isSmallScreen()) {
        EXPECT_EQ(form->table->columnWidth(0), 100);
        EXPECT_EQ(form->table->minimumSize(), QSize(300, 120));
        EXPECT_EQ(WindowBase::sharedStack()->size(), QSize(1024, 641));
        return;
    }
    // 100 * 0.78125 = 78.125, truncated.
    EXPECT_EQ(form->table->columnWidth(0), 78);
    // 300 * 0.78125 = 234.375 and 120 * 0.78125 = 93.75, both truncated; rounding would give 94.
    EXPECT_EQ(form->table->minimumSize(), QSize(234, 93));
    // The width follows the factor, 1024 to 800, but the height does not: 641 would scale to 500.
    EXPECT_EQ(WindowBase::sharedStack()->size(), QSize(800, 475));
}

TEST_F(WindowTest, RetranslateRebuildsKeysCaptionAndMenus)
{
    WindowBase* page = go("G30100");
    QStringList labels = {"F1Clear", "", "F3Charac"};
    // The list is padded to one label for each of the twelve keys; the empty second label must
    // leave its key disabled.
    while (labels.size() < 12)
        labels << QString();
    texts.labels.insert("G30100", labels);
    page->setCaption("old");
    page->retranslateAll(true);
    EXPECT_EQ(page->getButtonBar()->getButton(1)->text(), "F1\nClear");
    EXPECT_FALSE(page->getButtonBar()->getButton(2)->isEnabled());
    EXPECT_TRUE(page->caption().contains("[TG30100]"));
    EXPECT_EQ(page->getMenuBar()->ids().size(), 2);
    // Unlike retranslateAll(true), which left two menu entries, this call is expected to leave
    // both menus empty.
    page->retranslate();
    EXPECT_TRUE(page->getMenuBar()->ids().isEmpty());
    EXPECT_TRUE(page->getWindowMenuBar()->actions().isEmpty());
}

TEST_F(WindowTest, MessageBarCoversNoPartOfTheCurrentPage)
{
    // The bars may need more height than the window leaves beside the
    // stack; each page then gets the part of the stack above the message
    // bar, also when another page asks for more height than there is.
    go("G30100")->getForm()->setMinimumHeight(900);
    // G30100 stays behind in the stack with its excessive minimum height while the two other pages
    // are measured.
    for (const char* screen : {"G30200", "G30300"}) {
        SCOPED_TRACE(screen);
        WindowBase* page = go(screen);
        // Pending layout work must be done before positions are read.
        QApplication::processEvents();
        QMainWindow* w = page->getWindow();
        const QWidget* bar = page->getMessageBar();
        ASSERT_TRUE(bar->isVisible());
        const QWidget* stack = WindowBase::sharedStack();
        const QWidget* form = page->getForm();
        ASSERT_EQ(form->parentWidget(), stack);
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(form->mapTo(w, QPoint(0, 0)).y(), stack->mapTo(w, QPoint(0, 0)).y());
        const int formBottom = form->mapTo(w, QPoint(0, form->height())).y();
        const int barTop = bar->mapTo(w, QPoint(0, 0)).y();
        // The page ends at the higher of two edges: with the bar at 600 and the stack ending at
        // 641 it must end at 600. All positions are mapped to the main window to make them
        // comparable.
        EXPECT_EQ(formBottom, qMin(barTop, stack->mapTo(w, QPoint(0, stack->height())).y()));
    }
}
