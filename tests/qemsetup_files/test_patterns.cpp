// The link patterns: the pattern file, the list G91000 and the editor
// G91010.
#include "FilesFixture.h"
#include "../common/ClerkTyping.h"
#include "../common/LiveWindow.h"
#include "../common/SysFault.h"
#include "../qemsetup/SmallDisk.h"

#include "LinkPattern.h"

#include "SpecialTableHandler.h"
#include "Table2.h"

#include "CommonData.h"
#include "EnvSettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace {

class PatternTest : public FilesFixture {
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        ensureHelpDisplay();
        QDir().mkpath(path(QStringLiteral("../SAVE")));
        write(QStringLiteral("DOZIRO.INI"), "[ENVSET]\nPkgKBN=1\nSystemENV=1\nScreenLANG=02\nPattern=\n");
        write(QStringLiteral("../setfil/Add_Item.ini"),
              kaldor::toSjis(QStringLiteral("[S01]\nName=VIN\nlen=17\n[S02]\nName=車台番号\nlen=10\n[S03]\nName=カタログコード\n"
                                            "len=17\n[H01]\nName=品番\nlen=15\n[H02]\nName=品名\nlen=40\n")));
        CommonData::instance()->linkPatternName = QStringLiteral("");
    }
    void openList()
    {
        start();
        ctrl()->gotoscreen(QStringLiteral("G91000"), 1, 0);
        settle();
        ASSERT_EQ(frontName(), QStringLiteral("G91000"));
    }
    void click(const char* name)
    {
        QAbstractButton* b = widget<QAbstractButton>(name);
        // A radio button takes clicks on its mark and its text only.
        if (qobject_cast<QRadioButton*>(b))
            QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(6, b->height() / 2));
        else
            QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }
    void type(const char* name, const QString& text)
    {
        auto* e = widget<QLineEdit>(name);
        e->setFocus();
        e->clear();
        QTest::keyClicks(e, text);
    }
    void pick(const char* table, int row)
    {
        ctrl()->getSpecialTableHandler(widget<Table2>(table))->selectRow(row);
    }
    bool enabled(const char* button) const { return widget<QPushButton>(button)->isEnabled(); }
    void selectPattern(const QString& name)
    {
        const QList<QListWidgetItem*> found = widget<QListWidget>("LS001")->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        found.first()->setSelected(true);
    }
};

} // namespace

TEST_F(PatternTest, EditorWritesTheWorkedExample)
{
    openList();
    click("BT002");
    ASSERT_EQ(frontName(), QStringLiteral("G91010"));
    EXPECT_EQ(widget<Table2>("TBL001")->numRows(), 3);
    type("IN001", QStringLiteral("ORDER"));
    type("IN002", QStringLiteral("C:\\LINK\\IMPORT.EXE"));
    type("IN004", QStringLiteral("C:/LINK"));
    type("IN005", QStringLiteral("ORDER.TXT"));
    click("OP002");
    EXPECT_TRUE(widget<QLineEdit>("IN003")->isEnabled());
    type("IN003", QStringLiteral(","));
    pick("TBL001", 2);
    click("BT003");
    EXPECT_EQ(widget<Table2>("TBL003")->text(0, 0), QStringLiteral("カタログコード"));
    EXPECT_EQ(widget<Table2>("TBL001")->numRows(), 2);
    pick("TBL002", 0);
    click("BT005");
    ctrl()->fkeyEvent(10);
    settle();
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.value(0).startsWith(QStringLiteral("MB910101:")));
    expectGolden("ORDER.pat", read(QStringLiteral("../SAVE/ORDER.pat")));
    ASSERT_EQ(frontName(), QStringLiteral("G91000"));
    EXPECT_TRUE(CommonData::instance()->linkPatternName.isEmpty());
    EXPECT_EQ(widget<QListWidget>("LS001")->count(), 1);

    // Edited again: the pattern loads as it was written.
    selectPattern(QStringLiteral("ORDER"));
    click("BT001");
    ASSERT_EQ(frontName(), QStringLiteral("G91010"));
    EXPECT_EQ(widget<QLineEdit>("IN002")->text(), QStringLiteral("C:\\LINK\\IMPORT.EXE"));
    EXPECT_EQ(widget<QLineEdit>("IN004")->text(), QStringLiteral("C:\\LINK\\"));
    EXPECT_EQ(widget<QLineEdit>("IN003")->text(), QStringLiteral(","));
    EXPECT_TRUE(widget<QRadioButton>("OP002")->isChecked());
    EXPECT_EQ(widget<Table2>("TBL004")->text(0, 1), QStringLiteral("15"));
}

