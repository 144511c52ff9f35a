// The part-number file of the first generation and the part lines made
// from it.
#include "FirstGenFixture.h"

#include "QemException.h"
#include "qem_dbl.h"

using namespace fgtest;

namespace {

// The tests start from the four records of SetUp, list them with QEM_GetHinbanList or turn them
// into part lines with QEM_HinbanKensaku, and check part numbers, raw bytes or the error code. A
// changed date, flag or order in SetUp therefore changes what several of them expect.
class FirstGenSearch : public FirstGenFixture {
protected:
    void SetUp() override
    {
        FirstGenFixture::SetUp();
        // 9091501013 stands before 9091501014 although it starts later, 200401 against 200312, so
        // file order can be told from date order. It is also the one record with "1" as its
        // next-to-last argument, which the order switch test relies on.
        partNumbers({hnb("110010", "9091501012", "01", "200101", "      ", "K001", "0", 7),
                     hnb("110010", "9091501013", "02", "200401", "200812", "    ", "1", 0),
                     hnb("110010", "9091501014", "01", "200312", "      ", "    ", " ", 0),
                     hnb("220020", "1234567890AB", "X ", "199912", "200003", "    ", "2", 9)});
        names({{"110010", QStringLiteral("オイルフィルタ")}, {"220020", QStringLiteral("ブレーキパッド")}});
    }

    // Trimming lets the expected lists hold bare numbers, since a ten-character part number comes
    // back padded to twelve.
    static QStringList partNos(const QList<QEM_HinbanListRec>& records)
    {
        QStringList out;
        for (const auto& r : records)
            out << r.hinban().trimmed();
        return out;
    }
};

TEST_F(FirstGenSearch, ListModes)
{
    // Modes 0 and 1 select by code, and an empty code takes every record. Mode 2 also needs the
    // part number to match, padded or not, so 9091501013 under 220020 gives nothing. Mode 3
    // compares the start month: with "200312" the record from 200101 goes although its end is
    // open, while the one starting in 200312 itself stays. An empty text in mode 3 sets no limit.
    struct Case {
        const char* code;
        int mode;
        const char* text;
        QStringList want;
    } cases[] = {
        {"110010", 1, "", {"9091501012", "9091501013", "9091501014"}},
        {"110010", 0, "", {"9091501012", "9091501013", "9091501014"}},
        {"", 1, "", {"9091501012", "9091501013", "9091501014", "1234567890AB"}},
        {"110010", 2, "9091501013  ", {"9091501013"}},
        {"110010", 2, "9091501013", {"9091501013"}},
        {"220020", 2, "9091501013", {}},
        // From December 2003: the records of November and before are skipped.
        {"", 3, "200312", {"9091501013", "9091501014"}},
        {"", 3, "", {"9091501012", "9091501013", "9091501014", "1234567890AB"}},
        {"999999", 1, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " mode " + std::to_string(c.mode) + " " + c.text);
        QList<QEM_HinbanListRec> out;
        // Finding nothing still returns true with error code 0; only the list stays empty.
        ASSERT_TRUE(QEM_GetHinbanList(kCat, QString::fromLatin1(c.code), c.mode, QString::fromLatin1(c.text), &out,
                                      QString()));
        EXPECT_EQ(errorCode(), 0);
        EXPECT_EQ(partNos(out), c.want);
    }
}

TEST_F(FirstGenSearch, FieldsAsStored)
{
    QList<QEM_HinbanListRec> out;
    out.append(QEM_HinbanListRec());
    ASSERT_TRUE(QEM_GetHinbanList(kCat, QStringLiteral("220020"), 1, QString(), &out, QString()));
    ASSERT_EQ(out.size(), 2);   // appended behind what was there
    const QEM_HinbanListRec& r = out[1];
    // The texts are compared with their padding, so a field that is trimmed or shifted by one byte
    // fails here. The remark number is not among these fourteen and is read through its own
    // accessor.
    const char* want[14] = {"220020", "A1  ", "1234567890AB", "X ", "199912", "200003", "F6  ",
                            "F7    ", "    ", "    ", "FIELD10             ",
                            "FIELD11                                      ", "2", "Z"};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(r.at(i), QString::fromLatin1(want[i])) << i;
    EXPECT_EQ(r.remarkNo(), 9);
}

TEST_F(FirstGenSearch, SequentialReadOfTheEncipheredFile)
{
    QList<QByteArray> records;
    // The plain records are read back before the master is removed, because they are the source of
    // the .ACD content.
    kaldor::catw::readData(kaldor::catw::Form::Dbl, catalogueFile(kCat, "HNB"), 125, &records);
    QByteArray scrambled = records.join();
    // Source and destination are the same buffer, so the plain bytes are replaced in place. The
    // list below comes out right only if the reader turns the result back into the records.
    Cd_DecryptoExec(reinterpret_cast<const unsigned char*>(scrambled.constData()),
                    reinterpret_cast<unsigned char*>(scrambled.data()), int(scrambled.size()));
    const QString master = kaldor::resolvePath(catalogueFile(kCat, "HNB"));
    // With the .DAT file gone, the records can come only from the .ACD file written next.
    QFile::remove(master);
    fx.file(catalogueFile(kCat, "HNB").replace(QStringLiteral(".DAT"), QStringLiteral(".ACD")), scrambled);

    QList<QEM_HinbanListRec> out;
    ASSERT_TRUE(QEM_GetHinbanList(kCat, QString(), 3, QStringLiteral("200401"), &out, QString()));
    EXPECT_EQ(partNos(out), QStringList{"9091501013"});

    QFile::remove(kaldor::resolvePath(catalogueFile(kCat, "HNB").replace(QStringLiteral(".DAT"), QStringLiteral(".ACD"))));
    // With neither file left, the call throws instead of returning false, and the message names
    // the .DAT file even though the .ACD file was the one just removed.
    try {
        QEM_GetHinbanList(kCat, QString(), 3, QString(), &out, QString());
        FAIL() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.code, 5001);
        EXPECT_EQ(e.file, QStringLiteral("srch301"));
        EXPECT_TRUE(e.message.endsWith(QStringLiteral("HNBFG000.DAT")));
    }
}

