// The image archive loader and the engine texts.
#include <gtest/gtest.h>

#include "Codec.h"
#include "Fixtures.h"

using namespace cdtest;
using kaldor::catw::ImageArchiveWriter;
using kaldor::catw::ImageCode;
using kaldor::catw::ImageRecord;

namespace {

// Exercises the image loader on an archive built by the project's own writer, then the two error
// text functions. The fixture writes five records, some with headers that promise more than the
// file holds, and keeps their offsets. Tests go through load(), which gives the loader a buffer
// and a code table with guard bytes behind each, and guardsIntact() then shows whether the call
// wrote past either. One test also runs a table search before and after a load, because the engine
// keeps state between calls.
constexpr unsigned char kGuard = 0xEE;

// Every int starts at -1, so a value that the call did not set can be told from a real 0.
struct Loaded {
    int rc = -1;
    int codeCount = -1;
    std::vector<unsigned char> image;   // buffer + guard bytes behind it
    std::vector<CdImageCodeEntry> codes; // capacity + one guard entry
};

// Clamps negative sizes to 0 for the allocations only; the loader still gets bufferBytes and
// capacity as the caller gave them.
Loaded load(const QString& archive, int offset, int bufferBytes, int capacity)
{
    Loaded l;
    l.image.assign(size_t(std::max(0, bufferBytes)) + 64, kGuard);
    l.codes.resize(size_t(std::max(0, capacity)) + 1);
    // Fills all the entries, not just the last. The loader is told of capacity entries, so the
    // extra one must keep this pattern.
    std::memset(l.codes.data(), kGuard, l.codes.size() * sizeof(CdImageCodeEntry));
    const QByteArray path = QFile::encodeName(archive);
    l.rc = Cd_ImageLoadToMemory(path.constData(), offset, l.image.data(), bufferBytes, l.codes.data(), capacity,
                                &l.codeCount);
    return l;
}

// Takes sizes that are already clamped: a negative value would turn into a huge size_t, skip the
// image loop and index far outside codes.
bool guardsIntact(const Loaded& l, int bufferBytes, int capacity)
{
    for (size_t i = size_t(bufferBytes); i < l.image.size(); ++i)
        if (l.image[i] != kGuard)
            return false;
    const unsigned char* g = reinterpret_cast<const unsigned char*>(&l.codes[size_t(capacity)]);
    for (size_t i = 0; i < sizeof(CdImageCodeEntry); ++i)
        if (g[i] != kGuard)
            return false;
    return true;
}

class ImageArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        archive = dir.filePath("FIG.dat");
        ImageArchiveWriter w;
        ASSERT_TRUE(w.open(archive));
        ImageRecord empty;
        emptyOffset = w.append(empty);
        ImageRecord fig;
        fig.leading = "HEADER-0123";
        fig.width = 1728;
        fig.height = 2339;
        fig.reserved = 7;
        // 70000 bytes make two full pieces (61440 bytes) and a last one of 8560, so the loader has
        // to join whole and partial reads.
        for (int i = 0; i < 70000; ++i)   // several 30720-byte pieces
            fig.coded.append(char(i * 7));
        ImageCode a;
        // The two bytes differ, so a wrong byte order shows: 0x0102 must come back as 258, not
        // 513. The -2 below does the same for the sign.
        a.x1 = 0x0102;
        a.y1 = 0x0010;
        a.x2 = -2;
        a.y2 = 300;
        a.text = "A 12345";
        ImageCode b;
        b.text = kaldor::toSjis(QStringLiteral("部品"));
        fig.codes << a << b;
        figOffset = w.append(fig);
        // Headers that do not fit: a table of 45 bytes (two entries and a
        // rest), a coded length past the end of the archive.
        QByteArray odd = kaldor::catw::imageHeader("X", 10, 10, 0, 4, 45) + "MMRD" + QByteArray(45, 'c');
        oddOffset = w.appendRaw(odd);
        // Promises 5000 coded bytes, but only "short" and the next record, 58 bytes in all, follow
        // the header.
        tailOffset = w.appendRaw(kaldor::catw::imageHeader("Y", 10, 10, 0, 5000, 0) + "short");
        // Must stay the last record, as its table has to run into the end of the file: 30 of the
        // promised 44 bytes are there, one whole 22-byte entry and 8 bytes of the next.
        cutTableOffset = w.appendRaw(kaldor::catw::imageHeader("Z", 1, 1, 0, 2, 44) + "ab" + QByteArray(30, 't'));
        ASSERT_TRUE(w.close());
        // Taken after close(), when the length is final; the cases use it as the first offset with
        // nothing behind it.
        size = int(QFile(archive).size());
        // The expected image is cut straight from the file: the 21-byte header and the coded data,
        // without the code table behind them.
        figRecord = readAll(archive).mid(int(figOffset), 21 + 70000);
    }

    QTemporaryDir dir;
    QString archive;
    qint64 emptyOffset = 0, figOffset = 0, oddOffset = 0, tailOffset = 0, cutTableOffset = 0;
    int size = 0;
    QByteArray figRecord;
};