TEST_F(PatternTest, APatternSavedOnAFullDriveKeepsTheOldFile)
{
    // The SAVE folder on a drive with no room left: the save fails (the
    // editor raises its error instead of the saved box) and the stored
    // pattern stays whole.
    const QString save = path(QStringLiteral("../SAVE"));
    SmallDisk disk;
    const QString why = disk.mountTmpfs(save, 64 * 1024);
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    const QByteArray old = "[Header]\r\nProgram=C:\\LINK\\IMPORT.EXE\r\n";
    write(QStringLiteral("../SAVE/ORDER.pat"), old);
    ASSERT_TRUE(SmallDisk::fillUpTo(save, 0));
    EXPECT_FALSE(LinkPattern::writeFile(save + QStringLiteral("/ORDER.pat"), QString(3000, QLatin1Char('x'))));
    EXPECT_EQ(read(QStringLiteral("../SAVE/ORDER.pat")), old);
    EXPECT_EQ(QDir(save).entryList(QDir::Files | QDir::Hidden, QDir::Name), (QStringList{".filler", "ORDER.pat"}));
    QFile::remove(save + QStringLiteral("/.filler"));
    EXPECT_TRUE(LinkPattern::writeFile(save + QStringLiteral("/ORDER.pat"), QString(3000, QLatin1Char('x'))));
    EXPECT_EQ(read(QStringLiteral("../SAVE/ORDER.pat")).size(), 3000);
}

TEST_F(PatternTest, NewNameEqualToAStoredOneInAnyCaseIsRefused)
{
    write(QStringLiteral("../SAVE/b.pat"), "[HEADER]\nPGName=X.EXE\n");
    openList();
    for (const char* name : {"b", "B"}) {
        SCOPED_TRACE(name);
        click("BT002");
        ASSERT_EQ(frontName(), QStringLiteral("G91010"));
        type("IN001", QLatin1String(name));
        type("IN002", QStringLiteral("Y.EXE"));
        ctrl()->fkeyEvent(10);
        EXPECT_EQ(message(), messageOf(QStringLiteral("ME910106")));
        EXPECT_EQ(read(QStringLiteral("../SAVE/b.pat")), QByteArray("[HEADER]\nPGName=X.EXE\n"));
        ctrl()->escapePressed();
        settle();
    }
}

