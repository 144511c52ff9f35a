// qem_src0: the error record, the exports of the data-file table, close-all,
// settings reload, and the call frame of the look-ups over small catalogue
// files written here (fixed-length records and a one-level index).
#include "InstallFixture.h"

#include "QemException.h"
#include "QemLookup.h"
#include "StepSearch.h"
#include "ScreensDefinition.h"
#include "qem_src0.h"

#include <QtEndian>

namespace {

constexpr int kRecord = 20;   // bytes per record: 6-byte key, 14 bytes of text

// Google Test builds a new fixture object for each test, so each one has its own fx. The library's
// settings and error record live in the process and outlast it, which is why they are reset both
// before and after a test.
class Src0 : public ::testing::Test {
protected:
    void SetUp() override { qem::resetLibraryState(); }
    void TearDown() override
    {
        // Handles are closed while the fixture's files still exist, since fx is destroyed only
        // after TearDown.
        QEM_AllCloseHandle();
        qem::resetLibraryState();
    }

    // Stand-alone, data on the program's own drive: "F001" lies in
    // ../qemdata/EU/ beside the program folder.
    void standAlone(int area = 1)
    {
        // QString::arg replaces both %1 marks with the same number: area 3 gives CDAreaVer=3 and
        // the section [DatasetSA03], which have to agree for "F001" to be found.
        fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nCDAreaVer=%1\nScreenLANG=02\n"
                              "[DatasetSA0%1]\nA1=,C,HD,20240101\n").arg(area));
    }

    // SHAMEI.DAT with records "K00001" ... in key order, and its index
    // SHAMEI.IA1: one entry (the highest key, start block 1, count 0).
    void catalogue(int records)
    {
        QByteArray data;
        for (int i = 1; i <= records; ++i) {
            // Five digits with leading zeros make byte order equal number order, which a file
            // sorted by key needs: "K00009" comes before "K00010". This holds up to 99999 records.
            QByteArray r = QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0')).toLatin1();
            // The text is filled up to 14 bytes so that each record is exactly kRecord long. For
            // record 25, two kanji and two digits take 6 bytes and 8 blanks follow.
            r += kaldor::encodeFixed(QStringLiteral("部品%1").arg(i), kRecord - 6);
            data += r;
        }
        fx.file(QStringLiteral("../qemdata/EU/SHAMEI.DAT"), data);
        // The single entry carries the key of the last record, so it covers the whole file. It is
        // 14 bytes long: 6 of key and two words of 4 bytes, written as little-endian whatever the
        // machine's own byte order is.
        QByteArray index = QStringLiteral("K%1").arg(records, 5, 10, QLatin1Char('0')).toLatin1();
        char word[4];
        qToLittleEndian<quint32>(1, word);
        index.append(word, 4);
        qToLittleEndian<quint32>(0, word);
        index.append(word, 4);
        fx.file(QStringLiteral("../qemdata/EU/SHAMEI.IA1"), index);
    }

    InstallFixture fx;
};

TEST_F(Src0, ErrorRecordHoldsOneErrorAndReadingClearsIt)
{
    QEM_SetErrorStatus(5001, 7, QStringLiteral("first"));
    QEM_SetErrorStatus(1000, 3, QStringLiteral("second"));
    // Starts at a value the call never hands back here, so the checks prove that the detail was
    // really written.
    int detail = -1;
    QString source, text;
    EXPECT_EQ(QEM_GetErrorStatus(&detail, &source, &text), 1000);
    EXPECT_EQ(detail, 3);
    EXPECT_EQ(text, QString("second"));
    EXPECT_EQ(source, QString(".\\srch001"));
    EXPECT_EQ(QEM_GetErrorStatus(&detail, &source, &text), 0);
    EXPECT_EQ(detail, 0);
    EXPECT_TRUE(text.isEmpty());
    // Reading clears code, detail and text, but the source name is filled in even when there is no
    // error. A caller must judge by the code alone.
    EXPECT_EQ(source, QString(".\\srch001"));
}

