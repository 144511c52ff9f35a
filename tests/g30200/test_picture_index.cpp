// The picture index: tabs in the handed-over order, filled lazily, picks
// across tabs and views, and the hand-over of the picked figures.
#include "RouteFixture.h"

#include "CellEmokuji.h"
#include "EmokujiTable.h"
#include "PictureArchive.h"
#include "SpecialTableHandler.h"
#include "Table2.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QtEndian>

namespace {

EmokujiTable* pictures(Route& v, int tab)
{
    return v.p(QStringLiteral("groupBox%1").arg(tab).toLatin1().constData())->findChild<EmokujiTable*>();
}

// The cell of a figure on the tab's shown picture page.
CellEmokuji* cellOf(EmokujiTable* table, const QString& figure)
{
    for (int i = 0; i < EmokujiTable::cellCount; ++i)
        if (CellEmokuji* c = table->getCell(i); c && c->isVisible() && c->figNo() == figure)
            return c;
    return nullptr;
}

} // namespace

TEST(PictureIndex, PicksOnTabsAndViewsLeaveWithF10)
{
    Route v;
    ASSERT_TRUE(v.openRoute());
    ASSERT_TRUE(v.openPictureIndex());
    CommonData* data = CommonData::instance();
    EXPECT_EQ(data->pictureIndexTabOrder, QStringList({"1", "2", "3", "4"}));
    auto* tabs = v.p<QTabWidget>("tabWidget1");
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("ツール・エンジン・フューエル"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("エレクトリカル"));
    EXPECT_EQ(v.indexMessage(), Route::text("MG303000"));
    // Only the first tab is built: its list and its pictures.
    EXPECT_EQ(v.p<Table2>("table1")->rowCount(), 3);
    EXPECT_EQ(v.p<Table2>("table1")->text(0, 0), QStringLiteral("01-01"));
    EXPECT_EQ(v.p<Table2>("table2")->rowCount(), 0);
    ASSERT_NE(pictures(v, 0), nullptr);
    EXPECT_EQ(pictures(v, 1), nullptr);
    EXPECT_EQ(v.p<QStackedWidget>("Stack0")->currentIndex(), 1);

    // F10 without a pick.
    v.fkey(10);
    EXPECT_EQ(v.indexMessage(), Route::text("ME303001"));

    // A picture picked on the first tab.
    CellEmokuji* cell = cellOf(pictures(v, 0), QStringLiteral("0102"));
    ASSERT_NE(cell, nullptr);
    v.click(cell);
    EXPECT_EQ(v.index->pickedFigures(), QStringList({"01020"}));
    EXPECT_TRUE(v.index->getSpecialTableHandler(v.p<Table2>("table1"))->isSelected(1));
    // F1 drops every pick; the picture is picked again.
    v.fkey(1);
    EXPECT_TRUE(v.index->pickedFigures().isEmpty());
    EXPECT_FALSE(v.index->getSpecialTableHandler(v.p<Table2>("table1"))->isSelected(1));
    v.click(cell);
    EXPECT_EQ(v.index->pickedFigures(), QStringList({"01020"}));

    // F8 to the next tab builds it; F7 is offered again, F8 until the last tab.
    v.fkey(8);
    EXPECT_EQ(tabs->currentIndex(), 1);
    ASSERT_NE(pictures(v, 1), nullptr);
    EXPECT_EQ(v.p<Table2>("table2")->rowCount(), 1);
    EXPECT_TRUE(v.index->getButtonBar()->getButton(7)->isEnabled());

    // The list view: Enter on a row of the third tab picks it before its
    // pictures exist.
    v.fkey(6);
    EXPECT_EQ(v.p<QStackedWidget>("Stack1")->currentIndex(), 0);
    v.fkey(8);
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(pictures(v, 2), nullptr);
    auto* table3 = v.p<Table2>("table3");
    ASSERT_EQ(table3->rowCount(), 2);
    table3->setFocus();
    table3->setCurrentCell(1, 0);
    Route::pressKey(Qt::Key_Return);
    EXPECT_EQ(v.index->pickedFigures(), QStringList({"01020", "05012"}));
    // F6 builds the pictures of that tab with the pick shown.
    v.fkey(6);
    ASSERT_NE(pictures(v, 2), nullptr);
    bool shown = false;
    for (const EmokujiImageDef* d : pictures(v, 2)->imageDefs())
        shown = shown || (d->figureNumber == QLatin1String("0501") && d->selected);
    EXPECT_TRUE(shown);
    v.fkey(8);
    EXPECT_EQ(tabs->currentIndex(), 3);
    EXPECT_FALSE(v.index->getButtonBar()->getButton(8)->isEnabled());

    v.fkey(10);
    EXPECT_EQ(data->figureNoList, QStringList({"0102", "0501"}));
    EXPECT_EQ(data->figureKeyList, QStringList({"0102A01", "0501A01"}));
    ASSERT_EQ(data->figureNameList.size(), 2);
    EXPECT_EQ(data->figureNameList.at(0), QStringLiteral("シリンダヘッド"));
    EXPECT_TRUE(data->partNameCodeList.isEmpty());
    // The exploded diagram shows them.
    EXPECT_EQ(v.demo.app()->pool()->getLastHistoryName(), QStringLiteral("G30400"));
}

