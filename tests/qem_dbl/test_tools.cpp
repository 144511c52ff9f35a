// The programs on the writer and the engines: cdsearch, qem_mkidx and the
// catwriter front end; and the writer's own rules.
#include <gtest/gtest.h>

#include <QProcess>

#include "Fixtures.h"

#include "Codec.h"

using namespace cdtest;
using kaldor::catw::RecordBuilder;

namespace {

// Runs the command line programs as child processes and judges them by exit code, standard output
// and standard error, then calls the writer directly for the input it must refuse. The Programs
// fixture holds 900 unsorted records in memory; each test writes the tables it needs into a
// temporary directory and mostly compares the output with expected(), the reference answer. Exit
// codes are part of the contract: 64 for a bad command line, 2 for an engine error in cdsearch, 1
// for other failures such as bad data or missing settings.
struct ProgramRun {
    int exitCode = -1;
    QByteArray out, err;
};

// Gives exit code -1 with empty output when the program does not start or runs longer than 30
// seconds. A crash also gives -1, but keeps the output.
ProgramRun runProgram(const QString& name, const QStringList& args)
{
    QProcess p;
    // The macro has to be a string literal, since it is joined with "/" at compile time.
    p.start(QStringLiteral(KALDOR_PROGRAM_DIR "/") + name, args);
    ProgramRun r;
    // On a timeout, the destructor of QProcess kills the child that is still running.
    if (!p.waitForFinished(30000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

class Programs : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        layout.recordLength = 14;
        layout.keyOffset = 2;
        layout.keyLength = 6;
        // 7 and 450 share no factor, so each key from P00000 to P00449 occurs exactly twice, at i
        // and i + 450, and the list is not in key order. For i = 100 the record is
        // "##P00250000100": filler, key, running number.
        for (int i = 0; i < 900; ++i)
            records << RecordBuilder(14, '#')
                           .put(2, "P" + QByteArray::number((i * 7) % 450).rightJustified(5, '0'))
                           .put(8, QByteArray::number(i).rightJustified(6, '0'))
                           .bytes();
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Repeats the layout of SetUp() as options; the two must change together. It returns a new
    // list, so callers can append further options with <<.
    QStringList searchArgs(const QString& data, const QString& stem, const char* from, const char* to) const
    {
        return {"--data", data, "--index", stem, "--reclen", "14", "--keyoff", "2", "--keylen", "6",
                "--from", from, "--to", to};
    }

    QTemporaryDir dir;
    Layout layout;
    QList<QByteArray> records;
};

TEST_F(Programs, CdsearchPrintsExactlyTheRecordsOfTheRange)
{
    ASSERT_TRUE(kaldor::catw::writeTable(Form::Dbl, path("P.DAT"), path("P.IA"), records, layout));
    const QList<QByteArray> want = expected(Form::Dbl, records, layout, "P00100", "P00110");
    // Eleven keys from P00100 to P00110, two records each. The fixed number keeps the test from
    // passing on an empty reference answer.
    ASSERT_EQ(want.size(), 22);

    ProgramRun r = runProgram("cdsearch", searchArgs(path("P.DAT"), path("P.IA"), "P00100", "P00110"));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, want.join('\n') + '\n');
    EXPECT_TRUE(r.err.isEmpty());

    r = runProgram("cdsearch", searchArgs(path("P.DAT"), path("P.IA"), "P00100", "P00110") << "--hex");
    QByteArray hexLines;
    for (const QByteArray& w : want)
        hexLines += w.toHex() + '\n';
    // One line of lower-case hex digits for each record, in the same order as the plain output.
    EXPECT_EQ(r.out, hexLines);

    // Keys are filled with blanks: "P001" matches no six-byte key.
    r = runProgram("cdsearch", searchArgs(path("P.DAT"), path("P.IA"), "P001", "P001"));
    // A range without a match is a success, not an error.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.isEmpty());

    // The second engine on the same records in its own form.
    ASSERT_TRUE(kaldor::catw::writeTable(Form::Dbl2, path("Q.DAT"), path("Q.IA"), records, layout));
    r = runProgram("cdsearch", QStringList{"--engine", "2"} + searchArgs(path("Q.DAT"), path("Q.IA"), "P00100", "P00110"));
    EXPECT_EQ(r.exitCode, 0);
    // The same list serves for both engines: the order of the records must not depend on the form
    // of the table.
    EXPECT_EQ(r.out, want.join('\n') + '\n');
}

// Records hold Shift-JIS text: shown decoded for a UTF-8 terminal, or with
// --raw as the bytes they are.
TEST_F(Programs, CdsearchDecodesShiftJisUnlessRaw)
{
    // Three characters of two bytes each fill the record exactly from byte 8 to its end at 14.
    const QByteArray name = kaldor::toSjis(QStringLiteral("ボルト"));
    QList<QByteArray> named;
    for (int i = 0; i < 3; ++i)
        named << RecordBuilder(14, ' ').put(2, "N0000" + QByteArray::number(i)).put(8, name).bytes();
    ASSERT_TRUE(kaldor::catw::writeTable(Form::Dbl, path("N.DAT"), path("N.IA"), named, layout));
    ProgramRun r = runProgram("cdsearch", searchArgs(path("N.DAT"), path("N.IA"), "N00001", "N00001"));
    EXPECT_EQ(r.exitCode, 0);
    // The two blanks in front are the filler before the key at offset 2; the whole record is
    // printed, not just the key and what follows.
    EXPECT_EQ(QString::fromUtf8(r.out), QStringLiteral("  N00001ボルト\n"));
    r = runProgram("cdsearch", searchArgs(path("N.DAT"), path("N.IA"), "N00001", "N00001") << "--raw");
    EXPECT_EQ(r.out, named.at(1) + '\n');
}

TEST_F(Programs, CdsearchReportsEngineCodesAndBadCommandLines)
{
    ASSERT_TRUE(kaldor::catw::writeTable(Form::Dbl, path("P.DAT"), path("P.IA"), records, layout));
    // "P9" sorts after "P0", so the range is reversed and the engine refuses it. The program
    // prints the engine's text decoded to UTF-8.
    ProgramRun r = runProgram("cdsearch", searchArgs(path("P.DAT"), path("P.IA"), "P9", "P0"));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(QString::fromUtf8(r.err), QStringLiteral("error 5019: 検索キーが異常である(from と to の大きさが反対).\n"));

    r = runProgram("cdsearch", searchArgs(path("NONE.DAT"), path("P.IA"), "A", "B"));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith("error 5001: "));

    // One unknown letter is passed on and refused by the engine with 5037. Two letters, as in the
    // list below, are already a bad command line and give 64.
    r = runProgram("cdsearch", searchArgs(path("P.DAT"), path("P.IA"), "A", "B") << "--keytype" << "x");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith("error 5037: "));