TEST_F(PatternTest, ConfirmationChecksComeInOrder)
{
    openList();
    click("BT002");
    const struct {
        const char* name;
        const char* program;
        const char* folder;
        const char* file;
        const char* message;
    } cases[] = {{"", "X.EXE", "", "", "ME910105"},        {"A/B", "X.EXE", "", "", "ME910109"},
                 {"A", "", "", "", "ME910107"},            {"A", "", "C:/OUT", "", "ME910108"},
                 {"A", "", "", "OUT.TXT", "ME910108"},     {"A", "", "C:/OUT", "O|T", "ME910109"},
                 {"A", "", "C:/OUT", "OUT.TXT", "ME910110"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Typed text passes the field's validator; set the fields directly.
        widget<QLineEdit>("IN001")->setText(QLatin1String(c.name));
        widget<QLineEdit>("IN002")->setText(QLatin1String(c.program));
        widget<QLineEdit>("IN004")->setText(QLatin1String(c.folder));
        widget<QLineEdit>("IN005")->setText(QLatin1String(c.file));
        ctrl()->fkeyEvent(10);
        EXPECT_EQ(message(), messageOf(QLatin1String(c.message)));
    }
    EXPECT_TRUE(LinkPattern::patternNames(QStringLiteral("../SAVE/")).isEmpty());
    // A program alone is a pattern: [HEADER] only.
    widget<QLineEdit>("IN001")->setText(QStringLiteral("ONLY"));
    widget<QLineEdit>("IN002")->setText(QStringLiteral("C:\\P.EXE"));
    widget<QLineEdit>("IN004")->clear();
    widget<QLineEdit>("IN005")->clear();
    ctrl()->fkeyEvent(10);
    EXPECT_EQ(read(QStringLiteral("../SAVE/ONLY.pat")),
              QByteArray("[HEADER]\nPGName=C:\\P.EXE\nDir=\nFileName=\nFKBN=1\nTOKEN= \n"));
}

TEST_F(PatternTest, ListActionsFollowThePatternsAndTheActiveOne)
{
    openList();
    for (const char* b : {"BT001", "BT003", "BT004", "BT005", "BT006"})
        EXPECT_FALSE(enabled(b)) << b;
    EXPECT_TRUE(enabled("BT002"));
    EXPECT_FALSE(front()->getButtonBar()->getButton(5)->isEnabled());
    EXPECT_TRUE(front()->getButtonBar()->getButton(6)->isEnabled());
    ctrl()->fkeyEvent(2);
    settle();

    write(QStringLiteral("../SAVE/A.pat"),
          kaldor::toSjis(QStringLiteral("[HEADER]\nPGName=C:/A.EXE\nDir=C:\\OUT\\\nFileName=A.TXT\nFKBN=3\nTOKEN=;\n"
                                        "[01]\nID=S03\nLEN=9\n[02]\nID=H02\nLEN=30\n[03]\nID=X01\nLEN=1\n")));
    write(QStringLiteral("../SAVE/B.pat.old"), "[HEADER]\n");
    openList();
    EXPECT_EQ(widget<QListWidget>("LS001")->count(), 2);
    EXPECT_EQ(widget<QListWidget>("LS001")->item(1)->text(), QStringLiteral("B.pat"));
    EXPECT_TRUE(enabled("BT005"));
    EXPECT_FALSE(enabled("BT006"));

    // Apply: the name goes into [ENVSET] Pattern.
    selectPattern(QStringLiteral("A"));
    ctrl()->fkeyEvent(10);
    settle();
    EXPECT_EQ(envValue(QStringLiteral("Pattern")), QStringLiteral("A"));
    EXPECT_EQ(frontName(), QStringLiteral("G90100"));

    ctrl()->gotoscreen(QStringLiteral("G91000"), 1, 0);
    settle();
    EXPECT_EQ(widget<QLabel>("LB007_NOBG")->text(), QStringLiteral("A"));
    EXPECT_TRUE(enabled("BT006"));
    EXPECT_FALSE(enabled("BT005"));
    EXPECT_EQ(widget<QLabel>("LB008_NOBG")->text(), QStringLiteral("C:\\A.EXE"));
    EXPECT_EQ(widget<QLabel>("LB009_NOBG")->text(), QStringLiteral("C:\\OUT\\A.TXT"));
    EXPECT_TRUE(widget<QLabel>("LB010_NOBG")->text().isEmpty());
    EXPECT_EQ(widget<Table2>("table1")->numRows(), 1);
    EXPECT_EQ(widget<Table2>("table1")->text(0, 0), QStringLiteral("カタログコード"));
    EXPECT_EQ(widget<Table2>("table1_2")->text(0, 1), QStringLiteral("30"));

    // Deleting the active pattern releases it first.
    selectPattern(QStringLiteral("A"));
    click("BT003");
    EXPECT_TRUE(boxes.last().startsWith(QStringLiteral("MB910002:")));
    EXPECT_EQ(envValue(QStringLiteral("Pattern")), QString());   // " " reads back empty
    EXPECT_TRUE(read(QStringLiteral("DOZIRO.INI")).contains("Pattern= "));
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("../SAVE/A.pat"))));
    EXPECT_EQ(widget<QListWidget>("LS001")->count(), 1);
    EXPECT_TRUE(enabled("BT005"));
}

