// The demonstration catalogue installed in a temporary drive C: with kmain's
// application controller on it. The business menu comes up, the test puts
// the picture index's hand-over (the vehicle and the chosen figures) into
// the common data and the exploded diagram opens from the menu through the
// program's own screen pool, as the picture index opens it. Message boxes
// are answered as `answer` says and recorded; "today" is 2024-06-15.
#pragma once

#include "DemoInstall.h"

#include "AppController.h"
#include "ButtonBar.h"
#include "InputGrab.h"
#include "KmainScreens.h"
#include "PelApplication.h"
#include "PooledWindowFactory.h"
#include "ScreenTexts.h"
#include "ShellEnv.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include "G30400Ctrl.h"
#include "Table2.h"

#include "CommonData.h"
#include "EnvSettings.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

struct Hand {
    QString catalogue, dataset, production;
    QStringList figures, keys, names;
    QString frameExtra;
};

// The domestic catalogue 1201A1 with its three illustrated figures, and
// the overseas catalogue 5501E1 with its two raster figures.
inline Hand jpHand()
{
    return {QStringLiteral("1201A1"), QStringLiteral("A1"), QStringLiteral("202301"),
            {QStringLiteral("0101"), QStringLiteral("0201"), QStringLiteral("0301")},
            {QStringLiteral("0101A01"), QStringLiteral("0201A01"), QStringLiteral("0301A01")},
            {QStringLiteral("CYLINDER BLOCK"), QStringLiteral("FRONT BRAKE"), QStringLiteral("EXHAUST")},
            QString()};
}

inline Hand euHand()
{
    return {QStringLiteral("5501E1"), QStringLiteral("A1"), QStringLiteral("202301"),
            {QStringLiteral("1201"), QStringLiteral("1302")},
            {QStringLiteral("1201A01"), QStringLiteral("1302A01")},
            {QStringLiteral("FRONT BRAKE"), QStringLiteral("REAR AXLE HUB")},
            QString()};
}

class DiagramFixture : public ::testing::Test {
protected:
    explicit DiagramFixture(DemoInstall::Area area = DemoInstall::Area::JP) : fx(area) {}

    void SetUp() override
    {
        ASSERT_TRUE(fx.ok) << "demonstration catalogue missing: " KALDOR_DEMO_DIR;
        kaldor::setProgramDir(fx.dovo());
        qputenv("KALDOR_TODAY", "20240615");
        kaldor::Dialogs::setHandler([this](const kaldor::Dialogs::Request& r) {
            boxes << r.id;
            kaldor::Dialogs::Reply reply;
            reply.answer = r.kind == kaldor::Dialogs::Kind::Question ? answer : kaldor::Dialogs::Answer::Ok;
            return reply;
        });
        CommonData::instance()->clear();
        CommonData::instance()->routePartNameSearch = false;
    }

    void TearDown() override
    {
        delete app;
        app = nullptr;
        ShellEnv::setSettings(nullptr);
        qunsetenv("KALDOR_TODAY");
        kaldor::setProgramDir(QString());
    }

    void handOver(const Hand& h)
    {
        CommonData* d = CommonData::instance();
        d->catalogCodeList = QStringList{h.catalogue};
        d->cdNumberList = QStringList{h.dataset};
        d->productionDateList = QStringList{h.production};
        d->figureNoList = h.figures;
        d->figureKeyList = h.keys;
        d->figureNameList = h.names;
        d->frameExtraCodeList = h.frameExtra.isEmpty() ? QStringList() : QStringList{h.frameExtra};
        d->partNameCodeList = preCodes;
        d->partQuantityList = preQuantities;
        d->savedSelection = preSaved;
    }

    // The business menu, then the diagram with the hand-over.
    void open(const Hand& h = jpHand())
    {
        app = new AppController<WindowFactoryKmain>(QStringLiteral("G10100"));
        ASSERT_NE(app->showStartScreen(), nullptr);
        QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
        QCoreApplication::processEvents();
        settle();
        handOver(h);
        if (beforeDiagram)
            beforeDiagram();
        ASSERT_TRUE(openKmainScreen(screen("G10100")->getController(), QStringLiteral("G30400"), 1, 0));
        settle();
        ASSERT_EQ(current(), QStringLiteral("G30400"));
        QCoreApplication::processEvents();
    }

    static void settle() { QTRY_VERIFY_WITH_TIMEOUT(!InputGrab::isActive(), 5000); }

    WindowBase* screen(const char* id) const { return app ? app->pool()->getScreen(QLatin1String(id)) : nullptr; }
    QString current() const { return app ? app->pool()->currentName() : QString(); }
    G30400Ctrl* ctrl() const
    {
        WindowBase* w = screen("G30400");
        return w ? qobject_cast<G30400Ctrl*>(w->getController()) : nullptr;
    }

    QPushButton* button(int k) const
    {
        WindowBase* w = screen("G30400");
        return w && w->getButtonBar() ? w->getButtonBar()->getButton(k) : nullptr;
    }

    void fkey(int k)
    {
        QPushButton* b = button(k);
        ASSERT_NE(b, nullptr) << "F" << k;
        ASSERT_TRUE(b->isEnabled()) << "F" << k;
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
        QCoreApplication::processEvents();
    }

    void key(QWidget* w, Qt::Key k)
    {
        QTest::keyClick(w, k);
        settle();
        QCoreApplication::processEvents();
    }

    template <class T = QWidget>
    T* widget(const char* name) const
    {
        WindowBase* w = screen("G30400");
        return w && w->form() ? w->form()->findChild<T*>(QLatin1String(name)) : nullptr;
    }

    QString label(const char* name) const { return widget<QLabel>(name) ? widget<QLabel>(name)->text() : QString(); }
    Table2* table1() const { return widget<Table2>("table1"); }
    Table2* table3() const { return widget<Table2>("table3"); }

    // The row of table1 whose column 0 shows the text.
    int rowOf(const QString& text) const
    {
        for (int r = 0; r < table1()->numRows(); ++r)
            if (table1()->text(r, 0) == text)
                return r;
        return -1;
    }

    QString message() const { return screen("G30400") ? screen("G30400")->messageText() : QString(); }
    static QString messageOf(const char* id, const QString& a1 = QString())
    {
        return WindowBase::fillMessage(ScreenTexts::current().message(QLatin1String(id)), a1, QString(), QString(),
                                       QString());
    }

    // Run on the business menu just before the diagram opens.
    std::function<void()> beforeDiagram;
    // A pre-selection handed over with the figures.
    QStringList preCodes, preQuantities;
    QList<SelectedElement> preSaved;

    DemoInstall fx;
    QStringList boxes;
    kaldor::Dialogs::Answer answer = kaldor::Dialogs::Answer::Yes;
    AppController<WindowFactoryKmain>* app = nullptr;
};
