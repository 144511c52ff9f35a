// qem_src3: model numbers, switch-over records and the dealer parts file,
// over small files written with the catalogue writer.
#include "CatalogueFixture.h"

#include "QemException.h"
#include "qem_src3.h"

#include <QTextCodec>

namespace {

const QString kCat = QStringLiteral("ABCDEFG");

// A test first writes its files through models, switchOvers or braxi, which also build the index,
// and then calls the query function that reads them back.
class Src3 : public CatalogueFixture {
protected:
    // In model-number order, indexed on the model number.
    void models(const QList<QByteArray>& records) { table(catalogueFile(kCat, "KPT"), records, 9, 6, 3); }
    void switchOvers(const QList<QByteArray>& records) { table(catalogueFile(kCat, "KRK"), records, 68, 0, 4); }

    // Nine bytes: the key in 0 to 5 and the model number in 6 to 8, the part that models()
    // indexes.
    static QByteArray kpt(const QString& key, const QString& number) { return rec(9, {{0, key}, {6, number}}); }
    static QByteArray krk(const QString& key, const QString& kind, const QString& value, const QString& low,
                          const QString& high, const QString& third = QString())
    {
        // The selection value is written twice, at the head of both range fields. Field 1 takes
        // bytes 8 to 27, field 2 bytes 28 to 47 and field 3 bytes 48 to 67, each 20 long: value
        // "ABC" with low "0001000" gives "ABC     0001000     ".
        return rec(68, {{0, key}, {4, kind}, {5, "001"}, {8, value}, {16, low}, {28, value}, {36, high}, {48, third}});
    }

    // The dealer parts file with its primary and secondary index, records in
    // the order given.
    void braxi(const QList<QByteArray>& records)
    {
        const QString data = braxiFile();
        mkFolderOf(data);
        QString error;
        ASSERT_TRUE(kaldor::catw::writeData(Form::Dbl2, data, records, 204, &error)) << error.toStdString();
        Layout layout;
        layout.recordLength = 204;
        layout.keyLength = 14;
        layout.indexType = 'A';
        layout.keyOffset = 0;
        ASSERT_TRUE(kaldor::catw::writeIndex(Form::Dbl2, stemOf(data), records, layout, {}, &error));
        // Only the key offset changes for the second index: it covers bytes 21 to 34 of the same
        // records, where the first covers bytes 0 to 13.
        layout.keyOffset = 21;
        ASSERT_TRUE(kaldor::catw::writeIndex(Form::Dbl2, kaldor::catw::secondaryStem(stemOf(data)), records,
                                             layout, {}, &error));
    }
    static QByteArray braxiRec(const QString& partNo, char kind, const QString& second, const QByteArray& name)
    {
        QByteArray r = rec(204, {{0, partNo}, {20, QString(QLatin1Char(kind))}, {21, second}, {180, "0001234"}});
        // The name goes in as raw bytes because it holds JIS codes, not text. Replacing as many
        // bytes as are inserted keeps the record at 204.
        r.replace(49, name.size(), name);
        return r;
    }