// With the program folder read-only, neither applying a pattern nor
// deleting the active one can write [ENVSET] Pattern: the box says so, the
// list stays, and the active pattern keeps its file.
TEST_F(PatternTest, APatternChoiceThatCannotBeWrittenStaysOnTheList)
{
    for (const char* name : {"A", "B"})
        write(QStringLiteral("../SAVE/%1.pat").arg(QLatin1String(name)),
              "[HEADER]\nPGName=C:/A.EXE\nDir=C:\\OUT\\\nFileName=A.TXT\nFKBN=3\nTOKEN=;\n[01]\nID=S03\nLEN=9\n");
    const struct {
        const char* active;
        const char* chosen;
        const char* button;   // apply or delete
    } cases[] = {{"", "A", "BT005"}, {"B", "B", "BT003"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        write(QStringLiteral("DOZIRO.INI"), "[ENVSET]\nPkgKBN=1\nSystemENV=1\nScreenLANG=02\nPattern=" + QByteArray(c.active) + "\n");
        const QByteArray before = read(QStringLiteral("DOZIRO.INI"));
        boxes.clear();
        openList();
        SmallDisk disk;
        const QString why = programFolderReadOnly(disk);
        if (!why.isEmpty())
            GTEST_SKIP() << qPrintable(why);
        selectPattern(QLatin1String(c.chosen));
        click(c.button);
        EXPECT_EQ(boxes.value(boxes.size() - 1).left(9), QStringLiteral("ME902106:")) << qPrintable(boxes.join("|"));
        EXPECT_EQ(frontName(), QStringLiteral("G91000"));
        EXPECT_TRUE(QFile::exists(path(QStringLiteral("../SAVE/B.pat"))));
        EXPECT_EQ(widget<QListWidget>("LS001")->count(), 2);
        EXPECT_EQ(read(QStringLiteral("DOZIRO.INI")), before);
        EXPECT_EQ(ctrl()->getValue(QStringLiteral("Pattern"), QStringLiteral("ENVSET")), QLatin1String(c.active));
        programFolderWritable(disk);
    }
}

// A pattern file whose removal fails (the drive read-only under it, from
// the fault library beneath the program): the box names the pattern, the
// list keeps it, and an active pattern stays the one set. With the drive
// sound again the same deletion goes through.
TEST_F(PatternTest, APatternThatCannotBeDeletedStaysAndSaysSo)
{
    kaldor::test::SysFaultInProcess fault;
    ASSERT_TRUE(fault.loaded());
    for (const char* name : {"A", "B"})
        write(QStringLiteral("../SAVE/%1.pat").arg(QLatin1String(name)),
              "[HEADER]\nPGName=C:/A.EXE\nDir=C:\\OUT\\\nFileName=A.TXT\nFKBN=3\nTOKEN=;\n[01]\nID=S03\nLEN=9\n");
    for (const char* active : {"", "A"}) {
        SCOPED_TRACE(active);
        write(QStringLiteral("DOZIRO.INI"), "[ENVSET]\nPkgKBN=1\nSystemENV=1\nScreenLANG=02\nPattern=" + QByteArray(active) + "\n");
        const QByteArray pattern = read(QStringLiteral("../SAVE/A.pat"));
        boxes.clear();
        openList();
        selectPattern(QStringLiteral("A"));
        ASSERT_TRUE(fault.set(kaldor::test::sysFault(QStringLiteral("unlink"), 1, QStringLiteral("EROFS"),
                                                     path(QStringLiteral("../SAVE/A.pat")))));
        click("BT003");
        EXPECT_TRUE(fault.hit());
        fault.clear();
        ASSERT_FALSE(boxes.isEmpty());
        EXPECT_EQ(boxes.last(), QStringLiteral("ME910005:") + messageOf(QStringLiteral("ME910005"), QStringLiteral("A")));
        EXPECT_EQ(frontName(), QStringLiteral("G91000"));
        EXPECT_EQ(read(QStringLiteral("../SAVE/A.pat")), pattern);
        EXPECT_EQ(widget<QListWidget>("LS001")->count(), 2);
        EXPECT_EQ(envValue(QStringLiteral("Pattern")), QLatin1String(active));
        EXPECT_EQ(widget<QLabel>("LB007_NOBG")->text(), QLatin1String(active));

        selectPattern(QStringLiteral("A"));
        click("BT003");
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("../SAVE/A.pat"))));
        EXPECT_EQ(widget<QListWidget>("LS001")->count(), 1);
        EXPECT_EQ(envValue(QStringLiteral("Pattern")), QString());
        write(QStringLiteral("../SAVE/A.pat"), pattern);
        delete app;
        app = nullptr;
    }
}

