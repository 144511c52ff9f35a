/*
 * Checks small record lists and two cursors over string lists. Lists build a record from the
 * strings passed to append, and the cursors are filled first and then stepped, reporting by their
 * return value whether an entry was there. Each test builds its own objects, so none depends on
 * another.
 */
#include "QtPrint.h"

#include "Records.h"

#include <gtest/gtest.h>

namespace {

TEST(Records, ListsBuildTheirRecords)
{
    StringRec9List ten;
    ten.append("1", "2", "3", "4", "5", "6", "7", "8", "9", "10");
    ASSERT_EQ(ten.size(), 1);
    EXPECT_EQ(ten.first().s1, "1");
    EXPECT_EQ(ten.first().s10, "10");
    OrderRec4List orders;
    orders.append("a", "b", "c", "d", "e");
    EXPECT_EQ(orders.first().s5, "e");
    StringRec7List eight;
    eight.append("1", "2", "3", "4", "5", "6", "7", "8");
    EXPECT_EQ(eight.first().s8, "8");
    AccessoryPairList pairs;
    pairs.append("k", "v");
    pairs.append("k2", "v2");
    EXPECT_EQ(pairs.last().s2, "v2");
    NamedItemList items;
    items.append("G30100");
    NamedItemList copy = items;
    EXPECT_EQ(copy.first().name, "G30100");
    EXPECT_EQ(copy.first().parent(), nullptr);
    EXPECT_TRUE(copy.first().objectName().isEmpty());

    // Despite its name, assign adds one entry to each list and keeps the earlier ones.
    ListTriple triple;
    triple.assign("a", "b", "c");
    triple.assign("d", "e", "f");
    EXPECT_EQ(triple.list1, (QStringList{"a", "d"}));
    EXPECT_EQ(triple.list3, (QStringList{"c", "f"}));
}

TEST(Records, StringCursor)
{
    StringCursor c;
    QString out = "x";
    EXPECT_FALSE(c.first(out));
    EXPECT_EQ(out, "");
    // QString compares null and empty as equal, so only this line shows that a failed read leaves
    // an empty, non-null string.
    EXPECT_FALSE(out.isNull());
    EXPECT_EQ(c.stringAt4(), "");
    EXPECT_TRUE(c.stringSetAt44("third"));
    EXPECT_EQ(c.stringAt44(), "third");

    // The two bytes are 部 in Shift-JIS, so reading must decode them.
    c.strings << QByteArray("one") << QByteArray("\x95\x94", 2);
    EXPECT_EQ(c.count(), 2);
    ASSERT_TRUE(c.first(out));
    EXPECT_EQ(out, "one");
    // first() has already moved past "one", so current() reads the second entry.
    ASSERT_TRUE(c.current(out));
    EXPECT_EQ(out, QString::fromUtf8("部"));
    ASSERT_TRUE(c.first(out));   // starts over
    EXPECT_EQ(out, "one");
}

TEST(Records, DualListCursorStepsBothLists)
{
    DualListCursor d;
    EXPECT_FALSE(d.atFirst());
    EXPECT_TRUE(d.currentFirst().isNull());
    d.setLists(QString::fromUtf8("部品"), "0001");
    // A second call adds a pair instead of replacing the first.
    d.setLists("B", "0002");
    EXPECT_EQ(d.count(), 2);
    ASSERT_TRUE(d.atFirst());
    EXPECT_EQ(d.currentFirst(), QString::fromUtf8("部品"));
    EXPECT_EQ(d.currentSecond(), "0001");
    ASSERT_TRUE(d.atNext());
    EXPECT_EQ(d.currentFirst(), "B");
    EXPECT_EQ(d.currentSecond(), "0002");
    // Stepping past the end also clears the current strings to null.
    EXPECT_FALSE(d.atNext());
    EXPECT_TRUE(d.currentFirst().isNull());
}

} // namespace
