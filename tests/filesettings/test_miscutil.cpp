// System utilities, program properties, the validator factory and the input
// grabber, in a program with a QApplication (offscreen).
#include "InstallFixture.h"

#include "EnvSettings.h"
#include "KeyGrabberWidget.h"
#include "MiscUtil.h"
#include "RegExpValidatorFactory.h"
#include "SystemProperties.h"

#include <SysInfo.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Checks the text, file, widget, cursor and property helpers against fixed expected values. The
// global environment builds the one QApplication before the first test runs and deletes it after
// the last, which the widget tests depend on. Tests that touch files or drives use the
// MiscUtilFiles fixture, and refer to files relative to the working folder. Start mode, override
// cursors and the KALDOR_TODAY variable belong to the whole process, so the tests that change them
// put them back before they end.
class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // QApplication keeps a reference to argc and uses argv as long as it lives, so these must
        // be static and not locals of SetUp.
        static int argc = 1;
        static char name[] = "miscutil_tests";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
    }
    void TearDown() override
    {
        delete app;
        app = nullptr;
    }
    QApplication* app = nullptr;
};

// The initializer registers the environment before main starts the tests. GoogleTest takes
// ownership of the object and deletes it, so nothing here may do so.
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Width is counted in bytes, two for a full-width character and one for ASCII or half-width
// katakana. With width 7 three kanji take 6 bytes and the fourth would need 8, so the cut falls
// after the third; with width 1 not even one kanji fits.
TEST(MiscUtilText, FitToWidthCountsBytesOfTheFileCodec)
{
    struct Case {
        const char* text;
        int width;
        const char* fit;
    } cases[] = {
        {"部品名称", 7, "部品名"},
        {"部品名称", 8, "部品名称"},
        {"部品名称", 1, ""},
        {"ｱｲｳｴｵ", 3, "ｱｲｳ"},          // half-width katakana: one column each
        {"ABｶﾅ部品", 5, "ABｶﾅ"},       // the double-width character would cross
        {"ABｶﾅ部品", 6, "ABｶﾅ部"},
        {"", 5, ""},
        {"ABC", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MiscUtil::fitToWidth(u(c.text), c.width), u(c.fit)) << c.text << " " << c.width;
    EXPECT_EQ(MiscUtil::fitToWidth(QString(), 4), QString(""));
    // A null and an empty QString compare equal, so the comparison above cannot tell them apart;
    // this line requires the result to be non-null.
    EXPECT_FALSE(MiscUtil::fitToWidth(QString(), 4).isNull());
}

// The wrapped text starts with a line break and each piece ends with one. 25 letters at width 10
// give pieces of 10, 10 and 5.
TEST(MiscUtilText, WrapTextNeverCrossesTheWidth)
{
    EXPECT_EQ(MiscUtil::wrapText(QString(25, 'a'), 10),
              "\n" + QString(10, 'a') + "\n" + QString(10, 'a') + "\n" + QString(5, 'a') + "\n");
    EXPECT_EQ(MiscUtil::wrapText("abc", 10), QString("\nabc\n"));
    // The blank line in the middle is dropped, and the break at the end of the input adds no empty
    // piece.
    EXPECT_EQ(MiscUtil::wrapText("ab\n\ncd\n", 10), QString("\nab\ncd\n"));
    EXPECT_EQ(MiscUtil::wrapText(QString(), 10), QString("\n"));
    // The nine letters leave one byte free, and the next character needs two, so it moves to the
    // next line whole.
    EXPECT_EQ(MiscUtil::wrapText(u("ABCDEFGHI部品"), 10), u("\nABCDEFGHI\n部品\n"));

    // Every piece fits its width in bytes, and together they are the line.
    const QString line = u("品番ABC部品名称ｶﾀｶﾅ1234567890取付位置");
    // Width 2 is the smallest that can hold a double-width character; at 1 the limit could not be
    // kept without losing text.
    for (int width = 2; width <= 12; ++width) {
        const QString wrapped = MiscUtil::wrapText(line, width);
        ASSERT_TRUE(wrapped.startsWith('\n') && wrapped.endsWith('\n'));
        // The outer line breaks are cut off first, otherwise split would give an empty piece at
        // each end.
        const QStringList pieces = wrapped.mid(1, wrapped.size() - 2).split('\n');
        for (const QString& p : pieces)
            EXPECT_LE(kaldor::byteWidth(p), width) << p.toStdString() << " " << width;
        EXPECT_EQ(pieces.join(QString()), line) << width;
    }
}

// GoogleTest makes a new object of this class for each test, so every test gets its own
// InstallFixture, destroyed when the test is over.
class MiscUtilFiles : public ::testing::Test {
protected:
    InstallFixture fx;
};

TEST_F(MiscUtilFiles, CopyFileResults)
{
    // 10000 is not a multiple of the 4096 passed to copyFile: two times 4096 leaves 1808 bytes, so
    // the comparison also covers an uneven remainder.
    fx.file("./source.dat", QByteArray(10000, 'q'));
    EXPECT_EQ(MiscUtil::copyFile("./source.dat", "./target.dat", 4096), int(MiscUtil::CopyOk));
    QFile copied("./target.dat");
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray(10000, 'q'));

    // A source that cannot be opened must not leave an empty target behind, hence the check that
    // follows.
    EXPECT_EQ(MiscUtil::copyFile("./missing.dat", "./target2.dat", 4096), int(MiscUtil::CopySourceFailed));
    EXPECT_FALSE(QFile::exists("./target2.dat"));
    // Missing target folders are not created by the copy; they make it fail on the target side.
    EXPECT_EQ(MiscUtil::copyFile("./source.dat", "./no/such/folder/t.dat", 4096), int(MiscUtil::CopyTargetFailed));

    // A CD-ROM drive: refused before anything is opened.
    const QString cd = fx.drive('E', kaldor::DriveKind::Cdrom);
    // The source is missing too, yet the drive result is expected and not CopySourceFailed. That
    // pins the order: the drive is checked before the source.
    EXPECT_EQ(MiscUtil::copyFile("./missing.dat", "E:/t.dat", 4096), int(MiscUtil::CopyDriveReadOnly));
    EXPECT_FALSE(QFile::exists(cd + "/t.dat"));
    // Here the source exists, and a drive letter this test has not set up gives the same result as
    // the CD-ROM.
    EXPECT_EQ(MiscUtil::copyFile("./source.dat", "Q:/t.dat", 4096), int(MiscUtil::CopyDriveReadOnly));
}

