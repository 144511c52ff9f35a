// The N-KOV screens on the overseas demonstration catalogue: the campaign
// selection G40510 reached with F7 of the vehicle input, the option list
// G40500 and the option photos G40600.
#include "VehicleInputFixture.h"

#include "AppController.h"
#include "CommonData.h"
#include "EnvSettings.h"
#include "Fonts.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "PelApplication.h"
#include "PooledWindowFactory.h"
#include "ScaledImage.h"
#include "ShellEnv.h"
#include "Table2.h"

#include <QAction>
#include <QDir>
#include <QFontMetrics>
#include <QFile>

namespace {

using Area = DemoScreens::Area;

const QByteArray kEuM1 = "[DatasetSA01]\r\nM1=,C,HD,20240301\r\n";

// The overseas vehicle input on vehicle KE30 3001234 with the data set M1.
class Nkov : public VehicleInput {
public:
    Nkov() : VehicleInput(Area::EU, kEuM1) {}

    // The business menu, the screen definitions beyond the start group
    // (they load after the first screen shows, as in kmain), the vehicle
    // input.
    bool start()
    {
        if (!demo.start())
            return false;
        QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
        QCoreApplication::processEvents();
        settle();
        pressKey(Qt::Key_F2);
        (void)QTest::qWaitFor([this] { return demo.controller(id) != nullptr; }, 5000);
        ctrl = qobject_cast<G3010XCtrl*>(demo.controller(id));
        return ctrl != nullptr;
    }

    QString nkovFolder() const { return demo.root() + QStringLiteral("/VEDAZUV3/qemdata/NKOV/M1/"); }

    // The vehicle found for a registration year (its car code N001 from
    // 2021; none before), then F7.
    void openCampaigns(int year = 2021)
    {
        ASSERT_TRUE(start());
        edit("IN001")->setText(QStringLiteral("KE30"));
        edit("IN002")->setText(QStringLiteral("3001234"));
        QTest::mouseClick(w<QPushButton>("BT001"), Qt::LeftButton);
        settle();
        w<QSpinBox>("LS003")->setValue(year);
        w<QSpinBox>("LS004")->setValue(2);
        fkey(7);
    }