TEST(PictureIndex, LooksUpPaddedKeysAndWrapsLongNames)
{
    QFont font;
    font.setPixelSize(12);
    const QString wrapped = G30300Ctrl::wrapFigureName(QStringLiteral("AAAA BBBB CCCC"), -1, 10 + 60, font, true);
    EXPECT_GT(wrapped.count(QLatin1Char('\n')), 0);
    EXPECT_FALSE(wrapped.contains(QStringLiteral("\n\n")));
    for (const QString& line : wrapped.split(QLatin1Char('\n')))
        EXPECT_FALSE(line.startsWith(QLatin1Char(' '))) << line.toStdString();
    // A byte limit breaks double-byte text by its encoded width.
    const QString bytes = G30300Ctrl::wrapFigureName(QStringLiteral("アイウエオカキクケコ"), 6, 100000, font, false);
    EXPECT_EQ(bytes, QStringLiteral("アイウ\nエオカ\nキクケ\nコ"));
}

// Catalogue 1410C1 has seventeen body figures: more than the fifteen cells
// of a view, so the tab's picture index pages on to its last figures.
TEST(PictureIndex, ATabOfMoreFiguresThanCellsShowsTheRestOnItsSecondPage)
{
    Route v;
    ASSERT_TRUE(v.openRoute({}, QStringLiteral("KC30"), QStringLiteral("2003100")));
    ASSERT_EQ(CommonData::instance()->catalogCodeList.value(0).trimmed(), QStringLiteral("1410C1"));
    ASSERT_TRUE(v.openPictureIndex());
    auto* tabs = v.p<QTabWidget>("tabWidget1");
    EmokujiTable* body = nullptr;
    for (int t = 0; t < tabs->count() && !body; ++t) {
        if (t > 0)
            v.fkey(8);
        ASSERT_EQ(tabs->currentIndex(), t);
        if (EmokujiTable* e = pictures(v, t); e && e->count() == 17)
            body = e;
    }
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->pages(), 2);
    int shown = 0;
    for (int i = 0; i < EmokujiTable::cellCount; ++i)
        shown += body->getCell(i)->isVisible();
    EXPECT_EQ(shown, 15);
    EXPECT_EQ(cellOf(body, QStringLiteral("0417")), nullptr);

    // Down from the bottom row: the last line with the last two figures.
    ASSERT_TRUE(body->focusCellNum(10));
    QTest::keyClick(body->getCell(10), Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_NE(cellOf(body, QStringLiteral("0416")), nullptr);
    ASSERT_NE(cellOf(body, QStringLiteral("0417")), nullptr);
    EXPECT_FALSE(cellOf(body, QStringLiteral("0417"))->pictureLabel()->pixmap().isNull());
}