TEST_F(Src0, UnsetDataFileLeaves1000InTheRecord)
{
    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nCDAreaVer=1\n"));
    // The text in the variable has to be gone after the call: a data file that is not set hands
    // back an empty name instead of leaving the caller's old one.
    QString name = "x";
    file_settings_getmstfilename(&name, "F031", "ABCDEFG", "");
    EXPECT_TRUE(name.isEmpty());

    qem::Lookup q(".\\srch101", __LINE__);
    EXPECT_FALSE(q.open("F031", "ABCDEFG"));
    EXPECT_FALSE(q.open("F002", "../x"));   // a code that would leave its folder
    int detail = -1;
    QString source, text = "x";
    // Three calls failed, yet one reading finds a single 1000 and the next finds 0, because the
    // record holds only the latest error. Its source is the file table's own name and not the
    // ".\\srch101" given to the Lookup.
    EXPECT_EQ(QEM_GetErrorStatus(&detail, &source, &text), 1000);
    EXPECT_EQ(detail, 0);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(source, QString(".\\srch001"));
    EXPECT_EQ(QEM_GetErrorStatus(&detail, &source, &text), 0);
}

TEST_F(Src0, MissingDozirIniThrows555AcrossTheLibraries)
{
    QString name;
    try {
        file_settings_getmstfilename(&name, "F001", "", "");
        FAIL() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.code, 555);
        EXPECT_EQ(e.line, 1896);
        EXPECT_EQ(e.file, QString("..\\FileSettings"));
        EXPECT_EQ(e.message, QString("DOZIRO.INI not found"));
    }
    // The next look-up tries again.
    standAlone();
    catalogue(3);
    // The failure above must not be remembered: once the ini exists, the same call in the same
    // process succeeds without a reload.
    file_settings_getmstfilename(&name, "F001", "", "");
    EXPECT_EQ(name, QString("../qemdata/EU/SHAMEI.DAT"));
}

TEST_F(Src0, FileNameExportsAndArea)
{
    fx.drive('D');
    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nCDAreaVer=3\nDataLANG=02\nScreenLANG=02\n"
                          "[DatasetSA03]\nA1=,D,HD,20240101\n[FDatasetSA0]\nF1=,D,HD,20240101\n"));
    fx.file(QStringLiteral("D:/kaldor/qemdata/US/A1/cdinfo.ini"));
    QString r;
    file_settings_getmstfilename(&r, "F031", "ABCDEFG", "");
    // The seven-character code names the folder in full, while the file name takes only its first
    // five characters after "KPT": ABCDEFG becomes KPTABCDE.
    EXPECT_EQ(r, QString("D:/kaldor/qemdata/US/ABCDEFG/KPTABCDE.DAT"));
    file_settings_getIDXfilename(&r, "F031", "ABCDEFG", "");
    // Index names end in a stem without a number; the file that catalogue() writes for the stem
    // SHAMEI.IA is SHAMEI.IA1.
    EXPECT_EQ(r, QString("D:/kaldor/qemdata/US/ABCDEFG/KPTABCDE.IA"));
    file_settings_getmstfilename2(&r, "F008", "", "", "03");
    EXPECT_EQ(r, QString("D:/kaldor/qemdata/US/HINMEI03.DAT"));
    // With an empty language the name falls back to the settings. DataLANG and ScreenLANG are both
    // 02 here, so this check does not tell which of them is used.
    file_settings_getIDXfilename2(&r, "F008", "", "", "");
    EXPECT_EQ(r, QString("D:/kaldor/qemdata/US/HINMEI02.IA"));
    file_settings_getFCDmstfilename(&r, "F072", "KZJ95", "");
    EXPECT_EQ(r, QString("D:/kaldor/qemdata/FL/DM/KZJ95.DAT"));
    file_settings_getFCDIDXmstfilename(&r, "F072", "KZJ95", "F1");
    EXPECT_EQ(r, QString("D:/kaldor/qemdata/FL/DM/KZJ95.IA"));
    // A code that would climb out of its folder gives an empty name, as an unset file does.
    file_settings_getFCDmstfilename(&r, "F072", "../KZ", "");
    EXPECT_TRUE(r.isEmpty());

    QString message, folder;
    file_settings_getArea(&message, &folder);
    EXPECT_EQ(folder, QString("US/"));
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(message, CScreensDefinition::instance()->getMessage("MB0000022"));
    EXPECT_EQ(q2memLen + q2memI + memTQSTRPBuf, 0);
}

