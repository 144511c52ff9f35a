/*
 * Drives the whole installation wizard by its buttons and reads the outcome from the files on the
 * pretended drives. A test starts the wizard on the medium that SetUp wrote, clicks, and waits
 * with reaches() for a page number, because worker threads do the checking and copying between
 * some of the pages. The message boxes shown meanwhile are gathered in boxes, and the answers to
 * questions and file dialogs are set beforehand in answerYes and imagePath. Tests of the overseas
 * package destroy CInstInf and write the medium again before they start the wizard.
 */
#include "WizardFixture.h"

#include "CreateShortcut.h"
#include "G91300.h"
#include "G91310Impl.h"
#include "InstScreensDef.h"

#include <Dialogs.h>

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QStackedWidget>
#include <QTest>
#include <QTranslator>

namespace {

// The folders in this text all begin with "kaldor/", which writeDomestic() relies on to turn it
// into an overseas one.
const QByteArray kIni = "[DISK]\nFREESPACE=200000000\n"
                        "[CHECK]\nEXEFILE=kaldor/dovo/kmain\nINIFILE=kaldor/dovo/DOZIRO.INI\n"
                        "[DIR]\nkaldor/dovo\nkaldor/temp\nkaldor/setfil\nkaldor/groupfil\n"
                        "[COPYFILE]\nU:kaldor/dovo/kmain\nK:kaldor/dovo/DOZIRO.INI\n"
                        "[HANBAI]\nK:kaldor/setfil/hanbai.dat\n"
                        "[BUHIN]\nK:kaldor/setfil/buhin.dat\n"
                        "[ICON]\nFILE=kaldor/dovo/kmain\nNAME=Kaldor\nDIR=kaldor/dovo\nGROUP=Kaldor\n"
                        "[GRPSETUP]\nNEWVER=GCODE.D,GHINMEI.D\n"
                        "[SETUP]\nsetup/other.ini\n";

class WizardTest : public WizardFixture {
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        writeDomestic(true);
    }
    void writeDomestic(bool domestic)
    {
        QByteArray ini = kIni;
        // Only "kaldor/" with its slash is replaced, so NAME=Kaldor and GROUP=Kaldor stay as they
        // are.
        if (!domestic)
            ini.replace("kaldor/", "vedazuv3/");
        writeMedium(ini, domestic);
        // Each file holds its own path as its content, so a copy on the target drive shows which
        // file it came from.
        for (const char* f : {"dovo/kmain", "setfil/hanbai.dat", "setfil/buhin.dat"})
            mediumFile(f, f);
        // Drive E: plays the medium with the set-up files that NEWVER and [SETUP] name.
        write(e + "/GCODE.D", "gcode");
        write(e + "/GHINMEI.D", "ghinmei");
        write(e + "/setup/other.ini", "other");
    }
};

TEST_F(WizardTest, DomesticStandAloneRunsFromWelcomeToCompletion)
{
    G91310Impl* w = start();
    // 200000000 bytes divided by 1048576 are 190.7348633 MB.
    EXPECT_EQ(w->LB060->text().contains("190.7348633"), true);
    EXPECT_FALSE(w->BT050->isVisibleTo(w));
    EXPECT_EQ(w->CB120->count(), 5);   // A: C: D: E: N:
    click(w->BT011);
    ASSERT_TRUE(reaches(6));
    click(w->BT071);   // kp58 alone (system kind 1)
    ASSERT_TRUE(reaches(7));
    EXPECT_FALSE(w->CB080->isEnabled());
    click(w->BT081);   // stand-alone: the ordering system page is passed over
    ASSERT_TRUE(reaches(10));
    EXPECT_EQ(w->PB090->value(), w->PB090->maximum());
    EXPECT_EQ(read(c + "/kaldor/dovo/kmain"), "dovo/kmain");
    EXPECT_EQ(cEnv(), "[ENVSET]\nPkgKBN=0\nSystemKBN=1\nSystemENV=1\nServerDrive=\n");
    EXPECT_TRUE(QFileInfo::exists(root + "/xdg/desktop/Kaldor.desktop"));
    // With RB110 chosen BT111 leads to page 11, which asks for the set-up files' drive; without it
    // a domestic installation goes straight to page 15.
    check(w->RB110);
    click(w->BT111);
    ASSERT_TRUE(reaches(11));
    w->CB120->setCurrentText("A:");   // an empty floppy drive
    click(w->BT121);
    // A drive without the files gives a message and keeps the page, so another drive can be
    // chosen.
    EXPECT_EQ(w->currentPage(), 11);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.at(0).startsWith("MB913002:"));
    w->CB120->setCurrentText("E:");
    click(w->BT121);
    ASSERT_TRUE(reaches(15));
    EXPECT_EQ(read(c + "/kaldor/groupfil/GCODE.D"), "gcode");
    // The entry setup/other.ini loses its folder: the file lands in dovo under its bare name,
    // while the NEWVER files go to groupfil.
    EXPECT_EQ(read(c + "/kaldor/dovo/other.ini"), "other");
    click(w->BT163);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(w->newOrderingSystemChosen());
}

