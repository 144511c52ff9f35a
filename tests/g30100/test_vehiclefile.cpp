// Vehicle files: F12 writes the vehicle, F11 calls it back (overseas
// package), in both layouts; refused files, unreadable and unwritable
// files, what is not a file; the package's set in either screen language;
// the copies of a recalled saved search on F10.
#include "VehicleInputFixture.h"
#include "../common/SysFault.h"
#include "../qemsetup/SmallDisk.h"

#include "CommonData.h"

#include "Codec.h"
#include "LanguageSwitch.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Area = DemoScreens::Area;
using kaldor::Dialogs;

class VehicleFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(v.open());
        ASSERT_TRUE(v.activate());
    }

    // The next file dialog answers with the path (relative to the program
    // folder) and the filter.
    void answerFile(const QString& relative, const QString& filter = QString())
    {
        const QString path = v.demo.path(relative);
        v.demo.answer = [path, filter](const Dialogs::Request& r) {
            Dialogs::Reply reply;
            reply.answer = Dialogs::Answer::Ok;
            if (r.kind == Dialogs::Kind::OpenFile || r.kind == Dialogs::Kind::SaveFile) {
                reply.path = path;
                reply.selectedFilter = filter;
            }
            return reply;
        };
    }

    // A vehicle of the demonstration catalogue found by its frame number,
    // typed as the clerk types it, with colour, trim and memo typed after.
    void fillVehicle(const QString& memo)
    {
        typeInto("IN001", QStringLiteral("KE30"));
        VehicleInput::pressKey(Qt::Key_Return);
        ASSERT_EQ(VehicleInput::focusName(), QStringLiteral("IN002"));
        VehicleInput::type(QStringLiteral("3001234"));
        VehicleInput::pressKey(Qt::Key_Return);
        ASSERT_TRUE(G3010XCtrl::isFixedInput(v.edit("IN003"))) << qPrintable(v.message());
        typeInto("IN009", memo);
    }
    void typeInto(const char* name, const QString& keys)
    {
        QLineEdit* e = v.edit(name);
        QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(4, e->height() / 2));
        ASSERT_EQ(VehicleInput::focusName(), QLatin1String(name));
        VehicleInput::type(keys);
    }

    QByteArray read(const QString& relative) const
    {
        QFile f(v.demo.path(relative));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void write(const QString& relative, const QByteArray& bytes)
    {
        QFile f(v.demo.path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    VehicleInput v{Area::EU};
};

} // namespace

TEST_F(VehicleFile, SavedAndCalledBackInBothLayouts)
{
    struct Case {
        const char* name;
        const char* filter;
        const char* file;
    } cases[] = {{"../SAVE/car", "保存ファイル (*.txt)", "../SAVE/car.txt"},
                 {"../SAVE/car2", "保存ファイル (*.csv)", "../SAVE/car2.csv"}};
    // Commas and quotes in the memo survive the CSV layout.
    const QString memo = QStringLiteral("left \"front\", rear");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fillVehicle(memo);
        answerFile(QLatin1String(c.name), QString::fromUtf8(c.filter));
        v.fkey(12);
        const QByteArray bytes = read(QLatin1String(c.file));
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_FALSE(bytes.contains('\n'));
        const QString line = kaldor::decode8(bytes);
        if (QLatin1String(c.file).endsWith(QLatin1String(".txt"))) {
            EXPECT_EQ(line.size(), 225);
            // The designation the frame search wrote, with its padding blank.
            EXPECT_EQ(line.mid(0, 17), QStringLiteral("WK1KE30EA 3001234"));
            EXPECT_EQ(line.mid(94, 6), QStringLiteral("202102"));
            EXPECT_EQ(line.mid(100, 10), QStringLiteral("1.2TSI    "));
        } else {
            EXPECT_TRUE(line.startsWith(QStringLiteral("\"WK1KE30EA 3001234\",\"KE30   \",\"3001234\",\"5501E1\"")))
                << qPrintable(line);
            EXPECT_TRUE(line.contains(QStringLiteral("\"left \"\"front\"\", rear\",\"2021\",\"02\"")))
                << qPrintable(line);
        }

        v.fkey(1);
        EXPECT_TRUE(v.edit("IN001")->text().isEmpty());
        // The designation of the file is searched again: the vehicle comes
        // from the catalogue, the memo from the file.
        answerFile(QLatin1String(c.file));
        v.fkey(11);
        EXPECT_EQ(v.edit("IN003")->text(), QStringLiteral("WK1KE30EA 3001234"));
        for (const char* n : {"IN001", "IN002", "IN003", "IN004", "IN006"})
            EXPECT_TRUE(G3010XCtrl::isFixedInput(v.edit(n))) << n;
        EXPECT_EQ(v.edit("IN001")->text().trimmed(), QStringLiteral("KE30"));
        EXPECT_EQ(v.edit("IN002")->text(), QStringLiteral("3001234"));
        EXPECT_EQ(v.edit("IN004")->text(), QStringLiteral("5501E1"));
        EXPECT_EQ(v.edit("IN006")->text().trimmed(), QStringLiteral("KE30-EUA"));
        EXPECT_EQ(v.edit("IN007")->text(), QStringLiteral("LA7"));
        EXPECT_EQ(v.edit("IN009")->text(), line.size() == 225 ? memo.left(30) : memo);
        EXPECT_EQ(v.w<QSpinBox>("LS003")->value(), 2021);
        EXPECT_EQ(v.w<QSpinBox>("LS004")->value(), 2);
        EXPECT_EQ(v.w<QLabel>("LB007_NOBG")->text(), QStringLiteral("6MT  "));
        EXPECT_TRUE(CommonData::instance()->vehicleFilePath.isEmpty());
        v.fkey(1);
    }
}