TEST_F(ImageArchive, LoadsHeaderCodedDataAndCodeEntries)
{
    const int bytes = 21 + 70000;
    Loaded l = load(archive, int(figOffset), bytes, 1024);
    ASSERT_EQ(l.rc, CD_OK);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(l.image.data()), bytes), figRecord);
    EXPECT_EQ(cdImageWidth(l.image.data()), 1728);
    EXPECT_EQ(cdImageHeight(l.image.data()), 2339);
    EXPECT_EQ(cdImageCodedLength(l.image.data()), 70000);
    // Two entries of 22 bytes: four 2-byte coordinates and 14 bytes of text.
    EXPECT_EQ(cdImageCodeTableLength(l.image.data()), 44);
    ASSERT_EQ(l.codeCount, 2);
    EXPECT_EQ(l.codes[0].x1, 258);
    EXPECT_EQ(l.codes[0].y1, 16);
    EXPECT_EQ(l.codes[0].x2, -2);
    EXPECT_EQ(l.codes[0].y2, 300);
    // Seven characters are filled with blanks to 14. The explicit length compares the whole field
    // and leaves the terminator to the next check.
    EXPECT_EQ(QByteArray(l.codes[0].text, 14), QByteArray("A 12345       "));
    EXPECT_EQ(l.codes[0].terminator, 0);
    EXPECT_EQ(kaldor::fromSjis(l.codes[1].text, -1).trimmed(), QStringLiteral("部品"));
    EXPECT_TRUE(guardsIntact(l, bytes, 1024));
}

TEST_F(ImageArchive, HeadersAndBuffersThatDoNotFit)
{
    struct Case {
        const char* name;
        int offset;
        int bufferBytes;
        int capacity;
        int code;
        int codeCount;   // -1: not set by the call
    };
    // Buffer sizes are 21 plus the coded length where a load should get past the buffer check, so
    // 25 is right for 4 coded bytes. The tail case gets 6000, more than the 5021 needed, so that
    // the read fails and not the size check. A table that is too small gives a count of 0, while a
    // cut one counts the entry that was read whole.
    const Case cases[] = {
        {"header alone in 21 bytes", int(emptyOffset), 21, 0, CD_OK, 0},
        {"buffer below 21", int(emptyOffset), 20, 10, CD_E_IMAGE_BUFFER, -1},
        {"coded length one byte too long", int(figOffset), 21 + 69999, 1024, CD_E_IMAGE_BUFFER, -1},
        {"45-byte table gives two entries", int(oddOffset), 25, 2, CD_OK, 2},
        {"two entries, room for one", int(oddOffset), 25, 1, CD_E_CODE_TABLE, 0},
        {"two entries, no room", int(oddOffset), 25, 0, CD_E_CODE_TABLE, 0},
        {"coded data past the end of the archive", int(tailOffset), 6000, 10, CD_E_IMAGE_READ, -1},
        {"offset at the end passes, header read fails", size, 100, 10, CD_E_IMAGE_READ, -1},
        {"offset past the end", size + 1, 100, 10, CD_E_IMAGE_OFFSET, -1},
        {"negative offset", -1, 100, 10, CD_E_IMAGE_OFFSET, -1},
        {"table cut by the end of the archive", int(cutTableOffset), 23, 10, CD_E_IMAGE_READ, 1},
    };
    for (const Case& c : cases) {
        Loaded l = load(archive, c.offset, c.bufferBytes, c.capacity);
        EXPECT_EQ(l.rc, c.code) << c.name;
        // A negative count means that the case makes no claim about codeCount.
        if (c.codeCount >= 0) {
            EXPECT_EQ(l.codeCount, c.codeCount) << c.name;
        }
        // Checked after failures too: an error code does not excuse a write past the buffers.
        EXPECT_TRUE(guardsIntact(l, std::max(0, c.bufferBytes), std::max(0, c.capacity))) << c.name;
    }
    Loaded missing = load(dir.filePath("NONE.dat"), 0, 100, 10);
    EXPECT_EQ(missing.rc, CD_E_IMAGE_OPEN);
}

