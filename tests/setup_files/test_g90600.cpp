// The price file set-up G90600: KAKAKU.D and PRICE3.D byte for byte from
// fixed-length and CSV sources, indexed and found again by the engine;
// numbered further files that continue the key order, one that does not;
// and the rule that the old price files go only when the new one is in.
#include "FilesFixture.h"

#include <QLabel>

namespace {

class G90600Test : public FilesFixture {
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        writeIni();
    }
    void open()
    {
        start({QStringLiteral("G90600")});
        ASSERT_EQ(frontName(), QStringLiteral("G90600"));
    }
    QString source(const char* name) const { return path(QStringLiteral("../src/") + QLatin1String(name)); }
    // Old price files of both kinds with an index level each.
    void writeOldPriceFiles()
    {
        writeFile(price(QStringLiteral("KAKAKU.D")), QByteArray(50, 'k'));
        writeFile(price(QStringLiteral("KAKAKU.IA1")), "old");
        writeFile(price(QStringLiteral("PRICE3.D")), QByteArray(66, 'p'));
        writeFile(price(QStringLiteral("PRICE3.IA1")), "old");
    }
    bool exists(const QString& file) const { return QFileInfo::exists(file); }
};

} // namespace

TEST_F(G90600Test, FixedTypeOneFileReplacesBothPriceFiles)
{
    installIndexMaker();
    writeOldPriceFiles();
    // Text fields end at a zero byte; the last two fields are copied as
    // they are, zero bytes included.
    const QByteArray raw10("\x01RAW\0\0\0\0\0X", 10);
    const QByteArray raw20("twenty-byte-field-20");
    const QByteArray src = QByteArray("KP0001\0\0\0\0\0\0", 12) + QByteArray("1200\0\0\0\0", 8) + raw10 + raw20
                           + QByteArray("KP0002XXXXXX") + QByteArray("98765432") + raw10 + raw20;
    writeFile(source("PRICE"), src);
    open();
    choose("OP001", source("PRICE"));
    EXPECT_EQ(filters.last(), QStringLiteral("価格(固定長1)(PRICE)"));
    answers[QStringLiteral("MB906002")] = {Answer::No};
    pressKey(8);
    EXPECT_EQ(boxes, QStringList({QStringLiteral("MB906001"), QStringLiteral("MB906002"), QStringLiteral("MB906003")}));
    const QByteArray expected = QByteArray("KP0001      ") + "1200    " + raw10 + raw20 + src.mid(50);
    EXPECT_EQ(readFile(price(QStringLiteral("KAKAKU.D"))), expected);
    EXPECT_FALSE(exists(price(QStringLiteral("PRICE3.D"))));
    EXPECT_FALSE(exists(price(QStringLiteral("PRICE3.IA1"))));
    const QByteArray found = engineRecords(price(QStringLiteral("KAKAKU.D")), price(QStringLiteral("KAKAKU.IA")), 50, 12,
                                           "KP0002", "KP0002ZZZZZZ");
    EXPECT_EQ(found, src.mid(50) + '\n');
}

