// The data environment G90210 and the system environment G90220.
#include "G90210Ctrl.h"
#include "G90220Ctrl.h"

#include "SetupFixture.h"

#include "../common/ClerkTyping.h"
#include "../common/LiveWindow.h"
#include "../common/SysFault.h"

#include "CommonData.h"
#include "Table2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

// A test writes DOZIRO.INI with ini(), opens a screen with start(), works its widgets as a user
// would and reads the file back with value(). The dialog boxes raised meanwhile are not shown but
// collected in boxes, in the order they come, so that boxIds() can be compared exactly: a box too
// many fails a test just as a missing one does.
class EnvironmentTest : public SetupFixture {
protected:
    void SetUp() override
    {
        SetupFixture::SetUp();
        // M: is mapped to root/srv below, so this is the folder dovo on M:, where the client tests
        // later put the server's DOZIRO.INI. net2 stays empty, which makes N: the drive without a
        // server.
        QDir().mkpath(root + QStringLiteral("/srv/dovo"));
        QDir().mkpath(root + QStringLiteral("/net2"));
        // Each drive letter stands for a folder below root. M and N are marked remote, C and D are
        // not; the system environment test counts on exactly these two remote drives in CB001.
        qputenv("KALDOR_DRIVES", ("C=" + root + ";D=" + root + "/cd;M=" + root + "/srv;MType=remote;N=" + root
                                  + "/net2;NType=remote")
                                     .toUtf8());
        QDir().mkpath(root + QStringLiteral("/cd"));
        kaldor::setProgramDir(prog);
        // The handler answers at once, so a box does not hold up the test. It keeps id and text
        // joined by a colon; boxIds() cuts at the first colon.
        kaldor::Dialogs::setHandler([this](const kaldor::Dialogs::Request& r) {
            boxes << r.id + QLatin1Char(':') + r.text;
            kaldor::Dialogs::Reply reply;
            // A question is answered yes unless the test says otherwise.
            reply.answer = answer == kaldor::Dialogs::Answer::Ok && r.kind == kaldor::Dialogs::Kind::Question
                               ? kaldor::Dialogs::Answer::Yes
                               : answer;
            return reply;
        });
    }
    // The extra text follows the last ENVSET key, so it must open with its own section header, or
    // its keys would land in ENVSET. Some tests swap "PkgKBN=0", "SystemENV=1" or "SystemKBN=0" by
    // plain text replacement, which does nothing if the wording here no longer matches.
    void ini(const QByteArray& extra)
    {
        write(QStringLiteral("DOZIRO.INI"), "[ENVSET]\nPkgKBN=0\nSystemENV=1\nSystemKBN=0\nCDAreaVer=04\nDestKBN=0\n"
                                            "ScreenLANG=02\nHanbaiCode=12345\nDaiChoSearch=3\n" + extra);
    }
    // The file is opened anew for each call, so this gives what is on disk, while
    // ctrl()->getValue() gives what the running program holds. The section comes first here but
    // second in getValue().
    QString value(const char* section, const char* key) const
    {
        const CEnvSettings file(path(QStringLiteral("DOZIRO.INI")));
        return file.getValue(QLatin1String(key), QLatin1String(section));
    }
    // Column 1 is the medium, 2 the source and 3 the destination, whereas the file stores source,
    // destination, medium, date. The result is null where the cell holds something other than a
    // combo box, such as the line edit of the satellite row.
    QComboBox* cell(const char* table, int row, int col) const
    {
        return qobject_cast<QComboBox*>(widget<Table2>(table)->cellWidget(row, col));
    }
    // Searches column 0 for the code and gives -1 if no row has it; the callers pass the result on
    // unchecked.
    int rowOf(const char* table, const QString& code) const
    {
        Table2* t = widget<Table2>(table);
        for (int r = 0; r < t->numRows(); ++r)
            if (t->text(r, 0) == code)
                return r;
        return -1;
    }
    // A choice in a cell's combo box as the user makes it.
    void choose(QComboBox* box, const QString& text)
    {
        const int i = box->findText(text);
        // A failed ASSERT leaves only this helper. The calling test runs on with the choice not
        // made.
        ASSERT_GE(i, 0) << qPrintable(text);
        box->setCurrentIndex(i);
        // Qt emits textActivated only when a user picks an entry, not from setCurrentIndex(), so
        // it is emitted by hand for the code that listens to it.
        emit box->textActivated(text);
    }
    // k is the number of the function key: pressKey(10) clicks the button for F10 on the window in
    // front.
    void pressKey(int k) { QTest::mouseClick(front()->getButtonBar()->getButton(k), Qt::LeftButton); }
    // Only tears down; a start() has to follow. Both pointers are set to null so that they are not
    // deleted twice and a test can ask whether an app is running.
    void restart()
    {
        delete app;
        app = nullptr;
        delete language;
        language = nullptr;
    }
    // Two boxes "MB902101:..." and "ME902106:..." give "MB902101 ME902106"; no box gives an empty
    // string.
    std::string boxIds() const
    {
        QStringList out;
        for (const QString& b : boxes)
            out << b.section(QLatin1Char(':'), 0, 0);
        return out.join(QLatin1Char(' ')).toStdString();
    }

