/*
 * Checks how comma-separated lists are cut into fields, filtered by a key column and looked up by
 * row, column or key. The fixture writes each list to one file in the program folder and routes Qt
 * warnings into a string list while a test runs, so a test can compare a returned value with the
 * warning that came with it. Warnings pile up during a test, so a check on them depends on the
 * calls made since the last clear.
 */
#include "../common/TreeFixture.h"

#include "CSVReader.h"
#include "Codec.h"

#include <QtGlobal>

namespace {

// Collects the warnings of one reader.
QStringList* g_warnings = nullptr;
// Qt takes a plain function as message handler, with no room for a pointer to the fixture, so the
// target list is reached through the global. Messages of other types are dropped while this
// handler is installed.
void collect(QtMsgType type, const QMessageLogContext&, const QString& msg)
{
    if (g_warnings && type == QtWarningMsg)
        g_warnings->append(msg);
}

class CsvTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        // Set before the handler goes in, so the first warning already has a list to land in.
        g_warnings = &warnings;
        previous = qInstallMessageHandler(collect);
    }
    void TearDown() override
    {
        // The old handler comes back first. The list is a member of the fixture and dies with it,
        // so the global must not keep its address.
        qInstallMessageHandler(previous);
        g_warnings = nullptr;
        TreeFixture::TearDown();
    }
    QString csv(const QByteArray& contents)
    {
        // The name is fixed: a second call in the same test replaces the first list.
        write(prog + "/list.csv", contents);
        return prog + "/list.csv";
    }
    // The caller gives the width, so a row shorter than that is read past its end; at() then
    // yields an empty string and one warning for each such cell.
    static QList<QStringList> rowsOf(const CCSVReader& r, unsigned columns)
    {
        QList<QStringList> rows;
        for (unsigned i = 0; i < r.rowCount(); ++i) {
            QStringList row;
            for (unsigned c = 0; c < columns; ++c)
                row << r.at(i, c);
            rows << row;
        }
        return rows;
    }
    QStringList warnings;
    QtMessageHandler previous = nullptr;
};

TEST_F(CsvTest, SplitsLines)
{
    struct Case {
        const char* line;
        bool quoted;
        QStringList fields;
    } cases[] = {
        {"a,,b", false, {"a", "", "b"}},
        {"a,", false, {"a", ""}},
        {"\"x,y\",z", false, {"\"x", "y\"", "z"}},
        {" a , b ", false, {" a ", " b "}},
        {"\"x,y\",z", true, {"x,y", "z"}},
        {"a,\"b\"", true, {"a", "b"}},
        {"a,", true, {"a", ""}},
        {"\"a\",", true, {"a", ""}},
        {"\"a\",\"\",c", true, {"a", "", "c"}},
        {"a,b,c", true, {"a", "b", "c"}},
        {"\"open,rest", true, {"open,rest"}},
    };
    // Without quoted, a quote mark is an ordinary character and "x,y" breaks at its comma. With
    // it, an opening quote that is not closed takes the rest of the line, comma included. In both
    // modes a trailing comma opens one more, empty field.
    for (const Case& c : cases)
        EXPECT_EQ(CCSVReader::splitLine(c.line, c.quoted), c.fields) << c.line << " quoted=" << c.quoted;
}

TEST_F(CsvTest, LongQuotedLineSplitsInOnePass)
{
    // A damaged list without line feeds is one long line; the reader walks
    // it once (copying the rest of the line per field froze the screen for
    // a minute on a line of a megabyte).
    QString line;
    const int n = 200000;
    // A field is two quotes, three digits and a comma: 6 characters, 1,200,000 in total.
    line.reserve(n * 6);
    for (int i = 0; i < n; ++i)
        line += QStringLiteral("\"%1\",").arg(i % 1000, 3, 10, QLatin1Char('0'));
    const QStringList fields = CCSVReader::splitLine(line, true);
    // The last comma opens an empty field behind the 200000 written ones. Field 199999 holds
    // 199999 % 1000 = 999.
    ASSERT_EQ(fields.size(), n + 1);
    EXPECT_EQ(fields.at(0), QStringLiteral("000"));
    EXPECT_EQ(fields.at(n - 1), QStringLiteral("999"));
    EXPECT_EQ(fields.at(n), QString());
}