TEST_F(Src0, ReloadReadsTheChangedSettings)
{
    QEM_ReloadEnvSettings();   // before any look-up: nothing to do
    standAlone(1);
    QString message, folder;
    file_settings_getArea(&message, &folder);
    EXPECT_EQ(folder, QString("EU/"));
    // Only the file on disk changes here. The library goes on with the settings it has read until
    // the reload drops them.
    standAlone(3);
    file_settings_getArea(&message, &folder);
    EXPECT_EQ(folder, QString("EU/"));   // still the settings read before
    QEM_ReloadEnvSettings();
    file_settings_getArea(&message, &folder);
    EXPECT_EQ(folder, QString("US/"));
}

TEST_F(Src0, BufferGrowsByTenRecords)
{
    standAlone();
    catalogue(25);
    qem::Lookup q(".\\srch101", __LINE__);
    ASSERT_TRUE(q.open("F001"));
    EXPECT_EQ(q.indexStem(), QString("../qemdata/EU/SHAMEI.IA"));
    // The arguments are record length, key offset and key length. Both the search and the text and
    // record access below depend on them, so they must match the file's layout.
    q.setRecord(kRecord, 0, 6);
    // Bounds shorter than the key are allowed: "K" sorts before "K00001" and "ZZZZZZ" after the
    // last key, so the range takes in the whole file.
    q.setRange(QString("K"), QString("ZZZZZZ"));
    EXPECT_EQ(q.search(1, qem::Growth::ByTen), 25);
    // One entry for each search made. From 1 the size goes to 10 and not to 11, then on in tens,
    // and the 25 records fit at 30.
    EXPECT_EQ(q.bufferHistory(), (std::vector<int>{1, 10, 20, 30}));
    EXPECT_EQ(q.text(0, 0, 6), QString("K00001"));
    // Offset and length count bytes of the record, not characters: the 14 bytes give 12
    // characters, as each kanji takes two.
    EXPECT_EQ(q.text(24, 6, 14), QString::fromUtf8("部品25        "));   // blanks kept
    EXPECT_EQ(q.bytes(24, 0, 100).size(), kRecord);                   // cut to the record
    // An index equal to the count is already out of range and gives null, although the buffer has
    // room for 30 records.
    EXPECT_EQ(q.record(25), nullptr);
    // Holds just the records found, 500 bytes, and not the 600 bytes of the buffer.
    EXPECT_EQ(q.records().size(), 25 * kRecord);
    // Reading a record left nothing in the error record.
    EXPECT_EQ(QEM_GetErrorStatus(nullptr, nullptr, nullptr), 0);
}

TEST_F(Src0, FixedStepsGiveWayToDoublingForLargeResults)
{
    // Each 5013 runs the whole search again: after the first steps of ten
    // records the buffer doubles, so 250 records take 18 searches, not 27
    // (and 50,000 records a few dozen instead of 5,000).
    standAlone();
    catalogue(250);
    qem::Lookup q(".\\srch101", __LINE__);
    ASSERT_TRUE(q.open("F001"));
    q.setRecord(kRecord, 0, 6);
    q.setRange(QString("K"), QString("ZZZZZZ"));
    EXPECT_EQ(q.search(1, qem::Growth::ByTen), 250);
    // Builds 1, then 10 to 160 in tens, then 320. The last value is twice 10 * kFixedSteps, so the
    // list fits only while kFixedSteps is 16: 1 + 16 + 1 = 18 searches. Whoever changes the
    // constant must change the 320 and the record count with it.
    std::vector<int> want{1};
    for (int n = 10; n <= 10 * qem::kFixedSteps; n += 10)
        want.push_back(n);
    want.push_back(320);
    EXPECT_EQ(q.bufferHistory(), want);
    EXPECT_EQ(q.text(249, 0, 6), QString("K00250"));
}

TEST_F(Src0, BufferDoublesFromAFixedSize)
{
    standAlone();
    catalogue(250);
    qem::Lookup q(".\\srch101", __LINE__);
    ASSERT_TRUE(q.open("F001"));
    q.setRecord(kRecord, 0, 6);
    q.setRange(QByteArray("K"), QByteArray("ZZZZZZ"));
    EXPECT_EQ(q.search(100, qem::Growth::Doubling), 250);
    // 250 records overflow 100 and 200, and 400 is the first doubled size that takes them.
    EXPECT_EQ(q.bufferHistory(), (std::vector<int>{100, 200, 400}));
}