TEST_F(ImageArchive, LoaderLeavesTheSearchStateAlone)
{
    Layout layout;
    layout.recordLength = 8;
    layout.keyLength = 3;
    QList<QByteArray> records;
    for (int i = 0; i < 20; ++i)
        records << "K" + QByteArray::number(i).rightJustified(2, '0') + "-data";
    ASSERT_TRUE(kaldor::catw::writeTable(Form::Dbl, dir.filePath("T.DAT"), dir.filePath("T.IA"), records, layout));
    Query q;
    q.dataFile = QFile::encodeName(dir.filePath("T.DAT"));
    q.indexFile = QFile::encodeName(dir.filePath("T.IA"));
    q.layout = layout;
    q.from = "K05";
    q.to = "K07";
    int rc = -1;
    EXPECT_EQ(search(Form::Dbl, q, &rc).size(), 3);
    // Taken after the first search, so the list includes whatever files the engine holds open by
    // then.
    const QStringList open = openFilesUnder(dir.path());
    Loaded l = load(archive, int(figOffset), 21 + 70000, 10);
    EXPECT_EQ(l.rc, CD_OK);
    EXPECT_EQ(openFilesUnder(dir.path()), open);   // archive closed, cache untouched
    EXPECT_EQ(search(Form::Dbl, q, &rc).size(), 3);
    // Closes what the searches left open before the fixture removes its directory.
    Cd_AllCloseHandle();
}

// --- engine texts ------------------------------------------------------------------------

TEST(EngineTexts, EveryCodeHasItsShiftJisText)
{
    struct Text {
        int code;
        const char* utf8;
    };
    const Text texts[] = {
        {5001, "データファイルをオープンできない(CD-ROM装置等異常の可能性もある)."},
        {5004, "インデックスファイルをオープンできない(CD-ROM装置等異常の可能性もある)."},
        {5010, "イメージファイルを読み込むファイル内の位置（セクタ単位）に誤りがある"},
        {5013, "指定されたメモリに全件書込めない."},
        {5014, "CD-ROM内ﾃﾞｰﾀ整合性異常,\nﾊﾟﾗﾒｰﾀ(ﾌｧｲﾙ名,ｷｰ,ｾｸﾀ番号等)異常である.\n(CD-ROM装置等異常の可能性もある)"},
        {5019, "検索キーが異常である(from と to の大きさが反対)."},
        {5031, "指定されたｲﾗｽﾄNo.と読み込みｲﾗｽﾄNo.が違います。"},
        {5034, "ＣＤを読むことができません。"},
        {5036, "DSKRDLIB.DLLの読み込みに失敗しました。"},
        {5037, "キータイプが異常である(char,MSB,LSBでない)."},
        {5038, "ファイルの復号化に失敗しました。"},
    };
    // The fallback text for codes that a function does not know.
    const QString other = QStringLiteral("DSKRD/Lib以外で発生");
    for (const Text& t : texts) {
        EXPECT_EQ(kaldor::fromSjis(Cd_GetErrorText(t.code), -1), QString::fromUtf8(t.utf8)) << t.code;
        const QString second = kaldor::fromSjis(Cd_GetErrorText2(t.code), -1);
        // The second function has no texts of its own for 5037 and 5038 and gives the fallback
        // there.
        EXPECT_EQ(second, t.code >= 5037 ? other : QString::fromUtf8(t.utf8)) << t.code;
    }
    for (int code = 5001; code <= 5038; ++code)
        EXPECT_NE(kaldor::fromSjis(Cd_GetErrorText(code), -1), other) << code;
    // Covers both neighbours of the range 5001 to 5038, and -5001 to show that the sign is not
    // dropped.
    for (int code : {0, 1000, 5000, 5039, -5001}) {
        EXPECT_EQ(kaldor::fromSjis(Cd_GetErrorText(code), -1), other) << code;
        EXPECT_EQ(kaldor::fromSjis(Cd_GetErrorText2(code), -1), other) << code;
    }
    // The texts are Shift-JIS bytes, not UTF-8.
    EXPECT_EQ(QByteArray(Cd_GetErrorText(5035)), kaldor::toSjis(QStringLiteral("メモリの確保に失敗しました。")));
}

} // namespace
