// The part-list table of the first generation, built from part lines and
// rebuilt from the line records it left.
#include "FirstGenFixture.h"

#include "QemException.h"

using namespace fgtest;

namespace {

// The texts and switches of one call, with the values of the tests.
struct ListArgs {
    QString switchOver = QStringLiteral("1");
    int minLevel = 3;
    bool writeRecords = true;
    bool byteMode = false;
    bool braxiRows = false;
    bool narrowWrap = false;
    bool local42 = true;
    bool local41 = true;
    int start = 0;
    QString screen = QStringLiteral("G30400");
    QString selection = QStringLiteral("ABC1234");
};

struct Table {
    QList<QStringList> rows;   // 13 strings each
    QEM_PartLineList records;
    bool ok = false;

    const QStringList& row(int i) const { return rows.at(i); }
};

Table split(const QStringList& flat)
{
    Table t;
    for (int i = 0; i + 13 <= flat.size(); i += 13)
        t.rows << flat.mid(i, 13);
    return t;
}

Table listHinban(const QList<QEM_PartLineRec>& lines, const ListArgs& a = ListArgs())
{
    QStringList flat;
    QEM_PartLineList input;
    input.lines = lines;
    QEM_PartLineList records;
    const bool ok = QEM_ListHinban(flat, input, records, a.switchOver, a.minLevel, a.writeRecords, a.byteMode,
                                   a.braxiRows, a.narrowWrap, 0, a.local42, a.local41, a.start, kCat, QString(),
                                   a.screen, a.selection, QStringLiteral("HEAD"), QStringLiteral("NAME19"),
                                   QStringLiteral("NAME20"), QStringLiteral("NAME21"), QStringLiteral("TXT22"),
                                   QStringLiteral("TXT23"), QStringLiteral("NOSW"), QStringLiteral("SW1:"),
                                   QStringLiteral("SW2:"), QStringLiteral("MARK"), QStringLiteral("ONE"),
                                   QStringLiteral("FIRST"), QStringLiteral("MORE"));
    Table t = split(flat);
    t.records = records;
    t.ok = ok;
    return t;
}

Table loadHinban(const QEM_PartLineList& stored, QEM_PartLineList* copies, const ListArgs& a = ListArgs())
{
    QStringList flat;
    QEM_PartLineList in = stored;
    QEM_PartLineList records;
    const bool ok = QEM_LoadHinbanData(
        flat, in, *copies, records, a.switchOver, a.writeRecords, a.byteMode, a.braxiRows, a.narrowWrap, 0, false,
        false, kCat, QString(), a.selection, QString(), QStringLiteral("NAME19"), QStringLiteral("NAME20"),
        QStringLiteral("NAME21"), QStringLiteral("TXT22"), QStringLiteral("TXT23"), QStringLiteral("NOSW"),
        QStringLiteral("SW1:"), QStringLiteral("SW2:"), QStringLiteral("MARK"), QStringLiteral("ONE"),
        QStringLiteral("FIRST"), QStringLiteral("MORE"), true);
    Table t = split(flat);
    t.records = records;
    t.ok = ok;
    return t;
}

class FirstGenList : public FirstGenFixture {
protected:
    void SetUp() override
    {
        FirstGenFixture::SetUp();
        partNumbers({hnb("110010", "9091501012", "01", "200101", "      ", "K001", "0", 7),
                     hnb("110010", "9091501013", "02", "200401", "200812", "    ", "1", 0),
                     hnb("110010", "9091501014", "01", "200312", "      ", "    ", " ", 0),
                     hnb("220020", "1234567890AB", "X ", "199912", "200003", "    ", "2", 9)});
        names({{"110010", QStringLiteral("オイルフィルタ")}, {"220020", QStringLiteral("ブレーキパッド")}});
        remarks({hbk(7, "1", "01", QStringLiteral("エンジンオイル用")), hbk(7, "2", "02", QStringLiteral("寒冷地仕様")),
                 hbk(9, "1", "01", QStringLiteral("SINGLE"))});
        switchOvers({rec(68, {{0, "K001"}, {4, "1"}, {5, "001"}, {8, "ABC1234"}, {16, "0002000"}, {28, "ABC1234"},
                              {36, "0003000"}, {48, "ﾐｯｼｮﾝ変更"}}),
                     rec(68, {{0, "K001"}, {4, "1"}, {5, "002"}, {8, "XYZ9999"}, {16, "0001000"}})});
        prices({rec(50, {{0, "9091501012"}, {12, "00001200"}})});
        localParts("LOCALP1.D", {local(QStringLiteral("9091501013"), "LP0001", "0104", "    ", QStringLiteral("ローカル部品"))});
        localParts("LOCALP2.D", {local(QStringLiteral("FG0001220020"), "LP0002", "9912", "0112", QStringLiteral("ローカル2"))});
        // "オイル" in JIS X 0208.
        braxi({braxiRec("1234567890AB", '1', "BX-000001", QByteArray("\x25\x2a\x25\x24\x25\x6b"), " 2",
                        QStringLiteral("BRAXI SIDE TEXT")),
               braxiRec("1234567890AB", '2', "BX-000001", QByteArray(), "  ", QString(),
                        QStringLiteral("CONTINUED TEXT OF THE PART"))});
    }