    // The "--reclen x" case puts the bad value first, with a good "--reclen 14" after it: a later
    // value must not hide an earlier bad one. The last case ends in an option without its value.
    const QStringList bad[] = {
        {},
        {"--data", path("P.DAT")},
        searchArgs(path("P.DAT"), path("P.IA"), "A", "B") << "--engine" << "3",
        searchArgs(path("P.DAT"), path("P.IA"), "A", "B") << "--bogus" << "1",
        searchArgs(path("P.DAT"), path("P.IA"), "A", "B") << "--keytype" << "cc",
        searchArgs(path("P.DAT"), path("P.IA"), "TOOLONGKEY", "B"),
        QStringList{"--reclen", "x"} + searchArgs(path("P.DAT"), path("P.IA"), "A", "B"),
        searchArgs(path("P.DAT"), path("P.IA"), "A", "B") << "--to",
    };
    for (const QStringList& args : bad) {
        r = runProgram("cdsearch", args);
        EXPECT_EQ(r.exitCode, 64) << args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        // The usage text belongs on standard error; standard output stays empty, so a caller that
        // reads records gets none.
        EXPECT_TRUE(r.err.contains("usage: cdsearch"));
    }
}

TEST_F(Programs, IndexMakerIndexesASortedMasterFile)
{
    // A copy is sorted, as the unsorted list is needed again below for the refusal.
    QList<QByteArray> sorted = records;
    kaldor::catw::sortRecords(Form::Dbl, sorted, layout);
    ASSERT_TRUE(kaldor::catw::writeData(Form::Dbl, path("LOCALP1.D"), sorted, 14));
    // Each index level is a file of its own, the stem with a digit added. This plants one that the
    // new index does not write.
    writeAll(path("LOCALP1.IA7"), "stale level of an earlier index");

    // The key position counts from 1 here, so 3 stands for keyOffset 2. The last two values may be
    // empty, as here, or left out, as in the calls below.
    ProgramRun r = runProgram("qem_mkidx", {path("LOCALP1.D"), path("LOCALP1.IA"), "14", "3", "6", "", ""});
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_TRUE(QFile::exists(path("LOCALP1.IA1")));
    // The old level has to go, or the stem would have files from two different indexes.
    EXPECT_FALSE(QFile::exists(path("LOCALP1.IA7")));
    Query q;
    q.dataFile = QFile::encodeName(path("LOCALP1.D"));
    q.indexFile = QFile::encodeName(path("LOCALP1.IA"));
    q.layout = layout;
    q.from = "P00200";
    q.to = "P00300";
    int rc = -1;
    EXPECT_EQ(search(Form::Dbl, q, &rc), expected(Form::Dbl, records, layout, q.from, q.to));
    // This search ran inside the test process, not in a child, so the engine's files stay open
    // until they are closed here.
    Cd_AllCloseHandle();

    // A master that is not sorted is refused, and so are bad values.
    ASSERT_TRUE(kaldor::catw::writeData(Form::Dbl, path("LOCALP2.D"), records, 14));
    r = runProgram("qem_mkidx", {path("LOCALP2.D"), path("LOCALP2.IA"), "14", "3", "6"});
    // The first key that falls is at i = 65: P00448 is followed by P00005.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("not in key order"));
    // A refused master must not leave the first level of an index behind.
    EXPECT_FALSE(QFile::exists(path("LOCALP2.IA1")));
    // Position 0 is a usage error, as positions start at 1, and so are too few arguments. Position
    // 10 with length 6 is well formed but ends at byte 15 of a 14-byte record, so it fails later
    // with 1.
    EXPECT_EQ(runProgram("qem_mkidx", {path("LOCALP1.D"), path("X.IA"), "14", "0", "6"}).exitCode, 64);
    EXPECT_EQ(runProgram("qem_mkidx", {path("LOCALP1.D"), path("X.IA"), "14", "3"}).exitCode, 64);
    EXPECT_EQ(runProgram("qem_mkidx", {path("LOCALP1.D"), path("X.IA"), "14", "10", "6"}).exitCode, 1);
    EXPECT_EQ(runProgram("qem_mkidx", {path("NONE.D"), path("X.IA"), "14", "3", "6"}).exitCode, 1);
}

