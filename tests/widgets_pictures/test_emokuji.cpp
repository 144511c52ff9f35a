// The picture index: paging and slider arithmetic, name fitting, the
// picture cache, key navigation, selection, and the records beside it;
// the scaled image label.
#include "PicturesFixture.h"

#include "CellEmokuji.h"
#include "EMKIndexReader.h"
#include "EmokujiRecords.h"
#include "EmokujiTable.h"
#include "MiscUtil.h"
#include "ScaledImage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>
#include <memory>

namespace {

class EmokujiTest : public PicturesTest {
protected:
    void SetUp() override
    {
        PicturesTest::SetUp();
        settings(true, QStringLiteral("02"));
        CellEmokuji::setTextWidth(40);
    }
    void TearDown() override
    {
        table.reset();
        CellEmokuji::setTextWidth(0);
        PicturesTest::TearDown();
    }

    // A table over n figures "0001" ...; pictures for all but the keys in
    // without; shown in the active window.
    EmokujiTable* make(int n, const QList<int>& without = {}, const QString& name = QStringLiteral("EMK1"))
    {
        QList<QPair<QString, QByteArray>> pictures;
        for (int i = 0; i < n; ++i)
            if (!without.contains(i))
                pictures.append({pictureKey(i), pngBytes(QColor::fromHsv((i * 40) % 360, 200, 200))});
        const QString stem = archive(name, pictures);
        table = std::make_unique<EmokujiTable>(stem, 5, 3, window(), "F064", "1201A1", "A1");
        for (int i = 0; i < n; ++i)
            table->addImage(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), pictureKey(i),
                            QStringLiteral("tip %1").arg(i), QStringLiteral("NAME %1").arg(i));
        table->setExpectedCount(n);
        table->show();
        table->showPage(0);
        return table.get();
    }
    QWidget* focused() const { return QApplication::focusWidget(); }
    void key(int k) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(k)); }

    std::unique_ptr<EmokujiTable> table;
};

} // namespace

TEST_F(EmokujiTest, SliderAndPageArithmetic)
{
    struct Case {
        int count, pages, maximum;
        const char* label;
    };
    const Case cases[] = {{0, 0, 0, "1/0"}, {9, 1, 0, "1/2"}, {15, 1, 0, "1/3"}, {16, 2, 1, "1/4"},
                          {31, 3, 4, "1/7"}};
    EmokujiTable* t = make(1);
    for (const Case& c : cases) {
        t->setExpectedCount(c.count);
        EXPECT_EQ(t->pages(), c.pages) << c.count;
        EXPECT_EQ(t->slider()->minimum(), 0);
        EXPECT_EQ(t->slider()->maximum(), c.maximum) << c.count;
        EXPECT_EQ(t->slider()->pageStep(), 3);
        t->verticalSliderPressed();
        EXPECT_EQ(t->pageLabel()->text(), QString(c.label)) << c.count;
        EXPECT_TRUE(t->pageLabel()->isVisible());
        t->verticalSliderReleased();
        EXPECT_FALSE(t->pageLabel()->isVisible());
    }
}

TEST_F(EmokujiTest, PagesAndSliderShowTheirLines)
{
    EmokujiTable* t = make(22, {7});
    EXPECT_EQ(t->getCell(0)->figNo(), QString("0000"));
    EXPECT_TRUE(t->getCell(0)->pictureLabel()->pixmap().isNull() == false);
    // A key without a picture.
    EXPECT_EQ(t->getCell(7)->pictureLabel()->text(), QString("\n\n\n<No Illust>\n\n\n"));
    t->showPage(1);
    EXPECT_EQ(t->line(), 3);
    EXPECT_EQ(t->getCell(0)->figNo(), QString("0015"));
    EXPECT_TRUE(t->getCell(6)->isVisible());
    EXPECT_FALSE(t->getCell(7)->isVisible());   // past the last figure

    // While the slider is dragged only the line moves; the release draws.
    t->verticalSliderPressed();
    t->slider()->setValue(1);
    EXPECT_EQ(t->line(), 1);
    EXPECT_EQ(t->getCell(0)->figNo(), QString("0015"));
    EXPECT_EQ(t->pageLabel()->text(), QString("2/5"));
    t->verticalSliderReleased();
    EXPECT_EQ(t->getCell(0)->figNo(), QString("0005"));
    t->slider()->setValue(2);
    EXPECT_EQ(t->getCell(0)->figNo(), QString("0010"));
    EXPECT_EQ(t->getCell(15), nullptr);
}