    // The lines of the diagram: a heading, the lines of two part-name codes
    // and a part number given directly.
    QList<QEM_PartLineRec> diagramLines()
    {
        QStringList inputs{QStringLiteral("110010"), QStringLiteral("220020"), QStringLiteral("1234567")};
        QStringList quantities{QStringLiteral("2"), QStringLiteral(" "), QStringLiteral("1")};
        QList<QEM_PartLineRec> lines;
        lines << line("110010", '0', "");
        EXPECT_TRUE(QEM_HinbanKensaku(kCat, QString(), QString(), &inputs, &quantities, &lines, false));
        EXPECT_EQ(lines.size(), 6);
        return lines;
    }
};

TEST_F(FirstGenList, TableOfADiagram)
{
    const Table t = listHinban(diagramLines());
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(errorCode(), 0);
    ASSERT_EQ(t.rows.size(), 8);

    const QString pad18(18, QLatin1Char(' '));
    const QStringList want[] = {
        {"0", "FALSE", "TRUE", "1", "110010", "", "", "", "", "", "", "HEAD", "1"},
        {"1", "TRUE", "FALSE", "2", "NAME20\nMARK", "2 ", "90915-01012", "01", "200101-",
         QStringLiteral("オイルフィルタ\nSW1:ABC1234 - 0002000 ﾐｯｼｮﾝ変更"), QStringLiteral("エンジンオイル用\n寒冷地仕様"), "7",
         "2"},
        {"7", "TRUE", "FALSE", "3", "110010\nNAME19", "2 ", "LP000-1", "", "200401-\n 200812",
         QStringLiteral("オイルフィルタ"), QStringLiteral("ローカル部品") + pad18,
         QStringLiteral("ローカル部品") + pad18 + QStringLiteral("     "), "2"},
        {"1", "TRUE", "FALSE", "4", "NAME20", "2 ", "90915-01013", "02", "200401-\n 200812",
         QStringLiteral("オイルフィルタ"), "", "", "2"},
        {"1", "TRUE", "FALSE", "5", "", "2 ", "90915-01014", "01", "200312-", QStringLiteral("オイルフィルタ"), "", "",
         "1"},
        {"2", "TRUE", "FALSE", "6", "220020\nNAME19", "01", "LP000-2", "", "199912-\n 200003",
         QStringLiteral("ブレーキパッド"), QStringLiteral("ローカル2") + QString(21, QLatin1Char(' ')),
         QStringLiteral("ローカル2") + QString(26, QLatin1Char(' ')), "2"},
        {"1", "TRUE", "FALSE", "7", "NAME20", "01", "12345-67890-AB", "X ", "199912-\n 200003",
         QStringLiteral("ブレーキパッド"), "SINGLE", "9", "2"},
        {"4", "TRUE", "FALSE", "8", "      ", "1 ", "12345-67", "", "", "TXT22", "", "", "1"},
    };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(t.row(i), want[i]) << "row " << i;

    // One line record a row, in the order of the rows.
    ASSERT_EQ(t.records.lines.size(), 8);
}

} // namespace