TEST_F(PatternTest, FileTextRules)
{
    const struct {
        const char* folder;
        const char* stored;
    } folders[] = {{"c:/link/out", "c:\\link\\out\\"}, {"c:\\link\\", "c:\\link\\"}, {"", ""}, {"  ", "  "}};
    for (const auto& f : folders)
        EXPECT_EQ(LinkPattern::storedFolder(QLatin1String(f.folder)), QLatin1String(f.stored)) << f.folder;

    LinkPattern::Header header;
    header.separated = false;
    header.separator = QStringLiteral(",");
    EXPECT_TRUE(LinkPattern::fileText(header, {}).endsWith(QStringLiteral("FKBN=1\nTOKEN= \n")));
    header.separated = true;
    header.separator.clear();
    const QList<LinkPattern::Item> items = {{QStringLiteral("S01"), QStringLiteral("1")}, {QStringLiteral("S02"), QStringLiteral("2")},
                                            {QStringLiteral("S03"), QStringLiteral("3")}, {QStringLiteral("H01"), QStringLiteral("4")},
                                            {QStringLiteral("H02"), QStringLiteral("5")}};
    const QString text = LinkPattern::fileText(header, items);
    EXPECT_TRUE(text.contains(QStringLiteral("FKBN=2\nTOKEN=\n[01]\nID=S01\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("[04]\nID=H01\nLEN=4\n[05]\nID=H02\nLEN=5\n")));

    // The text is written whole in the package's set (the overseas one's
    // Western set), which the header names.
    start();
    header.program = QString::fromUtf8("C:\\Büro\\Start.EXE");
    ASSERT_TRUE(LinkPattern::writeFile(QStringLiteral("../SAVE/J.pat"), LinkPattern::fileText(header, items)));
    const QByteArray bytes = read(QStringLiteral("../SAVE/J.pat"));
    EXPECT_TRUE(bytes.endsWith("LEN=5\n"));
    EXPECT_TRUE(bytes.contains("PGName=C:\\B\xfcro\\Start.EXE\n"));
    EXPECT_TRUE(bytes.contains("TOKEN=\nCodec=ISO-8859-1\n[01]\n"));

    // An item name the catalogue lacks takes the first section without a name.
    const CEnvSettings catalogue(QStringLiteral("../setfil/Add_Item.ini"));
    EXPECT_EQ(LinkPattern::idOfName(catalogue, QLatin1Char('S'), QStringLiteral("車台番号")), QStringLiteral("S02"));
    EXPECT_EQ(LinkPattern::idOfName(catalogue, QLatin1Char('S'), QStringLiteral("なし")), QStringLiteral("S04"));
}

// An item length as the clerk types it, the window shown and active: a click
// on the selected item opens its length, the keys go there and a click into
// the pattern name takes the input back; then the screen rests.
TEST_F(PatternTest, ALengthTypedInTheShownEditorStaysAndTheScreenRests)
{
    using namespace livewindow;
    openList();
    click("BT002");
    ASSERT_EQ(frontName(), QStringLiteral("G91010"));
    pick("TBL001", 2);
    click("BT003");
    ASSERT_TRUE(showActive(front()->getWindow()));
    settle();
    auto* t = widget<Table2>("TBL003");
    ASSERT_EQ(t->numRows(), 1);
    SpecialTableHandler* h = ctrl()->getSpecialTableHandler(t);
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(t->model()->index(0, 0)).center());
    ASSERT_TRUE(overwriteInCellEditor(h, QStringLiteral("12"))) << focusName().toStdString();
    auto* name = widget<QLineEdit>("IN001");
    QTest::mouseClick(name, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return name->hasFocus(); }, 2000)) << focusName().toStdString();
    EXPECT_EQ(restlessFor(400), 0);
    EXPECT_TRUE(name->hasFocus()) << focusName().toStdString();
    EXPECT_EQ(t->text(0, 1), QStringLiteral("12"));
}

