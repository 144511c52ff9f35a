// The data set-up G90200 with the calls that change the disk failing beneath
// the program (the suite's fault library): the main catalogue A1 set up
// again over its area, and the frame number data F2 copied over its folder,
// each with every kind of call failed in turn, and the recovery of a run
// killed with each of its calls failed in turn. After the next start the
// data folder and DOZIRO.INI are both the old or both the new ones, byte for
// byte, the box or the log says which, and no journal, marker or temporary
// file is left.
#include "G90200Fixture.h"

#include "SetupDriver.h"
#include "TreeSnapshot.h"

#include "../common/SysFault.h"

using kaldor::test::sysFault;
using kaldor::test::sysFaultErrorFor;

namespace {

using Tree = QMap<QString, QByteArray>;


// What a set-up changes: the data folder, the settings file and its copy,
// and the log folder (journals, the set-up's log).
struct State {
    Tree data, log;
    QByteArray ini, backup;
    bool operator==(const State& o) const { return data == o.data && ini == o.ini && backup == o.backup; }
};

class G90200FaultTest : public G90200Test {
protected:
    void SetUp() override
    {
        G90200Test::SetUp();
        counts = root + QStringLiteral("/counts.txt");
    }
    QString qemdata() const { return root + QStringLiteral("/kaldor/qemdata"); }
    QString logFolder() const { return root + QStringLiteral("/kaldor/log"); }
    QString below() const { return root + QStringLiteral("/kaldor"); }

    State state() const
    {
        return {treeOf(qemdata()), treeOf(logFolder()), read(QStringLiteral("DOZIRO.INI")),
                read(QStringLiteral("DOZIRO.BAK"))};
    }
    static void put(const QString& folder, const Tree& tree)
    {
        kaldor::removeTree(folder);
        QDir().mkpath(folder);
        for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
            if (it.value() == "<folder>")
                QDir().mkpath(folder + QLatin1Char('/') + it.key());
            else
                writeAt(folder + QLatin1Char('/') + it.key(), it.value());
        }
    }
    void restore(const State& s)
    {
        put(qemdata(), s.data);
        put(logFolder(), s.log);
        write(QStringLiteral("DOZIRO.INI"), s.ini);
        write(QStringLiteral("DOZIRO.BAK"), s.backup);
    }

    // The main catalogue A1 of area 日本 set up again from a newer CD over
    // the usual layout (its target is the local data folder).
    void mainCatalogue()
    {
        ini("[DatasetSA04]\r\nA1=D,C,HD,20240401\r\nA2=D,C,HD,20240601\r\n");
        insertCd("A1", "J", "20240501");
        cdFile("DOVO/PGM/VERSION.INI", "5 20 01\r\n");
        cdFile("shamei.dat", "new names");
        for (int i = 0; i < 4; ++i)
            cdFile(QStringLiteral("SECT/s%1.dat").arg(i), QByteArray(3000, char('a' + i)));
        cdFile("image/pic.ioc", "new picture");
        cdFile("bunzkr.dat", "new index");
        writeAt(data("JP/shamei.dat"), "old names");
        writeAt(data("JP/SECT/s0.dat"), "old s0");
        writeAt(data("JP/SECT/old.dat"), "old section");
        writeAt(data("JP/A1/cdinfo.ini"), "[CD_label]\nCdNo=A1\nDate=20240401\n");
        writeAt(data("EU/other.dat"), "another area");
    }
    // Frame number data replaced and joined file by file in place.
    void frameNumbers()
    {
        ini("[FDatasetSA0]\r\nF2=D,C,HD,20230101\r\n");
        insertCd("F2", "J", "20240101");
        cdFile("NewCD.DAT", "");
        cdFile("FRAME/a.dat", "new a");
        cdFile("FRAME/sub/c.dat", "new c");
        cdFile("FRAME/newdir/n.dat", "new n");
        writeAt(data("FL/DM/a.dat"), "old a");
        writeAt(data("FL/DM/keep.dat"), "not on the CD");
        writeAt(data("FL/DM/sub/c.dat"), "old c");
    }
    void ini(const QByteArray& datasets)
    {
        G90200Test::ini(datasets);
        write(QStringLiteral("DOZIRO.INI"), read(QStringLiteral("DOZIRO.INI")).replace("\r\n", "\n").replace("\n", "\r\n"));
        write(QStringLiteral("DOZIRO.BAK"), read(QStringLiteral("DOZIRO.INI")));
    }
    QStringList leftOver() const
    {
        QStringList out = QDir(logFolder()).entryList({QStringLiteral("*.jnl")}, QDir::Files);
        if (QFileInfo::exists(data(QStringLiteral("qemsys.loc"))))
            out << QStringLiteral("qemsys.loc");
        return out;
    }
    QMap<QString, long> countedCalls(SetupDriver& driver, const QStringList& args)
    {
        QFile::remove(counts);
        driver.setEnvironment(kaldor::test::withSysFault(QProcessEnvironment(), "@" + below(), counts, "setup_driver"));
        EXPECT_TRUE(driver.go(args)) << driver.errors().toStdString();
        driver.setEnvironment(QProcessEnvironment());
        return kaldor::test::sysFaultCounts(counts, "setup_driver");
    }
    // The start after the one that failed, on a sound drive: what it
    // leaves is the old state or the new one, and the box of the failed
    // start or the log says which.
    void expectOldOrNew(SetupDriver& driver, const std::string& boxes, bool committed)
    {
        const bool logStruck = driver.errors().contains("qemsetup.log");
        const bool toldDone = boxes.find("MB902102") != std::string::npos;
        const bool toldKept = boxes.find("MG902003") != std::string::npos
                              || boxes.find("ME902108") != std::string::npos;
        const bool toldPending = boxes.find("ME902109") != std::string::npos;
        // A box that says the old data could not be put back only with the
        // journal that puts it back at the next start.
        if (toldPending) {
            EXPECT_FALSE(leftOver().isEmpty()) << "ME902109 with nothing left to put back";
        }
        ASSERT_TRUE(driver.go({QStringLiteral("open")})) << driver.errors().toStdString();
        const State now = state();
        const bool isNew = now == after;
        EXPECT_TRUE(isNew || now == before) << describe(now.data) << "\n" << now.ini.toStdString();
        if (toldDone || committed) {
            EXPECT_TRUE(isNew) << "the new data told or committed";
        }
        if (toldKept || toldPending) {
            EXPECT_FALSE(isNew) << "the old data told";
        }
        if (!toldDone && !toldKept && !logStruck) {
            const QByteArray log = read(QStringLiteral("../log/qemsetup.log"));
            EXPECT_TRUE(log.contains(isNew ? "the new data was completed" : "the previous data was put back"))
                << boxes << "\n" << log.toStdString();
        }
        EXPECT_EQ(leftOver(), QStringList());
    }