namespace {

TEST_F(FirstGenList, LineRecordsOfTheRows)
{
    const QList<QEM_PartLineRec> lines = diagramLines();
    const Table t = listHinban(lines);
    ASSERT_EQ(t.records.lines.size(), 8);
    const QList<QEM_PartLineRec>& r = t.records.lines;
    // The heading: a generated record with the group code and the attributes.
    EXPECT_EQ(r[0].bytes(0, 23), QByteArray("110010    0            "));
    EXPECT_EQ(r[0].bytes(218, 3), QByteArray("130"));
    // Part rows: the input lines themselves.
    EXPECT_EQ(r[1].bytes(), lines[1].bytes());
    EXPECT_EQ(r[3].bytes(), lines[2].bytes());
    // The local part of FL41: the input line with type, local number, period and note.
    EXPECT_EQ(r[2].kind(), '7');
    EXPECT_EQ(r[2].bytes(11, 12), QByteArray("LP0001      "));
    EXPECT_EQ(r[2].bytes(25, 12), QByteArray("200401200812"));
    EXPECT_EQ(r[2].text(188, 30).trimmed(), QStringLiteral("ローカル部品"));
    EXPECT_EQ(r[2].bytes(126, 60), lines[2].bytes(126, 60));
    // The part number given directly: a generated record of kind "4".
    EXPECT_EQ(r[7].bytes(0, 23), QByteArray("          41234567     "));
    EXPECT_EQ(r[7].bytes(186, 2), QByteArray("1 "));
    EXPECT_EQ(r[7].bytes(218, 3), QByteArray("130"));

    ListArgs none;
    none.writeRecords = false;
    EXPECT_TRUE(listHinban(lines, none).records.lines.isEmpty());
}

TEST_F(FirstGenList, TableRebuiltFromStoredLineRecords)
{
    const Table listed = listHinban(diagramLines());
    ASSERT_TRUE(listed.ok);
    QEM_PartLineList copies;
    const Table loaded = loadHinban(listed.records, &copies);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(errorCode(), 0);

    // Every stored record is copied; every record but the heading gives a row.
    ASSERT_EQ(copies.lines.size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(copies.lines[i].bytes(), listed.records.lines[i].bytes());
    ASSERT_EQ(loaded.rows.size(), 7);
    ASSERT_EQ(loaded.records.lines.size(), 7);

    // The part rows come back with their part numbers, periods, remarks,
    // switch-over notes and price lines.
    const int partRows[][2] = {{1, 0}, {3, 2}, {4, 3}, {6, 5}};
    for (const auto& p : partRows) {
        const QStringList& a = listed.row(p[0]);
        const QStringList& b = loaded.row(p[1]);
        EXPECT_EQ(b[0], QStringLiteral("1"));
        EXPECT_EQ(b.mid(5), a.mid(5)) << "row " << p[0];
        EXPECT_EQ(b[3], QString::number(p[1] + 1));
    }
    // The first part row opens the rebuilt table: it shows its group code.
    EXPECT_EQ(loaded.row(0)[4], QStringLiteral("110010\nMARK"));
    // Local parts and the part number given directly keep their columns.
    EXPECT_EQ(loaded.row(1)[0], QStringLiteral("7"));
    EXPECT_EQ(loaded.row(1)[6], QStringLiteral("LP000-1"));
    EXPECT_EQ(loaded.row(1)[8], QStringLiteral("200401-\n 200812"));
    EXPECT_EQ(loaded.row(6), listed.row(7).mid(0, 3) + QStringList{"7"} + listed.row(7).mid(4));
}

TEST_F(FirstGenList, DealerPartsRowsInByteMode)
{
    ListArgs a;
    a.byteMode = true;
    a.braxiRows = true;
    Table t;
    try {
        t = listHinban(diagramLines(), a);
    } catch (const QEM_Exception& e) {
        FAIL() << e.code << " " << e.file.toStdString();
    }
    ASSERT_TRUE(t.ok);
    EXPECT_EQ(errorCode(), 0);
    // No local parts; the dealer part follows the part row of 1234567890AB.
    QStringList types;
    for (const QStringList& r : t.rows)
        types << r[0];
    EXPECT_EQ(types, (QStringList{"0", "1", "1", "1", "1", "3", "4"}));

    const QStringList& braxiRow = t.row(5);
    EXPECT_EQ(braxiRow.mid(4, 9),
              (QStringList{"NAME21", "01", "BX-000001", "X", "", "BRAXI SIDE TEXT",
                           QStringLiteral("オイルCONTINUED TEXT"), " OF THE PART", "1"}));
    const QEM_PartLineRec& rec3 = t.records.lines[5];
    EXPECT_EQ(rec3.bytes(0, 25), QByteArray("220020A1  3BX-000001   X "));
    EXPECT_EQ(rec3.bytes(37, 84), diagramLines()[4].bytes(37, 84));
    EXPECT_EQ(rec3.text(126, 60).trimmed(), QStringLiteral("BRAXI SIDE TEXT"));
    EXPECT_EQ(rec3.bytes(186, 2), QByteArray("01"));

    // Rebuilt, the dealer-parts row gets its texts again through the secondary key.
    QEM_PartLineList copies;
    const Table loaded = loadHinban(t.records, &copies, a);
    ASSERT_EQ(loaded.rows.size(), 6);
    EXPECT_EQ(loaded.row(4)[6], QStringLiteral("BX000001"));
    EXPECT_EQ(loaded.row(4).mid(7, 6), braxiRow.mid(7, 6));
}

TEST_F(FirstGenList, DealerPartsLineAfterAPartOfItsGroupIsLeftOut)
{
    // The part line is the very first line of the list.
    const QList<QEM_PartLineRec> lines = {line("330030", '1', "9091501012"), line("330030", '3', "1234567890AB"),
                                          line("440040", '3', "BX-000001")};
    ListArgs a;
    a.local41 = a.local42 = false;
    const Table t = listHinban(lines, a);
    ASSERT_TRUE(t.ok);
    ASSERT_EQ(t.rows.size(), 2);
    EXPECT_EQ(t.row(0)[0], QStringLiteral("1"));
    EXPECT_EQ(t.row(1).mid(0, 8), (QStringList{"3", "TRUE", "FALSE", "2", "440040\nNAME21", "01", "BX000001", ""}));
    EXPECT_EQ(t.row(1)[9], QStringLiteral("BRAXI SIDE TEXT"));
    EXPECT_EQ(t.row(1)[10], QStringLiteral("オイルCONTINUED TEXT"));
}

TEST_F(FirstGenList, GeneratedRowsAndLevels)
{
    QEM_PartLineRec six = line("110010", '6', "9091501099", "130", "05");
    QEM_PartLineRec five = line("NAME19", '9', "9091501098", "130", "03");
    five.putText(QEM_PartLineRec::Start, 6, QStringLiteral("200101"));
    five.putText(QEM_PartLineRec::End, 6, QStringLiteral("200212"));
    five.putText(QEM_PartLineRec::Note, 30, QStringLiteral(" NOTE "));
    const QList<QEM_PartLineRec> lines = {
        line("110010", '2', "9091501090"),            // a part of its run follows: left out
        line("110010", '1', "9091501012"),
        six,
        five,
        line("550050", '1', "9091501091", "120"),     // below the minimum, its run reaches it
        line("550050", '1', "9091501092", "130"),
        line("660060", '1', "9091501093", "110"),     // below, and nothing of its run reaches it
        line("660060", '7', "9091501094", "110"),
    };
    ListArgs a;
    a.local41 = a.local42 = false;
    a.switchOver.clear();
    const Table t = listHinban(lines, a);
    ASSERT_TRUE(t.ok);
    QStringList types;
    for (const QStringList& r : t.rows)
        types << r[0];
    EXPECT_EQ(types, (QStringList{"1", "6", "5", "0", "1"}));
    EXPECT_EQ(t.row(1).mid(4, 9), (QStringList{"      ", "05", "90915-01099", "", "", "TXT23", "", "", "1"}));
    EXPECT_EQ(t.row(2).mid(4, 9), (QStringList{"NAME19", "03", "90915-01098", "", "", "", "NOTE", "NOTE     ", "2"}));
    EXPECT_EQ(t.row(3).mid(4, 9), (QStringList{"550050", "", "", "", "", "", "", "HEAD", "1"}));
    // Generated records: type 6 keeps the quantity, type 5 the period and the
    // note, the heading of a line below the minimum has blank attributes.
    EXPECT_EQ(t.records.lines[1].bytes(0, 23), QByteArray("          69091501099  "));
    EXPECT_EQ(t.records.lines[1].bytes(186, 2), QByteArray("05"));
    EXPECT_EQ(t.records.lines[2].bytes(0, 37), QByteArray("NAME19    59091501098    200101200212"));
    EXPECT_EQ(t.records.lines[2].text(188, 30), QStringLiteral(" NOTE ") + QString(24, QLatin1Char(' ')));
    EXPECT_EQ(t.records.lines[3].bytes(0, 23), QByteArray("550050    09091501091  "));
    EXPECT_EQ(t.records.lines[3].bytes(218, 3), QByteArray("   "));
}

TEST_F(FirstGenList, EdgesOfTheWalk)
{
    const QList<QEM_PartLineRec> lines = diagramLines();
    ListArgs a;
    a.minLevel = 4;   // every line lies below
    a.local41 = a.local42 = false;
    Table t = listHinban(lines, a);
    EXPECT_TRUE(t.ok);
    for (const QStringList& r : t.rows)
        EXPECT_TRUE(r[0] == QLatin1String("0") || r[0] == QLatin1String("4")) << r[0].toStdString();

    a = ListArgs();
    a.start = int(lines.size());
    t = listHinban(lines, a);
    EXPECT_TRUE(t.ok);
    EXPECT_TRUE(t.rows.isEmpty());

    // Rows are numbered behind the rows the caller has.
    QStringList flat{"x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x"};
    QEM_PartLineList input, records;
    input.lines = {line("", '4', "1234567")};
    ASSERT_TRUE(QEM_ListHinban(flat, input, records, QString(), 3, false, false, false, false, 0, false, false, 0,
                               kCat, QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                               QString(), QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                               QString()));
    ASSERT_EQ(flat.size(), 26);
    EXPECT_EQ(flat[16], QStringLiteral("2"));
}

TEST_F(FirstGenList, RemarkOrSwitchOverFileNotSetUp)
{
    const QList<QEM_PartLineRec> lines = diagramLines();
    QFile::remove(kaldor::resolvePath(catalogueFile(kCat, "KRK")));
    QEM_AllCloseHandle();
    // A switch-over file named by the table but missing is an engine failure;
    // a catalogue whose files are not set up ends with false.
    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nSystemKBN=2\nCDAreaVer=1\nDataLANG=02\nScreenLANG=02\n"
                          "[DatasetSA01]\nA1=\n"));
    qem::resetLibraryState();
    const Table t = listHinban(lines);
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(errorCode(), 0);   // read and emptied
    EXPECT_TRUE(t.rows.isEmpty());