namespace {

// The colour at the middle of the picture a cell shows.
QColor shownColour(CellEmokuji* cell)
{
    const QImage image = cell->pictureLabel()->pixmap().toImage();
    return image.isNull() ? QColor() : QColor(image.pixel(image.width() / 2, image.height() / 2));
}

// Writes the new file beside the old one and renames it over it, as a
// delivery does.
void renameOver(const QString& path, const QByteArray& bytes)
{
    QFile f(path + QStringLiteral(".new"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    ASSERT_EQ(::rename(QFile::encodeName(f.fileName()).constData(), QFile::encodeName(path).constData()), 0);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// A delivery replaces the part-name file and the picture archive while
// kmain shows a picture index and a diagram: the next look-up shows the new
// name and the new picture, without a return to the business menu.
TEST(PictureIndex, ReplacedFilesShowOnTheNextLookUp)
{
    Route v;
    ASSERT_TRUE(v.openRoute());
    ASSERT_TRUE(v.openPictureIndex());
    auto cellOn = [&v](const QString& figure) {
        EmokujiTable* table = pictures(v, 0);
        return table ? cellOf(table, figure) : nullptr;
    };
    // The gasket's name in the part list of figure 0101.
    auto gasketName = [&v, &cellOn]() -> QString {
        CellEmokuji* cell = cellOn(QStringLiteral("0101"));
        if (!cell)
            return QStringLiteral("no cell");
        v.click(cell);
        v.fkey(10);
        if (!QTest::qWaitFor([&] { return v.demo.app()->pool()->getLastHistoryName() == QLatin1String("G30400"); }))
            return QStringLiteral("no diagram");
        WindowBaseController* diagram = v.demo.controller(QStringLiteral("G30400"));
        QTest::mouseClick(diagram->getButtonBar()->getButton(7), Qt::LeftButton);
        (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        auto* parts = qobject_cast<Table2*>(v.demo.widget(QStringLiteral("G30400"), "table1"));
        QString name = QStringLiteral("no gasket");
        for (int r = 0; parts && r < parts->numRows(); ++r)
            if (parts->text(r, 0) == QLatin1String("11041"))
                name = parts->text(r, 2);
        if (!v.leftFor("G30400", "G30300"))
            return QStringLiteral("no way back");
        (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        return name;
    };
    CellEmokuji* cell = cellOn(QStringLiteral("0101"));
    ASSERT_NE(cell, nullptr);
    const QColor before = shownColour(cell);
    ASSERT_TRUE(before.isValid());
    const QString nameBefore = gasketName();
    ASSERT_FALSE(nameBefore.startsWith(QLatin1String("no ")));

    // The new part-name file: the gasket's record with another name.
    const QString data = v.demo.root() + QStringLiteral("/kaldor/qemdata/JP/");
    QByteArray names = contents(data + QStringLiteral("HINMEI02.DAT"));
    int at = -1;
    for (int r = 0; r + 66 <= names.size() && at < 0; r += 66)
        if (names.mid(r, 6) == "11041 ")
            at = r;
    ASSERT_GE(at, 0);
    names.replace(at + 6, 60, QByteArray("GASKET, DELIVERED").leftJustified(60, ' '));
    ASSERT_NO_FATAL_FAILURE(renameOver(data + QStringLiteral("HINMEI02.DAT"), names));

    // The new picture archive: figure 0101's picture in one colour.
    const QString stem = data + QStringLiteral("1201A1/EMK1201A");
    const QByteArray index = contents(stem + QStringLiteral(".ia0"));
    const QByteArray old = contents(stem + QStringLiteral(".dat"));
    QImage fresh(176, 121, QImage::Format_RGB32);
    fresh.fill(Qt::magenta);
    QByteArray freshPng;
    QBuffer buffer(&freshPng);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && fresh.save(&buffer, "PNG"));
    QList<QPair<QString, QByteArray>> pictures;
    for (int r = 0; r + 15 <= index.size(); r += 15) {
        const QString key = QString::fromLatin1(index.mid(r, 7));
        const qint32 position = qFromLittleEndian<qint32>(index.constData() + r + 7);
        const qint32 length = qFromLittleEndian<qint32>(index.constData() + r + 11);
        pictures.append({key, key == QLatin1String("0101A01") ? freshPng : old.mid(position - 1, length)});
    }
    QString error;
    ASSERT_TRUE(kaldor::catw::writePictureArchive(data + QStringLiteral("1201A1/NEW"), pictures, &error))
        << error.toStdString();
    for (const char* ext : {".dat", ".ia0"})
        ASSERT_EQ(::rename(QFile::encodeName(data + QStringLiteral("1201A1/NEW") + QLatin1String(ext)).constData(),
                           QFile::encodeName(stem + QLatin1String(ext)).constData()),
                  0);

    // Back to the route and the picture index again: the new picture, and
    // the new name in the diagram's part list.
    ASSERT_TRUE(v.leftFor("G30300"));
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
    ASSERT_TRUE(v.openPictureIndex());
    cell = cellOn(QStringLiteral("0101"));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(shownColour(cell).name().toStdString(), "#ff00ff");
    EXPECT_EQ(gasketName().trimmed().toStdString(), "GASKET, DELIVERED");
}