    // Ok also means that the test has set nothing: the handler turns it into Yes for a question
    // and passes it on for other boxes. No is returned unchanged to both kinds.
    kaldor::Dialogs::Answer answer = kaldor::Dialogs::Answer::Ok;
};

} // namespace

TEST_F(EnvironmentTest, EditorsShowTheStoredValues)
{
    ini("[DatasetSA04]\nA1=*,C,CD,20240101\nB3=D,C,HD,20230101\nY1=D,C,HD,\n[FDatasetSA0]\nF2=D,C,SV,\n");
    start({QStringLiteral("G90210")});
    ASSERT_EQ(frontName(), QStringLiteral("G90210"));
    EXPECT_EQ(widget<QLineEdit>("IN001")->text(), QStringLiteral("12345"));
    EXPECT_TRUE(widget<QCheckBox>("checkBox1")->isChecked());
    // DaiChoSearch=3 goes with a checked checkBox2. The tests that click it off expect 1 to be
    // stored.
    EXPECT_TRUE(widget<QCheckBox>("checkBox2")->isChecked());
    EXPECT_EQ(widget<Table2>("TBL001")->numRows(), 11);
    EXPECT_EQ(widget<Table2>("TBL002")->numRows(), 9);
    EXPECT_EQ(widget<Table2>("TBL003")->numRows(), 6);
    // A1=*,C,CD puts CD-ROM in column 1 and 任意, the text for *, in column 2. B3=D,C,HD fills row 4
    // with ハードディスク, D: and C:.
    EXPECT_EQ(cell("TBL001", 0, 1)->currentText(), QStringLiteral("CD-ROM"));
    EXPECT_EQ(cell("TBL001", 0, 2)->currentText(), QStringLiteral("任意"));
    EXPECT_EQ(cell("TBL001", 4, 1)->currentText(), QStringLiteral("ハードディスク"));
    EXPECT_EQ(cell("TBL001", 4, 2)->currentText(), QStringLiteral("D:"));
    EXPECT_EQ(cell("TBL001", 4, 3)->currentText(), QStringLiteral("C:"));
    // Drive A: is never offered; C: is no source.
    QStringList sources;
    for (int i = 0; i < cell("TBL001", 4, 2)->count(); ++i)
        sources << cell("TBL001", 4, 2)->itemText(i);
    // The letters come from KALDOR_DRIVES, so a drive added in SetUp() changes this list as well.
    EXPECT_EQ(sources, QStringList({"", "D:", "M:", "N:", "任意"}));
    // F2 is stored with the medium SV, yet ハードディスク is expected here, where SystemENV=1 makes the
    // machine stand-alone.
    EXPECT_EQ(cell("TBL002", 1, 1)->currentText(), QStringLiteral("ハードディスク"));
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG902101")));
}