    // Each kind of call of a clean run failed at the places chosen (every
    // one up to limit of its kind, else its first, last and a spread).
    void eachCallOfTheRun(const QStringList& args, int limit)
    {
        SetupDriver driver(prog);
        const QMap<QString, long> calls = countedCalls(driver, args);
        ASSERT_EQ(driver.boxIds(), "MB902003 MB902102");
        after = state();
        ASSERT_FALSE(after == before);
        int hits = 0;
        for (auto it = calls.cbegin(); it != calls.cend(); ++it) {
            for (const int n : kaldor::test::sysFaultPlaces(it.value(), limit)) {
                const QString f = sysFault(it.key(), n, sysFaultErrorFor(it.key()), below());
                SCOPED_TRACE(f.toStdString());
                restore(before);
                driver.setEnvironment(kaldor::test::withSysFault(QProcessEnvironment(), f, QString(), "setup_driver"));
                ASSERT_TRUE(driver.go(args)) << driver.errors().toStdString();
                driver.setEnvironment(QProcessEnvironment());
                ASSERT_TRUE(driver.errors().contains("sys-fault:")) << driver.errors().toStdString();
                ++hits;
                expectOldOrNew(driver, driver.boxIds(), false);
                if (HasFailure())
                    return;
            }
        }
        EXPECT_GT(hits, 15);
    }
    // The run killed at each seam, then the next start's recovery with
    // each of its calls failed in turn.
    void eachCallOfTheRecovery(const QStringList& args, int limit)
    {
        SetupDriver driver(prog);
        ASSERT_TRUE(driver.go(args)) << driver.errors().toStdString();
        after = state();
        for (const char* seam : {"setup-copied", "setup-committed"}) {
            const bool committed = QByteArray(seam) == "setup-committed";
            restore(before);
            ASSERT_TRUE(driver.go(args, QLatin1String(seam))) << driver.errors().toStdString();
            const State cut = state();
            const QMap<QString, long> calls = countedCalls(driver, {QStringLiteral("open")});
            for (auto it = calls.cbegin(); it != calls.cend(); ++it) {
                for (const int n : kaldor::test::sysFaultPlaces(it.value(), limit)) {
                    const QString f = sysFault(it.key(), n, sysFaultErrorFor(it.key()), below());
                    SCOPED_TRACE(std::string(seam) + ", recovery " + f.toStdString());
                    restore(cut);
                    driver.setEnvironment(kaldor::test::withSysFault(QProcessEnvironment(), f, QString(), "setup_driver"));
                    ASSERT_TRUE(driver.go({QStringLiteral("open")})) << driver.errors().toStdString();
                    driver.setEnvironment(QProcessEnvironment());
                    ASSERT_TRUE(driver.errors().contains("sys-fault:")) << driver.errors().toStdString();
                    expectOldOrNew(driver, std::string(), committed);
                    if (HasFailure())
                        return;
                }
            }
        }
    }