TEST_F(MiscUtilFiles, FailedCopyKeepsTheOldTarget)
{
    fx.file("./target.dat", "old contents");
    // Opens, but every read fails.
    ASSERT_TRUE(QFile::exists("/proc/self/mem"));
    // The read starts at address 0 of the process's own memory, which is not mapped, so the open
    // succeeds and the first read reports an error. This reaches the failure after the open, which
    // a missing file cannot.
    EXPECT_EQ(MiscUtil::copyFile("/proc/self/mem", "./target.dat", 4096), int(MiscUtil::CopySourceFailed));
    QFile target("./target.dat");
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), QByteArray("old contents"));
    // No half-written copy is left beside it.
    const QStringList left = QDir(".").entryList(QDir::Files);
    // filter matches part of a name, so a leftover whose name contains "target" would raise the
    // count above the one for target.dat.
    EXPECT_EQ(left.filter("target").size(), 1) << left.join(' ').toStdString();
}

TEST_F(MiscUtilFiles, DiskSpaceOfThePathsOwnFileSystem)
{
    // The working folder is on the temporary file system; /dev/shm (or /proc)
    // is another one.
    const QString other = QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QStringLiteral("/proc");
    quint64 expectFree = 0, expectTotal = 0, cwdFree = 0, cwdTotal = 0;
    ASSERT_TRUE(kaldor::diskSpace(other, &expectFree, &expectTotal));
    ASSERT_TRUE(kaldor::diskSpace(".", &cwdFree, &cwdTotal));
    // Starting at 1 rather than 0 makes it noticeable if the call leaves the values untouched.
    quint64 freeBytes = 1, totalBytes = 1;
    // Neither the file nor its folders exist, so the answer has to come from an existing folder
    // further up the path.
    MiscUtil::getDiskSpace(other + "/not/there/file.dat", &freeBytes, &totalBytes);
    // Only the total is compared, because the free space can change between two calls.
    EXPECT_EQ(totalBytes, expectTotal);
    // With equal totals the comparison above could not show which file system was asked. The skip
    // ends the test at this point.
    if (expectTotal == cwdTotal)
        GTEST_SKIP() << "both folders on file systems of one size";

    EXPECT_TRUE(MiscUtil::isOnWritableDrive("./x.dat"));
    fx.drive('E', kaldor::DriveKind::Cdrom);
    EXPECT_FALSE(MiscUtil::isOnWritableDrive("E:"));
    EXPECT_FALSE(MiscUtil::isOnWritableDrive("Q:/x"));
    fx.file("./big.dat", QByteArray(100, 'x'));
    EXPECT_TRUE(MiscUtil::hasEnoughDiskSpace("./big.dat", "./copy.dat"));
}

