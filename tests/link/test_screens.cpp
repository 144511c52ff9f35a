// The link screens G91020 (WEX) and G91030 (RUX) on the demonstration
// catalogue, opened from the reference-price screen G20400 as a clerk
// reaches them, with the dealer programs' stand-ins in the program folder.
#include "ScreenFixture.h"

#include "G20400.h"
#include "G20400Ctrl.h"
#include "G91020.h"
#include "G91020Ctrl.h"
#include "G91030.h"
#include "G91030Ctrl.h"

#include "ButtonBar.h"
#include "MenuBar.h"

#include "CommonData.h"
#include "MiscUtil.h"

#include <QAction>
#include <QElapsedTimer>
#include <QThread>

namespace {

// The tests share one path: openPrices() installs the demonstration catalogue and enters two parts
// on the price list, F5 there opens the link screen, and current() makes that screen the fixture's
// window. button(), keyEnabled() and itemEnabled() look into that window, so current() has to be
// called after a screen change and before them. work() reads the hand-over files the screen
// writes, and standInRecord() reads what the started program got.
class LinkScreens : public ScreenFixture {
protected:
    // systemKbn 2: RUX link, 3: WEX link.
    void openPrices(int systemKbn)
    {
        install(DemoInstall::Area::JP, systemKbn);
        // Both programs are copied whichever link is chosen; systemKbn alone decides which screen
        // F5 opens.
        for (const char* p : {"wexmain", "ruxsmain"})
            QFile::copy(QStringLiteral(KALDOR_PROGRAM_DIR "/") + QLatin1String(p),
                        demo->dovo() + QLatin1Char('/') + QLatin1String(p));
        prices = openFromMenu<G20400Ctrl>(6, "G20400");
        ASSERT_NE(prices, nullptr);
        auto* ui = qobject_cast<G20400*>(prices->form());
        auto add = [ui](const char* a, const char* b, const char* q) {
            ui->IN001->setText(QLatin1String(a));
            ui->IN002->setText(QLatin1String(b));
            ui->IN004->setText(QLatin1String(q));
            ui->BT001->click();
        };
        // These two entries give the two records of kLines, in this order; changing a number or
        // quantity here changes the expected file in the tests below.
        add("11041", "54G00", "5");
        add("44122", "54G00", "10");
    }
    template <class C>
    C* current(const char* id)
    {
        // Null comes back both when no screen has this id and when its controller is of another
        // class, so callers check the result before using it or window.
        window = app->getScreen(QLatin1String(id));
        InputGrab::end();
        return window ? qobject_cast<C*>(window->getController()) : nullptr;
    }
    QByteArray work(const char* name) const { return readFile(QStringLiteral("kaldor/WORK/") + QLatin1String(name)); }
    QPushButton* button(const char* name) const { return window->getController()->form()->findChild<QPushButton*>(QLatin1String(name)); }
    bool keyEnabled(int k) const { return window->getButtonBar()->getButton(k)->isEnabled(); }
    bool itemEnabled(int item) const
    {
        // Menu 7 holds the same requests as the buttons and function keys. An item without an
        // action counts as disabled.
        QAction* a = window->getController()->getMenuBar()->itemAction(7, item);
        return a && a->isEnabled();
    }
    // A record of a stand-in started without waiting, once it has run.
    QByteArray standInRecord(const char* name) const
    {
        const QString path = demo->path(QStringLiteral("kaldor/log/") + QLatin1String(name));
        QElapsedTimer clock;
        clock.start();
        // Polls every 20 ms for at most 15 seconds. If the file has not come by then, readFile()
        // gives "<missing>" and the caller's comparison fails instead of the test hanging.
        while (!QFile::exists(path) && !clock.hasExpired(15000))
            QThread::msleep(20);
        return readFile(QStringLiteral("kaldor/log/") + QLatin1String(name));
    }