TEST_F(EnvironmentTest, SavingKeepsDatesOfUnchangedRowsAndChecksTheRows)
{
    // Operated from the CD a row has no destination.
    ini("[DatasetSA04]\nA1=*,,CD,20240101\nB3=D,C,HD,20230101\nB4=D,C,HD,20230101\n");
    start({QStringLiteral("G90210")});
    // B4 gets another destination: its date goes; A1 and B3 keep theirs.
    choose(cell("TBL001", rowOf("TBL001", "B4"), 3), QStringLiteral("M:"));
    // B5 on the hard disk without a source is refused.
    const int b5 = rowOf("TBL001", "B5");
    choose(cell("TBL001", b5, 1), QStringLiteral("ハードディスク"));
    pressKey(10);
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME902103")));
    // B4 was changed correctly before B5 was refused, and still has its old value: one bad row
    // keeps the whole save from the file.
    EXPECT_EQ(value("DatasetSA04", "B4"), QStringLiteral("D,C,HD,20230101"));
    choose(cell("TBL001", b5, 2), QStringLiteral("D:"));
    // Source and destination are now both D:, which is refused with a message of its own. Taking
    // 任意 as the source resolves it, and the row is stored as *,D,HD, with no date.
    choose(cell("TBL001", b5, 3), QStringLiteral("D:"));
    pressKey(10);
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME902104")));
    choose(cell("TBL001", b5, 2), QStringLiteral("任意"));
    pressKey(10);
    // Just one box after three presses of F10: the two refusals appeared in the message line and
    // raised none.
    EXPECT_EQ(boxIds(), "MB902102");
    EXPECT_EQ(value("DatasetSA04", "A1"), QStringLiteral("*,,CD,20240101"));
    EXPECT_EQ(value("DatasetSA04", "B3"), QStringLiteral("D,C,HD,20230101"));
    EXPECT_EQ(value("DatasetSA04", "B4"), QStringLiteral("D,M,HD,"));
    EXPECT_EQ(value("DatasetSA04", "B5"), QStringLiteral("*,D,HD,"));
    // An untouched row is written empty; TBL003 goes into every area.
    EXPECT_EQ(value("DatasetSA04", "B9"), QString());
    EXPECT_EQ(value("ENVSET", "HanbaiCode"), QStringLiteral("12345"));
    EXPECT_EQ(value("ENVSET", "DaiChoSearch"), QStringLiteral("3"));
}

TEST_F(EnvironmentTest, SalesAreaCodeAndSearchGuard)
{
    // With PkgKBN=0 an empty code is stored as 85000, with PkgKBN=1 it is refused. Four characters
    // are too few, five are taken. For a refused code, stored is the 12345 that ini() wrote.
    const struct {
        const char* package;
        const char* typed;
        bool accepted;
        const char* stored;
    } cases[] = {{"0", "", true, "85000"}, {"0", "1234", false, "12345"}, {"0", "A1b2C", true, "A1b2C"},
                 {"1", "", false, "12345"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.package) + "/" + c.typed);
        ini("");
        // The argument is read in full before write() is entered, so the file can be rewritten
        // from its own contents.
        write(QStringLiteral("DOZIRO.INI"),
              read(QStringLiteral("DOZIRO.INI")).replace("PkgKBN=0", QByteArray("PkgKBN=") + c.package));
        // One fixture serves all four cases, so ids left from the case before would spoil the
        // exact comparison.
        boxes.clear();
        start({QStringLiteral("G90210")});
        auto* in = widget<QLineEdit>("IN001");
        in->clear();
        QTest::keyClicks(in, QLatin1String(c.typed));
        QTest::mouseClick(widget("checkBox2"), Qt::LeftButton);
        pressKey(10);
        EXPECT_EQ(value("ENVSET", "HanbaiCode"), QLatin1String(c.stored));
        if (c.accepted) {
            EXPECT_EQ(boxIds(), "MB902102");
            EXPECT_EQ(value("ENVSET", "DaiChoSearch"), QStringLiteral("1"));
        } else {
            EXPECT_EQ(message(), messageOf(QStringLiteral("ME902105")));
            // The search guard was changed too, but a refused code holds it back as well: 3 stays
            // instead of 1.
            EXPECT_EQ(value("ENVSET", "DaiChoSearch"), QStringLiteral("3"));
        }
        restart();
    }
    // Only letters and digits, at most five.
    ini("");
    start({QStringLiteral("G90210")});
    auto* in = widget<QLineEdit>("IN001");
    in->clear();
    // Typed rather than set, so that the field filters it as it does a user's input. Comma, hyphen
    // and space drop out, a, b, 1, 2 and 3 fill the five places, and 4567 no longer fits.
    QTest::keyClicks(in, QStringLiteral("a,b-1 234567"));
    EXPECT_EQ(in->text(), QStringLiteral("ab123"));
}