TEST(MiscUtilSystem, InformationTexts)
{
    const QString memory = MiscUtil::getMemoryStatus();
    EXPECT_TRUE(memory.startsWith("RAM free/total (MB): ")) << memory.toStdString();
    EXPECT_TRUE(memory.contains(" - Paging memory free/total (MB): "));
    EXPECT_TRUE(memory.contains(" - Virtual memory free/total (MB): "));
    EXPECT_TRUE(memory.endsWith(" %)"));
    EXPECT_FALSE(MiscUtil::getProcessorName().isEmpty());
    EXPECT_FALSE(MiscUtil::getWindowsVersion().isEmpty());

    // Nothing before this has set a start mode, so 0 is the initial value; a test that sets one
    // must restore 0, as the last line does.
    EXPECT_EQ(MiscUtil::getStartMode(), 0);
    MiscUtil::setStartMode(MiscUtil::StartFromKp58);
    EXPECT_EQ(MiscUtil::getStartMode(), 100);
    MiscUtil::setStartMode(0);
}

TEST(MiscUtilSystem, TextKeyIsStableAndInRange)
{
    // The picture cache names files with it: the value must not change
    // from one run or build to the next.
    EXPECT_EQ(textKey("G30300/EMK12345"), textKey(QString("G30300/") + "EMK12345"));
    // The remainder is 2166136261 - 129 * 16777215 = 1875526. Written as a fixed formula, it
    // catches a change of the algorithm that comparing two calls would miss.
    EXPECT_EQ(textKey(""), int(2166136261u % 16777215u));
    EXPECT_NE(textKey("a"), textKey("b"));
    for (const char* t : {"", "a", "部品", "G30300/EMK12345/0001.png"}) {
        EXPECT_GE(textKey(u(t)), 0);
        // A remainder of division by 16777215 is at most 16777214, which is where this limit comes
        // from.
        EXPECT_LE(textKey(u(t)), 16777214);
    }
}

// The first line edit lies one level deeper than the second, which is a direct child of the form.
// The helper must therefore go down into each child in turn; a search that took direct children
// first would change the wrong one.
TEST(MiscUtilWidgets, LineEditModeTouchesOnlyTheFirstLineEdit)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* inner = new QWidget(&form);
    auto* first = new QLineEdit(inner);
    auto* second = new QLineEdit(&form);
    layout->addWidget(inner);
    layout->addWidget(second);
    MiscUtil::setLineEditMode(&form, 2);
    EXPECT_EQ(first->maxLength(), 2);
    // 32767 is QLineEdit's own default, so this shows that the second edit was left alone.
    EXPECT_EQ(second->maxLength(), 32767);
    EXPECT_EQ(second->validator(), nullptr);
    ASSERT_NE(first->validator(), nullptr);
    // Comparing pointers shows that the validator comes from the shared factory and is not a
    // private copy.
    EXPECT_EQ(first->validator(), CRegExpValidatorFactory::instance()->validator("[1-9]|1[0-2]"));
    // validate takes its text and position by non-const reference, so variables are needed. "12"
    // fits the second alternative, while "13" fits neither.
    QString month = "12";
    int pos = 0;
    EXPECT_EQ(first->validator()->validate(month, pos), QValidator::Acceptable);
    month = "13";
    EXPECT_NE(first->validator()->validate(month, pos), QValidator::Acceptable);

    MiscUtil::setLineEditMode(&form, 5);
    EXPECT_EQ(first->maxLength(), 5);
}