TEST_F(VehicleFile, WesternLettersOfTheMemoComeBackAsTyped)
{
    // Typed key by key; 30 bytes in the TXT layout, which Latin-1 gives one
    // byte each.
    const QString memo = QStringLiteral("Müller Straße é ñ ø");
    const QByteArray memoBytes = QByteArray("M\xfc" "ller Stra\xdf" "e \xe9 \xf1 \xf8");
    for (const char* file : {"../SAVE/u.csv", "../SAVE/u.txt"}) {
        SCOPED_TRACE(file);
        fillVehicle(memo);
        ASSERT_EQ(v.edit("IN009")->text(), memo);
        answerFile(QLatin1String(file), QLatin1String(QLatin1String(file).endsWith(QLatin1String(".txt")) ? "(*.txt)" : "(*.csv)"));
        v.fkey(12);
        const QByteArray bytes = read(QLatin1String(file));
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_FALSE(bytes.contains('?'));
        if (QLatin1String(file).endsWith(QLatin1String(".txt"))) {
            EXPECT_EQ(bytes.size(), 225);
            EXPECT_EQ(bytes.mid(64, 30), memoBytes + QByteArray(30 - memoBytes.size(), ' '));
            EXPECT_EQ(bytes.mid(94, 6), QByteArray("202102"));
        } else {
            EXPECT_TRUE(bytes.contains("\"" + memoBytes + "\",\"2021\",\"02\"")) << bytes.constData();
        }
        v.fkey(1);
        ASSERT_TRUE(v.edit("IN009")->text().isEmpty());
        answerFile(QLatin1String(file));
        v.fkey(11);
        EXPECT_EQ(v.edit("IN006")->text().trimmed(), QStringLiteral("KE30-EUA"));
        EXPECT_EQ(v.edit("IN009")->text(), memo);
        v.fkey(1);
    }
}