TEST_F(EnvironmentTest, AWriteThatFailsIsReportedAndNotShownAsSaved)
{
    ini("[DatasetSA04]\nA1=D,C,HD,\n");
    start({QStringLiteral("G90210")});
    choose(cell("TBL001", 0, 3), QStringLiteral("M:"));
    // The copy DOZIRO.BAK cannot be written while a folder has its name.
    QFile::remove(path(QStringLiteral("DOZIRO.BAK")));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("DOZIRO.BAK"))));
    pressKey(10);
    // The folder goes before the checks, but after F10 has met it. The cell said M: by then, while
    // the file must still name C.
    QDir().rmdir(path(QStringLiteral("DOZIRO.BAK")));
    EXPECT_EQ(boxIds(), "ME902106");
    EXPECT_EQ(value("DatasetSA04", "A1"), QStringLiteral("D,C,HD,"));
}

TEST_F(EnvironmentTest, SatelliteSourceRefusesCommasAndKeepsItsDateWhenOnlyTheFolderChanges)
{
    ini("[DatasetSA04]\nQZ=X,C,HD,20240101\n");
    write(QStringLiteral("DOZIRO.INI"), read(QStringLiteral("DOZIRO.INI")).replace("SystemKBN=0", "SystemKBN=1"));
    start({QStringLiteral("G90210")});
    // SystemKBN=1 puts the satellite row at the top of TBL001. Its source is typed into a line
    // edit, hence the direct cast below instead of cell().
    ASSERT_EQ(widget<Table2>("TBL001")->text(0, 0), QStringLiteral("衛星"));
    auto* edit = qobject_cast<QLineEdit*>(widget<Table2>("TBL001")->cellWidget(0, 2));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), QStringLiteral("X:"));
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("Y,Z"));
    // The comma separates the fields of a stored row, so one inside the source would shift
    // destination, medium and date by a place.
    EXPECT_EQ(edit->text(), QStringLiteral("YZ"));
    pressKey(10);
    // Only the source changed, from X to YZ, and the date stays. In an ordinary row such as B4
    // above, a new destination clears it.
    EXPECT_EQ(value("DatasetSA04", "QZ"), QStringLiteral("YZ,C,HD,20240101"));
}

// The satellite source typed as a clerk types it, Japanese as the input
// method commits it: DOZIRO.INI, which every program reads in Shift-JIS,
// holds the full-width tilde "～" (U+FF5E) but neither the wave dash "〜"
// (U+301C) that a Linux input method commits nor "ü". Each character is
// refused as it is typed, the message naming it, or comes back from the file.
TEST_F(EnvironmentTest, TheSatelliteSourceKeepsWhatTheSettingsFileHolds)
{
    ini("[DatasetSA04]\nQZ=X,C,HD,20240101\n");
    write(QStringLiteral("DOZIRO.INI"), read(QStringLiteral("DOZIRO.INI")).replace("SystemKBN=0", "SystemKBN=1"));
    start({QStringLiteral("G90210")});
    // Keyboard focus needs an active window, and the focus is checked again during the typing, so
    // the test stops here if the window cannot be activated.
    ASSERT_TRUE(livewindow::showActive(front()->getWindow()));
    auto* edit = qobject_cast<QLineEdit*>(widget<Table2>("TBL001")->cellWidget(0, 2));
    ASSERT_NE(edit, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(4, edit->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), edit) << livewindow::focusName().toStdString();
    // The field shows "X:". End puts the cursor behind it whatever the click hit, and two
    // backspaces empty the field.
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    const QString refused = QString::fromUtf8("〜ü");
    clerktyping::type(QString::fromUtf8("/mnt/衛星〜配信～Müller"), true, [&](const QString& segment) {
        EXPECT_EQ(QApplication::focusWidget(), edit) << qPrintable(segment);
        // A segment may hold more than one refused character. The message line shows the latest
        // message, so the last of them is the one expected in it.
        QString last;
        for (const QChar c : segment)
            if (refused.contains(c))
                last = c;
        if (!last.isEmpty()) {
            EXPECT_EQ(message().toStdString(), messageOf(QStringLiteral("ME902112"), last).toStdString());
        }
    });
    // The typed text without 〜 and ü; the full-width ～ between 配信 and M stays.
    const QString kept = QString::fromUtf8("/mnt/衛星配信～Mller");
    EXPECT_EQ(edit->text().toStdString(), kept.toStdString());
    pressKey(10);
    EXPECT_EQ(value("DatasetSA04", "QZ").toStdString(), (kept + QStringLiteral(",C,HD,20240101")).toStdString());
    // A question mark is the usual substitute for a character that an encoding lacks, so finding
    // one would mean that something was lost in writing.
    EXPECT_FALSE(read(QStringLiteral("DOZIRO.INI")).contains('?'));
}

