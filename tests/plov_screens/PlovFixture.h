// The demonstration catalogue with its technical data set T1, kmain's
// screen pool on the business menu, and the PLOV screens reached from
// there: through the vehicle input's F6, or opened over the business menu
// with the hand-over a screen before them leaves in the common data.
#pragma once

#include "VehicleInputFixture.h"

#include "CommonData.h"
#include "KmainScreens.h"
#include "PelApplication.h"
#include "SpecialTableHandler.h"
#include "Table2.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTableWidget>

#include <functional>

class PlovDemo {
public:
    explicit PlovDemo(const QByteArray& ini = QByteArray()) : input(DemoScreens::Area::JP, ini) {}

    // The PLOV folder of the installation (to change before start()).
    QString plov() const { return input.demo.root() + QStringLiteral("/kaldor/qemdata/PLOV/"); }
    bool write(const QString& path, const QByteArray& bytes) const
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    }

    // The business menu, with every screen's keys and menus loaded.
    bool start()
    {
        if (!input.demo.start())
            return false;
        (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
        QCoreApplication::sendPostedEvents(qApp, PelApplication::DeferredLoadEvent);
        QCoreApplication::processEvents();
        return true;
    }
    // The vehicle input, opened with F2 of the business menu.
    bool openInput()
    {
        if (!input.open())
            return false;
        QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
        QCoreApplication::sendPostedEvents(qApp, PelApplication::DeferredLoadEvent);
        QCoreApplication::processEvents();
        return true;
    }
    // Opens the screen over the business menu.
    void open(const char* id)
    {
        openKmainScreen(input.demo.controller(QStringLiteral("G10100")), QLatin1String(id), 1, 0);
        settle();
    }
    // The candidates that the vehicle input hands to G60100.
    static void handOver(const QStringList& candidates, const QString& model = QString())
    {
        CommonData* d = CommonData::instance();
        d->plovCandidates.clear();
        for (const QString& c : candidates)
            d->plovCandidates.append(c);
        d->plovCandidateCodes.clear();
        d->plovCatalogs.clear();
        d->catalogLineModelCode = model;
        d->plovDatasetKey = QStringLiteral("T1");
    }
    // One chosen catalogue, as G60100 leaves it for the screens after it.
    static void choose(const QStringList& catalogRow)
    {
        CommonData* d = CommonData::instance();
        d->plovCatalogs = {PlovCatalogRecord(catalogRow)};
        d->plovDatasetKey = catalogRow.value(9).toUpper();
    }

    WindowBaseController* ctrl(const char* id) const { return input.demo.controller(QLatin1String(id)); }
    template <class T = QWidget>
    T* w(const char* id, const char* name) const
    {
        WindowBaseController* c = ctrl(id);
        return c && c->form() ? c->form()->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    QString message(const char* id) const
    {
        WindowBaseController* c = ctrl(id);
        return c ? c->getWindowBase()->messageText() : QString();
    }
    QPushButton* fbutton(const char* id, int k) const { return ctrl(id)->getButtonBar()->getButton(k); }
    static QString text(const char* id) { return VehicleInput::text(id); }
    static void key(Qt::Key k) { VehicleInput::pressKey(k); }
    static void fkey(int k) { VehicleInput::pressKey(Qt::Key(Qt::Key_F1 + k - 1)); }
    static void settle()
    {
        (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        QCoreApplication::processEvents();
    }
    void click(const char* id, const char* name)
    {
        QTest::mouseClick(w<QPushButton>(id, name), Qt::LeftButton);
        settle();
    }
    // A click on a row of a table with a selection handler: the handler
    // waits whether a double click follows.
    void clickRow(const char* id, const char* table, int row)
    {
        auto* t = w<Table2>(id, table);
        ASSERT_NE(t, nullptr);
        SpecialTableHandler* h = ctrl(id)->getSpecialTableHandler(t);
        const bool before = h->isSelected(row);
        const QRect cell = t->visualItemRect(t->item(row, 0));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        (void)QTest::qWaitFor([&] { return h->isSelected(row) != before && !h->clickTimer->isActive(); }, 3000);
        settle();
    }
    void doubleClickRow(const char* id, const char* table, int row)
    {
        auto* t = w<Table2>(id, table);
        ASSERT_NE(t, nullptr);
        const QRect cell = t->visualItemRect(t->item(row, 0));
        SpecialTableHandler* h = ctrl(id)->getSpecialTableHandler(t);
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        (void)QTest::qWaitFor([&] { return !h || !h->clickTimer->isActive(); }, 3000);
        settle();
    }
    static QStringList column(QTableWidget* t, int col)
    {
        QStringList out;
        for (int r = 0; r < t->rowCount(); ++r)
            out << (t->item(r, col) ? t->item(r, col)->text() : QString());
        return out;
    }

    VehicleInput input;
};

// catalog.csv rows of the demonstration catalogue.
inline QStringList demoCatalog(const char* code)
{
    const QString c = QLatin1String(code);
    if (c == QLatin1String("PC001"))
        return {"PC001", "アルティス", "冷凍車", "アルティス冷凍車　中温タイプ　スタンバイ装置付", "PKA10A",
                "東和ボデー", "2021.01～", "2", "3", "T1", ""};
    if (c == QLatin1String("PC003"))
        return {"PC003", "ガンマ", "高所作業車", "ガンマ高所作業車　バケット式　最大地上高12m", "PKC30G",
                "東和ボデー", "2022.01～", "1", "0", "t1", "1"};
    return {"PC004", "アルティス", "冷凍車", "アルティス冷凍車　低温タイプ（マイナス30度）", "PKA10A", "北星工業",
            "2021.06～", "3", "1", "T1", "1"};
}
