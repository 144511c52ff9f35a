// qem_yohn: the accessory picture list over two small CSV files, and the
// order memo G70900.PRN line by line.
#include "qem_yohn.h"

#include <Codec.h>
#include <Paths.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the accessory picture list, which is joined from two CSV files, and the order memo
// written to TEMP/G70900.PRN. Both kinds of test run in a temporary tree, with its dovo folder as
// the current directory. The picture tests write small Shift-JIS files, pass their paths in and
// read the returned array of entries. The memo tests pass blank-padded, fixed-width rows, then
// read the memo back as decoded lines or raw bytes. Column positions are counted in bytes, so a
// double-byte character takes two places.
class Yohn : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The current directory belongs to the whole process, so it is kept here and put back in
        // TearDown, before m_tmp removes the tree.
        m_previous = QDir::currentPath();
        QDir().mkpath(m_tmp.path() + QStringLiteral("/dovo"));
        QDir().mkpath(m_tmp.path() + QStringLiteral("/TEMP"));
        QDir::setCurrent(m_tmp.path() + QStringLiteral("/dovo"));
        // Pins the day, so that the date in the memo's title line can be compared as 2024/03/07.
        qputenv("KALDOR_TODAY", "20240307");
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

    QString write(const QString& name, const QString& text)
    {
        const QString path = m_tmp.path() + QLatin1Char('/') + name;
        QFile f(path);
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kaldor::toSjis(text));
        return path;
    }

    // The lines of G70900.PRN as Shift-JIS text; the file must end with a line feed.
    QStringList memoLines()
    {
        QFile f(m_tmp.path() + QStringLiteral("/TEMP/G70900.PRN"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.endsWith('\n'));
        EXPECT_FALSE(bytes.contains('\r'));
        QStringList lines = kaldor::fromSjis(bytes).split(QLatin1Char('\n'));
        // The final line feed leaves an empty piece after the split; dropping it makes the list
        // size equal the number of lines.
        lines.removeLast();
        return lines;
    }
    QByteArray memoBytes()
    {
        // Undecoded content, for searches that must not depend on how the text is split or
        // decoded.
        QFile f(m_tmp.path() + QStringLiteral("/TEMP/G70900.PRN"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    QTemporaryDir m_tmp;
    QString m_previous;
};

// An order line with the texts encoded and cut as the memo screen does.
QEM_PrintDataRow orderLine(const QStringList& texts)
{
    QEM_PrintDataRow row;
    // The fields hold no terminating zero: whatever a text does not fill stays blank, and so does
    // a field whose text is empty or not given.
    std::memset(&row, ' ', sizeof row);
    char* fields[] = {row.lineNo, row.partNo, row.partName, row.code, row.price, row.quantity, row.remarks};
    const int widths[] = {6, 16, 44, 12, 8, 6, 50};
    for (int i = 0; i < 7 && i < texts.size(); ++i) {
        // The cut counts bytes, not characters, so a text that is too long may end in half a
        // double-byte character.
        const QByteArray b = kaldor::encode8(texts[i]).left(widths[i]);
        std::memcpy(fields[i], b.constData(), size_t(b.size()));
    }
    return row;
}

QString pad(const QString& text, int bytes)
{
    // The width is in bytes: 備考 takes 4, so padding it to 50 adds 46 blanks. A text already wider
    // than the target comes back whole, not cut.
    return text + QString(bytes - kaldor::byteWidth(text), QLatin1Char(' '));
}

TEST_F(Yohn, PictureListJoinsBothFilesAndKeepsPicturesInTheirFolder)
{
    // The columns that matter are 0 (number), 3 (flag), 8 (code), 9 (price) and 10 (time). A01
    // appears three times: the flag 1 in the list passes over T10, and the first match T11 wins
    // over T12.
    const QString data =
        write(QStringLiteral("dat.csv"),
              QStringLiteral("\"A01\",x,x,\"0\",x,x,x,x,\"T10\",\"1200\",\"0.3\"\n"
                             "\"A01\",x,x,\"1\",x,x,x,x,\"T11\",\"15000\",\"1.2\"\n"
                             "\"A01\",x,x,\"1\",x,x,x,x,\"T12\",\"16000\",\"1.5\"\n"
                             "\"A02\",x,x,\"1\",x,x,x,x,\"T20\",\"8000\",\"0.5\"\n"));
    // The picture references cover nested folders, an empty text, a name without a backslash,
    // climbs with either kind of slash, and a path that ends in two dots. Only the last path part
    // may survive: A\B\C\A02.jpg gives A02.jpg, while A04.jpg without a backslash and pic\.. give
    // the bare folder.
    const QString list = write(QStringLiteral("Youhinlist.csv"),
                               QStringLiteral("\"A01\",\"フロアマット\",\"1\",\"YOUHIN\\A01\\A01.jpg\"\n"
                                              "\"A02\",\"バイザー\",\"1\",\"A\\B\\C\\A02.jpg\"\n"
                                              "\"A03\",\"ナビ\",\"0\",\"\"\n"
                                              "\"A04\",\"ETC\",\"1\",\"A04.jpg\"\n"
                                              "\"A05\",\"ドラレコ\",\"1\",\"pic\\..\\..\\..\\secret\"\n"
                                              "\"A06\",\"ルーフ\",\"1\",\"pic\\../../up.jpg\"\n"
                                              "\"A07\",\"ラック\",\"1\",\"pic\\..\"\n"));
    const QString folder = QStringLiteral("/data/YOUHIN/CAR1/");

    // Starts as a junk address rather than null, so the call has to set the pointer itself and
    // must not use what it held.
    QEM_ImageListEntry* entries = reinterpret_cast<QEM_ImageListEntry*>(1);
    ASSERT_EQ(QEM_GetImageList(data, list, folder, &entries), 7);
    ASSERT_NE(entries, nullptr);

    // A null code, price or time stands for a list item without a matching data row; the entry
    // must then hold a null QString there, not merely an empty one.
    struct Want {
        const char* no;
        QString name;
        const char* flag;
        const char* code;
        const char* price;
        const char* time;
        QString picture;
    } want[] = {
        {"A01", QStringLiteral("フロアマット"), "1", "T11", "15000", "1.2", folder + QStringLiteral("A01.jpg")},
        {"A02", QStringLiteral("バイザー"), "1", "T20", "8000", "0.5", folder + QStringLiteral("A02.jpg")},
        {"A03", QStringLiteral("ナビ"), "0", nullptr, nullptr, nullptr, QStringLiteral("")},
        {"A04", QStringLiteral("ETC"), "1", nullptr, nullptr, nullptr, folder},
        {"A05", QStringLiteral("ドラレコ"), "1", nullptr, nullptr, nullptr, folder + QStringLiteral("secret")},
        {"A06", QStringLiteral("ルーフ"), "1", nullptr, nullptr, nullptr, folder + QStringLiteral("up.jpg")},
        {"A07", QStringLiteral("ラック"), "1", nullptr, nullptr, nullptr, folder},
    };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(want[i].no);
        // An entry's fields are 0 flag, 1 number, 2 name, 3 code, 4 price, 5 time and 6 picture
        // path; the order differs from the list file, where the number comes first.
        const QEM_ImageListEntry& e = entries[i];
        EXPECT_EQ(e[0], QString::fromLatin1(want[i].flag));
        EXPECT_EQ(e[1], QString::fromLatin1(want[i].no));
        EXPECT_EQ(e[2], want[i].name);
        for (int k = 0; k < 3; ++k) {
            const char* v = k == 0 ? want[i].code : k == 1 ? want[i].price : want[i].time;
            if (v)
                EXPECT_EQ(e[3 + k], QString::fromLatin1(v));
            else
                EXPECT_TRUE(e[3 + k].isNull());
        }
        EXPECT_EQ(e[6], want[i].picture);
        // The picture never leaves its folder.
        EXPECT_TRUE(e[6].isEmpty() || e[6].startsWith(folder));
        // Only the part after the folder is searched; for an empty picture mid() gives an empty
        // text, which passes.
        EXPECT_FALSE(e[6].mid(folder.size()).contains(QLatin1String("..")));
    }
    // One call releases the whole array, and a null pointer must be accepted as well.
    QEM_DeleteImageList(entries);
    QEM_DeleteImageList(nullptr);
}

TEST_F(Yohn, MissingFilesGiveNoEntriesOrNoData)
{
    const QString list = write(QStringLiteral("Youhinlist.csv"), QStringLiteral("\"A01\",\"マット\",\"1\",\"\"\n"));
    QEM_ImageListEntry* entries = nullptr;
    // Without the list there is nothing to enumerate: the count is 0 and the pointer stays null,
    // so nothing needs releasing.
    EXPECT_EQ(QEM_GetImageList(m_tmp.path() + QStringLiteral("/none.csv"), m_tmp.path() + QStringLiteral("/no.csv"),
                               QStringLiteral("/p/"), &entries),
              0);
    EXPECT_EQ(entries, nullptr);

    // The list alone decides the number of entries. A missing data file only leaves code, price
    // and time null.
    ASSERT_EQ(QEM_GetImageList(m_tmp.path() + QStringLiteral("/none.csv"), list, QStringLiteral("/p/"), &entries), 1);
    EXPECT_EQ(entries[0][1], QStringLiteral("A01"));
    EXPECT_TRUE(entries[0][3].isNull() && entries[0][4].isNull() && entries[0][5].isNull());
    EXPECT_EQ(entries[0][6], QStringLiteral(""));
    QEM_DeleteImageList(entries);
}

TEST_F(Yohn, OrderMemoLineByLine)
{
    // The first row has no remark and the second no code, so blank fields are checked at the end
    // and in the middle of a line.
    const QEM_PrintDataRow rows[] = {
        orderLine({QStringLiteral("1"), QStringLiteral("08210-12345"), QStringLiteral("フロアマット（デラックス）"),
                   QStringLiteral("T11"), QStringLiteral("15000"), QStringLiteral("1"), QStringLiteral("")}),
        orderLine({QStringLiteral("2"), QStringLiteral("08211-00020"), QStringLiteral("クリップ"), QStringLiteral(""),
                   QStringLiteral("300"), QStringLiteral("4"), QStringLiteral("フロアマット用")}),
    };
    const quint32 count = 2;
    const bool printer = true;
    ASSERT_TRUE(QEM_MakePrintData(QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("<　カロス　2019/01　～　>"),
                                  &printer, &count, rows));

    // The column widths 6, 16, 44, 12, 8, 6 and 50 add up to 142 bytes. Each column but the last
    // gives up one place to a blank, so 44 holds 43 marks; the last fills all 50.
    const QString rule = pad(QStringLiteral("====="), 6) + pad(QString(15, QLatin1Char('=')), 16)
                         + pad(QString(43, QLatin1Char('=')), 44) + pad(QString(11, QLatin1Char('=')), 12)
                         + pad(QString(7, QLatin1Char('=')), 8) + pad(QStringLiteral("====="), 6)
                         + QString(50, QLatin1Char('='));
    // The separator after each order row has the same layout, with dashes in place of equals
    // signs.
    QString dashes = rule;
    dashes.replace(QLatin1Char('='), QLatin1Char('-'));
    const QStringList expected = {
        QStringLiteral("encoding=Shift-JIS"),
        QStringLiteral("printsize=1"),
        QStringLiteral("<head>"),
        pad(QStringLiteral("***注文メモ***"), 120) + QStringLiteral("2024/03/07"),
        QString(),
        pad(QStringLiteral("＜車両情報＞"), 25) + pad(QStringLiteral("<　カロス　2019/01　～　>"), 80),
        QString(),
        pad(QStringLiteral("No"), 6) + pad(QStringLiteral("注文品番"), 16) + pad(QStringLiteral("注文品名"), 44)
            + pad(QStringLiteral("追工"), 12) + pad(QStringLiteral("価格"), 8) + pad(QStringLiteral("数量"), 6)
            + pad(QStringLiteral("備考"), 50),
        rule,
        QStringLiteral("</head>"),
        QStringLiteral("<list>"),
        pad(QStringLiteral("1"), 6) + pad(QStringLiteral("08210-12345"), 16)
            + pad(QStringLiteral("フロアマット（デラックス）"), 44) + pad(QStringLiteral("T11"), 12)
            + pad(QStringLiteral("15000"), 8) + pad(QStringLiteral("1"), 6) + QString(50, QLatin1Char(' ')),
        dashes,
        pad(QStringLiteral("2"), 6) + pad(QStringLiteral("08211-00020"), 16) + pad(QStringLiteral("クリップ"), 44)
            + QString(12, QLatin1Char(' ')) + pad(QStringLiteral("300"), 8) + pad(QStringLiteral("4"), 6)
            + pad(QStringLiteral("フロアマット用"), 50),
        dashes,
        QStringLiteral("</list>"),
    };
    const QStringList lines = memoLines();
    // Fatal on purpose: the loop below indexes both lists with the same number.
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << "line " << i;
}

TEST_F(Yohn, OrderMemoWithoutLinesAndWithoutEncoding)
{
    const quint32 count = 0;
    const bool printer = false;
    // With a count of 0 the row pointer may be null.
    ASSERT_TRUE(QEM_MakePrintData(QStringLiteral("01"), QStringLiteral("01"), QString(), &printer, &count, nullptr));
    const QStringList lines = memoLines();
    // The full memo above has 16 lines; without the encoding line and the two rows with their
    // separators, 11 remain, and each index moves up by one.
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines[0], QStringLiteral("printsize=2"));
    EXPECT_EQ(lines[1], QStringLiteral("<head>"));
    EXPECT_EQ(lines[8], QStringLiteral("</head>"));
    EXPECT_EQ(lines[9], QStringLiteral("<list>"));
    EXPECT_EQ(lines[10], QStringLiteral("</list>"));
}

TEST_F(Yohn, CatalogueTextCarriesNoMarksAndIsCutAtCharacters)
{
    // A name of 23 double-byte characters (46 bytes) with a mark inside, a
    // remark that would end the list, a vehicle text that would break the page.
    const QString name = QStringLiteral("<b>ドアバイザーサイドバイザーフロントリヤセット");
    QEM_PrintDataRow row = orderLine({QStringLiteral("1"), QStringLiteral("08611-12040"), QString(),
                                      QStringLiteral("<hr>"), QStringLiteral("9800"), QStringLiteral("1"),
                                      QStringLiteral("</list>すぐ<font=14>")});
    const QByteArray nameBytes = kaldor::encode8(name);
    // <b> takes 3 bytes, so 41 are left: 20 whole characters and the first byte of the next one.
    std::memcpy(row.partName, nameBytes.constData(), 44);   // the field filled to its width, cut in a character
    const quint32 count = 1;
    const bool printer = true;
    ASSERT_TRUE(QEM_MakePrintData(QStringLiteral("02"), QStringLiteral("02"), QStringLiteral("<next>カロス <3>"),
                                  &printer, &count, &row));

    const QByteArray bytes = memoBytes();
    // Searching raw bytes is reliable here, since the second byte of a Shift-JIS character is
    // never the code of the < sign.
    for (const char* mark : {"<next>", "<hr>", "<b>", "<font=", "</list>\n-"})
        EXPECT_FALSE(bytes.contains(mark)) << mark;
    EXPECT_EQ(bytes.count("</list>"), 1);
    const QStringList lines = memoLines();
    // The < before next turns full-width, while the one before 3 stays as it is. The widened sign
    // takes two bytes, and the field still fills exactly 80.
    EXPECT_EQ(lines[5], pad(QStringLiteral("＜車両情報＞"), 25) + pad(QStringLiteral("＜next>カロス <3>"), 80));
    const QString list = lines[11];
    // Replacing signs must not shift the columns: the row keeps its 142 bytes.
    EXPECT_EQ(kaldor::byteWidth(list), 142);
    // "＜b>" takes four bytes: with 20 double-byte characters the field is full.
    EXPECT_EQ(list.mid(22, 23), QStringLiteral("＜b>ドアバイザーサイドバイザーフロントリヤセ"));
    // The name used 23 characters, so the code starts at 45. Its 5 bytes and 7 blanks fill 12
    // bytes but only 11 characters.
    EXPECT_EQ(list.mid(45, 11), pad(QStringLiteral("＜hr>"), 12));
}

TEST_F(Yohn, MemoThatCannotBeCreatedIsReported)
{
    // With the target folder gone the file cannot be opened, and the call must return false.
    QDir(m_tmp.path() + QStringLiteral("/TEMP")).removeRecursively();
    const quint32 count = 0;
    const bool printer = true;
    EXPECT_FALSE(QEM_MakePrintData(QStringLiteral("02"), QStringLiteral("02"), QString(), &printer, &count, nullptr));
    EXPECT_FALSE(QFile::exists(m_tmp.path() + QStringLiteral("/TEMP/G70900.PRN")));
}

} // namespace