TEST_F(EnvironmentTest, UnsavedChangesAskBeforeLeavingOrChangingTheArea)
{
    ini("[DatasetSA04]\nA1=D,C,HD,\n[DatasetSA01]\nA1=E,C,HD,\n");
    // Started from G90100, so that F2 on G90210 has a screen to go back to.
    start({QStringLiteral("G90100")});
    ctrl()->fkeyEvent(3);
    settle();
    ASSERT_EQ(frontName(), QStringLiteral("G90210"));
    choose(cell("TBL001", 0, 3), QStringLiteral("M:"));
    answer = kaldor::Dialogs::Answer::No;
    auto* ls = widget<QListWidget>("LS001");
    // Item views take mouse events on their viewport, so the click goes there. Row 0 is another
    // area; row 3 is the one selected for CDAreaVer=04.
    QTest::mouseClick(ls->viewport(), Qt::LeftButton, Qt::NoModifier, ls->visualItemRect(ls->item(0)).center());
    EXPECT_EQ(boxIds(), "MB902101");
    EXPECT_EQ(ls->currentRow(), 3);
    EXPECT_EQ(cell("TBL001", 0, 3)->currentText(), QStringLiteral("M:"));
    pressKey(2);
    EXPECT_EQ(frontName(), QStringLiteral("G90210"));
    // Back to the default, which the handler gives as Yes to the question. F2 now leaves, and the
    // unsaved M: is dropped: the file still has C.
    answer = kaldor::Dialogs::Answer::Ok;
    pressKey(2);
    settle();
    EXPECT_EQ(frontName(), QStringLiteral("G90100"));
    EXPECT_EQ(value("DatasetSA04", "A1"), QStringLiteral("D,C,HD,"));
}

TEST_F(EnvironmentTest, SystemEnvironmentClientNeedsTheServersFile)
{
    ini("[DatasetSA04]\nA1=D,C,HD,\n");
    // The replacement holds a line break, so one key becomes two: SystemENV=3 for a client and
    // ServerDrive=M.
    write(QStringLiteral("DOZIRO.INI"), read(QStringLiteral("DOZIRO.INI")).replace("SystemENV=1", "SystemENV=3\nServerDrive=M"));
    start({QStringLiteral("G90210")});
    // This edit is never saved. It shows below whether G90210 was kept (サーバー still there) or built
    // anew (back to the stored hard disk).
    choose(cell("TBL001", 0, 1), QStringLiteral("サーバー"));
    pressKey(8);
    settle();
    ASSERT_EQ(frontName(), QStringLiteral("G90220"));
    EXPECT_TRUE(widget<QRadioButton>("RB003")->isChecked());
    auto* drives = widget<QComboBox>("CB001");
    EXPECT_TRUE(drives->isEnabled());
    EXPECT_EQ(drives->count(), 2);
    EXPECT_EQ(drives->currentText(), QStringLiteral("M:"));
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG902102")));

    // N: holds no server installation: refused, nothing written.
    drives->setCurrentIndex(1);
    pressKey(8);
    EXPECT_EQ(boxIds(), "MB902103");
    EXPECT_EQ(frontName(), QStringLiteral("G90220"));
    EXPECT_EQ(value("ENVSET", "ServerDrive"), QStringLiteral("M"));
    // F2 goes back without writing; G90210 keeps its edit.
    QTest::mouseClick(widget("RB001"), Qt::LeftButton);
    EXPECT_FALSE(drives->isEnabled());
    pressKey(2);
    settle();
    ASSERT_EQ(frontName(), QStringLiteral("G90210"));
    // CommonData is shared by both screens. The flag is true after F2, when G90210 keeps its edit,
    // and false after a save, when it is built anew.
    EXPECT_TRUE(CommonData::instance()->systemEnvCancelled);
    EXPECT_EQ(cell("TBL001", 0, 1)->currentText(), QStringLiteral("サーバー"));
    EXPECT_EQ(value("ENVSET", "SystemENV"), QStringLiteral("3"));

    // Stand-alone saved: ServerDrive stays, G90210 is built anew.
    pressKey(8);
    settle();
    QTest::mouseClick(widget("RB001"), Qt::LeftButton);
    pressKey(8);
    settle();
    ASSERT_EQ(frontName(), QStringLiteral("G90210"));
    EXPECT_FALSE(CommonData::instance()->systemEnvCancelled);
    EXPECT_EQ(value("ENVSET", "SystemENV"), QStringLiteral("1"));
    EXPECT_EQ(value("ENVSET", "ServerDrive"), QStringLiteral("M"));
    EXPECT_EQ(cell("TBL001", 0, 1)->currentText(), QStringLiteral("ハードディスク"));

    // A client on M: with the server's file there is accepted.
    write(QStringLiteral("../../srv/dovo/DOZIRO.INI"), "[ENVSET]\nSystemENV=2\n");
    boxes.clear();
    pressKey(8);
    settle();
    QTest::mouseClick(widget("RB003"), Qt::LeftButton);
    pressKey(8);
    settle();
    // Compare N: above, which raised MB902103: with the server's file in place the client is saved
    // without a box.
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(value("ENVSET", "SystemENV"), QStringLiteral("3"));
    EXPECT_EQ(G90220Ctrl::serverIniPath(QStringLiteral("M:"), false), QStringLiteral("M:/VEDAZUV3/dovo/DOZIRO.INI"));
}