TEST_F(Programs, CatwriterWritesTablesFromTextLinesAndImageRecords)
{
    // The lines are out of order, one ends in CR LF, and one is empty. "A0001 first" has 11 bytes:
    // were the CR kept, it would fill the twelfth byte, where a blank is expected.
    writeAll(path("in.txt"), "B0002 second\nA0001 first\r\n\nC0003 third\n");
    ProgramRun r = runProgram("catwriter", {"table", "--engine", "1", "--data", path("L.acd"), "--index", path("L.IA"),
                                     "--reclen", "12", "--keyoff", "0", "--keylen", "5", "--input", path("in.txt"),
                                     "--lines"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // Asks for L.DAT although the table was written as L.acd: the enciphered file is found through
    // the plain name. "A" is filled with blanks and so sorts before "A0001"; C0003 lies above the
    // range.
    r = runProgram("cdsearch", {"--data", path("L.DAT"), "--index", path("L.IA"), "--reclen", "12", "--keyoff", "0",
                                "--keylen", "5", "--from", "A", "--to", "B9999"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, QByteArray("A0001 first \nB0002 second\n"));

    writeAll(path("coded.bin"), "MMR-DATA");
    r = runProgram("catwriter", {"image", "--archive", path("I.dat"), "--width", "40", "--height", "30", "--coded",
                                 path("coded.bin"), "--code", "1,2,3,4,A1"});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // The program prints the offset of the new record, which is the value that the loader needs to
    // find it.
    EXPECT_EQ(r.out, QByteArray("0\n"));
    r = runProgram("catwriter", {"image", "--archive", path("I.dat"), "--append", "--width", "40", "--height", "30",
                                 "--coded", path("coded.bin")});
    // The second record starts behind the header, the 8 coded bytes and the single 22-byte code
    // entry of the first, at 51.
    EXPECT_EQ(r.out, QByteArray::number(21 + 8 + 22) + '\n');

    unsigned char buffer[64];
    CdImageCodeEntry codes[2];
    int count = -1;
    const QByteArray archive = QFile::encodeName(path("I.dat"));
    // The buffer needs 29 bytes here, the header and 8 coded bytes; the code entry goes to its own
    // array.
    ASSERT_EQ(Cd_ImageLoadToMemory(archive.constData(), 0, buffer, sizeof buffer, codes, 2, &count), CD_OK);
    EXPECT_EQ(count, 1);
    // The numbers of --code are x1, y1, x2 and y2 in that order, then the text.
    EXPECT_EQ(codes[0].y2, 4);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buffer) + 21, 8), QByteArray("MMR-DATA"));

    EXPECT_EQ(runProgram("catwriter", {"table", "--engine", "1"}).exitCode, 64);
    EXPECT_EQ(runProgram("catwriter", {"nothing"}).exitCode, 64);
    writeAll(path("long.txt"), "A0001 this line is too long\n");
    // A line of 27 bytes does not fit a 12-byte record. It is refused, not cut; the command line
    // itself is fine, so the code is 1.
    EXPECT_EQ(runProgram("catwriter", {"table", "--engine", "2", "--data", path("M.DAT"), "--index", path("M.IA"),
                                       "--reclen", "12", "--keyoff", "0", "--keylen", "5", "--input",
                                       path("long.txt"), "--lines"})
                  .exitCode,
              1);
}