    QString counts;
    State before, after;
};

const QStringList kMainRun = {QStringLiteral("run"), QStringLiteral("TBL001"), QStringLiteral("0")};
const QStringList kFrameRun = {QStringLiteral("run"), QStringLiteral("TBL002"), QStringLiteral("0")};

} // namespace

// The loops fail each kind of call at most four times in a run (its first,
// its last and a spread between) and three times in a recovery.
TEST_F(G90200FaultTest, TheMainCatalogueWithEachCallFailing)
{
    mainCatalogue();
    before = state();
    eachCallOfTheRun(kMainRun, 4);
}

TEST_F(G90200FaultTest, TheFrameNumberCopyWithEachCallFailing)
{
    frameNumbers();
    before = state();
    eachCallOfTheRun(kFrameRun, 4);
}

TEST_F(G90200FaultTest, TheRecoveryOfAMainCatalogueRunWithEachCallFailing)
{
    mainCatalogue();
    before = state();
    eachCallOfTheRecovery(kMainRun, 3);
}

TEST_F(G90200FaultTest, TheRecoveryOfAFrameNumberRunWithEachCallFailing)
{
    frameNumbers();
    before = state();
    eachCallOfTheRecovery(kFrameRun, 3);
}

TEST_F(G90200FaultTest, AFailureBeforeOrAfterTheCopyTouchesNothingAndSaysSo)
{
    // The calls whose failure the loops above need not meet: the data
    // folder's lock cannot be made; the journal of the component cannot be
    // begun (its creation, first write or flush); the image data cannot
    // take the component's name after the copy. The box says that the
    // previous data is there (not that another program is busy, nor that
    // it could not be put back), and it is.
    mainCatalogue();
    before = state();
    SetupDriver driver(prog);
    const QString journal = logFolder() + QStringLiteral("/qemsetup-cd.jnl");
    const struct {
        const char* name;
        QString fault;
    } cases[] = {
        {"the lock", sysFault("create", 1, "ENOSPC", below() + QStringLiteral("/qemdata.lck"))},
        {"the journal's creation", sysFault("create", 1, "ENOSPC", journal)},
        {"the journal's first write", sysFault("write", 1, "ENOSPC", journal)},
        {"the journal's first flush", sysFault("fdatasync", 1, "EIO", journal)},
        // Its first rename below JP/A1 sets the old folder aside.
        {"the image data's rename", sysFault("rename", 2, "EROFS", data(QStringLiteral("JP/A1")))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restore(before);
        driver.setEnvironment(kaldor::test::withSysFault(QProcessEnvironment(), c.fault));
        ASSERT_TRUE(driver.go(kMainRun)) << driver.errors().toStdString();
        driver.setEnvironment(QProcessEnvironment());
        ASSERT_TRUE(driver.errors().contains("sys-fault:")) << driver.errors().toStdString();
        EXPECT_EQ(driver.boxIds(), "MB902003 MG902003");
        EXPECT_TRUE(state() == before) << describe(state().data);
        EXPECT_EQ(leftOver(), QStringList());
    }
}

TEST_F(G90200FaultTest, TheDatesOfASetUpAreOneWriteOfTheSettings)
{
    // The main catalogue from a CD older than the A2 set up after it: A1
    // gets the CD's date and A2 and the members after it (B1 ... B9) lose
    // theirs. All of them land in one replacement of DOZIRO.INI (with its
    // copy DOZIRO.BAK beside it), so that no moment, and no kill, finds A1
    // new beside an A2 still dated; the fault library counts the renames
    // onto the file in a clean run.
    mainCatalogue();
    before = state();
    SetupDriver driver(prog);
    QFile::remove(counts);
    driver.setEnvironment(kaldor::test::withSysFault(QProcessEnvironment(), "@" + path(QStringLiteral("DOZIRO.INI")),
                                                     counts, "setup_driver"));
    ASSERT_TRUE(driver.go(kMainRun)) << driver.errors().toStdString();
    ASSERT_EQ(driver.boxIds(), "MB902003 MB902102");
    EXPECT_EQ(datasetValue("DatasetSA04", "A1"), QStringLiteral("D,C,HD,20240501"));
    EXPECT_EQ(datasetValue("DatasetSA04", "A2"), QStringLiteral("D,C,HD,"));
    EXPECT_TRUE(read(QStringLiteral("DOZIRO.INI")).contains("\r\nB9=\r\n"));
    EXPECT_EQ(read(QStringLiteral("DOZIRO.BAK")), read(QStringLiteral("DOZIRO.INI")));
    EXPECT_EQ(kaldor::test::sysFaultCounts(counts, "setup_driver").value("rename"), 1);
}