TEST_F(VehicleFile, ACharacterTheFileCannotKeepIsRefusedWithAMessage)
{
    fillVehicle(QStringLiteral("Ca\u20acb\u0151"));
    // The euro sign and the Hungarian o are not in the file's codec.
    EXPECT_EQ(v.edit("IN009")->text(), QStringLiteral("Cab"));
    // The message names the character as typed.
    EXPECT_EQ(v.message(), VehicleInput::text("ME301023").replace(QStringLiteral("%1"), QStringLiteral("\u0151")));
    // A value that came in some other way is refused at the save, and no
    // file is written.
    v.ctrl->linkMemo.clear();
    v.edit("IN009")->clear();
    v.edit("IN007")->setText(QStringLiteral("\u20ac"));
    answerFile(QStringLiteral("../SAVE/euro"), QStringLiteral("(*.csv)"));
    v.fkey(12);
    EXPECT_FALSE(QFile::exists(v.demo.path(QStringLiteral("../SAVE/euro.csv"))));
    EXPECT_TRUE(v.message().startsWith(VehicleInput::text("ME301023").left(10))) << qPrintable(v.message());
}

TEST_F(VehicleFile, SaveNamesFollowTheChosenFilter)
{
    struct Case {
        const char* name;
        const char* filter;
        const char* file;
        bool txt;
    } cases[] = {{"../SAVE/a", "(*.txt)", "../SAVE/a.txt", true},
                 {"../SAVE/b.TXT", "(*.txt)", "../SAVE/b.TXT", true},
                 {"../SAVE/c.txt", "(*.csv)", "../SAVE/c.txt.csv", false},
                 {"../SAVE/d.Csv", "(*.csv)", "../SAVE/d.Csv", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fillVehicle(QStringLiteral("m"));
        answerFile(QLatin1String(c.name), QLatin1String(c.filter));
        v.fkey(12);
        const QByteArray bytes = read(QLatin1String(c.file));
        ASSERT_FALSE(bytes.isEmpty());
        EXPECT_EQ(bytes.startsWith('"'), !c.txt);
    }
}

TEST_F(VehicleFile, FilesOfTheWrongFormAreRefused)
{
    const QString values32 = QStringLiteral("\"\",\"KE30\",\"3001234\"") + QStringLiteral(",\"\"").repeated(29);
    struct Case {
        const char* file;
        QByteArray content;
        bool taken;
    } cases[] = {
        // Written before quotes were doubled: the reader takes them as before.
        {"../SAVE/old.csv", (QStringLiteral("\"VIN\",\"KE30\",\"@3001234\",\"\",\"\",\"\",\"\",\"a,b\"")
                             + QStringLiteral(",\"\"").repeated(25)).toUtf8(),
         true},
        {"../SAVE/short.csv", values32.toUtf8(), false},
        {"../SAVE/two.csv", (values32 + QStringLiteral(",\"\"\r\nmore")).toUtf8(), false},
        {"../SAVE/short.txt", QByteArray(224, ' '), false},
        {"../SAVE/two.txt", QByteArray(225, ' ') + "\r\nX", false},
        // Frame models and serials name files: only letters, digits, "-" and "@".
        {"../SAVE/path.csv", (QStringLiteral("\"\",\"../X\",\"3001234\"") + QStringLiteral(",\"\"").repeated(30)).toUtf8(),
         false},
        // A designation may keep the blank before its serial, nothing else.
        {"../SAVE/designation.csv",
         (QStringLiteral("\"../A 3001234\",\"KE30\",\"3001234\"") + QStringLiteral(",\"\"").repeated(30)).toUtf8(), false},
        {"../SAVE/car.dat", QByteArray("x"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        write(QLatin1String(c.file), c.content);
        answerFile(QLatin1String(c.file));
        v.fkey(11);
        EXPECT_EQ(v.message() == VehicleInput::text("ME301006"), !c.taken) << qPrintable(v.message());
        EXPECT_EQ(v.edit("IN001")->text().isEmpty(), !c.taken);
        if (c.taken) {
            EXPECT_EQ(v.edit("IN002")->text(), QStringLiteral("3001234"));   // "@" removed
            EXPECT_EQ(v.edit("IN009")->text(), QStringLiteral("a,b"));
        }
        v.fkey(1);
    }
}

TEST_F(VehicleFile, AFileThatCannotBeReadOrWrittenIsReportedAndTheScreenStays)
{
    // A folder in place of the file cannot be read; a missing folder cannot
    // take the file.
    ASSERT_TRUE(QDir().mkpath(v.demo.path(QStringLiteral("../SAVE/folder.csv"))));
    answerFile(QStringLiteral("../SAVE/folder.csv"));
    v.fkey(11);
    ASSERT_FALSE(v.demo.boxes.isEmpty());
    EXPECT_TRUE(v.demo.boxes.last().startsWith(QStringLiteral("ME301020:"))) << qPrintable(v.demo.boxes.last());

    fillVehicle(QStringLiteral("m"));
    answerFile(QStringLiteral("../SAVE/none/car"), QStringLiteral("(*.csv)"));
    v.fkey(12);
    EXPECT_TRUE(v.demo.boxes.last().startsWith(QStringLiteral("ME301021:"))) << qPrintable(v.demo.boxes.last());
    EXPECT_TRUE(v.demo.boxes.last().contains(QStringLiteral("car.csv")));
    EXPECT_TRUE(v.ctrl->getWindowBase()->form()->isVisible());
    EXPECT_EQ(v.edit("IN001")->text().trimmed(), QStringLiteral("KE30"));

    // A missing file is passed over without a word.
    const int boxes = int(v.demo.boxes.size());
    answerFile(QStringLiteral("../SAVE/missing.csv"));
    v.fkey(11);
    EXPECT_EQ(v.demo.boxes.size(), boxes + 1);   // only the file dialog
}

// F12 onto a vehicle file that cannot be written: each write, flush, rename
// and folder flush of the save failed in turn (the calls the safe writer
// makes below ../SAVE, counted in a clean save; every one of them, as they
// are few) leaves the old file whole and nothing beside it, and the box
// says the file was not written; the screen keeps its vehicle.
TEST_F(VehicleFile, AFileWhoseWritesFailKeepsItsOldContents)
{
    kaldor::test::SysFaultInProcess fault;
    if (!fault.loaded())
        GTEST_SKIP() << "runs with the fault library preloaded (ctest)";
    const QString save = v.demo.path(QStringLiteral("../SAVE"));
    const QByteArray old = "\"OLD\",\"vehicle\"";
    write(QStringLiteral("../SAVE/car.csv"), old);
    fillVehicle(QStringLiteral("m"));
    answerFile(QStringLiteral("../SAVE/car.csv"), QStringLiteral("(*.csv)"));
    ASSERT_TRUE(fault.set(QLatin1Char('@') + save));
    v.fkey(12);
    QMap<QString, long> counts;
    for (const QString& call : {QStringLiteral("create"), QStringLiteral("write"), QStringLiteral("fsync"),
                                QStringLiteral("close"), QStringLiteral("rename")})
        counts[call] = fault.count(call);
    fault.clear();
    const QByteArray saved = read(QStringLiteral("../SAVE/car.csv"));
    ASSERT_TRUE(saved.startsWith("\"WK1KE30EA 3001234\"")) << saved.constData();
    EXPECT_GE(counts.value(QStringLiteral("fsync")), 2) << "the file and its folder";
    EXPECT_GE(counts.value(QStringLiteral("rename")), 1);

    const QString name = QDir::toNativeSeparators(v.demo.path(QStringLiteral("../SAVE/car.csv")));
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        for (int n : kaldor::test::sysFaultPlaces(it.value(), 16)) {
            SCOPED_TRACE(QStringLiteral("%1#%2").arg(it.key()).arg(n).toStdString());
            write(QStringLiteral("../SAVE/car.csv"), old);
            v.demo.boxes.clear();
            ASSERT_TRUE(fault.set(kaldor::test::sysFault(it.key(), n, QStringLiteral("EIO"), save)));
            v.fkey(12);
            ASSERT_TRUE(fault.hit());
            fault.clear();
            EXPECT_EQ(read(QStringLiteral("../SAVE/car.csv")), old);
            EXPECT_EQ(QDir(save).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("car.csv")});
            ASSERT_FALSE(v.demo.boxes.isEmpty());
            EXPECT_EQ(v.demo.boxes.last(),
                      QStringLiteral("ME301021:") + VehicleInput::text("ME301021").replace(QStringLiteral("%1"), name));
            EXPECT_EQ(v.edit("IN001")->text().trimmed(), QStringLiteral("KE30"));
            EXPECT_EQ(v.edit("IN009")->text(), QStringLiteral("m"));
        }
    }
}

// A new name on a drive that is full to the byte: the box, and no file.
TEST_F(VehicleFile, ANewFileOnAFullDriveIsNotLeftEmpty)
{
    SmallDisk disk;
    const QString save = v.demo.path(QStringLiteral("../SAVE"));
    if (const QString why = disk.mountTmpfs(save, 64 * 1024); !why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    ASSERT_TRUE(SmallDisk::fillUpTo(save, 0));
    fillVehicle(QStringLiteral("m"));
    answerFile(QStringLiteral("../SAVE/new"), QStringLiteral("(*.txt)"));
    v.fkey(12);
    ASSERT_FALSE(v.demo.boxes.isEmpty());
    EXPECT_TRUE(v.demo.boxes.last().startsWith(QStringLiteral("ME301021:"))) << qPrintable(v.demo.boxes.last());
    EXPECT_EQ(QDir(save).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral(".filler")});
    EXPECT_EQ(v.edit("IN001")->text().trimmed(), QStringLiteral("KE30"));
}

// Something other than a file under a vehicle file's name: F11 says so at
// once, without opening it (a pipe would wait for a writer), and the screen
// keeps the vehicle it shows. The message shows the name as it is.
TEST_F(VehicleFile, APipeAFolderOrADeviceIsRefusedAtOnceAndTheScreenKeepsItsVehicle)
{
    ASSERT_EQ(::mkfifo(QFile::encodeName(v.demo.path(QStringLiteral("../SAVE/fifo.csv"))).constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkpath(v.demo.path(QStringLiteral("../SAVE/Müller.csv"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), v.demo.path(QStringLiteral("../SAVE/zero.txt"))));
    // Should the pipe be opened all the same, a writer comes after a while
    // and ends the wait, and the test fails instead of hanging; it is let go
    // as soon as the test ends.
    struct Writer {
        std::mutex m;
        std::condition_variable ended;
        bool done = false;
        std::thread thread;
        ~Writer()
        {
            {
                std::lock_guard<std::mutex> lock(m);
                done = true;
            }
            ended.notify_one();
            thread.join();
        }
    } writer;
    const QByteArray fifo = QFile::encodeName(v.demo.path(QStringLiteral("../SAVE/fifo.csv")));
    writer.thread = std::thread([&writer, fifo] {
        std::unique_lock<std::mutex> lock(writer.m);
        if (writer.ended.wait_for(lock, std::chrono::seconds(20), [&writer] { return writer.done; }))
            return;
        const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            (void)::write(fd, "x\n", 2);
            ::close(fd);
        }
    });
    fillVehicle(QStringLiteral("m"));
    for (const char* file : {"../SAVE/fifo.csv", "../SAVE/Müller.csv", "../SAVE/zero.txt"}) {
        SCOPED_TRACE(file);
        v.demo.boxes.clear();
        answerFile(QString::fromUtf8(file));
        QElapsedTimer clock;
        clock.start();
        v.fkey(11);
        EXPECT_LT(clock.elapsed(), 10000);
        ASSERT_EQ(v.demo.boxes.size(), 2);   // the file dialog, the message
        const QString name = QDir::toNativeSeparators(v.demo.path(QString::fromUtf8(file)));
        EXPECT_EQ(v.demo.boxes.last(),
                  QStringLiteral("ME301020:") + VehicleInput::text("ME301020").replace(QStringLiteral("%1"), name));
        EXPECT_EQ(v.edit("IN001")->text().trimmed(), QStringLiteral("KE30"));
        EXPECT_TRUE(G3010XCtrl::isFixedInput(v.edit("IN003")));
        EXPECT_EQ(v.edit("IN009")->text(), QStringLiteral("m"));
        EXPECT_TRUE(CommonData::instance()->vehicleFilePath.isEmpty());
    }
}

// The package decides the set of the memo in the vehicle files (F11 and
// F12 are the overseas package's), whatever the screen language: a tree
// with Japanese screens keeps the Western letters, writes them as its
// English screens do and reads back what they wrote.
TEST(VehicleFileCodec, TheFilesOfThePackageReadBackUnchangedInEitherLanguage)
{
    const QByteArray bytes("Se\xf1or N\xfa\xf1" "ez");
    for (const char* ini : {"[ENVSET]\r\nScreenLANG=02\r\n", ""}) {
        SCOPED_TRACE(ini);
        VehicleInput v(Area::EU, QByteArray(ini));
        ASSERT_TRUE(v.open());
        ASSERT_TRUE(v.activate());
        ASSERT_EQ(CLanguageSwitch::instance()->language(), QLatin1String(*ini ? "02" : "01"));
        // A file that the English screens wrote.
        QFile old(v.demo.path(QStringLiteral("../SAVE/old.csv")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("\"\",\"KF40\",\"501300\",\"\",\"\",\"\",\"\",\"" + bytes + "\"" + QByteArray(",\"\"").repeated(25));
        old.close();
        v.demo.answer = [&v](const kaldor::Dialogs::Request&) {
            kaldor::Dialogs::Reply reply;
            reply.answer = kaldor::Dialogs::Answer::Ok;
            reply.path = v.demo.path(QStringLiteral("../SAVE/old.csv"));
            return reply;
        };
        v.fkey(11);
        EXPECT_EQ(v.edit("IN001")->text().trimmed(), QStringLiteral("KF40"));
        EXPECT_EQ(v.edit("IN009")->text(), QStringLiteral("Señor Núñez"));
        v.fkey(1);

        // Typed and saved, then called back.
        v.edit("IN001")->setText(QStringLiteral("KF40"));
        v.edit("IN002")->setText(QStringLiteral("501300"));
        QTest::mouseClick(v.w<QPushButton>("BT001"), Qt::LeftButton);
        (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        ASSERT_TRUE(G3010XCtrl::isFixedInput(v.edit("IN002"))) << qPrintable(v.message());
        QLineEdit* memo = v.edit("IN009");
        QTest::mouseClick(memo, Qt::LeftButton, Qt::NoModifier, QPoint(4, memo->height() / 2));
        ASSERT_EQ(VehicleInput::focusName(), QStringLiteral("IN009"));
        VehicleInput::type(QStringLiteral("Señor Núñez"));
        ASSERT_EQ(memo->text(), QStringLiteral("Señor Núñez")) << qPrintable(v.message());

        const QString path = v.demo.path(QStringLiteral("../SAVE/car.csv"));
        v.demo.answer = [path](const kaldor::Dialogs::Request&) {
            kaldor::Dialogs::Reply reply;
            reply.answer = kaldor::Dialogs::Answer::Ok;
            reply.path = path;
            reply.selectedFilter = QStringLiteral("(*.csv)");
            return reply;
        };
        v.fkey(12);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().contains("\"" + bytes + "\","));
        f.close();
        v.fkey(1);
        ASSERT_TRUE(memo->text().isEmpty());
        v.fkey(11);
        EXPECT_EQ(v.edit("IN001")->text().trimmed(), QStringLiteral("KF40"));
        EXPECT_EQ(v.edit("IN009")->text(), QStringLiteral("Señor Núñez"));
    }
}

TEST_F(VehicleFile, RecalledSavedSearchIsSavedOnlyWhenItsCopiesAreMade)
{
    CommonData* data = CommonData::instance();
    for (bool withFiles : {false, true}) {
        SCOPED_TRACE(withFiles);
        if (withFiles) {
            write(QStringLiteral("../TEMP/SRCH_07.hwk"), "h");
            write(QStringLiteral("../TEMP/SRCH_07.swk"), "s");
        }
        v.edit("IN004")->setText(QStringLiteral("EUA001"));
        v.ctrl->setInputEditable(v.edit("IN004"), false);
        data->modelCandidates = {QEM_ShakataJohoRec()};
        data->savedDataState = 3;
        data->savedDataName = QStringLiteral("SRCH");
        data->savedDataNumber = 7;
        v.demo.boxes.clear();
        v.fkey(10);
        if (withFiles) {
            EXPECT_EQ(data->savedDataState, 2);
            EXPECT_EQ(read(QStringLiteral("../SAVE/SRCH_07.hwk")), QByteArray("h"));
            EXPECT_EQ(read(QStringLiteral("../SAVE/SRCH_07.swk")), QByteArray("s"));
        } else {
            EXPECT_EQ(data->savedDataState, 3);
            ASSERT_FALSE(v.demo.boxes.isEmpty());
            EXPECT_TRUE(v.demo.boxes.first().startsWith(QStringLiteral("ME301022:")));
        }
        data->savedDataState = 1;
        // F10 went on to the search route: back to the vehicle input.
        if (WindowBase* route = v.demo.screen(QStringLiteral("G30200")); route && route->getForm()->isVisible())
            VehicleInput::pressKey(Qt::Key_Escape);
    }
}

// The screen language changes the codec of the clerk's own files only:
// catalogue data read the same on a domestic tree in either language.
TEST(VehicleFileCodec, ADomesticTreeInTheOverseasLanguageShowsItsJapaneseCatalogueData)
{
    QStringList shown[2];
    int i = 0;
    for (const QByteArray& ini : {QByteArray(), QByteArray("[ENVSET]\r\nScreenLANG=01\r\n")}) {
        SCOPED_TRACE(ini.constData());
        VehicleInput v(Area::JP, ini);
        ASSERT_TRUE(v.open());
        ASSERT_NE(CLanguageSwitch::instance(), nullptr);
        EXPECT_EQ(CLanguageSwitch::instance()->language(), QLatin1String(ini.isEmpty() ? "02" : "01"));
        EXPECT_EQ(kaldor::encode8(QStringLiteral("ア")), QByteArray("\x83\x41"));
        EXPECT_EQ(kaldor::encodeClerkText(QStringLiteral("ア")), QByteArray("\x83\x41"));
        v.edit("IN001")->setText(QStringLiteral("KA10"));
        v.edit("IN002")->setText(QStringLiteral("1004567"));
        QTest::mouseClick(v.w<QPushButton>("BT001"), Qt::LeftButton);
        (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        ASSERT_TRUE(G3010XCtrl::isFixedInput(v.edit("IN006"))) << qPrintable(v.message());
        for (const char* n : {"LB030_NOBG", "LB003_NOBG", "LB004_NOBG", "LB005_NOBG", "LB006_NOBG"})
            shown[i] << v.w<QLabel>(n)->text();
        ++i;
    }
    EXPECT_EQ(shown[1], shown[0]);
    // The car name is Japanese text of the catalogue.
    EXPECT_TRUE(std::any_of(shown[1].first().begin(), shown[1].first().end(),
                            [](QChar c) { return c.unicode() >= 0x3000; }))
        << qPrintable(shown[1].first());
}