// Each refusal must return false and name its reason in the error text. All of them use the same
// file names, so that one check after the last shows that none left a data file.
TEST(Writer, RefusesRecordsThatTheEnginesCouldNotRead)
{
    QTemporaryDir dir;
    Layout l;
    l.recordLength = 6;
    l.keyLength = 3;
    QString error;
    EXPECT_FALSE(kaldor::catw::writeTable(Form::Dbl, dir.filePath("A.DAT"), dir.filePath("A.IA"),
                                          {"AAA111", "BBB22"}, l, {}, &error));
    // Records are counted from 1 in the message; the second one has 5 bytes instead of 6.
    EXPECT_TRUE(error.contains("record 2"));
    EXPECT_FALSE(kaldor::catw::writeTable(Form::Dbl, dir.filePath("A.DAT"), dir.filePath("A.IA"),
                                          {"AAA111", "      "}, l, {}, &error));
    EXPECT_TRUE(error.contains("blank"));
    // With type 'F' the field in the record is one byte longer than the search key, as its sixth
    // byte is not part of the key. A key of 6 thus needs 7 bytes, more than the 6-byte record has.
    Layout f = l;
    f.indexType = 'F';
    f.keyLength = 6;
    EXPECT_FALSE(kaldor::catw::writeTable(Form::Dbl, dir.filePath("A.DAT"), dir.filePath("A.IA"), {"AAA111"}, f,
                                          {}, &error));
    EXPECT_TRUE(error.contains("key field"));
    // 'F': search keys must rise with the key fields.
    Layout f6 = l;
    // Now the 7-byte field fits. The fields rise, "AAAAA0Z" before "AAAAA1A", but without the
    // sixth byte the search keys are "AAAAAZ" and "AAAAAA", which fall, so the index could not be
    // searched.
    f6.recordLength = 8;
    f6.keyLength = 6;
    f6.indexType = 'F';
    EXPECT_FALSE(kaldor::catw::writeTable(Form::Dbl, dir.filePath("A.DAT"), dir.filePath("A.IA"),
                                          {"AAAAA0Z ", "AAAAA1A "}, f6, {}, &error));
    EXPECT_TRUE(error.contains("search keys"));
    EXPECT_FALSE(QFile::exists(dir.filePath("A.DAT")));

    QList<QByteArray> back;
    // The second engine's form is written and read back, and must give the same records in the
    // same order.
    ASSERT_TRUE(kaldor::catw::writeData(Form::Dbl2, dir.filePath("B.DAT"), {"AAA111", "BBB222"}, 6));
    ASSERT_TRUE(kaldor::catw::readData(Form::Dbl2, dir.filePath("B.DAT"), 6, &back));
    EXPECT_EQ(back, (QList<QByteArray>{"AAA111", "BBB222"}));
}

} // namespace