TEST_F(Src0, OtherBufferPlans)
{
    standAlone();
    catalogue(12);
    qem::Lookup q(".\\srch101", __LINE__);
    ASSERT_TRUE(q.open("F001"));
    q.setRecord(kRecord, 0, 6);
    q.setRange(QString("K"), QString("Z"));
    EXPECT_EQ(q.search(qem::Plan::adding(5, 3)), 12);
    // The step of 3 is added to the size as it stands, with no rounding as in the steps of ten: 5,
    // 8, 11, and 14 holds the 12 records.
    EXPECT_EQ(q.bufferHistory(), (std::vector<int>{5, 8, 11, 14}));
    // One buffer: a full one holds one record less than its size.
    EXPECT_EQ(q.search(qem::Plan::single(10).zeroed()), 9);
    // The history starts afresh with each search; the four sizes of the search before are gone.
    EXPECT_EQ(q.bufferHistory(), (std::vector<int>{10}));
    EXPECT_EQ(q.text(8, 0, 6), QString("K00009"));
    EXPECT_EQ(q.search(4, qem::Growth::ByTen), 12);
    EXPECT_EQ(q.bufferHistory(), (std::vector<int>{4, 10, 20}));
    // Sizes in bytes: a buffer that holds no whole number of records.
    EXPECT_EQ(q.search(qem::Plan::inBytes(5 * kRecord, 8 * kRecord + 3, 3 * kRecord).zeroed()), 12);
    // In bytes these are 100, 163, 223 and 283. The step of 60 keeps the 3 odd bytes in each size,
    // and the division by 20 drops them, which gives 5, 8, 11 and 14 records.
    EXPECT_EQ(q.bufferBytesHistory(),
              (std::vector<int>{5 * kRecord, 8 * kRecord + 3, 11 * kRecord + 3, 14 * kRecord + 3}));
    EXPECT_EQ(q.bufferHistory(), (std::vector<int>{5, 8, 11, 14}));
    EXPECT_EQ(q.text(11, 0, 6), QString("K00012"));
    // Files taken as given: an empty master is the engine's own failure.
    qem::Lookup given(".\\srch101", __LINE__);
    given.setFiles(QString(), QString());
    given.setRecord(kRecord, 0, 6);
    given.setKey(QString("K00001"));
    EXPECT_NE(given.trySearch(qem::Plan::byTen()), 0);
    EXPECT_EQ(given.count(), 0);

    // The code handed back instead of thrown.
    qem::Lookup missing(".\\srch101", __LINE__);
    // A name that is set is enough for openFiles to return true. That the file does not exist
    // comes out only when the search tries to read it.
    ASSERT_TRUE(missing.openFiles("../qemdata/EU/NOPE.DAT", "../qemdata/EU/NOPE.IA"));
    missing.setRecord(kRecord, 0, 6);
    missing.setKey(QString("K00001"));
    EXPECT_EQ(missing.trySearch(qem::Plan::byTen()), 5001);
    EXPECT_THROW(missing.fail(5001), QEM_Exception);
}

// The fixed-step layer of qem_src2/3/8: the buffer size reached is the
// start of the next search of the same object; a failure leaves no records.
TEST_F(Src0, StepSearchKeepsTheSizeItReached)
{
    standAlone();
    catalogue(12);
    qem::Lookup files(".\\srch101", __LINE__);
    ASSERT_TRUE(files.open("F001"));
    qem::StepSearch s(".\\srch201");
    s.setFiles(files.masterFile(), files.indexStem());
    s.setLayout(kRecord, 0, 6);
    s.setRange("K", "Z");
    EXPECT_EQ(s.run(5, 3, __LINE__), 0);
    EXPECT_EQ(s.count(), 12);
    // From 5 in steps of 3 the search needs four calls, 5, 8, 11 and 14, and the object keeps the
    // 14.
    EXPECT_EQ(s.capacity(), 14);
    EXPECT_EQ(s.calls(), 4);
    // The start size of 2 has no effect because 14 has been reached already. One call is enough,
    // so the running total of calls goes from 4 to 5.
    EXPECT_EQ(s.runOrThrow(2, 3, __LINE__, Cd_SearchToMemory), 12);
    EXPECT_EQ(s.capacity(), 14);
    EXPECT_EQ(s.calls(), 5);
    EXPECT_EQ(s.recordBytes(11).left(6), QByteArray("K00012"));
    EXPECT_EQ(s.record(12), nullptr);

    s.setFiles("../qemdata/EU/NOPE.DAT", "../qemdata/EU/NOPE.IA");
    EXPECT_EQ(s.run(5, 3, __LINE__), 5001);
    EXPECT_EQ(s.count(), 0);
    EXPECT_EQ(s.record(0), nullptr);
    // The number is handed to runOrThrow as an argument and must come back unchanged in the
    // exception, so that an error names the place of the look-up.
    const int line = __LINE__ + 2;
    try {
        s.runOrThrow(5, 3, line);
        ADD_FAILURE() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.code, 5001);
        EXPECT_EQ(e.line, line);
        EXPECT_EQ(e.file, QString(".\\srch201"));
    }
    // A failure also gives up the size reached, so nothing of the earlier 14 is left.
    EXPECT_EQ(s.capacity(), 0);
}

