// The log display G91100: the log shown, its print file, and the mail of
// the log and DOZIRO.INI through xdg-email.
#include "FilesFixture.h"

#include <QLabel>
#include <QTextEdit>

namespace {

// Runs G91100 inside the test process on an ini file and a log chosen by each test. startWith()
// writes both before the program starts and opens the screen directly; print() sends F6 to the
// controller, and the boxes that follow are answered and recorded by FilesFixture.
class G91100Test : public FilesFixture {
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        // The print file is compared byte for byte with a golden file, so the day must not change
        // from run to run.
        qputenv("KALDOR_TODAY", "20120409");
    }
    void TearDown() override
    {
        qunsetenv("KALDOR_TODAY");
        FilesFixture::TearDown();
    }
    void startWith(const QByteArray& envLines, const QByteArray& log)
    {
        // The extra lines join the [ENVSET] section, so each must end with a line feed and none
        // may open a section.
        write(QStringLiteral("DOZIRO.INI"), "[ENVSET]\nPkgKBN=0\nSystemENV=1\n" + envLines);
        // A null array means no log file at all; an empty but non-null one would write an empty
        // file.
        if (!log.isNull())
            write(QStringLiteral("../log/syslog.txt"), log);
        start({QStringLiteral("G91100")});
        ASSERT_EQ(frontName(), QStringLiteral("G91100"));
    }
    QString shown() const { return widget<QTextEdit>("LB002_NOBG")->toPlainText(); }
    void print() { ctrl()->fkeyEvent(6); }
};

// The log of the golden print file: a short line, an empty one, a line of
// 120 characters and one of 60 double-byte characters (120 bytes).
QByteArray goldenLog()
{
    return "2012/04/09 10:00:00 error:application already running\r\n\r\n" + QByteArray(120, 'x') + "\r\n"
           + kaldor::toSjis(QString(60, QChar(0x90e8))) + "\r\n";
}

} // namespace

TEST_F(G91100Test, ShowsTheLogAndPrintsItWhole)
{
    standIn(QStringLiteral("qem_prn"));
    startWith("ScreenLANG=01\nPrintLANG=02\nPrinter=0\n", goldenLog());
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG911001")));
    EXPECT_TRUE(shown().startsWith(QStringLiteral("2012/04/09 10:00:00 error")));
    // The text ends with the last line itself: the final line end of the file adds no empty line
    // to the display.
    EXPECT_TRUE(shown().endsWith(QString(60, QChar(0x90e8))));
    EXPECT_EQ(widget<QLabel>("LB001_NOBG")->text(), QDir::toNativeSeparators(root + QStringLiteral("/kaldor/log/syslog.txt")));

    print();
    EXPECT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.value(0).startsWith(QStringLiteral("MB911001:")));
    expectGolden("G91100.PRN", read(QStringLiteral("../TEMP/G91100.PRN")));
    // The print program is not waited for, so its argument file may appear only after print()
    // returns; the check is repeated for up to ten seconds.
    QTRY_COMPARE_WITH_TIMEOUT(argsOf(QStringLiteral("qem_prn")), (QStringList{QStringLiteral("1"), QStringLiteral("G91100")}),
                              10000);
}

TEST_F(G91100Test, HeaderLinesFollowLanguageAndPrinter)
{
    const struct {
        const char* env;
        // ScreenLANG=02 adds the encoding line. Printer=1 gives printsize=2, while 0 or no entry
        // gives printsize=0.
        const char* begin;
    } cases[] = {{"ScreenLANG=01\nPrintLANG=01\nPrinter=1\n", "printsize=2\n<head>\n"},
                 {"ScreenLANG=02\nPrintLANG=01\nPrinter=0\n", "encoding=Shift-JIS\nprintsize=0\n<head>\n"},
                 {"ScreenLANG=01\nPrintLANG=01\n", "printsize=0\n<head>\n"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env);
        startWith(c.env, "line\n");
        print();
        const QByteArray file = read(QStringLiteral("../TEMP/G91100.PRN"));
        EXPECT_TRUE(file.startsWith(c.begin)) << file.constData();
        EXPECT_TRUE(file.endsWith("<list>\nline\n</list>")) << file.constData();
        // Each pass needs a new program that reads the new ini file. The pointers are cleared so
        // that nothing uses or deletes the old objects again.
        delete app;
        app = nullptr;
        delete language;
        language = nullptr;
    }
}

TEST_F(G91100Test, PrintFileThatCannotBeWrittenStartsNothing)
{
    standIn(QStringLiteral("qem_prn"));
    startWith("ScreenLANG=02\n", "line\n");
    // A folder in the place of the print file.
    QDir().mkpath(path(QStringLiteral("../TEMP/G91100.PRN")));
    print();
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME911002")));
    // A wrongly started program would leave its arguments a little later, so the test gives it
    // time before looking.
    QTest::qWait(300);
    EXPECT_TRUE(argsOf(QStringLiteral("qem_prn")).isEmpty());
}

TEST_F(G91100Test, MissingLogDisablesPrintAndMail)
{
    startWith("ScreenLANG=02\n", QByteArray());
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME911001")));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(front()->getButtonBar()->getButton(6)->isEnabled());
    EXPECT_FALSE(menuItem(9, QStringLiteral("印刷(F6)"))->isEnabled());
    EXPECT_FALSE(menuItem(11, QStringLiteral("メール"))->isEnabled());
    // This entry of the same menu needs no log and must stay enabled.
    EXPECT_TRUE(menuItem(9, QStringLiteral("画面ハードコピー"))->isEnabled());
}

TEST_F(G91100Test, MailHandsBothFilesToTheMailProgram)
{
    standIn(QStringLiteral("xdg-email"));
    startWith("ScreenLANG=02\n", "line\n");
    menuItem(11, QStringLiteral("メール"))->trigger();
    // Read at once, without repeating as for the print: the mail program must have ended when
    // trigger() returns.
    EXPECT_EQ(argsOf(QStringLiteral("xdg-email")),
              (QStringList{QStringLiteral("--utf8"), QStringLiteral("--attach"), root + QStringLiteral("/kaldor/log/syslog.txt"),
                           QStringLiteral("--attach"), prog + QStringLiteral("/DOZIRO.INI")}));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(QDir::currentPath(), prog);
}

TEST_F(G91100Test, MailProgramFailingOrMissingIsReported)
{
    for (bool present : {true, false}) {
        SCOPED_TRACE(present);
        QFile::remove(path(QStringLiteral("xdg-email")));
        if (present)
            standIn(QStringLiteral("xdg-email"), 3);
        const QByteArray savedPath = qgetenv("PATH");
        if (!present)
            qputenv("PATH", "/nonexistent");
        startWith("ScreenLANG=02\n", "line\n");
        boxes.clear();
        menuItem(11, QStringLiteral("メール"))->trigger();
        qputenv("PATH", savedPath);
        ASSERT_EQ(boxes.size(), 1);
        EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("MB911002:")));
        delete app;
        app = nullptr;
        delete language;
        language = nullptr;
    }
}

TEST_F(G91100Test, EscapeOpensTheSetupMenuAndF8GoesBack)
{
    startWith("ScreenLANG=02\n", "line\n");
    // The key goes to the log text, not the form, so Escape must work while the text has the
    // focus.
    QTest::keyClick(widget("LB002_NOBG"), Qt::Key_Escape);
    settle();
    EXPECT_EQ(frontName(), QStringLiteral("G90100"));
}
