// The screens of the part-name route and around the result list, opened in
// kmain's screen pool on the demonstration catalogue. Screens that open
// them but are not built yet are stood in for by an empty screen of that
// id, so that the screens see the caller they expect.
#pragma once

#include "ScreenFixture.h"

#include "G30710Ctrl.h"
#include "G50110Ctrl.h"

#include "ButtonBar.h"
#include "PooledWindowFactory.h"
#include "SpecialTableHandler.h"
#include "Table2.h"

#include "CommonData.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

class CallerStandIn : public QDialog {
public:
    explicit CallerStandIn(QWidget* parent) : QDialog(parent) {}
};

class CallerStandInCtrl : public WindowBaseController {
public:
    explicit CallerStandInCtrl(WindowBase* w) : WindowBaseController(w) {}
    void escapePressed() override { prevscreen(0); }
    void screenRestored(QString from) override { restoredFrom << from; }
    static inline QStringList restoredFrom;
};

class PartNameFixture : public ScreenFixture {
protected:
    // Stands in for the callers (the built ones too), so that the screens
    // under test are seen alone with what their callers hand them.
    static void standIns()
    {
        for (const char* id : {"G30200", "G30400", "G40200", "G50100"})
            WindowFactoryKmain::addCreator(id, [](int kind) -> WindowFactoryBase* {
                return new WindowFactoryTemplate<CallerStandIn, CallerStandInCtrl>(kind);
            });
    }

    void start(DemoInstall::Area area = DemoInstall::Area::JP)
    {
        standIns();
        CallerStandInCtrl::restoredFrom.clear();
        CommonData* data = CommonData::instance();
        data->clear();
        data->handoverCodes.clear();
        data->handoverNames.clear();
        data->handoverQuantities.clear();
        data->pickedPartNames.clear();
        data->diagramSelection.clear();
        data->diagramFigures.clear();
        data->refPriceList.clear();
        data->typedParts.clear();
        data->routePartNameSearch = false;
        install(area);
        if (area == DemoInstall::Area::JP) {
            data->catalogCodes = QStringList{QStringLiteral("1201A1")};
            data->catalogQualifiers = QStringList{QStringLiteral("A1")};
        } else {
            data->catalogCodes = QStringList{QStringLiteral("5501E1")};
            data->catalogQualifiers = QStringList{QStringLiteral("A1")};
        }
    }

    // Opens id from the screen in front (the caller stand-in or the menu).
    WindowBase* open(const char* id, int permanent = 1, int flags = 0)
    {
        front()->getController()->gotoscreen(QLatin1String(id), permanent, flags);
        settle();
        window = front();
        return window;
    }
    WindowBase* front() const { return app->pool()->entryWindow(1); }
    QString frontName() const { return app->pool()->getLastHistoryName(); }

    template <class T = QWidget>
    T* widget(const char* name) const
    {
        return front()->form()->findChild<T*>(QLatin1String(name));
    }
    QLineEdit* edit(const char* name) const { return widget<QLineEdit>(name); }
    Table2* table() const { return widget<Table2>("table1"); }
    SpecialTableHandler* handler() const { return front()->getController()->getSpecialTableHandler(table()); }
    QString frontMessage() const { return front()->messageText(); }

    void fkey(int k)
    {
        QPushButton* b = front()->getButtonBar()->getButton(k);
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }
    // The input grab of a screen change is over (keys and clicks reach the
    // screen again).
    static void settle() { QTRY_VERIFY_WITH_TIMEOUT(!InputGrab::isActive(), 5000); }
    QStringList column(int col) const
    {
        QStringList out;
        for (int r = 0; r < table()->numRows(); ++r)
            out << table()->text(r, col);
        return out;
    }
};