    // Set by openPrices(). The price list stays alive behind the link screen, so a test can
    // compare this pointer after the return.
    G20400Ctrl* prices = nullptr;
};

// One 20-byte record per part: a blank, the part number, and the quantity right-aligned at the
// end. "11041", "54G00" and "5" become " 1104154G00        5", so two parts make 40 bytes.
const QByteArray kLines = " 1104154G00        5 4412254G00       10";

} // namespace

TEST_F(LinkScreens, WexOrderFromThePriceList)
{
    openPrices(3);
    // A stale file of an earlier hand-over is not sent.
    QFile stale(demo->path(QStringLiteral("kaldor/WORK/INTFACE.FIL")));
    // The old content has a header of its own, so a file that was kept or appended to would differ
    // from kLines below.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("WEXKZ               STALE CONTENT");
    stale.close();
    prices->fkeyEvent(5);
    auto* wex = current<G91020Ctrl>("G91020");
    ASSERT_NE(wex, nullptr);
    EXPECT_EQ(message(), text("MG910201"));
    // Opening the screen writes the part records without a header; the 20-byte header comes in
    // front when a request is chosen.
    EXPECT_EQ(work("INTFACE.FIL"), kLines);
    EXPECT_EQ(work("INTFACE.RMK"), QByteArray("          001          001"));
    for (int k : {2, 3, 4, 6, 7, 8})
        EXPECT_TRUE(keyEnabled(k)) << k;
    EXPECT_EQ(window->getButtonBar()->getButton(6)->text(), QStringLiteral("F6\n緊急発注"));
    shot("G91020");

    // Two choices: the file holds the last one's header only.
    button("BT004")->click();
    wex->fkeyEvent(3);
    // 20 bytes of header and 40 of parts. A second header left from BT004 would make the file
    // longer and fail here.
    EXPECT_EQ(work("INTFACE.FIL"), "WEXM                " + kLines);
    const QByteArray handed = standInRecord("wexmain-INTFACE.FIL");
    EXPECT_TRUE(handed.startsWith("WEX")) << handed.constData();
    EXPECT_TRUE(readFile(QStringLiteral("kaldor/log/wexmain.log")).contains("[-r]"))
        << readFile(QStringLiteral("kaldor/log/wexmain.log")).constData();

    // Back (F1, as Escape) removes the file and returns to the price list.
    wex->fkeyEvent(1);
    EXPECT_EQ(work("INTFACE.FIL"), QByteArray("<missing>"));
    EXPECT_NE(app->getScreen(QStringLiteral("G20400")), nullptr);
}