TEST_F(FirstGenSearch, NotSetUp)
{
    QList<QEM_HinbanListRec> out;
    // A catalogue that is not set up is reported by false and code 1000, unlike the missing file
    // above, which throws.
    EXPECT_FALSE(QEM_GetHinbanList(QStringLiteral("NOCAT1"), QString(), 1, QString(), &out, QStringLiteral("B9")));
    EXPECT_EQ(errorCode(), 1000);

    // The direct number comes first because it needs no lookup: its line is already appended when
    // the code after it fails. A caller must therefore not take a non-empty list for success.
    QStringList inputs{QStringLiteral("1234567"), QStringLiteral("110010")};
    QStringList quantities{QStringLiteral("1"), QStringLiteral("1")};
    QList<QEM_PartLineRec> lines;
    EXPECT_FALSE(QEM_HinbanKensaku(kCat, QStringLiteral("B9"), QString(), &inputs, &quantities, &lines, false));
    EXPECT_EQ(errorCode(), 0);   // already read and emptied
    EXPECT_EQ(lines.size(), 1);  // the line of the first input stays
}

TEST_F(FirstGenSearch, PartLinesEndIn130)
{
    // The inputs give 3 + 1 + 1 + 1 + 1 = 7 lines: three records of 110010, the direct number, one
    // record of 220020, and one line for each code without records.
    QStringList inputs{QStringLiteral("110010"), QStringLiteral("1234567"), QStringLiteral("220020"),
                       QStringLiteral("330030"), QStringLiteral("330031")};
    QStringList quantities{QStringLiteral("  "), QStringLiteral("1"), QStringLiteral("12"), QStringLiteral("3"),
                           QStringLiteral("4")};
    QList<QEM_PartLineRec> lines;
    // 330030 has no records and gives a line with the code alone; so does 330031.
    ASSERT_TRUE(QEM_HinbanKensaku(kCat, QString(), QStringLiteral(" 0 "), &inputs, &quantities, &lines, true));
    EXPECT_EQ(errorCode(), 0);
    ASSERT_EQ(lines.size(), 7);
    for (const QEM_PartLineRec& l : lines) {
        EXPECT_EQ(l.bytes(218, 3), QByteArray("130"));
        EXPECT_EQ(l.level(), 3);
    }

    const QEM_PartLineRec& first = lines[0];
    // The line opens with the six-byte code, a four-byte field and the kind at offset 10. The part
    // number follows at 11 and its two-byte field at 23.
    EXPECT_EQ(first.bytes(0, 11), QByteArray("110010A1  1"));
    EXPECT_EQ(first.bytes(11, 14), QByteArray("9091501012  01"));
    EXPECT_EQ(first.bytes(25, 12), QByteArray("200101999999"));   // open end
    EXPECT_EQ(first.bytes(37, 10), QByteArray("F6  F7    "));
    EXPECT_EQ(first.bytes(47, 8), QByteArray("K001    "));
    EXPECT_EQ(first.bytes(120, 2), QByteArray("0Z"));
    EXPECT_EQ(first.remarkNo(), 7);
    EXPECT_EQ(first.text(126, 60).trimmed(), QStringLiteral("オイルフィルタ"));
    EXPECT_EQ(first.bytes(186, 2), QByteArray("01"));   // two blanks
    EXPECT_EQ(lines[1].bytes(25, 12), QByteArray("200401200812"));

    // The seven-character input is taken as a part number: the code area stays blank, the kind is
    // "4", and no name or period is filled in.
    const QEM_PartLineRec& direct = lines[3];
    EXPECT_EQ(direct.kind(), '4');
    EXPECT_EQ(direct.bytes(0, 23), QByteArray("          41234567     "));
    EXPECT_EQ(direct.bytes(186, 2), QByteArray("1 "));
    EXPECT_EQ(direct.bytes(23, 163), QByteArray(163, ' '));

    EXPECT_EQ(lines[4].bytes(186, 2), QByteArray("12"));
    // The blank stretch from 11 to 218 includes the quantity at 186, so the "3" given for 330030
    // does not reach its line.
    EXPECT_EQ(lines[5].bytes(0, 11), QByteArray("330030    1"));
    EXPECT_EQ(lines[5].bytes(11, 207), QByteArray(207, ' '));
}

TEST_F(FirstGenSearch, OrderSwitchPutsMarkedRecordsFirst)
{
    QStringList inputs{QStringLiteral("110010")};
    QStringList quantities{QStringLiteral("1")};
    // Only "1" changes the order: 9091501013 moves to the front and the other two keep their file
    // order. A blank-padded "0" acts like an empty switch.
    struct Case {
        const char* orderSwitch;
        QStringList want;
    } cases[] = {
        {"", {"9091501012", "9091501013", "9091501014"}},
        {" 0 ", {"9091501012", "9091501013", "9091501014"}},
        {"1", {"9091501013", "9091501012", "9091501014"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orderSwitch);
        QList<QEM_PartLineRec> lines;
        ASSERT_TRUE(QEM_HinbanKensaku(kCat, QString(), QString::fromLatin1(c.orderSwitch), &inputs, &quantities,
                                      &lines, false));
        QStringList got;
        for (const auto& l : lines)
            got << l.text(11, 12).trimmed();
        EXPECT_EQ(got, c.want);
    }
}

} // namespace