    static void expectThrown(const std::function<void()>& call, int code, const char* source)
    {
        try {
            call();
            // Reached only when the call returns normally, so a missing exception fails the test.
            ADD_FAILURE() << "no exception";
        } catch (const QEM_Exception& e) {
            EXPECT_EQ(e.code, code);
            EXPECT_EQ(e.file, QString::fromLatin1(source));
        }
    }
};

TEST_F(Src3, ModelNumbersOfAKey)
{
    // "GRP00" is a shorter key that begins like GRP001; its number 999 must not appear in the
    // result.
    models({kpt("GRP001", "123"), kpt("GRP001", "456"), kpt("GRP002", "123"), kpt("GRP00", "999")});
    QStringList out = {"mine"};
    ASSERT_TRUE(QEM_GetKatashikiNo(kCat, "GRP001", "", out));
    EXPECT_EQ(out, QStringList({"mine", "123", "456"}));
    // An unknown key is no error: the call returns true and adds nothing, so the three entries
    // remain.
    ASSERT_TRUE(QEM_GetKatashikiNo(kCat, "NONE", "", out));
    EXPECT_EQ(out.size(), 3);
}

TEST_F(Src3, EngineErrorsAreThrownNotSwallowed)
{
    // The model-number file of another catalogue is named but missing.
    QStringList out;
    expectThrown([&] { QEM_GetKatashikiNo("XYZXYZ", "GRP001", "", out); }, 5001, "srch302");
    QEM_KatashikiNoGroupList groups;
    expectThrown([&] { QEM_GetKatashikiNoAll2("XYZXYZ", {"123"}, "", groups); }, 5001, "srch302");
    // The group for "123" is added before the search starts, so it is still in the list after the
    // exception.
    EXPECT_EQ(groups.size(), 1);
    QEM_KirikaeList krk;
    expectThrown([&] { QEM_GetKirikaeList("XYZXYZ", "0000", "", "", "", krk); }, 5001, "srch302");
    EXPECT_TRUE(out.isEmpty());
}

TEST_F(Src3, GroupsOfModelNumbers)
{
    QList<QByteArray> records = {kpt("GRP001", "123"), kpt("GRP002", "45"), kpt("GRP003", "123")};
    for (int i = 0; i < 6100; ++i)   // beyond the first buffer of 6,000 records
        records << kpt(QStringLiteral("G%1").arg(i, 5, 10, QLatin1Char('0')), "777");
    models(records);

    QEM_KatashikiNoGroupList out;
    QEM_KatashikiNoGroup before;
    // The number is three characters with no room assumed for a terminator, so the checks below
    // read it with an explicit length of 3.
    std::memcpy(before.number, "777", 3);
    out << before;
    // Four inputs end in three groups: "7779" is cut to 777 and fills the group already in the
    // list, the repeated "123" makes one group, and "45" is padded to "45 ".
    ASSERT_TRUE(QEM_GetKatashikiNoAll2(kCat, {"123", "123", "45", "7779"}, "", out));
    ASSERT_EQ(out.size(), 3);
    EXPECT_EQ(QByteArray(out[0].number, 3), QByteArray("777"));
    EXPECT_EQ(out[0].records.size(), 6100);
    EXPECT_EQ(out[0].records.last().bytes(), QByteArray("G06099777"));
    EXPECT_EQ(QByteArray(out[1].number, 3), QByteArray("123"));
    // Two records, not four: asking twice for 123 must not collect its records twice.
    ASSERT_EQ(out[1].records.size(), 2);
    EXPECT_EQ(out[1].records[0].bytes(), QByteArray("GRP001123"));
    EXPECT_EQ(out[1].records[1].bytes(), QByteArray("GRP003123"));
    EXPECT_EQ(QByteArray(out[2].number, 3), QByteArray("45 "));
    ASSERT_EQ(out[2].records.size(), 1);
}

TEST_F(Src3, NotSetUpStores1000)
{
    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nSystemKBN=2\nCDAreaVer=1\n"));
    QEM_KatashikiNoGroupList groups;
    // Unlike a missing file, which throws, this state is reported by a false return and a stored
    // error code.
    EXPECT_FALSE(QEM_GetKatashikiNoAll2(kCat, {"123", "123", "45"}, "", groups));
    EXPECT_EQ(errorCode(), 1000);
    ASSERT_EQ(groups.size(), 2);   // the groups stay
    EXPECT_EQ(QByteArray(groups[1].number, 3), QByteArray("45 "));
    EXPECT_TRUE(groups[1].records.isEmpty());

    QStringList numbers;
    EXPECT_FALSE(QEM_GetKatashikiNo(kCat, "GRP001", "", numbers));
    EXPECT_EQ(errorCode(), 1000);
    QEM_KirikaeList krk;
    EXPECT_FALSE(QEM_GetKirikaeList(kCat, "0000", "", "", "", krk));
    EXPECT_EQ(errorCode(), 1000);
}

TEST_F(Src3, SwitchOverRangesAndFilter)
{
    switchOvers({krk("0000", "0", "ABC", "0001000", "0002000"), krk("0000", "1", "", "", ""),
                 krk("0001", "0", "ABC", "0003000", "0004000", "third"), krk("0002", "0", "XYZ", "1", "2"),
                 krk("0003", "0", "ABC", "5", "6")});
    QEM_KirikaeList out;
    // Blanks around the filter are ignored. Of the two records with key 0000 only the one for ABC
    // matches, as the other has a blank selection value.
    ASSERT_TRUE(QEM_GetKirikaeList(kCat, "0000", "0000", "  ABC  ", "", out));
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].key, QString("0000"));
    EXPECT_EQ(out[0].kind, QString("0"));
    EXPECT_EQ(out[0].subCode, QString("001"));
    EXPECT_EQ(out[0].field1, QString("ABC     0001000     "));   // blanks kept
    EXPECT_EQ(out[0].field2.size(), 20);

    // An empty last key runs to the end of the file.
    out.clear();
    ASSERT_TRUE(QEM_GetKirikaeList(kCat, "0001", "", "ABC", "", out));
    // Key 0002 lies in the range but belongs to XYZ, so only 0001 and 0003 remain.
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0].key, QString("0001"));
    EXPECT_EQ(out[0].field3, QString("third").leftJustified(20));
    EXPECT_EQ(out[1].key, QString("0003"));

    // An empty filter takes the records whose selection value is blank.
    out.clear();
    ASSERT_TRUE(QEM_GetKirikaeList(kCat, "0000", "0003", "", "", out));
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].kind, QString("1"));
}