    // Without remark numbers and switch-over keys no such file is needed.
    ListArgs a;
    a.switchOver.clear();
    a.local41 = a.local42 = false;
    const Table direct = listHinban({line("", '4', "1234567")}, a);
    EXPECT_TRUE(direct.ok);
    EXPECT_EQ(direct.rows.size(), 1);
}

} // namespace

namespace {

TEST_F(FirstGenList, LocalPartsOfTheGroupCodeScreen)
{
    ListArgs a;
    a.screen = QStringLiteral("G40400");
    a.local41 = false;
    const Table t = listHinban(diagramLines(), a);
    ASSERT_TRUE(t.ok);
    // The FL42 row of the group 220020: period of the local part with its
    // century, the remark of the line as note.
    int local = -1;
    for (int i = 0; i < t.rows.size(); ++i)
        if (t.row(i)[0] == QLatin1String("2"))
            local = i;
    ASSERT_GE(local, 0);
    EXPECT_EQ(t.row(local).mid(4, 9),
              (QStringList{"220020\nNAME19", "01", "LP000-2", "", "199912-\n 200112", QStringLiteral("ブレーキパッド"),
                           "SINGLE", "9", "2"}));
    const QEM_PartLineRec& r = t.records.lines[local];
    EXPECT_EQ(r.kind(), '2');
    EXPECT_EQ(r.bytes(11, 12), QByteArray("LP0002      "));
    EXPECT_EQ(r.bytes(25, 12), QByteArray("199912200112"));
    EXPECT_EQ(r.text(188, 30).trimmed(), QStringLiteral("SINGLE"));
}

} // namespace