// F10 with a new sales area code, search guard and destination, each call
// that the save makes below the program folder failed in turn beneath it
// (every write, flush, rename and file creation at each place,
// sysFaultPlaces of a clean run's counts): every key old, with ME902106 and
// the screen keeping what was entered, or every key new with MB902102.
TEST_F(EnvironmentTest, F10WithAnyWriteFailingKeepsEveryKeyOrNone)
{
    kaldor::test::SysFaultInProcess fault;
    ASSERT_TRUE(fault.loaded());
    const auto run = [&](const QString& spec) {
        ini("[DatasetSA04]\nA1=D,C,HD,20240101\nB3=D,C,HD,\n");
        const QByteArray old = read(QStringLiteral("DOZIRO.INI"));
        // Every run begins with the same DOZIRO.INI and DOZIRO.BAK, so that a call counted in the
        // first run comes at the same place in the later ones.
        write(QStringLiteral("DOZIRO.BAK"), old);
        boxes.clear();
        start({QStringLiteral("G90210")});
        auto* in = widget<QLineEdit>("IN001");
        in->clear();
        QTest::keyClicks(in, QStringLiteral("54321"));
        QTest::mouseClick(widget("checkBox2"), Qt::LeftButton);
        choose(cell("TBL001", 0, 3), QStringLiteral("M:"));
        choose(cell("TBL001", rowOf("TBL001", "B3"), 3), QStringLiteral("N:"));
        // Set only now, after the files are written and the screen is filled in, so that the calls
        // counted or failed are those from F10 onward.
        EXPECT_TRUE(fault.set(spec));
        pressKey(10);
        // A spec starting with @ only counts. For the others the fault must have struck, or the
        // run would be an ordinary save that proves nothing about failures.
        EXPECT_TRUE(spec.startsWith(QLatin1Char('@')) || fault.hit());
        return old;
    };
    const QByteArray old = run(QStringLiteral("@") + prog);
    // The counts are fetched before clear() ends the counting run; the specs of the loop below are
    // built from them.
    const QMap<QString, long> counts = fault.counts(kaldor::test::sysFaultMainCalls());
    fault.clear();
    EXPECT_EQ(boxIds(), "MB902102");
    const QByteArray fresh = read(QStringLiteral("DOZIRO.INI"));
    EXPECT_EQ(value("ENVSET", "HanbaiCode"), QStringLiteral("54321"));
    EXPECT_EQ(value("ENVSET", "DaiChoSearch"), QStringLiteral("1"));
    EXPECT_EQ(value("DatasetSA04", "A1"), QStringLiteral("D,M,HD,"));
    EXPECT_EQ(value("DatasetSA04", "B3"), QStringLiteral("D,N,HD,"));
    restart();
    for (const QString& spec : kaldor::test::sysFaultSpecs(counts, QStringLiteral("EIO"), prog)) {
        SCOPED_TRACE(spec.toStdString());
        run(spec);
        // Cleared before the file is read, so that the fault cannot hit the test's own access.
        fault.clear();
        const QByteArray now = settingsOldOrNew(old, fresh);
        // The box has to agree with the disk: an error with the new contents in place, or a
        // success with the old, fails here.
        EXPECT_EQ(boxIds(), now == old ? "ME902106" : "MB902102");
        if (now == old) {
            EXPECT_EQ(widget<QLineEdit>("IN001")->text(), QStringLiteral("54321"));
            EXPECT_EQ(cell("TBL001", 0, 3)->currentText(), QStringLiteral("M:"));
            // The program's own copy must be back at 12345 too, although the field still shows
            // 54321 for another try.
            EXPECT_EQ(ctrl()->getValue(QStringLiteral("HanbaiCode"), QStringLiteral("ENVSET")), QStringLiteral("12345"));
        }
        restart();
    }
}