namespace {

// The administrator's texts of a pattern, typed on the overseas package as
// the keys of its keyboards send them (the fixture's screens are Japanese:
// the package, not the language, decides the set). Latin-1 holds "ü", "ß",
// "ó", "ñ" and "§", but neither "Ł", "ź" nor "€"; the pattern's name also
// stands in DOZIRO.INI, whose Shift-JIS has no "ü".
struct Typed {
    const char* input;
    const char* typed;
    const char* kept;
    const char* refused;   // in the order typed
};
const Typed kTyped[] = {
    {"IN001", "Kunde-Müller", "Kunde-Mller", "ü"},
    {"IN002", "C:\\Büro\\Łódź 5€.exe", "C:\\Büro\\ód 5.exe", "Łź€"},
    {"IN004", "C:/Daten/Müller Straße", "C:/Daten/Müller Straße", ""},
    {"IN005", "Señor_Núñez.csv", "Señor_Núñez.csv", ""},
    {"IN003", "€§", "§", "€"},
};

} // namespace

// Each text is refused as it is typed, the message naming the character,
// or comes back as typed from the pattern file, the list's display and the
// editor; the name goes into DOZIRO.INI as it stands. No "?" in any file.
TEST_F(PatternTest, TheTextsOfAPatternComeBackAsTypedOrAreRefusedAsTyped)
{
    openList();
    click("BT002");
    ASSERT_EQ(frontName(), QStringLiteral("G91010"));
    click("OP002");
    ASSERT_TRUE(livewindow::showActive(front()->getWindow()));
    for (const Typed& t : kTyped) {
        SCOPED_TRACE(t.typed);
        auto* e = widget<QLineEdit>(t.input);
        QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(4, e->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), e) << livewindow::focusName().toStdString();
        const QString refused = QString::fromUtf8(t.refused);
        clerktyping::type(QString::fromUtf8(t.typed), false, [&](const QString& segment) {
            EXPECT_EQ(QApplication::focusWidget(), e) << qPrintable(segment);
            if (refused.contains(segment)) {
                EXPECT_EQ(message().toStdString(), messageOf(QStringLiteral("ME910112"), segment).toStdString());
            }
        });
        EXPECT_EQ(e->text().toStdString(), t.kept);
    }
    pick("TBL001", 0);
    click("BT003");
    ctrl()->fkeyEvent(10);
    settle();
    ASSERT_EQ(boxes.size(), 1) << boxes.join('\n').toStdString();
    ASSERT_EQ(frontName(), QStringLiteral("G91000"));

    // The file: the package's set, named in it; every text whole.
    const QByteArray bytes = read(QStringLiteral("../SAVE/Kunde-Mller.pat"));
    EXPECT_FALSE(bytes.contains('?')) << bytes.constData();
    const QStringList lines = QString::fromLatin1(bytes).split(QLatin1Char('\n'));
    for (const char* line : {"PGName=C:\\Büro\\ód 5.exe", "Dir=C:\\Daten\\Müller Straße\\", "FileName=Señor_Núñez.csv",
                             "TOKEN=§", "Codec=ISO-8859-1"})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << "\n" << bytes.constData();

    // Shown, applied, edited again.
    selectPattern(QStringLiteral("Kunde-Mller"));
    click("BT004");
    EXPECT_EQ(widget<QLabel>("LB008_NOBG")->text(), QString::fromUtf8("C:\\Büro\\ód 5.exe"));
    EXPECT_EQ(widget<QLabel>("LB009_NOBG")->text(), QString::fromUtf8("C:\\Daten\\Müller Straße\\Señor_Núñez.csv"));
    EXPECT_EQ(widget<QLabel>("LB011_NOBG")->text(), QString::fromUtf8("§"));
    selectPattern(QStringLiteral("Kunde-Mller"));
    click("BT005");
    EXPECT_EQ(envValue(QStringLiteral("Pattern")), QStringLiteral("Kunde-Mller"));
    EXPECT_FALSE(read(QStringLiteral("DOZIRO.INI")).contains('?'));
    ctrl()->gotoscreen(QStringLiteral("G91000"), 1, 0);
    settle();
    selectPattern(QStringLiteral("Kunde-Mller"));
    click("BT001");
    ASSERT_EQ(frontName(), QStringLiteral("G91010"));
    for (const Typed& t : kTyped) {
        const QString kept = QString::fromUtf8(t.kept);
        EXPECT_EQ(widget<QLineEdit>(t.input)->text(), qstrcmp(t.input, "IN004") == 0 ? QString::fromUtf8("C:\\Daten\\Müller Straße\\") : kept)
            << t.input;
    }
}