// Walks forward to the ordering system page, back to the system kind and forward by another way,
// to show that the later choices replace the earlier ones.
TEST_F(WizardTest, ServerAndClientEnvironments)
{
    G91310Impl* w = start();
    click(w->BT011);
    ASSERT_TRUE(reaches(6));
    check(w->RB072);   // parts dealer: the ordering system page follows
    click(w->BT071);
    ASSERT_TRUE(reaches(7));
    check(w->RB081);
    EXPECT_TRUE(w->CB080->isEnabled());
    click(w->BT081);   // the server's environment file is missing
    EXPECT_EQ(w->currentPage(), 7);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.at(0).startsWith("MB913003:"));
    // A refused choice must not be stored, so the environment is still 0.
    EXPECT_EQ(CInstInf::instance()->systemEnv(), 0);
    // The same click succeeds once the server's file exists, so the file is looked for anew at
    // each click.
    write(n + "/dovo/DOZIRO.INI", "[ENVSET]\n");
    click(w->BT081);
    ASSERT_TRUE(reaches(18));
    EXPECT_TRUE(w->RB191->isChecked());
    EXPECT_FALSE(w->RB190->isEnabled());
    EXPECT_TRUE(w->LB191->text().contains(w->RB191->text()));
    // Back twice to the system kind page and a kind without ordering system.
    click(w->BT190);
    ASSERT_TRUE(reaches(7));
    click(w->BT080);
    ASSERT_TRUE(reaches(6));
    check(w->RB070);
    click(w->BT071);
    check(w->RB082);   // server
    click(w->BT081);
    ASSERT_TRUE(reaches(10));
    // The visit to page 18 leaves no trace once a kind without ordering system is taken.
    EXPECT_FALSE(w->newOrderingSystemChosen());
    EXPECT_EQ(cEnv(), "[ENVSET]\nPkgKBN=0\nSystemKBN=1\nSystemENV=2\nServerDrive=\n");
    click(w->BT111);   // no set-up files: straight to the completion page
    ASSERT_TRUE(reaches(15));
    click(w->BT163);
    EXPECT_EQ(w->result(), QDialog::Accepted);
}