TEST_F(Src3, SwitchOversBeyondTheFirstBuffer)
{
    QList<QByteArray> records;
    for (int i = 0; i < 230; ++i)
        records << krk(QStringLiteral("%1").arg(1000 + i), "0", "V", QString::number(i), QString::number(i + 1));
    switchOvers(records);
    QEM_KirikaeList out;
    ASSERT_TRUE(QEM_GetKirikaeList(kCat, "1000", "1229", "V", "", out));
    ASSERT_EQ(out.size(), 230);
    // Comparing every key in order shows a record lost, repeated or misplaced where one buffer
    // ends and the next begins.
    for (int i = 0; i < 230; ++i)
        ASSERT_EQ(out[i].key, QString::number(1000 + i));
}

TEST_F(Src3, DealerPartsByPrimaryAndSecondaryIndex)
{
    // Exactly 20 bytes, the width of the name field: a JIS pair, two blanks, the same pair with
    // both high bits set, and 14 blanks. The explicit lengths keep the literals free of a
    // terminator.
    const QByteArray jisName = QByteArray("\x30\x21\x20\x20", 4) + QByteArray("\xB0\xA1", 2) + QByteArray(14, ' ');
    braxi({braxiRec("90105-08001", '1', "SEC-B", jisName), braxiRec("90105-08001", '2', "SEC-B", "\x30\x21"),
           braxiRec("12345-00001", '1', "SEC-A", jisName), braxiRec("90105-08002", '1', "SEC-A", jisName)});

    QEM_BraxiHinbanList out;
    ASSERT_TRUE(QEM_GetBraxiHinbanList("90105-08001", 'A', out));
    ASSERT_EQ(out.size(), 2);
    const QByteArray main = out[0].bytes();
    EXPECT_EQ(main.mid(49, 2), QByteArray("\x88\x9F"));   // JIS 0x3021 "亜"
    EXPECT_EQ(main.mid(51, 2), QByteArray("  "));         // blanks stay
    EXPECT_EQ(main.mid(53, 2), QByteArray("\x88\x9F"));   // the same with the high bit set
    EXPECT_EQ(kaldor::fromSjis(main.mid(49, 2)), QString("亜"));
    EXPECT_EQ(main.mid(180, 7), QByteArray("0001234"));
    // Only main records (kind 1) have their name converted; in a continuation record these bytes
    // are ordinary text and must stay as they are.
    EXPECT_EQ(out[1].bytes().mid(49, 2), QByteArray("\x30\x21"));   // continuation: unchanged

    out.clear();
    ASSERT_TRUE(QEM_GetBraxiHinbanList("SEC-A", 'B', out));
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0].bytes().left(11), QByteArray("12345-00001"));
    EXPECT_EQ(out[1].bytes().left(11), QByteArray("90105-08002"));
    // The list is not cleared here, so a size still at 2 means that the search by part number
    // added nothing.
    ASSERT_TRUE(QEM_GetBraxiHinbanList("SEC-A", 'A', out));   // not a primary key
    EXPECT_EQ(out.size(), 2);
}