    static void settle()
    {
        (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        QCoreApplication::processEvents();
    }
    QString current() const { return demo.app()->pool()->currentName(); }
    WindowBaseController* screenCtrl(const char* id) const { return demo.controller(QLatin1String(id)); }
    Table2* table(const char* id, const char* name = "table1") const
    {
        return qobject_cast<Table2*>(demo.widget(QLatin1String(id), name));
    }
    QString messageOf(const char* id) const
    {
        WindowBase* s = demo.screen(QLatin1String(id));
        return s ? s->messageText() : QString();
    }
    QString label(const char* id, const char* name) const
    {
        auto* l = qobject_cast<QLabel*>(demo.widget(QLatin1String(id), name));
        return l ? l->text() : QString();
    }
    bool keyEnabled(const char* id, int k) const
    {
        WindowBaseController* c = screenCtrl(id);
        return c && c->getButtonBar()->getButton(k)->isEnabled();
    }
    bool itemEnabled(const char* id, int menu, int item) const
    {
        WindowBaseController* c = screenCtrl(id);
        QAction* a = c ? c->getMenuBar()->itemAction(menu, item) : nullptr;
        return a && a->isEnabled();
    }
    // A click on the screen's F-key button (the focus may have gone with a
    // message box).
    void clickKey(const char* id, int k)
    {
        resetKeyTimer();
        QTest::mouseClick(screenCtrl(id)->getButtonBar()->getButton(k), Qt::LeftButton);
        settle();
    }
    void menu(const char* id, int item)
    {
        screenCtrl(id)->menuEvent(item);
        settle();
    }
    QByteArray file(const QString& relativeToDovo) const
    {
        QFile f(demo.path(relativeToDovo));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The option list of the campaign in row r of the campaign selection.
    void openOptions(int r)
    {
        ASSERT_EQ(current(), QStringLiteral("G40510"));
        Table2* t = table("G40510");
        t->setFocus();
        t->setCurrentCell(r, 0);
        pressKey(Qt::Key_Return);
        ASSERT_EQ(current(), QStringLiteral("G40500")) << messageOf("G40510").toStdString();
    }
    // An option list opened by the campaign selection for a file written
    // into the installed N-KOV folder.
    void openOptionFile(const QByteArray& content)
    {
        ASSERT_TRUE(start());
        QFile f(nkovFolder() + QStringLiteral("OPTTEST_01.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        CommonData* d = CommonData::instance();
        d->nkovCampaignFile = QStringLiteral("C:/VEDAZUV3/qemdata/NKOV/M1/OPTTEST_01.csv");
        d->nkovCampaignName = QStringLiteral("TEST");
        d->nkovCampaignDate = QStringLiteral("202101 - 202112");
        ASSERT_TRUE(openKmainScreen(ctrl, QStringLiteral("G40500"), 1, 0));
        settle();
        ASSERT_EQ(current(), QStringLiteral("G40500"));
    }
};

QStringList rowTexts(Table2* t, int r)
{
    QStringList out;
    for (int c = 0; c < t->numCols(); ++c)
        out << t->text(r, c);
    return out;
}

class NkovTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CommonData* d = CommonData::instance();
        d->clear();
        d->nkovPhotoList.clear();
        d->nkovNoCampaign = false;
        d->carNameList.clear();
    }
};

// ---- campaign selection ----------------------------------------------------------------

TEST_F(NkovTest, CampaignsOfTheCarCodeInNameOrderWithTheirPeriods)
{
    Nkov v;
    v.openCampaigns();
    ASSERT_EQ(v.current(), QStringLiteral("G40510")) << v.message().toStdString();
    Table2* t = v.table("G40510");
    ASSERT_EQ(t->numRows(), 2);
    // The second campaign's later range has no end: the earlier start, six
    // blanks for the end.
    EXPECT_EQ(rowTexts(t, 0), (QStringList{"WINTER PACK", "202101 - 202112"}));
    EXPECT_EQ(rowTexts(t, 1), (QStringList{"SPORT LINE", "202201 -       "}));
    EXPECT_EQ(v.messageOf("G40510"), VehicleInput::text("MG405101"));
    EXPECT_EQ(v.label("G40510", "LB001_NODC"), QStringLiteral("CAMPAIGN NAME INPUT"));
    // The label, the car name and between them nothing drawn: the gap shows
    // the form's background alone.
    EXPECT_FALSE(v.label("G40510", "LB002_NODC").isEmpty());
    EXPECT_FALSE(v.label("G40510", "LB003_NODC").isEmpty());
    {
        QWidget* gap = v.demo.widget(QStringLiteral("G40510"), "frame3");
        ASSERT_NE(gap, nullptr);
        ASSERT_GT(gap->width(), 0);
        QWidget* form = v.demo.screen(QStringLiteral("G40510"))->form();
        const QImage part = form->grab(QRect(gap->mapTo(form, QPoint()), gap->size())).toImage();
        const QRgb background = part.pixel(part.width() / 2, part.height() / 2);
        int drawn = 0;
        for (int y = 0; y < part.height(); ++y)
            for (int x = 0; x < part.width(); ++x)
                drawn += part.pixel(x, y) != background;
        EXPECT_EQ(drawn, 0);
    }

    // F10 without a chosen row.
    v.fkey(10);
    EXPECT_EQ(v.messageOf("G40510"), VehicleInput::text("ME405102"));
    EXPECT_EQ(v.current(), QStringLiteral("G40510"));

    v.openOptions(1);
    CommonData* d = CommonData::instance();
    EXPECT_EQ(d->nkovCampaignName, QStringLiteral("SPORT LINE"));
    EXPECT_EQ(d->nkovCampaignDate, QStringLiteral("202201 -       "));
    EXPECT_TRUE(d->nkovCampaignFile.endsWith(QLatin1String("NKOV/M1/OPTN001_02.csv")))
        << d->nkovCampaignFile.toStdString();

    // F11 comes back to the choice, which still lists both.
    v.fkey(11);
    EXPECT_EQ(v.current(), QStringLiteral("G40510"));
    EXPECT_EQ(v.table("G40510")->numRows(), 2);
}

TEST_F(NkovTest, WithoutCarCodesEveryCampaignFileIsListedAndTheOthersAreSkipped)
{
    // No car code for a vehicle registered in 2020: every CSV file of the
    // folder is read; the option files, which have no option-file name in
    // their first row, are left out without losing the campaigns before
    // them.
    Nkov v;
    v.openCampaigns(2020);
    ASSERT_EQ(v.current(), QStringLiteral("G40510")) << v.message().toStdString();
    Table2* t = v.table("G40510");
    ASSERT_EQ(t->numRows(), 3);
    EXPECT_EQ(t->text(0, 0), QStringLiteral("WINTER PACK"));
    EXPECT_EQ(t->text(1, 0), QStringLiteral("SPORT LINE"));
    EXPECT_EQ(rowTexts(t, 2), (QStringList{"CITY PACK", "201901 - 202012"}));
}

TEST_F(NkovTest, AFileWhoseOptionNameLeadsOutOfTheFolderIsSkipped)
{
    Nkov v;
    QFile bad(v.nkovFolder() + QStringLiteral("N001_00.csv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("../../x,1,01,ESCAPE,202101,202112\r\n");
    bad.close();
    v.openCampaigns();
    ASSERT_EQ(v.current(), QStringLiteral("G40510"));
    Table2* t = v.table("G40510");
    ASSERT_EQ(t->numRows(), 2);
    EXPECT_EQ(t->text(0, 0), QStringLiteral("WINTER PACK"));
}

TEST_F(NkovTest, NoCampaignFileReturnsAtOnceAndTheVehicleInputSaysSo)
{
    Nkov v;
    for (const QString& name : QDir(v.nkovFolder()).entryList({QStringLiteral("N001_*.csv")}, QDir::Files))
        ASSERT_TRUE(QFile::remove(v.nkovFolder() + name));
    v.openCampaigns();
    EXPECT_EQ(v.current(), QStringLiteral("G30101"));
    EXPECT_EQ(v.demo.screen(QStringLiteral("G40510")), nullptr);
    EXPECT_EQ(v.message(), VehicleInput::text("ME405101"));
    EXPECT_FALSE(CommonData::instance()->nkovNoCampaign);
}

// ---- option list -----------------------------------------------------------------------

TEST_F(NkovTest, OptionRowsBreakTheirLongTextsAndPrintInFixedColumns)
{
    Nkov v;
    v.openCampaigns();
    v.openOptions(0);
    Table2* t = v.table("G40500");
    ASSERT_EQ(t->numRows(), 6);
    EXPECT_EQ(v.label("G40500", "LB002_NODC"), QStringLiteral("WINTER PACK"));
    EXPECT_EQ(v.label("G40500", "LB004_NODC"), QStringLiteral("202101 - 202112"));
    EXPECT_EQ(v.messageOf("G40500"), VehicleInput::text("MG405001"));
    EXPECT_EQ(rowTexts(t, 0), (QStringList{"1", "99W01-0K001", "202101-\n 202112", "2", "880100K010", "HEATED SEAT",
                                           "FRONT SEATS", "KE30-EUA"}));
    // 16 characters of OE part number: 15 + 1; a 40-character name: 20 + 20;
    // 26 characters of models: 24 + 2 (21 + 5 on a small screen of the
    // overseas package).
    EXPECT_EQ(t->text(2, 4), QStringLiteral("4260A0K01012345\nA"));
    EXPECT_EQ(t->text(2, 5), QStringLiteral("WINTER TYRE SET 15 I\nNCH ALLOY RIMS TPMS1"));
    EXPECT_EQ(t->text(2, 7), Fonts::isSmallScreen() ? QStringLiteral("KE30-EUA KE30-EUB KE3\n0-EUC")
                                                    : QStringLiteral("KE30-EUA KE30-EUB KE30-E\nUC"));
    // Two lines high, a line as high as the list font's, at least 17 pixels.
    EXPECT_EQ(t->rowHeight(2), 2 * std::max(17, QFontMetrics(t->font()).height()));
    EXPECT_TRUE(v.keyEnabled("G40500", 10));

    struct Case {
        const char* printer;
        const char* printsize;
    };
    // The continuous form is print size 2.
    for (const Case& c : {Case{"0", "printsize=1\n"}, Case{"1", "printsize=2\n"}}) {
        SCOPED_TRACE(c.printer);
        ShellEnv::settings()->setValue(QStringLiteral("Printer"), QLatin1String(c.printer), QStringLiteral("ENVSET"),
                                       true);
        QFile::remove(v.demo.path(QStringLiteral("../TEMP/G40500.PRN")));
        v.demo.boxes.clear();
        v.menu("G40500", 54);
        // The question, then the print program's start (which the test
        // installation does not carry: its box says so).
        ASSERT_EQ(v.demo.boxes.size(), 2) << v.demo.boxes.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(v.demo.boxes.first().startsWith(QLatin1String("MB405001:")));
        EXPECT_TRUE(v.demo.boxes.last().contains(QLatin1String("qem_prn")));
        const QByteArray job = v.file(QStringLiteral("../TEMP/G40500.PRN"));
        ASSERT_FALSE(job.isEmpty());
        EXPECT_TRUE(job.startsWith(c.printsize)) << job.left(40).toStdString();
    }
    const QByteArray job = v.file(QStringLiteral("../TEMP/G40500.PRN"));
    const QList<QByteArray> lines = job.split('\n');
    auto lineStarting = [&](const QByteArray& head) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines.at(i).startsWith(head))
                return i;
        return qsizetype(-1);
    };
    const qsizetype tyre = lineStarting("3   99W03-0K001");
    ASSERT_GE(tyre, 0) << job.toStdString();
    // The period "from-" then " to"; the name 19 + 19 + 2; the notes 24 + 9;
    // the models on one line.
    auto line = [](std::initializer_list<const char*> fields) {
        const int widths[] = {3, 14, 9, 4, 15, 20, 25, 52};
        QByteArray out;
        int i = 0;
        for (const char* f : fields) {
            out += QByteArray(f).leftJustified(widths[i], ' ');
            out += i == 7 ? "" : " ";
            ++i;
        }
        return out;
    };
    EXPECT_EQ(lines.at(tyre), line({"3", "99W03-0K001", "202101-", "4", "4260A0K01012345", "WINTER TYRE SET 15 ",
                                    "WITH VALVES AND BALANCIN", "KE30-EUA KE30-EUB KE30-EUC"}));
    EXPECT_EQ(lines.at(tyre + 1), line({"", "", " 202112", "", "A", "INCH ALLOY RIMS TPM", "G WEIGHTS", ""}));
    EXPECT_EQ(lines.at(tyre + 2), line({"", "", "", "", "", "S1", "", ""}));
    EXPECT_TRUE(lines.at(tyre + 3).isEmpty());
    EXPECT_TRUE(job.endsWith("</list>"));
    EXPECT_NE(lineStarting("NO  SE PART NO     PROD DATE Q'TY OE PART NO"), -1);

    // "No" prints nothing.
    QFile::remove(v.demo.path(QStringLiteral("../TEMP/G40500.PRN")));
    v.demo.answer = [](const kaldor::Dialogs::Request&) {
        kaldor::Dialogs::Reply r;
        r.answer = kaldor::Dialogs::Answer::No;
        return r;
    };
    v.demo.boxes.clear();
    v.menu("G40500", 54);
    EXPECT_FALSE(QFile::exists(v.demo.path(QStringLiteral("../TEMP/G40500.PRN"))));
    EXPECT_EQ(v.demo.boxes.size(), 1);
}

TEST_F(NkovTest, ThePhotoKeyFollowsThePhotoReferencesOfTheRows)
{
    struct Case {
        const char* content;
        bool f10;
    };
    const Case cases[] = {
        // A photo on the first row alone counts.
        {"T,1,,,202101,202112,A,SE1,OE1,1,,M,NK_SEAT.png\r\nT,2,,,202101,202112,B,SE2,OE2,1,,M,\r\n", true},
        {"T,1,,,202101,202112,A,SE1,OE1,1,,M,\r\nT,2,,,202101,202112,B,SE2,OE2,1,,M,NK_SEAT.png\r\n", true},
        {"T,1,,,202101,202112,A,SE1,OE1,1,,M,\r\nT,2,,,202101,202112,B,SE2,OE2,1,,M,\r\n", false},
        // One row leaves the key as it is.
        {"T,1,,,202101,202112,A,SE1,OE1,1,,M,\r\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        CommonData::instance()->nkovPhotoList.clear();
        Nkov v;
        v.openOptionFile(c.content);
        EXPECT_EQ(v.keyEnabled("G40500", 10), c.f10);
        EXPECT_EQ(v.itemEnabled("G40500", 7, 16), c.f10);
        EXPECT_TRUE(v.itemEnabled("G40500", 9, 54));
    }
    // A missing option file: an empty list that cannot be printed.
    Nkov v;
    ASSERT_TRUE(v.start());
    CommonData::instance()->nkovCampaignFile = QStringLiteral("C:/VEDAZUV3/qemdata/NKOV/M1/NONE_01.csv");
    ASSERT_TRUE(openKmainScreen(v.ctrl, QStringLiteral("G40500"), 1, 0));
    Nkov::settle();
    EXPECT_EQ(v.table("G40500")->numRows(), 0);
    EXPECT_FALSE(v.itemEnabled("G40500", 9, 54));
}

// ---- option photos ---------------------------------------------------------------------

TEST_F(NkovTest, PhotosPageInOrderOfFirstUseAndPrintWithTheirPageNumber)
{
    Nkov v;
    v.openCampaigns();
    v.openOptions(0);
    v.fkey(10);
    ASSERT_EQ(v.current(), QStringLiteral("G40600"));
    EXPECT_EQ(CommonData::instance()->nkovPhotoList.size(), 6);
    Table2* t = v.table("G40600");
    auto numbers = [t] {
        QStringList out;
        for (int r = 0; r < t->numRows(); ++r)
            out << t->text(r, 0);
        return out;
    };
    auto* photo = qobject_cast<ScaledImage*>(v.demo.widget(QStringLiteral("G40600"), "IM001"));
    ASSERT_NE(photo, nullptr);
    EXPECT_FALSE(photo->image().isNull());
    EXPECT_EQ(numbers(), (QStringList{"1", "2"}));
    EXPECT_EQ(rowTexts(t, 0), (QStringList{"1", "99W01-0K001", "2"}));
    EXPECT_FALSE(v.keyEnabled("G40600", 7));
    EXPECT_TRUE(v.keyEnabled("G40600", 8));
    EXPECT_TRUE(v.itemEnabled("G40600", 9, 54));

    v.demo.boxes.clear();
    v.menu("G40600", 54);
    ASSERT_EQ(v.demo.boxes.size(), 2);
    EXPECT_TRUE(v.demo.boxes.first().startsWith(QLatin1String("MB406001:")));
    EXPECT_TRUE(v.demo.boxes.last().contains(QLatin1String("qem_prn")));
    const QByteArray job = v.file(QStringLiteral("../TEMP/G40600.PRN"));
    EXPECT_TRUE(job.startsWith("printsize=0\n<list>\n")) << job.left(40).toStdString();
    EXPECT_TRUE(job.endsWith(QByteArray(50, ' ') + "-  1/  3-\n\n</list>"));
    EXPECT_EQ(job.mid(job.indexOf("printsize")).count('\n'), 2 + 2 + 1 + 86 + 2);
    EXPECT_EQ(v.file(QStringLiteral("../TEMP/G40600.bmp")), v.file(QStringLiteral("../../VEDAZUV3/qemdata/NKOV/M1/NK_SEAT.png")));

    v.clickKey("G40600", 8);
    EXPECT_EQ(numbers(), (QStringList{"3", "6"}));
    EXPECT_TRUE(v.keyEnabled("G40600", 7));
    v.clickKey("G40600", 8);
    EXPECT_EQ(numbers(), (QStringList{"5"}));
    EXPECT_FALSE(v.keyEnabled("G40600", 8));
    v.menu("G40600", 54);
    EXPECT_TRUE(v.file(QStringLiteral("../TEMP/G40600.PRN")).endsWith("-  3/  3-\n\n</list>"));
    v.clickKey("G40600", 7);
    v.clickKey("G40600", 7);
    EXPECT_EQ(numbers(), (QStringList{"1", "2"}));
    EXPECT_FALSE(v.keyEnabled("G40600", 7));

    // Paging and printing keep the options; F10 empties them on the way back.
    EXPECT_EQ(CommonData::instance()->nkovPhotoList.size(), 6);
    v.clickKey("G40600", 10);
    EXPECT_EQ(v.current(), QStringLiteral("G40500"));
    EXPECT_TRUE(CommonData::instance()->nkovPhotoList.isEmpty());
}

TEST_F(NkovTest, MissingOrUnusablePhotosLeaveTheRowsAndDisableThePrint)
{
    struct Case {
        const char* content;
        QStringList numbers;
    };
    const Case cases[] = {
        // The photo is not in the folder.
        {"T,1,,,202101,202112,A,SE1,OE1,1,,M,NK_NONE.png\r\nT,2,,,202101,202112,B,SE2,OE2,1,,M,\r\n", {"1"}},
        // A name that leads out of the folder is not opened.
        {"T,1,,,202101,202112,A,SE1,OE1,1,,M,../M1/NK_SEAT.png\r\nT,2,,,202101,202112,B,SE2,OE2,1,,M,\r\n", {"1"}},
        // No photo at all: the options without one.
        {"T,1,,,202101,202112,A,SE1,OE1,1,,M,\r\n", {"1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        CommonData::instance()->nkovPhotoList.clear();
        Nkov v;
        v.openOptionFile(c.content);
        v.menu("G40500", 16);
        ASSERT_EQ(v.current(), QStringLiteral("G40600"));
        EXPECT_EQ(v.messageOf("G40600"), VehicleInput::text("ME406001"));
        EXPECT_FALSE(v.itemEnabled("G40600", 9, 54));
        EXPECT_FALSE(v.keyEnabled("G40600", 7));
        EXPECT_FALSE(v.keyEnabled("G40600", 8));
        Table2* t = v.table("G40600");
        QStringList numbers;
        for (int r = 0; r < t->numRows(); ++r)
            numbers << t->text(r, 0);
        EXPECT_EQ(numbers, c.numbers);
        // Escape empties the options and goes back.
        v.pressKey(Qt::Key_Escape);
        EXPECT_EQ(v.current(), QStringLiteral("G40500"));
        EXPECT_TRUE(CommonData::instance()->nkovPhotoList.isEmpty());
    }
}

} // namespace