TEST_F(WizardTest, ClientInstallationStartsTheOrderingSystemSetup)
{
    write(n + "/dovo/DOZIRO.INI", "[ENVSET]\n");
    // A shell script stands in for the set-up program. It writes its mark into its working folder,
    // so finding the mark on the medium also shows that the program was started there.
    write(medium + "/QEMSYS/WEX/WEXSETUP.EXE", "#!/bin/sh\necho started > wex.started\n");
    // Without the owner's execute bit the script could not be started.
    QFile::setPermissions(medium + "/QEMSYS/WEX/WEXSETUP.EXE", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    G91310Impl* w = start();
    click(w->BT011);
    ASSERT_TRUE(reaches(6));
    check(w->RB072);
    click(w->BT071);
    check(w->RB081);
    w->CB080->setCurrentText("N:");
    click(w->BT081);
    ASSERT_TRUE(reaches(18));
    click(w->BT191);
    ASSERT_TRUE(reaches(10));
    // The drive is chosen as "N:" but stored as the bare letter.
    EXPECT_EQ(cEnv(), "[ENVSET]\nPkgKBN=0\nSystemKBN=3\nSystemENV=3\nServerDrive=N\n");
    EXPECT_EQ(read(c + "/kaldor/setfil/buhin.dat"), "<missing>");   // previous ordering system only
    click(w->BT111);
    ASSERT_TRUE(reaches(15));
    click(w->BT163);
    // The program runs as a process of its own, so its mark may appear some time after the click.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(medium + "/wex.started"); }, 20000));
}

TEST_F(WizardTest, OverseasPackageChoosesDriveAndStandardBackgrounds)
{
    // Settings already read from the domestic medium would otherwise outlive the rewriting.
    CInstInf::destroy();
    writeDomestic(false);
    G91310Impl* w = start();
    EXPECT_FALSE(w->BT080->isVisibleTo(w));
    click(w->BT011);
    ASSERT_TRUE(reaches(2));
    EXPECT_EQ(w->CB030->count(), 2);   // the fixed drives C: and D:
    w->CB030->setCurrentText("D:");
    click(w->BT031);
    ASSERT_TRUE(reaches(7));
    click(w->BT081);
    ASSERT_TRUE(reaches(10));
    // The system kind page is not passed on this way, so SystemKBN stays 0.
    EXPECT_EQ(read(d + "/vedazuv3/dovo/DOZIRO.INI"), "[ENVSET]\nPkgKBN=1\nSystemKBN=0\nSystemENV=1\nServerDrive=\n");
    click(w->BT111);   // "いいえ": on to the background question
    ASSERT_TRUE(reaches(13));
    click(w->BT141);
    ASSERT_TRUE(reaches(15));
    // The background choice adds a [GUI] section after the lines already written and leaves those
    // unchanged.
    EXPECT_EQ(read(d + "/vedazuv3/dovo/DOZIRO.INI"),
              "[ENVSET]\nPkgKBN=1\nSystemKBN=0\nSystemENV=1\nServerDrive=\n[GUI]\nG10100Bgnd=kmenu.jpg\ndefaultBgnd=kcommon.jpg\n");
}

TEST_F(WizardTest, OwnBackgroundImages)
{
    CInstInf::destroy();
    writeDomestic(false);
    write(root + "/pictures/menu.png", "png");
    G91310Impl* w = start();
    click(w->BT011);
    click(w->BT031);   // C:
    ASSERT_TRUE(reaches(7));
    click(w->BT081);
    ASSERT_TRUE(reaches(10));
    click(w->BT111);
    ASSERT_TRUE(reaches(13));
    check(w->RB140);
    click(w->BT141);
    ASSERT_TRUE(reaches(14));
    // Going on is possible only once an image has been chosen.
    EXPECT_FALSE(w->BT151->isEnabled());
    // This path is the answer to the next file dialog; an empty one stands for a cancelled dialog.
    imagePath = root + "/pictures/menu.png";
    click(w->BT153);
    EXPECT_TRUE(w->BT151->isEnabled());
    imagePath.clear();   // a cancelled dialog keeps the choice
    click(w->BT153);
    EXPECT_EQ(w->LB151->text(), root + "/pictures/menu.png");
    click(w->BT151);
    ASSERT_TRUE(reaches(15));
    EXPECT_EQ(read(c + "/vedazuv3/dovo/menu.png"), "png");
    const QByteArray env = read(c + "/vedazuv3/dovo/DOZIRO.INI");
    EXPECT_TRUE(env.contains("[GUI]\nG10100Bgnd=menu.png\n"));
    // Only the menu image was chosen, so no key is written for the other background.
    EXPECT_FALSE(env.contains("defaultBgnd"));
}

TEST_F(WizardTest, NotEnoughSpaceOffersBackOnOverseasPackages)
{
    CInstInf::destroy();
    writeDomestic(false);
    // Ten free bytes against the 200000000 required lead to page 5.
    CCheckEnv::setFreeSpaceQuery([](const QString&, quint64* bytes) {
        *bytes = 10;
        return true;
    });
    G91310Impl* w = start();
    click(w->BT011);
    click(w->BT031);
    ASSERT_TRUE(reaches(5));
    click(w->BT060);
    ASSERT_TRUE(reaches(2));
    CCheckEnv::setFreeSpaceQuery({});
    answerYes = false;
    click(w->BT032);   // cancel answered with "ｷｬﾝｾﾙ": the page stays
    EXPECT_EQ(w->currentPage(), 2);
    EXPECT_TRUE(w->isVisible());
    answerYes = true;
    click(w->BT032);
    // Cancelling ends with Accepted just as completing does; the error paths end with Rejected.
    // The result alone therefore does not tell a cancelled installation from a finished one.
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(WizardTest, EscapeDoesNothingWhileAWorkerRuns)
{
    // The query runs in the worker thread: entered tells the test that the worker is inside,
    // release holds it there until the test lets it go. The lambda refers to both, so they have to
    // outlive the worker.
    QSemaphore entered, release;
    CCheckEnv::setFreeSpaceQuery([&](const QString&, quint64* bytes) {
        entered.release();
        release.acquire();
        *bytes = 1ull << 40;
        return true;
    });
    G91310Impl* w = start();
    click(w->BT011);
    // Waits by running the event loop and only looks at the count; a blocking acquire() here would
    // stop the wizard's own events.
    ASSERT_TRUE(QTest::qWaitFor([&] { return entered.available() > 0; }, 20000));
    EXPECT_EQ(w->currentPage(), 3);
    QTest::keyClick(w, Qt::Key_Escape);
    w->close();
    EXPECT_TRUE(w->isVisible());
    release.release();
    ASSERT_TRUE(reaches(6));
    QTest::keyClick(w, Qt::Key_Escape);   // a page without worker: Escape closes
    EXPECT_FALSE(w->isVisible());
}

TEST_F(WizardTest, AFileMissingOnTheMediumEndsWithTheErrorBox)
{
    QFile::remove(medium + "/qemsys/setfil/hanbai.dat");
    G91310Impl* w = start();
    click(w->BT011);
    ASSERT_TRUE(reaches(6));
    click(w->BT071);
    click(w->BT081);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 20000));
    EXPECT_EQ(w->result(), QDialog::Rejected);
    ASSERT_EQ(boxes.size(), 1) << qPrintable(boxes.join(" | "));
    EXPECT_TRUE(boxes.at(0).contains("./qemsys/setfil/hanbai.dat"));
    // The files are looked for before anything is created, so a failed start leaves no folder on
    // the target drive.
    EXPECT_FALSE(QFileInfo::exists(c + "/kaldor/dovo"));   // no worker started
}