TEST_F(Src3, DealerPartsBeyondTheFirstBufferAndMissingFile)
{
    QList<QByteArray> records;
    // All records share one part number, with a single main record and 1009 continuations. The
    // running number in the second key identifies the last one as S1009.
    for (int i = 0; i < 1010; ++i)
        records << braxiRec("77777-00001", i == 0 ? '1' : '2', QStringLiteral("S%1").arg(i), QByteArray(20, ' '));
    braxi(records);
    QEM_BraxiHinbanList out;
    ASSERT_TRUE(QEM_GetBraxiHinbanList("77777-00001", 'A', out));
    ASSERT_EQ(out.size(), 1010);
    EXPECT_EQ(out.last().bytes().mid(21, 5), QByteArray("S1009"));

    // Just the data file is removed while both indexes stay, and the error must come from srch303,
    // not from the srch302 of the other queries.
    QFile::remove(kaldor::resolvePath(braxiFile()));
    expectThrown([&] { QEM_GetBraxiHinbanList("77777-00001", 'A', out); }, 5001, "srch303");
}

// Every character of JIS X 0208 converts to the Shift-JIS form the codec gives.
TEST(JisToShiftJis, AgreesWithTheCodec)
{
    QTextCodec* euc = QTextCodec::codecForName("EUC-JP");
    ASSERT_NE(euc, nullptr);
    int compared = 0;
    for (int j1 = 0x21; j1 <= 0x7E; ++j1) {
        for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
            // EUC-JP is the JIS pair with the high bit set in both bytes, so the codec can supply
            // the expected character for each cell.
            const char e[2] = {char(j1 | 0x80), char(j2 | 0x80)};
            const QString ch = euc->toUnicode(e, 2);
            if (ch.size() != 1 || ch.at(0) == QChar::ReplacementCharacter)
                continue;   // an unassigned cell
            char pair[2] = {char(j1), char(j2)};
            qemJisToShiftJis(pair, 1);
            // The codec may prefer another code of the same character (the
            // NEC and IBM extensions have two): compare the characters.
            ASSERT_EQ(kaldor::fromSjis(QByteArray(pair, 2)), ch) << std::hex << j1 << " " << j2;
            ++compared;
        }
    }
    // Unassigned cells are skipped above, so this lower bound keeps the test from passing with
    // hardly anything compared.
    EXPECT_GT(compared, 6800);
    // By the usual formula row 0x30 gives the lead byte 0x81 + (0x30 - 0x21) / 2 = 0x88, and as
    // the row is even the trail byte is 0x21 + 0x7E = 0x9F.
    char pair[2] = {0x30, 0x21};
    qemJisToShiftJis(pair, 1);
    EXPECT_EQ(QByteArray(pair, 2), QByteArray("\x88\x9F"));
    // The first pair starts with a blank and the second has the high bit in one byte only; neither
    // is a whole JIS pair, so both stay unchanged.
    char odd[4] = {' ', 0x30, char(0xB1), 0x21};   // mixed pairs stay as stored
    qemJisToShiftJis(odd, 2);
    EXPECT_EQ(QByteArray(odd, 4), QByteArray(" \x30\xB1\x21", 4));
}

} // namespace