TEST(MiscUtilWidgets, ImeModes)
{
    QLineEdit edit;
    const Qt::InputMethodHints before = edit.inputMethodHints();
    const bool enabled = edit.testAttribute(Qt::WA_InputMethodEnabled);
    // Mode 2 leaves the widget as it is, so both saved values must still hold.
    MiscUtil::setImeMode(&edit, 2);
    EXPECT_EQ(edit.inputMethodHints(), before);
    EXPECT_EQ(edit.testAttribute(Qt::WA_InputMethodEnabled), enabled);
    MiscUtil::setImeMode(&edit, 0);
    EXPECT_FALSE(edit.testAttribute(Qt::WA_InputMethodEnabled));
    // Mode 1 follows mode 0 so that it has to switch the input method back on, and mode 3 follows
    // mode 1 so that it has to clear the Latin hint.
    MiscUtil::setImeMode(&edit, 1);
    EXPECT_TRUE(edit.testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(edit.inputMethodHints() & Qt::ImhPreferLatin);
    MiscUtil::setImeMode(&edit, 3);
    EXPECT_TRUE(edit.testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_FALSE(edit.inputMethodHints() & (Qt::ImhPreferLatin | Qt::ImhNoPredictiveText));
}

TEST(MiscUtilWidgets, WaitCursorStacksAndTablesEnableWithRows)
{
    // Qt keeps override cursors on a stack, so two calls with true need two with false. After the
    // first false the wait cursor must still be showing.
    MiscUtil::setWaitCursor(true);
    MiscUtil::setWaitCursor(true);
    MiscUtil::setWaitCursor(false);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    MiscUtil::setWaitCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    MiscUtil::setWaitCursor(false);   // nothing left to remove

    QTableWidget table(0, 2);
    MiscUtil::enableIfRows(&table);
    EXPECT_FALSE(table.isEnabled());
    table.setRowCount(1);
    MiscUtil::enableIfRows(&table);
    EXPECT_TRUE(table.isEnabled());
}

TEST_F(MiscUtilFiles, ScreenShotOfTheProgramsOwnWindowsIntoTemp)
{
    QWidget a, b;
    a.setGeometry(10, 20, 200, 100);
    b.setGeometry(300, 50, 100, 150);
    a.show();
    b.show();
    // The windows must be on screen before the picture is taken, or their frames and contents
    // might not be settled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&a));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b));
    MiscUtil::saveScreenShot("../temp/hardcopy.jpeg", "JPEG");
    const QString path = kaldor::resolvePath("../TEMP/hardcopy.jpeg");
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    const QImage image(path);
    // The picture covers the rectangle around both windows. Without frames that is x 10 to 400 and
    // y 20 to 200, or 390 by 180.
    const QRect area = a.frameGeometry().united(b.frameGeometry());
    EXPECT_EQ(image.size(), area.size());
    // Elsewhere than ../TEMP/ nothing is written.
    MiscUtil::saveScreenShot("../other/x.jpeg", "JPEG");
    EXPECT_FALSE(QFile::exists(kaldor::resolvePath("../other/x.jpeg")));
    // The file name is kept and only the folder is replaced, so the picture asked for in ../other
    // ends up in ../TEMP.
    EXPECT_TRUE(QFile::exists(kaldor::resolvePath("../TEMP/x.jpeg")));
    EXPECT_TRUE(bringToForeground(&b));
    b.showMinimized();
    EXPECT_TRUE(bringToForeground(&b));
    EXPECT_FALSE(bringToForeground(nullptr));
}

TEST_F(MiscUtilFiles, MessageBoxGoesThroughTheSeam)
{
    MiscUtil::messageBox(QMessageBox::Critical, "Caption", u("テキスト"));
    MiscUtil::messageBox(QMessageBox::Information, "Caption", "Other");
    // The fixture collects the message texts in the order of the calls, without the captions.
    EXPECT_EQ(fx.texts, QStringList({u("テキスト"), "Other"}));
}

TEST(ValidatorFactory, OneSharedValidatorPerText)
{
    auto* f = CRegExpValidatorFactory::instance();
    EXPECT_EQ(f, CRegExpValidatorFactory::instance());
    // The pattern text is the key: the same text must give the same object, another text a
    // different one.
    QRegularExpressionValidator* v = f->validator("([a-z]|[A-Z]|[0-9]|[ ])+");
    EXPECT_EQ(v, f->validator("([a-z]|[A-Z]|[0-9]|[ ])+"));
    EXPECT_NE(v, f->validator("[a-z]+"));
    QString text = "ABC";
    int pos = 0;
    EXPECT_NE(f->validator("[a-z]+")->validate(text, pos), QValidator::Acceptable);   // case-sensitive
    text = "abc";
    EXPECT_EQ(f->validator("[a-z]+")->validate(text, pos), QValidator::Acceptable);
    text = "ab1";   // the whole text must match
    EXPECT_NE(f->validator("[a-z]+")->validate(text, pos), QValidator::Acceptable);
}

TEST(KeyGrabber, InputDuringAndShortlyAfterAScreenChangeIsLost)
{
    QWidget window;
    auto* edit = new QLineEdit(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    edit->setFocus();
    // The native window exists only once the widget has been shown. Sending events to it takes
    // them through the application's dispatch to the focus widget, as real input would go, instead
    // of straight to the edit.
    QWindow* handle = window.windowHandle();
    QTest::keyClick(handle, Qt::Key_A);
    EXPECT_EQ(edit->text(), QString("a"));

    KeyGrabberWidget::startGrab();
    EXPECT_TRUE(KeyGrabberWidget::grabBusy());
    QTest::keyClick(handle, Qt::Key_B);
    QTest::mouseClick(handle, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    KeyGrabberWidget::endGrab(&window);
    QTest::keyClick(handle, Qt::Key_C);   // within the 200 ms
    EXPECT_EQ(edit->text(), QString("a"));
    // The extra 100 ms lets the release timer run before the state is checked.
    QTest::qWait(KeyGrabberWidget::releaseDelayMs + 100);
    EXPECT_FALSE(KeyGrabberWidget::grabBusy());
    QTest::keyClick(handle, Qt::Key_D);
    // B and C are missing for good: input during the grab is discarded, not held back and
    // delivered later.
    EXPECT_EQ(edit->text(), QString("ad"));
}

// --- program properties ------------------------------------------------------

TEST_F(MiscUtilFiles, ApplicationTitleIconAndVersion)
{
    EXPECT_EQ(SystemProperties::getApplicationTitle(), u("カルドル電子カタログシステム"));
    const QPixmap icon = SystemProperties::applicationIcon();
    EXPECT_EQ(icon.size(), QSize(16, 16));
    EXPECT_FALSE(SystemProperties::getScreenDefaults().applicationIcon.isNull());

    fx.text("C:/KALDOR/DOVO/VERSION.ini", "9.9.9\n");   // the fallback; the working folder's wins
    fx.text("./VERSION.INI", "3.1.4 (2024)\r\nsecond line\r\n");
    // Only the first line counts, without its carriage return.
    EXPECT_EQ(SystemProperties::getVersion(), QString("3.1.4 (2024)"));
    fx.text("./VERSION.INI", "changed\n");
    EXPECT_EQ(SystemProperties::getVersion(), QString("3.1.4 (2024)"));   // read once
}

TEST(SystemPropertiesDeath, MissingVersionFileEndsTheProgram)
{
    // The threadsafe style starts the test program anew for the child. A plain fork would inherit
    // a version already read by an earlier test, and getVersion would not look for the file.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            InstallFixture fx;
            SystemProperties::getVersion();
        },
        ::testing::ExitedWithCode(1), "");
}

// CDAreaVer chooses both the section and the prefix, so 1 reads DatasetSA01 and gives EU. The date
// is the fourth comma-separated field; if it is absent or has seven digits instead of eight, the
// text is empty.
TEST_F(MiscUtilFiles, DataVersionText)
{
    struct Case {
        const char* ini;
        const char* text;
    } cases[] = {
        {"[ENVSET]\nSystemENV=1\nCDAreaVer=1\n[DatasetSA01]\nA1=,D,HD,20240315\n", "EU:20240315"},
        {"[ENVSET]\nSystemENV=1\nCDAreaVer=3\n[DatasetSA03]\nA2=,D,HD,20240315\n", "US:20240315"},
        {"[ENVSET]\nSystemENV=1\nCDAreaVer=1\nPkgKBN=1\n[DatasetSA01]\nA1=,D,HD,20240315\n", "EU:20240315"},
        {"[ENVSET]\nSystemENV=1\nCDAreaVer=1\n[DatasetSA01]\nA1=,D,HD\n", ""},
        {"[ENVSET]\nSystemENV=1\nCDAreaVer=1\n[DatasetSA01]\nA1=,D,HD,2024031\n", ""},
        {"[ENVSET]\nSystemENV=1\nCDAreaVer=1\n", ""},
    };
    for (const Case& c : cases) {
        fx.ini(c.ini);
        // The reset comes after the ini is written, so that each case is answered from its own
        // file and not from settings loaded for the case before.
        setAppSettings(nullptr);
        EXPECT_EQ(SystemProperties::dataVersionText(), QString(c.text)) << c.ini;
    }

    // A satellite delivery: the dates of its information files, new or old.
    qputenv("KALDOR_TODAY", "20240401");
    fx.drive('D');
    fx.ini("[ENVSET]\nSystemENV=1\nCDAreaVer=4\n[DatasetSA04]\nQZ=,D,HD,20240322\nA1=,D,HD,20240322\n");
    fx.text("D:/kaldor/qemdata/info.ini", "[Information]\nDate=20240322\nNewOldHanteiDate=30\n");
    fx.text("D:/kaldor/qemdata/infoZW.ini", "[Information]\nDate=20240302\nNewOldHanteiDate=30\n");
    setAppSettings(nullptr);
    EXPECT_EQ(SystemProperties::dataVersionText(), QString(" CA:20240322(NEW) ZW:20240302(OLD)"));
    // Removed so that later tests do not run with the fixed day.
    qunsetenv("KALDOR_TODAY");
}

} // namespace