// A pattern file of an earlier version (Shift-JIS, no codec line) that holds
// what the overseas set cannot keep is read whole, and saved again only once
// the character is written another way; a pattern file named by hand with
// a character that DOZIRO.INI cannot hold is not applied.
TEST_F(PatternTest, AnEarlierPatternIsReadWholeAndNotSavedWithWhatItsFileCannotKeep)
{
    write(QStringLiteral("../SAVE/J.pat"),
          kaldor::toSjis(QStringLiteral("[HEADER]\nPGName=C:\\連携\\起動.EXE\nDir=\nFileName=\nFKBN=1\nTOKEN= \n")));
    write(QStringLiteral("../SAVE/Müller.pat"), "[HEADER]\nPGName=C:\\M.EXE\n");
    openList();
    selectPattern(QStringLiteral("J"));
    click("BT004");
    EXPECT_EQ(widget<QLabel>("LB008_NOBG")->text(), QStringLiteral("C:\\連携\\起動.EXE"));
    selectPattern(QString::fromUtf8("Müller"));
    click("BT005");
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME910006"), QString::fromUtf8("ü")));
    EXPECT_TRUE(envValue(QStringLiteral("Pattern")).isEmpty());
    EXPECT_EQ(frontName(), QStringLiteral("G91000"));

    CommonData::instance()->linkPatternName = QStringLiteral("J");
    ctrl()->gotoscreen(QStringLiteral("G91010"), 1, 0);
    settle();
    ASSERT_EQ(frontName(), QStringLiteral("G91010"));
    EXPECT_EQ(widget<QLineEdit>("IN002")->text(), QStringLiteral("C:\\連携\\起動.EXE"));
    const QByteArray before = read(QStringLiteral("../SAVE/J.pat"));
    ctrl()->fkeyEvent(10);
    settle();
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME910112"), QStringLiteral("連")));
    EXPECT_EQ(read(QStringLiteral("../SAVE/J.pat")), before);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join('\n').toStdString();
}