TEST_F(EmokujiTest, NamesAreCutAndBrokenIntoTwoLines)
{
    struct Case {
        bool domestic;
        const char* language;
        int width;
        QString name;
        QString shown;
    };
    const QString ten = QString::fromUtf8("ABCDEFGHIJ");
    const QString kana = QString::fromUtf8("シリンダブロックピストン");   // 12 double-byte characters
    const Case cases[] = {
        {true, "02", 40, ten, ten + "\n "},
        {true, "02", 40, ten + "K", ten + "\nK"},
        {true, "01", 40, ten + "K", ten + "K\n "},
        {false, "02", 40, ten + ten + "X", ten + ten + "\nX"},
        {true, "02", 0, ten, "\n "},
        {true, "02", 12, kana, QString::fromUtf8("シリンダブロ\n ")},
        {true, "02", 40, kana, QString::fromUtf8("シリンダブロックピス\nトン")},
    };
    for (const Case& c : cases) {
        settings(c.domestic, c.language);
        CellEmokuji::setTextWidth(c.width);
        CellEmokuji cell;
        cell.setValue("KEY0001", "0102", "tip", c.name);
        EXPECT_EQ(cell.nameLabel()->text(), c.shown) << c.name.toStdString() << " " << c.language;
        EXPECT_EQ(cell.nameLabel()->toolTip(), QString("tip"));
        EXPECT_EQ(cell.numberLabel()->text(), QString("01-02"));
    }
    // The two packages keep their own widths.
    settings(true, "02");
    CellEmokuji::setTextWidth(30);
    settings(false, "02");
    CellEmokuji::setTextWidth(8);
    EXPECT_EQ(CellEmokuji::textWidth(), 8);
    settings(true, "02");
    EXPECT_EQ(CellEmokuji::textWidth(), 30);
}

TEST_F(EmokujiTest, CellWithoutFigureIsNeverSelected)
{
    CellEmokuji cell;
    const QColor initial = cell.numberLabel()->palette().color(QPalette::Window);
    cell.setValue("", "", "", "");
    EXPECT_EQ(cell.numberLabel()->text(), QString());
    cell.setSelected(true);
    EXPECT_FALSE(cell.isSelected());
    EXPECT_EQ(cell.numberLabel()->palette().color(QPalette::Window), initial);
    cell.setValue("KEY0001", "0101", "", "x");
    cell.setSelected(true);
    EXPECT_EQ(cell.numberLabel()->palette().color(QPalette::Window), QColor(Qt::yellow));
    EXPECT_EQ(cell.nameLabel()->palette().color(QPalette::Window), QColor(Qt::yellow));
}

TEST_F(EmokujiTest, ClicksAndReturnSelectFigures)
{
    EmokujiTable* t = make(22);
    QSignalSpy clicks(t, &EmokujiTable::clicked);
    QTest::mouseClick(t->getCell(2)->pictureLabel(), Qt::LeftButton);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toString(), QString("0002"));
    EXPECT_TRUE(clicks.at(0).at(1).toBool());
    EXPECT_TRUE(t->imageDefs().at(2)->selected);
    EXPECT_EQ(focused(), t->getCell(2));
    key(Qt::Key_Return);
    EXPECT_FALSE(t->imageDefs().at(2)->selected);
    EXPECT_FALSE(clicks.at(1).at(1).toBool());

    // Selection by figure number survives paging.
    t->selectFigno("0017", true, true);
    t->showPage(1);
    EXPECT_TRUE(t->getCell(2)->isSelected());
    t->selectFigno("9999", true, true);   // only a warning

    // A disabled table ignores its cells.
    t->setEnabled(false);
    QTest::mouseClick(t->getCell(3)->pictureLabel(), Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 2);
    EXPECT_FALSE(t->getCell(3)->isSelected());
}