TEST_F(Src0, KeysRangesAndFilters)
{
    standAlone();
    catalogue(25);
    qem::Lookup q(".\\srch101", __LINE__);
    ASSERT_TRUE(q.open("F001"));
    q.setRecord(kRecord, 0, 6);
    q.setKey(QString("K00007"));
    ASSERT_EQ(q.search(), 1);
    EXPECT_EQ(q.text(0, 6, 4), QString::fromUtf8("部品"));
    q.setKey(QString("K0007"));   // padded with a blank: no such key
    EXPECT_EQ(q.search(), 0);
    // Both ends belong to the range: records 3, 4 and 5.
    q.setRange(QString("K00003"), QString("K00005"));
    EXPECT_EQ(q.search(), 3);
    q.setRange(QString("K00001"), QString("K00025"));
    // The filter sees the raw record, and byte 5 is the last digit of the key. Odd numbers from 1
    // to 25 are kept, which makes 13.
    q.setFilter([](const unsigned char* r) { return (r[5] - '0') % 2 ? CD_FILTER_KEEP : CD_FILTER_SKIP; });
    EXPECT_EQ(q.search(), 13);
    // Keeps the record it is called for and ends the search there, so one record comes back
    // although 25 lie in the range.
    q.setFilter([](const unsigned char*) { return int(CD_FILTER_KEEP_AND_END); });
    EXPECT_EQ(q.search(), 1);
    q.setFilter(nullptr);
    EXPECT_EQ(q.search(), 25);
    QEM_AllCloseHandle();
    QEM_AllCloseHandle();   // twice is harmless
    // The Lookup outlives the closing of all handles: its next search opens the files again by
    // name and finds the same 25 records.
    EXPECT_EQ(q.search(), 25);
}

TEST_F(Src0, EngineFailuresAreThrownWithTheLookupsSource)
{
    standAlone();
    catalogue(5);
    struct Case {
        const char* master;
        const char* from;
        const char* to;
        int code;
    } cases[] = {
        {"../qemdata/EU/NOPE.DAT", "K", "Z", 5001},
        {"../qemdata/EU/SHAMEI.DAT", "Z", "K", 5019},
    };
    for (const Case& c : cases) {
        // The number 77 is no line of this test. It shows that the exception carries what the
        // Lookup was given and not the place of the throw.
        qem::Lookup q(".\\srch702", 77);
        ASSERT_TRUE(q.openFiles(c.master, "../qemdata/EU/SHAMEI.IA"));
        q.setRecord(kRecord, 0, 6);
        q.setRange(QString(c.from), QString(c.to));
        try {
            q.search(1, qem::Growth::ByTen);
            ADD_FAILURE() << "no exception for " << c.code;
        } catch (const QEM_Exception& e) {
            EXPECT_EQ(e.code, c.code);
            EXPECT_EQ(e.line, 77);
            EXPECT_EQ(e.file, QString(".\\srch702"));
            EXPECT_TRUE(e.message.isEmpty());
        }
        EXPECT_EQ(q.count(), 0);
    }
    // Not set up is no failure.
    qem::Lookup none(".\\srch702", 80);
    // Empty names return false and leave 1000 in the error record. Callers can thus tell a
    // catalogue that is not installed from a broken one, which throws.
    EXPECT_FALSE(none.openFiles(QString(), QString()));
    EXPECT_EQ(QEM_GetErrorStatus(nullptr, nullptr, nullptr), 1000);
}

} // namespace
