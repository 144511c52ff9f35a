/*
 * Runs small pairs of source and translation ini files through the converter and checks the Qt .ts
 * text that comes out. A source SRCn, its COMMENTn and the TRANSn of the same section and number
 * meet in one message. The fixture writes the inputs into a temporary folder of its own for each
 * test, and all tests but the last get the .ts text back as a string to search. The last one goes
 * on to the compiled .qm file and looks texts up through QTranslator; it needs lrelease and is
 * skipped without it.
 */
#include "LanguageFileConverter.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

class ConverterTest : public ::testing::Test {
protected:
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The file is
    // closed when f goes out of scope, so the text is complete before the caller uses the path.
    QString write(const QString& name, const QByteArray& text)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    // The .ts text written from the two ini texts.
    QString ts(const QByteArray& source, const QByteArray& translation)
    {
        // The two inputs have different names, so it does not matter which argument is evaluated
        // first. A second call in the same test overwrites all three files.
        Ini2TsConverter c(write("src.ini", source), "UTF-8", write("trans.ini", translation), "UTF-8");
        const QString path = dir.filePath("out.ts");
        EXPECT_TRUE(c.writeTsFile(path));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QString::fromUtf8(f.readAll());
    }

    QTemporaryDir dir;
};

int count(const QString& text, const QString& what) { return text.count(what); }

} // namespace

TEST_F(ConverterTest, ContextEndsAtTheFirstMissingMessageNumber)
{
    // SRC3 is missing, so SRC4 is never reached. SRC2 has no TRANS2 and is still written, marked
    // as unfinished.
    const QString out = ts("[SECTION=G30100]\nSRC1=A\nSRC2=B\nSRC4=D\n", "[SECTION=G30100]\nTRANS1=a\n");
    EXPECT_TRUE(out.startsWith("<!DOCTYPE TS><TS>\n<context>\n<name>G30100</name>\n"));
    EXPECT_EQ(count(out, "<message>"), 2);
    EXPECT_TRUE(out.contains("    <source>&#x41;</source>\n    <translation>a</translation>\n"));
    EXPECT_TRUE(out.contains("    <source>&#x42;</source>\n    <translation type=\"unfinished\"></translation>\n"));
    EXPECT_FALSE(out.contains("&#x44;"));
    EXPECT_TRUE(out.endsWith("</context>\n</TS>\n"));
}

// Neither keys nor values are trimmed, and a line is split at its first "=". A key before the
// first section belongs to the section with the empty name, and a later value for the same key
// wins.
TEST_F(ConverterTest, ReaderRules)
{
    const QString path = write("r.ini", "# comment\nTOP=1\n[SECTION=X]\nSRC1 = spaced\nSRC2=a=b\n=bad\n[A]\n"
                                        "SRC3=after short bracket\n[AB]\nK=v\nK=later\nEMPTY=\n");
    TSIniReader r(path, false, 0);
    EXPECT_EQ(r.sections(), (QStringList{"SECTION=X", "AB"}));
    EXPECT_EQ(r.getValue("TOP", ""), "1");
    EXPECT_TRUE(r.getValue("SRC1", "SECTION=X").isNull());   // the key is "SRC1 "
    EXPECT_EQ(r.getValue("SRC1 ", "SECTION=X"), " spaced");
    EXPECT_EQ(r.getValue("SRC2", "SECTION=X"), "a=b");
    EXPECT_EQ(r.getValue("SRC3", "SECTION=X"), "after short bracket");   // "[A]" is skipped
    EXPECT_EQ(r.getValue("K", "AB"), "later");
    // A key with nothing behind it gives an empty string, a missing key a null one. The converter
    // needs the difference: an empty translation is finished, a missing one is not.
    EXPECT_FALSE(r.getValue("EMPTY", "AB").isNull());
    EXPECT_TRUE(r.getValue("EMPTY", "AB").isEmpty());
    EXPECT_TRUE(r.getValue("NONE", "AB").isNull());

    TSIniReader missing(dir.filePath("none.ini"), false, 0);
    EXPECT_TRUE(missing.isFileMissing());
    EXPECT_TRUE(missing.sections().isEmpty());

    // The blank makes the key "SRC1 ", so message number 1 is missing and the section ends before
    // it has begun.
    const QString spaced = ts("[SECTION=G1]\nSRC1 = text\n", "");
    EXPECT_EQ(count(spaced, "<message>"), 0);
}