TEST_F(EmokujiTest, KeysMoveTheFocusAndScroll)
{
    EmokujiTable* t = make(22);
    ASSERT_TRUE(t->focusCellNum(0));
    ASSERT_EQ(focused(), t->getCell(0));
    EXPECT_EQ(t->getCell(0)->focusPolicy(), Qt::StrongFocus);
    key(Qt::Key_Right);
    EXPECT_EQ(focused(), t->getCell(1));
    EXPECT_EQ(t->getCell(1)->focusPolicy(), Qt::StrongFocus);   // the Tab stop follows
    EXPECT_EQ(t->getCell(0)->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(t->current(), 1);
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(focused(), t->getCell(0));
    key(Qt::Key_Up);                 // top line: stays
    EXPECT_EQ(focused(), t->getCell(0));
    EXPECT_EQ(t->line(), 0);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(focused(), t->getCell(10));
    key(Qt::Key_Down);               // bottom row: one line on
    EXPECT_EQ(t->line(), 1);
    EXPECT_EQ(t->slider()->value(), 1);
    EXPECT_EQ(focused(), t->getCell(10));
    EXPECT_EQ(t->getCell(10)->figNo(), QString("0015"));
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(focused(), t->getCell(12));   // figure 0017
    // The last line holds 0020 and 0021: Down to it moves left to 0021.
    key(Qt::Key_Down);
    EXPECT_EQ(t->line(), 2);
    EXPECT_EQ(t->slider()->value(), 2);
    EXPECT_EQ(focused(), t->getCell(11));
    EXPECT_EQ(t->getCell(11)->figNo(), QString("0021"));
    // Right on the last figure at the slider's end, and Down with nothing
    // below, keep the focus.
    key(Qt::Key_Right);
    EXPECT_EQ(focused(), t->getCell(11));
    key(Qt::Key_Down);
    EXPECT_EQ(focused(), t->getCell(11));
    EXPECT_EQ(t->line(), 2);
    // Up from the top row scrolls back and the focus stays in column 1.
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(t->line(), 1);
    EXPECT_EQ(focused(), t->getCell(1));
    EXPECT_EQ(t->getCell(1)->figNo(), QString("0006"));

    // The focus follows its figure when the grid is moved under it.
    t->showFromLine(2);
    EXPECT_EQ(focused(), t->getCell(1));
    EXPECT_EQ(t->current(), 11);
    EXPECT_FALSE(t->focusCellNum(15));
    EXPECT_FALSE(t->focusCellNum(14));   // hidden past the end
}

TEST_F(EmokujiTest, CacheFilesAreNamedByTheWholeArchivePath)
{
    const QString cache = dir() + "/TEMP";
    QDir().mkpath(cache);
    // Two archives whose stems end in the same character.
    ASSERT_TRUE(QDir().mkpath(dir() + "/A") && QDir().mkpath(dir() + "/B"));
    const QString stemA = archive("A/EMK1", {{pictureKey(0), pngBytes(Qt::red)}});
    const QString stemB = archive("B/EMK1", {{pictureKey(0), pngBytes(Qt::blue)}});
    auto load = [&](const QString& stem) {
        EmokujiTable t(stem, 5, 3, nullptr, "F064", "", "");
        t.setImageDir(cache);
        bool asked = false, retry = false;
        std::unique_ptr<QImage> image(t.loadImage(pictureKey(0), &asked, &retry));
        return std::make_pair(image ? QColor(image->pixel(1, 1)) : QColor(), t.cacheFile(pictureKey(0)));
    };
    const auto a = load(stemA);
    const auto b = load(stemB);
    EXPECT_EQ(a.first, QColor(Qt::red));
    EXPECT_EQ(b.first, QColor(Qt::blue));
    EXPECT_NE(a.second, b.second);
    EXPECT_TRUE(QFile::exists(a.second));
    EXPECT_TRUE(a.second.startsWith(cache + "/em"));
    EXPECT_TRUE(a.second.endsWith(pictureKey(0)));

    // Once cached, the picture no longer needs the archive.
    QFile::remove(stemA + ".dat");
    EmokujiTable again(stemA, 5, 3, nullptr, "F064", "", "");
    again.setImageDir(cache);
    std::unique_ptr<QImage> image(again.loadImage(pictureKey(0), nullptr, nullptr));
    ASSERT_TRUE(image);
    EXPECT_EQ(QColor(image->pixel(1, 1)), QColor(Qt::red));
    // A key that would leave the cache folder is not cached.
    EXPECT_EQ(again.cacheFile("../../x"), QString());
    EXPECT_EQ(again.cacheFile("ab/cdef"), QString());
}

// A delivery changes the archive under an open picture index: the open
// table, a table opened afterwards and the cache files show the new
// pictures, and the cache files of the old archive go; while the archive is
// missing (the CD taken out) what was shown stays.
TEST_F(EmokujiTest, CachedPicturesGoWithTheArchiveTheyCameFrom)
{
    const QString cache = dir() + "/TEMP";
    QDir().mkpath(cache);
    const QString stem = archive("EMK1", {{pictureKey(0), pngBytes(Qt::red)}, {pictureKey(1), pngBytes(Qt::green)}});
    // The colour name of the picture, "" for none.
    auto colourOf = [](EmokujiTable& t, int n) {
        std::unique_ptr<QImage> image(t.loadImage(pictureKey(n), nullptr, nullptr));
        return image ? QColor(image->pixel(1, 1)).name() : QString();
    };
    EmokujiTable open(stem, 5, 3, nullptr, "F064", "", "");
    open.setImageDir(cache);
    ASSERT_EQ(colourOf(open, 0), "#ff0000");
    ASSERT_EQ(colourOf(open, 1), "#00ff00");
    ASSERT_TRUE(QFile::exists(open.cacheFile(pictureKey(1))));

    struct Change {
        const char* what;
        std::function<void()> apply;
        QString picture0;
    };
    const Change changes[] = {
        {"renamed over the old archive",
         [&] {
             archive("NEW", {{pictureKey(0), pngBytes(Qt::blue)}});
             for (const char* ext : {".dat", ".ia0"}) {
                 QFile::remove(stem + ext);
                 ASSERT_TRUE(QFile::rename(dir() + "/NEW" + ext, stem + ext));
             }
         },
         "#0000ff"},
        {"rewritten in place with its old times",
         [&] {
             const QByteArray dat = QFile::encodeName(stem + ".dat");
             struct stat before;
             ASSERT_EQ(::stat(dat.constData(), &before), 0);
             archive("EMK1", {{pictureKey(0), pngBytes(Qt::yellow)}});
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, dat.constData(), times, 0), 0);
         },
         "#ffff00"},
        {"missing", [&] { QFile::remove(stem + ".dat"); }, "#ffff00"},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply();
        EXPECT_EQ(colourOf(open, 0), c.picture0);
        EmokujiTable later(stem, 5, 3, nullptr, "F064", "", "");
        later.setImageDir(cache);
        EXPECT_EQ(colourOf(later, 0), c.picture0);
        EXPECT_EQ(QColor(QImage(open.cacheFile(pictureKey(0))).pixel(1, 1)).name(), c.picture0);
        // The old archive's picture of a key the new one lacks is gone too.
        EXPECT_FALSE(QFile::exists(open.cacheFile(pictureKey(1))));
        EXPECT_EQ(colourOf(later, 1), "");
    }
}