// --file takes the files from the data-file table of the demonstration
// catalogue's DOZIRO.INI and the layout from the id.
TEST(CdsearchDataFileTable, FindsRecordsWithoutTheLayouts)
{
    const QString ini = QStringLiteral(KALDOR_DEMO_DIR "/root/kaldor/dovo/DOZIRO.INI");
    ASSERT_TRUE(QFile::exists(ini)) << "demonstration catalogue missing";
    // An empty string in each or some makes no claim: every line contains the empty string, and
    // the check of some is skipped.
    struct Case {
        const char* name;
        QStringList args;
        int lines;
        QString each;   // every line contains it
        QString some;   // one of the lines contains it
    };
    // None of these gives a record length or a key layout; both must follow from the file id.
    const Case cases[] = {
        {"catalogue list", {"--file", "F001", "--from", "1201A1", "--to", "1201A1"}, 1, "1201A1", "001アルファ"},
        {"part numbers of a catalogue", {"--file", "F035", "--catalogue", "1305B2", "--from", "08901", "--to", "08901"},
         6, "08901 ", "共通ボルト"},
        {"binary key as a number", {"--file", "F034", "--catalogue", "1201A1", "--from", "1", "--to", "1"}, 1,
         "10101 シリンダブロック", ""},
        {"first-generation remarks", {"--file", "F036", "--catalogue", "0901F1", "--from", "2", "--to", "2"}, 2, "",
         "202*ABS 付車は別設定"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun r = runProgram("cdsearch", c.args + QStringList{"--ini", ini});
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.constData();
        // Drops the empty part behind the final newline, which would otherwise count as a line.
        const QStringList lines = QString::fromUtf8(r.out).split('\n', Qt::SkipEmptyParts);
        EXPECT_EQ(lines.size(), c.lines) << r.out.constData();
        for (const QString& line : lines)
            EXPECT_TRUE(line.contains(c.each)) << line.toStdString();
        EXPECT_TRUE(c.some.isEmpty() || QString::fromUtf8(r.out).contains(c.some)) << r.out.constData();
    }

    // A layout given on the command line wins: the first generation's
    // 125-byte part-number records.
    ProgramRun r = runProgram("cdsearch", {"--file", "F035", "--catalogue", "0901F1", "--reclen", "125", "--from",
                                           "000000", "--to", "999999", "--raw", "--ini", ini});
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    const QList<QByteArray> raw = r.out.split('\n');
    // The split leaves an empty part at the end, so more than two parts means at least two lines
    // of output.
    ASSERT_GT(raw.size(), 2);
    EXPECT_EQ(raw.first().size(), 125);

    // Settings that give no file, and command lines that do not fit.
    r = runProgram("cdsearch", {"--file", "F001", "--from", "A", "--to", "B", "--ini", "/nonexistent/DOZIRO.INI"});
    // A missing settings file gives 1 and not 64: the command line itself is well formed.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("DOZIRO.INI not found")) << r.err.constData();
    // All of these get a valid --ini below, so the fault lies in the other options alone. F001 and
    // F035 differ in whether a catalogue is required or refused.
    const QStringList bad[] = {
        {"--file", "F035", "--from", "A", "--to", "B"},                              // no catalogue
        {"--file", "F001", "--catalogue", "1201A1", "--from", "A", "--to", "B"},     // catalogue of no use
        {"--file", "F999", "--from", "A", "--to", "B"},                              // no layout
        {"--file", "F001", "--data", "X.DAT", "--from", "A", "--to", "B"},           // both ways at once
        {"--catalogue", "1201A1", "--from", "A", "--to", "B"},                        // no --file
        {"--file", "F034", "--catalogue", "1201A1", "--from", "one", "--to", "2"},   // a binary key as text
    };
    for (const QStringList& args : bad) {
        r = runProgram("cdsearch", args + QStringList{"--ini", ini});
        EXPECT_EQ(r.exitCode, 64) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("usage: cdsearch"));
    }
}