TEST_F(ConverterTest, SourcesAreCodePointReferencesTranslationsAreEscaped)
{
    // The blank and the tab become byte elements, x20 and x9, while the other source characters
    // become references, such as &#x41; for A. SRC2 is already a reference and must not be encoded
    // twice.
    const QString out = ts("[SECTION=CMenus]\nSRC1=機能 A\nCOMMENT1=G10100\nSRC2=&#x41;\nSRC3=x\nCOMMENT3=\n",
                           "[SECTION=CMenus]\nTRANS1=<Func> & \"more\" 'x'\tend\nTRANS2=\n");
    EXPECT_TRUE(out.contains("<source>&#x6a5f;&#x80fd;<byte value=\"x20\"/>&#x41;</source>"));
    EXPECT_TRUE(out.contains("<comment>G10100</comment>"));
    EXPECT_TRUE(out.contains("<source>&#x41;</source>"));   // already encoded: as it stands
    EXPECT_TRUE(out.contains("<comment></comment>"));       // an empty comment counts
    EXPECT_TRUE(out.contains("<translation>&lt;Func&gt; &amp; &quot;more&quot; &apos;x&apos;"
                             "<byte value=\"x9\"/>end</translation>"));
    EXPECT_TRUE(out.contains("<translation></translation>"));   // an empty translation counts
    // No readable character of a source text is left.
    const QRegularExpression source("<source>(.*?)</source>");
    for (auto it = source.globalMatch(out); it.hasNext();) {
        QString s = it.next().captured(1);
        // Takes away all references and byte elements; whatever is left would be readable source
        // text.
        s.remove(QRegularExpression("&#x[0-9a-f]+;|<byte value=\"x[0-9a-f]+\"/>"));
        EXPECT_TRUE(s.isEmpty()) << s.toStdString();
    }
    // A line break passes unchanged, unlike the tab above.
    EXPECT_EQ(Ini2TsConverter::protect("a\nb"), "a\nb");
    // The character takes two UTF-16 units but must give one reference, not one for each unit.
    EXPECT_EQ(Ini2TsConverter::encodeSource(QString::fromUcs4(U"\U0001F600")), "&#x1f600;");
}

TEST_F(ConverterTest, RepeatedSectionGivesTwoContextsWithTheLaterValues)
{
    // The values of both G1 sections are merged before anything is written, so each of the two
    // contexts shows C and the earlier A is gone.
    const QString out = ts("[SECTION=G1]\nSRC1=A\n[SECTION=G2]\nSRC1=B\n[SECTION=G1]\nSRC1=C\n",
                           "[SECTION=G1]\nTRANS1=c\n");
    EXPECT_EQ(count(out, "<name>G1</name>"), 2);
    EXPECT_EQ(count(out, "<source>&#x43;</source>\n    <translation>c</translation>"), 2);
    EXPECT_FALSE(out.contains("&#x41;"));
}

TEST_F(ConverterTest, ManyRepeatsOfOneSectionAreListedOnlyAFewTimes)
{
    // One section line repeated 700 times over 700 messages would write
    // 490,000 messages; the repeats beyond the first few are left out.
    QByteArray source = "[SECTION=G2]\nSRC1=B\n[SECTION=G1]\n";
    for (int n = 1; n <= 700; ++n)
        source += "SRC" + QByteArray::number(n) + "=t" + QByteArray::number(n) + "\n";
    for (int i = 0; i < 700; ++i)
        source += "[SECTION=G1]\n";
    // Only the last message gets a translation, so counting it below proves that each listing runs
    // through to message 700.
    const QString out = ts(source, "[SECTION=G1]\nTRANS700=last\n");
    EXPECT_EQ(count(out, "<name>G1</name>"), Ini2TsConverter::kMaxSectionListings);
    EXPECT_EQ(count(out, "<name>G2</name>"), 1);
    // One message from G2, and all 700 for each listing of G1 that is kept: listings are dropped
    // whole, not shortened.
    EXPECT_EQ(count(out, "<message>"), 1 + 700 * Ini2TsConverter::kMaxSectionListings);
    EXPECT_EQ(count(out, "<translation>last</translation>"), Ini2TsConverter::kMaxSectionListings);
}

TEST_F(ConverterTest, ReleasedTranslationFindsTheUtf8SourceTexts)
{
    if (Ini2TsConverter::lreleaseProgram().isEmpty())
        GTEST_SKIP() << "no lrelease";
    Ini2TsConverter c(write("src.ini", "[SECTION=CTitles]\nSRC1=業務メニュー\nCOMMENT1=G10100\nSRC2=分解図 2\n"
                                       "SRC3=未訳\n"),
                      "UTF-8", write("trans.ini", "[SECTION=CTitles]\nTRANS1=Business Menu\nTRANS2=Diagram 2\n"),
                      "UTF-8");
    ASSERT_TRUE(c.writeTs(dir.filePath("Pelkora_01.ts")));
    // The compiled file has a lower-case name although the .ts file starts with a capital, which
    // matters where file names are case-sensitive.
    const QString qm = dir.filePath("pelkora_01.qm");
    ASSERT_TRUE(QFile::exists(qm));
    QTranslator t;
    ASSERT_TRUE(t.load(qm));
    // The lookup uses the plain Japanese text, so the references in the .ts file must have turned
    // back into the real characters. The comment is part of the key and is passed along.
    EXPECT_EQ(t.translate("CTitles", "業務メニュー", "G10100"), "Business Menu");
    EXPECT_EQ(t.translate("CTitles", "分解図 2"), "Diagram 2");
    EXPECT_TRUE(t.translate("CTitles", "未訳").isEmpty());   // unfinished: not released

    // A .ts file that cannot be written: nothing is released.
    EXPECT_FALSE(c.writeTs(dir.filePath("no/such/folder/x.ts")));
    EXPECT_EQ(Ini2TsConverter::qmPathOf("translations/pelkora_02.ts"), "translations/pelkora_02.qm");
}