// Decoded pictures are kept in memory in front of the cache files: the
// business menu empties ../TEMP, and the next picture index shows them
// without writing them again; a picture not shown before is written.
TEST_F(EmokujiTest, PicturesShownBeforeComeFromMemory)
{
    const QString cache = dir() + "/TEMP";
    QDir().mkpath(cache);
    const QString stem = archive("EMK1", {{pictureKey(0), pngBytes(Qt::red)}, {pictureKey(1), pngBytes(Qt::green)}});
    {
        EmokujiTable first(stem, 5, 3, nullptr, "F064", "", "");
        first.setImageDir(cache);
        std::unique_ptr<QImage> image(first.loadImage(pictureKey(0), nullptr, nullptr));
        ASSERT_TRUE(image);
    }
    QFile::remove(QDir(cache).filePath(QDir(cache).entryList(QDir::Files).value(0)));
    ASSERT_TRUE(QDir(cache).isEmpty());
    EmokujiTable again(stem, 5, 3, nullptr, "F064", "", "");
    again.setImageDir(cache);
    std::unique_ptr<QImage> shown(again.loadImage(pictureKey(0), nullptr, nullptr));
    ASSERT_TRUE(shown);
    EXPECT_EQ(QColor(shown->pixel(1, 1)), QColor(Qt::red));
    EXPECT_FALSE(QFile::exists(again.cacheFile(pictureKey(0))));
    std::unique_ptr<QImage> fresh(again.loadImage(pictureKey(1), nullptr, nullptr));
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(QFile::exists(again.cacheFile(pictureKey(1))));
}