// The system environment of a client saved with each call below the
// program folder failed in turn beneath it (every write, flush, rename and
// file creation at each place, sysFaultPlaces of a clean run's counts):
// the kind and the server drive both new, back on G90210, or both as
// before with ME902106 and G90220 keeping the choice.
TEST_F(EnvironmentTest, SystemEnvironmentLandsWholeOrStays)
{
    kaldor::test::SysFaultInProcess fault;
    ASSERT_TRUE(fault.loaded());
    write(QStringLiteral("../../srv/dovo/DOZIRO.INI"), "[ENVSET]\nSystemENV=2\n");
    // G90220 stays after a failure, with the choice, for F8 again; after a
    // save it is opened anew.
    const auto run = [&](const QString& spec) {
        ini("[DatasetSA04]\nA1=D,C,HD,\n");
        write(QStringLiteral("DOZIRO.BAK"), read(QStringLiteral("DOZIRO.INI")));
        boxes.clear();
        // The test for app comes first because frontName() needs a running one. After a failed
        // save G90220 is still in front with RB003 chosen, so F8 can be pressed again straight
        // away; after a successful one G90210 is in front and the app is started afresh.
        if (!app || frontName() != QLatin1String("G90220")) {
            restart();
            start({QStringLiteral("G90210")});
            pressKey(8);
            settle();
            EXPECT_EQ(frontName(), QStringLiteral("G90220"));
            QTest::mouseClick(widget("RB003"), Qt::LeftButton);
        }
        EXPECT_TRUE(fault.set(spec));
        pressKey(8);
        settle();
        EXPECT_TRUE(spec.startsWith(QLatin1Char('@')) || fault.hit());
    };
    ini("[DatasetSA04]\nA1=D,C,HD,\n");
    // Taken before the first run, since this run returns nothing. It writes the same text again,
    // so the bytes match.
    const QByteArray old = read(QStringLiteral("DOZIRO.INI"));
    run(QStringLiteral("@") + prog);
    const QMap<QString, long> counts = fault.counts(kaldor::test::sysFaultMainCalls());
    fault.clear();
    EXPECT_EQ(value("ENVSET", "SystemENV"), QStringLiteral("3"));
    EXPECT_EQ(value("ENVSET", "ServerDrive"), QStringLiteral("M"));
    const QByteArray fresh = read(QStringLiteral("DOZIRO.INI"));
    for (const QString& spec : kaldor::test::sysFaultSpecs(counts, QStringLiteral("ENOSPC"), prog)) {
        SCOPED_TRACE(spec.toStdString());
        run(spec);
        fault.clear();
        const QByteArray now = settingsOldOrNew(old, fresh);
        // Unlike F10 on G90210, a successful save here raises no box, so an empty list is expected
        // with the new contents.
        EXPECT_EQ(boxIds(), now == old ? "ME902106" : "");
        EXPECT_EQ(frontName(), now == old ? QStringLiteral("G90220") : QStringLiteral("G90210"));
        if (now == old) {
            EXPECT_TRUE(widget<QRadioButton>("RB003")->isChecked());
            // The program must hold the old kind again as well, because the next run may go on
            // with this same app.
            EXPECT_EQ(ctrl()->getValue(QStringLiteral("SystemENV"), QStringLiteral("ENVSET")), QStringLiteral("1"));
        }
    }
}