TEST_F(G90600Test, NumberedCsvFilesContinueTheKeyOrderOrStartAgain)
{
    installIndexMaker();
    writeOldPriceFiles();
    // A raw field whose double-byte character would cross its end is cut
    // before the character.
    writeFile(source("PRIC3001.CSV"),
              sjis(QStringLiteral("KP0001,100,200,300,ABCDEFGHI名,ｶﾀｶﾅ名前\nKP0002,1,2,3,R,S\n")));
    writeFile(source("PRIC3002.CSV"), "KP0002,4,5,6,R,S\nKP0005,7,8,9,R,S\n");
    writeFile(source("PRIC3003.CSV"), "KP0003,1,1,1,R,S\n");
    open();
    choose("OP004", source("PRIC3001.CSV"));
    answers[QStringLiteral("MB906001")] = {Answer::Yes, Answer::Yes};
    answers[QStringLiteral("MB906002")] = {Answer::Yes, Answer::Yes, Answer::No};
    files << source("PRIC3002.CSV") << source("PRIC3003.CSV");

    // The master as it stands at each box after an index run.
    QList<QByteArray> masters;
    kaldor::Dialogs::setHandler([this, &masters](const kaldor::Dialogs::Request& r) {
        kaldor::Dialogs::Reply reply;
        if (r.kind == kaldor::Dialogs::Kind::OpenFile) {
            filters << r.filter;
            reply.path = files.isEmpty() ? QString() : files.takeFirst();
            return reply;
        }
        if (r.id == QLatin1String("MB906002"))
            masters << readFile(price(QStringLiteral("PRICE3.D")));
        boxes << r.id;
        QList<Answer>& queue = answers[r.id];
        reply.answer = queue.isEmpty() ? Answer::Yes : queue.takeFirst();
        return reply;
    });
    pressKey(8);

    const QByteArray first = QByteArray("KP0001      ") + "100     " + "200     " + "300     " + "ABCDEFGHI "
                             + sjis(QStringLiteral("ｶﾀｶﾅ名前")) + QByteArray(12, ' ');
    ASSERT_EQ(first.size(), 66);
    auto record = [](const char* key, const char* a, const char* b, const char* c) {
        return QByteArray(key).leftJustified(12, ' ') + QByteArray(a).leftJustified(8, ' ')
               + QByteArray(b).leftJustified(8, ' ') + QByteArray(c).leftJustified(8, ' ')
               + QByteArray("R").leftJustified(10, ' ') + QByteArray("S").leftJustified(20, ' ');
    };
    ASSERT_EQ(masters.size(), 3);
    EXPECT_EQ(masters.at(0), first + record("KP0002", "1", "2", "3"));
    // The second file begins with the master's last key: appended.
    EXPECT_EQ(masters.at(1), first + record("KP0002", "1", "2", "3") + record("KP0002", "4", "5", "6")
                               + record("KP0005", "7", "8", "9"));
    // The third begins below it: asked again, and a new master of its own.
    EXPECT_EQ(readFile(price(QStringLiteral("PRICE3.D"))), record("KP0003", "1", "1", "1"));
    EXPECT_EQ(filters, QStringList({QStringLiteral("価格(可変長3)(PRIC3001.CSV PRIC3001)"),
                                    QStringLiteral("価格(可変長3)(PRIC3002.CSV PRIC3002)"),
                                    QStringLiteral("価格(可変長3)(PRIC3003.CSV PRIC3003)")}));
    EXPECT_EQ(boxes, QStringList({QStringLiteral("MB906001"), QStringLiteral("MB906002"), QStringLiteral("MB906002"),
                                  QStringLiteral("MB906001"), QStringLiteral("MB906002"), QStringLiteral("MB906003")}));
    EXPECT_FALSE(exists(price(QStringLiteral("KAKAKU.D"))));
    EXPECT_FALSE(exists(price(QStringLiteral("KAKAKU.IA1"))));
    EXPECT_EQ(engineRecords(price(QStringLiteral("PRICE3.D")), price(QStringLiteral("PRICE3.IA")), 66, 12, "KP0003",
                            "KP0003ZZZZZZ"),
              record("KP0003", "1", "1", "1") + '\n');

    // A new run starts the numbers again.
    choose("OP002", source("PRIC3001.CSV"));
    EXPECT_EQ(filters.last(), QStringLiteral("価格(可変長1)(PRICE001.CSV PRICE001)"));
}

TEST_F(G90600Test, BadOrUnreadableSourceLeavesThePriceFilesAlone)
{
    installIndexMaker();
    writeOldPriceFiles();
    writeFile(source("PRICE"), QByteArray(101, 'x'));
    QDir().mkpath(source("PRICE001.CSV"));
    open();
    choose("OP001", source("PRICE"));
    pressKey(8);
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME906001")));
    choose("OP002", source("PRICE001.CSV"));
    pressKey(8);
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME904004")));
    // No at the question: nothing is touched and no closing box.
    boxes.clear();
    choose("OP001", source("PRICE"));
    answers[QStringLiteral("MB906001")] = {Answer::No};
    pressKey(8);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("MB906001")});
    for (const char* name : {"KAKAKU.D", "KAKAKU.IA1", "PRICE3.D", "PRICE3.IA1"})
        EXPECT_TRUE(exists(price(QLatin1String(name)))) << name;
    EXPECT_EQ(readFile(price(QStringLiteral("KAKAKU.D"))), QByteArray(50, 'k'));

    // A size that is a whole number of records is taken.
    writeFile(source("PRICE"), QByteArray(100, 'x'));
    choose("OP001", source("PRICE"));
    answers[QStringLiteral("MB906002")] = {Answer::No};
    pressKey(8);
    EXPECT_EQ(readFile(price(QStringLiteral("KAKAKU.D"))).size(), 100);
}

TEST_F(G90600Test, AFailingIndexMakerKeepsBothOldPriceFiles)
{
    // A new type 3 price file would replace KAKAKU.D as well; its index
    // cannot be made.
    writeOldPriceFiles();
    writeFile(source("PRIC3001.CSV"), "P1,1,2,3\n");
    installIndexMakerStandIn("exit 2");
    const QMap<QString, QByteArray> before = filesOf(price(QString()));
    open();
    choose("OP004", source("PRIC3001.CSV"));
    pressKey(8);
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME904008")));
    EXPECT_EQ(boxes, QStringList{QStringLiteral("MB906001")});
    EXPECT_TRUE(filesOf(price(QString())) == before);
}