TEST(EmokujiRecords, TabFilterAndStringQuad)
{
    EmokujiTabFilter f;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.state(i), QString("UNDISP"));
    f.setState("0101", 1);
    f.addFigNo("0101", 1);
    f.addFigNo("0102", 1);
    f.addFigNo("0101", 1);
    f.removeFigNo("0101", 1);
    f.removeFigNo("0999", 1);
    EXPECT_EQ(f.figNos(1), QStringList({"0102", "0101"}));
    EXPECT_TRUE(f.figNos(0).isEmpty());
    f.clearAll();
    EXPECT_TRUE(f.figNos(1).isEmpty());
    EXPECT_EQ(f.state(1), QString("0101"));

    StringQuad q;
    EXPECT_FALSE(q.first.isNull());
    q.fourth = "d";
    q.set("a", "b", "c");
    EXPECT_EQ(q.first + q.second + q.third + q.fourth, QString("cabd"));
}

TEST_F(EmokujiTest, ScaledImageLoadsAndScalesLate)
{
    const QString path = dir() + "/photo.png";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pngBytes(Qt::darkGreen, 200, 100));
    f.close();
    ScaledImage label;
    label.resize(103, 103);
    QString windows = path;
    windows.replace('/', '\\');
    ASSERT_TRUE(label.setImage(windows, Qt::AlignCenter));
    EXPECT_EQ(label.image().size(), QSize(200, 100));
    EXPECT_TRUE(label.scaling());
    // The first image waits twelve ticks, later ones one.
    for (int i = 0; i < 11; ++i)
        label.timerEvent();
    EXPECT_TRUE(label.pixmap().isNull());
    label.timerEvent();
    EXPECT_FALSE(label.scaling());
    EXPECT_EQ(label.pixmap().size(), QSize(100, 50));
    ASSERT_TRUE(label.setImage(path, Qt::AlignLeft));
    label.timerEvent();
    EXPECT_FALSE(label.scaling());
    EXPECT_FALSE(label.setImage(dir() + "/none.png", Qt::AlignLeft));
    label.setEnabled(false);
    EXPECT_TRUE(label.isEnabled());
}
