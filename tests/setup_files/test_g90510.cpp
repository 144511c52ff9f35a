// The image data set-up G90510, reached from the local parts set-up after
// the local Fig file: the Fig file list from LOCALP3.D, the folder walk,
// and the copy of the images asked for, matched without regard to case.
#include "FilesFixture.h"

#include "G90510Ctrl.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

namespace {

class G90510Test : public FilesFixture {
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        writeIni();
    }
    QStringList entries(const char* name) const
    {
        QStringList out;
        auto* l = widget<QListWidget>(name);
        for (int i = 0; l && i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    QTreeWidgetItem* treeItem(const QString& text) const
    {
        auto* t = widget<QTreeWidget>("LS001");
        const QList<QTreeWidgetItem*> found = t->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.last();
    }
    void doubleClick(const QString& text)
    {
        auto* t = widget<QTreeWidget>("LS001");
        QTreeWidgetItem* item = treeItem(text);
        ASSERT_NE(item, nullptr) << qPrintable(text);
        t->scrollToItem(item);
        const QPoint at = t->visualItemRect(item).center();
        // As a window system delivers it: press, release, press, double
        // click, release.
        QWidget* v = t->viewport();
        QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(v, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, at);
    }
};

// A row of the local Fig file: grouping keys, a text, the image name.
QByteArray figRow(const char* first, const char* second, const char* image)
{
    return QByteArray(first) + ',' + second + ",DESCRIPTION," + image + ",PART-1,2401,2412,NOTE-A,NOTE-B\n";
}

} // namespace

TEST_F(G90510Test, LocalFigFileLeadsToTheImagesAskedFor)
{
    installIndexMaker();
    writeFile(path(QStringLiteral("../src/LOCALP3.csv")),
              figRow("G00001", "0001", "FIG1.BMP") + figRow("G00001", "0001", "OTHER.BMP") + figRow("G00001", "0002", "fig2.jpg")
                  + figRow("G00002", "0001", "FIG1.BMP") + figRow("G00003", "0001", "PIC3.PNG")
                  + figRow("G00004", "0001", "ANIM.GIF"));
    for (const char* image : {"FIG1.bmp", "FIG2.JPG", "PIC3.PNG", "ANIM.GIF", "notes.txt"})
        writeFile(root + QStringLiteral("/images/") + QLatin1String(image), image);
    QDir().mkpath(root + QStringLiteral("/images/sub"));

    start({QStringLiteral("G90500")});
    choose("OP004", path(QStringLiteral("../src/LOCALP3.csv")));
    answers[QStringLiteral("MB905002")] = {Answer::No};
    pressKey(8);
    // The whole 132-byte record of the first row, sorted first.
    const QByteArray master = readFile(local(QStringLiteral("LOCALP3.D")));
    ASSERT_EQ(master.size(), 6 * 132);
    EXPECT_EQ(master.left(132), QByteArray("G00001") + "0001" + QByteArray("DESCRIPTION").leftJustified(30, ' ')
                                    + "FIG1.BMP    " + "PART-1      " + "2401" + "2412"
                                    + QByteArray("NOTE-A").leftJustified(30, ' ') + QByteArray("NOTE-B").leftJustified(30, ' '));
    EXPECT_EQ(engineRecords(local(QStringLiteral("LOCALP3.D")), local(QStringLiteral("LOCALP3.IA")), 132, 10, "G000030001",
                            "G000030001"),
              master.mid(4 * 132, 132) + '\n');
    // No closing box: the image data set-up takes over.
    EXPECT_FALSE(boxes.contains(QStringLiteral("MB905003")));
    settle();
    ASSERT_EQ(frontName(), QStringLiteral("G90510"));

    // One entry per run of equal grouping keys, each name once, sorted.
    EXPECT_EQ(entries("LS003"), QStringList({QStringLiteral("   ANIM.GIF    "), QStringLiteral("   FIG1.BMP    "),
                                             QStringLiteral("   PIC3.PNG    "), QStringLiteral("   fig2.jpg    ")}));
    // The browser starts on the program folder.
    EXPECT_EQ(widget<QComboBox>("CB001")->currentText(), QStringLiteral("C:/"));
    EXPECT_NE(treeItem(QStringLiteral("dovo")), nullptr);

    // Up to the drive root and down into the image folder.
    doubleClick(QStringLiteral("C:/"));
    doubleClick(QStringLiteral("images"));
    EXPECT_EQ(entries("LS002"), QStringList({QStringLiteral("FIG1.bmp"), QStringLiteral("FIG2.JPG"), QStringLiteral("PIC3.PNG")}));
    ASSERT_NE(treeItem(QStringLiteral("sub")), nullptr);

    pressKey(6);
    EXPECT_EQ(entries("LS003"), QStringList({QStringLiteral("   ANIM.GIF    "), QStringLiteral(" * FIG1.BMP"),
                                             QStringLiteral(" * PIC3.PNG"), QStringLiteral(" * fig2.jpg")}));
    for (const char* image : {"FIG1.bmp", "FIG2.JPG", "PIC3.PNG"})
        EXPECT_EQ(readFile(local(QLatin1String(image))), QByteArray(image)) << image;
    EXPECT_FALSE(QFileInfo::exists(local(QStringLiteral("ANIM.GIF"))));

    // A marked name is not copied again.
    QFile::remove(local(QStringLiteral("PIC3.PNG")));
    click("BT001");
    EXPECT_FALSE(QFileInfo::exists(local(QStringLiteral("PIC3.PNG"))));

    // F8 goes back to the local parts set-up.
    pressKey(8);
    settle();
    EXPECT_EQ(frontName(), QStringLiteral("G90500"));
}

TEST_F(G90510Test, FigEntriesFollowTheGroupingKeys)
{
    auto record = [](const char* first, const char* second, const char* image) {
        QByteArray r(132, ' ');
        r.replace(0, 6, QByteArray(first).leftJustified(6, '\0'));
        r.replace(6, 4, QByteArray(second).leftJustified(4, '\0'));
        r.replace(40, 12, QByteArray(image).leftJustified(12, '\0'));
        return r;
    };
    const QByteArray file = record("A", "1", "X1") + record("A", "1", "X2") + record("A", "2", "X3") + record("B", "2", "X1")
                            + record("A", "2", "X4") + QByteArray(50, 'z');
    // Only a change of the keys against the last record that yielded an
    // entry yields one; the same name twice is listed once.
    EXPECT_EQ(G90510Ctrl::figEntries(file),
              QStringList({QStringLiteral("   X1"), QStringLiteral("   X3"), QStringLiteral("   X4")}));
}