TEST_F(CsvTest, RowFilter)
{
    // The empty and the blank-only line must give no row, and a,b has no field at index 2.
    const QString p = csv("k1,A123,x\r\nk2,B456,y\r\n\r\n   \r\nk3,A12,z\r\na,b\r\n" + kaldor::toSjis(QString::fromUtf8("部品,名前,値")) + "\r\n");
    struct Case {
        const char* name;
        int key;
        QStringList searched;
        int mode;
        QStringList firstColumn;
        int tooShortWarnings;
    } cases[] = {
        {"no filter", 2, {""}, 0, {"k1", "k2", "k3", "a", QString::fromUtf8("部品")}, 0},
        {"empty list", 2, {}, 0, {"k1", "k2", "k3", "a", QString::fromUtf8("部品")}, 0},
        {"exact", 1, {"", "A12"}, 0, {"k3"}, 0},
        {"substring", 1, {"12"}, 1, {"k1", "k3"}, 0},
        {"exact, no match", 1, {"12"}, 0, {}, 0},
        {"short row dropped", 2, {"x", "z"}, 0, {"k1", "k3"}, 1},
        {"Japanese key", 1, {QString::fromUtf8("名前")}, 0, {QString::fromUtf8("部品")}, 0},
    };
    // An empty list and a list of one empty string both mean no filter, so the short row a,b stays
    // without a warning. With x and z sought in column 2 it is dropped with one warning. An empty
    // string beside A12 does not switch the filter off: just k3 is left.
    for (const Case& c : cases) {
        warnings.clear();
        const CCSVReader r(p, c.key, c.searched, false, c.mode);
        QStringList first;
        for (unsigned i = 0; i < r.rowCount(); ++i)
            first << r.at(i, 0);
        EXPECT_EQ(first, c.firstColumn) << c.name;
        EXPECT_EQ(warnings.count("CCSVReader::isInSearchedList : fields list too short for keyIndex"),
                  c.tooShortWarnings) << c.name;
    }
}

TEST_F(CsvTest, LookUpsAndMissingFile)
{
    const CCSVReader r(csv("a,b,c\nd,e\n"), 0, {""}, false, 0);
    EXPECT_EQ(r.rowCount(), 2u);
    EXPECT_EQ(r.columnCount(), 3u);
    EXPECT_EQ(rowsOf(r, 3), (QList<QStringList>{{"a", "b", "c"}, {"d", "e", ""}}));
    // Comes from rowsOf above, which asked the two-field row 1 for column 2.
    EXPECT_EQ(warnings, QStringList{"CCSVReader::at : invalid col : 2 (row: 1)"});
    warnings.clear();
    EXPECT_EQ(r.at(2, 0), "");
    EXPECT_EQ(warnings, QStringList{"CCSVReader::at : invalid row : 2"});

    warnings.clear();
    // A missing file is no hard error: the reader warns, holds no rows and still answers at().
    const CCSVReader none(prog + "/none.csv", 0, {}, true, 0);
    EXPECT_EQ(none.rowCount(), 0u);
    EXPECT_EQ(none.columnCount(), 0u);
    EXPECT_EQ(none.at(0, 0), "");
    EXPECT_EQ(warnings, (QStringList{"ccsvreader : file not found", "CCSVReader::at : invalid row : 0"}));
}

TEST_F(CsvTest, IndexedReader)
{
    const QString p = csv("\r\n  K2, second ,x\r\nK1,\"a,b\"\r\nK2,third\r\n\r\nK0,zero  \r\n  ");
    const CIndexedCSVReader r(p, 0, {"ignored"}, true);
    ASSERT_EQ(r.rowCount(), 4u);
    EXPECT_EQ(r.at(0, 0), "K2");                 // the start of the file is stripped
    EXPECT_EQ(r.at(0, 1), " second ");           // inner blanks stay
    EXPECT_EQ(r.at(1, 1), "a,b");
    EXPECT_EQ(r.at(3, 1), "zero");               // the end of the file is stripped
    // find gives row numbers counted from 1 while at counts from 0: rows 0 and 2 come back as 1
    // and 3. It compares the whole key, so K finds nothing.
    EXPECT_EQ(r.find("K2"), (QList<int>{1, 3}));
    EXPECT_EQ(r.find("K1"), QList<int>{2});
    EXPECT_EQ(r.find("K"), QList<int>());
    EXPECT_EQ(r.at(9, 0), "");
}

} // namespace