TEST_F(WizardTest, ErrorEventsShowTheirMessages)
{
    G91310Impl* w = start();
    inst::InstEvent event(30030);
    // sendEvent() delivers at once and does not take the event over, so it may live on the stack;
    // a posted event would have to come from the heap.
    QCoreApplication::sendEvent(w, &event);
    EXPECT_EQ(w->result(), QDialog::Rejected);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.at(0), "G91310:" + CInstScreensDef::instance()->getMessage("ME913003"));
}

TEST_F(WizardTest, FormsStartWithTheirPlaceholders)
{
    G91300Impl splash;
    EXPECT_GE(splash.width(), 354);
    EXPECT_EQ(splash.LB001->text(), "Initializing...");
    G91310 form;
    EXPECT_GE(form.width(), 528);
    EXPECT_EQ(form.LB010->text(), "LB010");
    EXPECT_EQ(form.LB190->text(), "");
    // The preselected button is not the topmost one: from top to bottom the order is RB071, RB072,
    // RB070.
    EXPECT_TRUE(form.RB070->isChecked());
    EXPECT_LT(form.RB071->y(), form.RB072->y());
    EXPECT_LT(form.RB072->y(), form.RB070->y());

    // Pictures of every page for people to look at (KALDOR_SHOT_DIR).
    const QByteArray shots = qgetenv("KALDOR_SHOT_DIR");
    if (shots.isEmpty())
        return;
    const QString dir = QFile::decodeName(shots);
    QDir().mkpath(dir);
    splash.show();
    splash.grab().save(dir + "/G91300.png");
    G91310Impl* w = start();
    w->LB091->setText("C:/kaldor/dovo/kmain");
    w->PB090->setMaximum(10);
    w->PB090->setValue(4);
    for (int id : G91310::pageIds()) {
        w->showWidget(id);
        w->WS001->setCurrentIndex(G91310::pageIndex(id));
        w->WS002->setCurrentIndex(G91310::pageIndex(id));
        // The page number is padded to two digits, so page 5 gives G91310_05.png.
        w->grab().save(QString("%1/G91310_%2.png").arg(dir).arg(id, 2, 10, QChar('0')));
    }
}

} // namespace

namespace {

// The overseas translation replaces the form texts, the title and the
// messages (its sources must match the built-in texts exactly).
TEST_F(WizardTest, OverseasTranslationReplacesTheBuiltInTexts)
{
    // The compiled translation exists only where lrelease was found when building.
    if (!QFileInfo::exists(QStringLiteral(KALDOR_PROGRAM_DIR "/install_01.qm")))
        GTEST_SKIP() << "no lrelease: the translations were not compiled";
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral("install_01.qm"), QStringLiteral(KALDOR_PROGRAM_DIR)));
    QCoreApplication::installTranslator(&translator);
    // The definitions are dropped once the translator is installed, so that they are built again
    // with its texts; the wizard too is started only afterwards.
    CInstScreensDef::destroy();
    G91310Impl* w = start();
    EXPECT_EQ(w->BT011->text(), "Next >");
    EXPECT_EQ(w->LB000->text(), "Kaldor Electronic Parts Catalogue Installation");
    EXPECT_TRUE(w->LB010->text().startsWith("This program installs"));
    EXPECT_TRUE(w->LB040->text().startsWith("Checking the configuration."));
    EXPECT_TRUE(w->LB060->text().contains("at least 190.7348633 MB"));
    EXPECT_EQ(CInstScreensDef::instance()->getMessage("ME913003"), "The installation failed.");
    // Undone in this order, the wizard is gone before its translator, and the next test builds its
    // definitions from the built-in texts.
    wizard.reset();
    QCoreApplication::removeTranslator(&translator);
    CInstScreensDef::destroy();
}

} // namespace