// The cases sit around the limits: 10 lines allow everything, 11 switch the estimate off, 13 the
// order as well, 16 also the stock enquiry. Every request is checked in its three places, button,
// function key and menu item, which must agree.
TEST_F(LinkScreens, WexUrgentRequestsByPartLineCount)
{
    openPrices(3);
    struct Case {
        int lines;
        bool order, estimate, stock;   // BT004 / F6 / 18, BT005 / F7 / 19, BT006 / F8 / 20
    };
    for (const Case& c : {Case{10, true, true, true}, Case{11, true, false, true}, Case{13, false, false, true},
                          Case{16, false, false, false}}) {
        SCOPED_TRACE(c.lines);
        CommonData& d = *CommonData::instance();
        // CommonData is one shared instance, so the lines of the price list or of the previous
        // case would otherwise be counted too. The five lists run in parallel, one entry per part
        // line.
        for (QStringList* l : {&d.linkGroupKeys, &d.linkPartNumbers, &d.linkPartKinds, &d.linkQuantities, &d.linkModelCodes})
            l->clear();
        // An earlier page's line, then the last page's lines.
        d.linkGroupKeys << QStringLiteral("001");
        d.linkPartNumbers << QStringLiteral("EARLIER");
        for (int i = 0; i < c.lines; ++i) {
            d.linkGroupKeys << QStringLiteral("002");
            d.linkPartNumbers << QStringLiteral("P%1").arg(i);
        }
        // Runs over the whole list, EARLIER included, to bring the other three lists to the same
        // length.
        for (int i = 0; i < d.linkPartNumbers.size(); ++i) {
            d.linkPartKinds << QStringLiteral(" ");
            d.linkQuantities << QStringLiteral("1");
            d.linkModelCodes << QString();
        }
        // Opened directly instead of with F5, so that the screen works on the lists filled above.
        ASSERT_TRUE(openKmainScreen(prices, QStringLiteral("G91020"), 0, 0));
        ASSERT_NE(current<G91020Ctrl>("G91020"), nullptr);
        EXPECT_EQ(G91020Ctrl::partLineCount(), c.lines);
        EXPECT_EQ(button("BT004")->isEnabled(), c.order);
        EXPECT_EQ(keyEnabled(6), c.order);
        EXPECT_EQ(itemEnabled(18), c.order);
        EXPECT_EQ(button("BT005")->isEnabled(), c.estimate);
        EXPECT_EQ(keyEnabled(7), c.estimate);
        EXPECT_EQ(itemEnabled(19), c.estimate);
        EXPECT_EQ(button("BT006")->isEnabled(), c.stock);
        EXPECT_EQ(keyEnabled(8), c.stock);
        EXPECT_EQ(itemEnabled(20), c.stock);
        // The message changes at 11 lines, where the first request is switched off.
        EXPECT_EQ(message(), text(c.lines > 10 ? "ME910201" : "MG910201"));
        // 20 bytes per line, with the earlier page's line and no header: 10 lines give 20 * 11 =
        // 220 bytes.
        EXPECT_EQ(work("INTFACE.FIL").size(), 20 * (c.lines + 1));
        // Back to the price list, from which the next case opens the screen again.
        current<G91020Ctrl>("G91020")->fkeyEvent(1);
        ASSERT_NE(current<G20400Ctrl>("G20400"), nullptr);
    }
}

TEST_F(LinkScreens, RuxRequestsFromThePriceList)
{
    openPrices(2);
    prices->fkeyEvent(5);
    auto* rux = current<G91030Ctrl>("G91030");
    ASSERT_NE(rux, nullptr);
    EXPECT_EQ(message(), text("MG910300"));
    EXPECT_EQ(work("INTFACE.FIL"), kLines);
    shot("G91030");

    // BT001 waits for the RUX program, then the price list is back.
    button("BT001")->click();
    // The program has ended by now, so its copy is read without polling.
    EXPECT_EQ(readFile(QStringLiteral("kaldor/log/ruxsmain-INTFACE.FIL")), "A01                 " + kLines);
    EXPECT_TRUE(readFile(QStringLiteral("kaldor/log/ruxsmain.log")).contains("kaldor/dovo"));
    EXPECT_EQ(current<G20400Ctrl>("G20400"), prices);

    // F4 from a new visit: the stock enquiry's header replaces the earlier one.
    prices->fkeyEvent(5);
    // Fetched again, since the pointer from the first visit must not be used after that screen was
    // left.
    rux = current<G91030Ctrl>("G91030");
    ASSERT_NE(rux, nullptr);
    rux->fkeyEvent(4);
    EXPECT_EQ(work("INTFACE.FIL"), "I78                 " + kLines);
    EXPECT_EQ(current<G20400Ctrl>("G20400"), prices);
}

// A missing file would read as "<missing>", so the empty result shows that the reply file was
// written, with nothing in it.
TEST_F(LinkScreens, MenuEndAfterAKp58StartLeavesAnEmptyReply)
{
    install(DemoInstall::Area::JP);
    MiscUtil::setStartMode(MiscUtil::StartFromKp58);
    menu->getController()->fkeyEvent(12);
    // The start mode is static and would carry over into tests that run later in the same process.
    MiscUtil::setStartMode(0);
    EXPECT_EQ(readFile(QStringLiteral("kaldor/WORK/HONYAKU.DAT")), QByteArray());
}
