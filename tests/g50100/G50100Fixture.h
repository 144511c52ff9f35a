// The demonstration catalogue installed in a temporary drive C: with kmain's
// application controller on it. The business menu comes up, the common
// data is seeded as the exploded diagram G30400 leaves it for the result
// list (vehicle KA10 1004567 of catalogue 1201A1, three picked part-name
// codes), and G50100 is opened through the program's own screen pool.
// Message boxes are answered as `answer` says and recorded; "today" is
// 2024-06-15.
#pragma once

#include "DemoInstall.h"

#include "AppController.h"
#include "ButtonBar.h"
#include "InputGrab.h"
#include "LanguageSwitch.h"
#include "KmainScreens.h"
#include "PelApplication.h"
#include "PooledWindowFactory.h"
#include "ScreenTexts.h"
#include "ShellEnv.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include "G50100Ctrl.h"

#include "CommonData.h"
#include "EnvSettings.h"
#include "QemException.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <functional>

// Reaches the row block of the list build (a block of one row cannot come
// from the demonstration catalogue).
class G50100Test {
public:
    static QStringList& rowBlock(G50100Ctrl* c) { return c->m_rowBlock; }
};

class G50100Fixture : public ::testing::Test {
protected:
    explicit G50100Fixture(DemoInstall::Area area = DemoInstall::Area::JP) : fx(area) {}

    void SetUp() override
    {
        ASSERT_TRUE(fx.ok) << "demonstration catalogue missing: " KALDOR_DEMO_DIR;
        kaldor::setProgramDir(fx.dovo());
        qputenv("KALDOR_TODAY", "20240615");
        qputenv("KALDOR_NOW", "20240615101112");
        kaldor::Dialogs::setHandler([this](const kaldor::Dialogs::Request& r) {
            boxes << r.id;
            boxTexts << r.text;
            kaldor::Dialogs::Reply reply;
            reply.answer = r.kind == kaldor::Dialogs::Kind::Question ? answer : kaldor::Dialogs::Answer::Ok;
            return reply;
        });
        CommonData* d = CommonData::instance();
        d->clear();
        d->savedDataState = 1;
        d->savedDataName.clear();
        d->savedDataNumber = 1;
        d->workCopyFlag = 0;
    }

    void TearDown() override
    {
        delete app;
        app = nullptr;
        delete language;
        language = nullptr;
        ShellEnv::setSettings(nullptr);
        qunsetenv("KALDOR_TODAY");
        qunsetenv("KALDOR_NOW");
        kaldor::setProgramDir(QString());
    }

    // The vehicle and the picks as the diagram hands them over.
    // The picks for the next openList (the business menu empties the
    // common data when it comes up).
    void seedPicks(const QStringList& codes = {"11041", "44122", "43511"}) { picks = codes; }
    static void applyPicks(const QStringList& codes)
    {
        CommonData* d = CommonData::instance();
        d->catalogCodes = QStringList{"1201A1"};
        d->cdNumberList = QStringList{"A1"};
        d->carNameList = QStringList{QString::fromUtf8("アルティス")};
        d->designationList = QStringList{"JKD0000000A000001"};
        d->modelCodeList = QStringList{"KA10-ABCDE"};
        d->frameModelCodes = QStringList{"KA10"};
        d->frameSerialList = QStringList{"1004567"};
        d->periodFromList = QStringList{"202001"};
        d->periodToList = QStringList{"999999"};
        d->productionDates = QStringList{"202106"};
        d->memoList = QStringList{QString::fromUtf8("店頭")};
        d->tokuKbnList = QStringList{"1"};
        d->narrowingListA = QStringList{"ABC"};
        d->narrowingListB = QStringList{"OP01"};
        d->handoverCodes = codes;
        d->handoverNames = QStringList();
        d->handoverQuantities = QStringList();
        for (int i = 0; i < codes.size(); ++i) {
            d->handoverNames << QString();
            d->handoverQuantities << QStringLiteral("01");
        }
    }

    void startMenu()
    {
        app = new AppController<WindowFactoryKmain>(QStringLiteral("G10100"));
        // The screen language as kmain switches to it at its start, from
        // the program's translations.
        if (!screenLanguage.isEmpty()) {
            const QDir built(QStringLiteral(KALDOR_PROGRAM_DIR "/translations"));
            for (const QString& name : built.entryList({QStringLiteral("pelkora_*.qm")}, QDir::Files))
                QFile::copy(built.filePath(name), fx.dovo() + QStringLiteral("/translations/") + name);
            language = new CLanguageSwitch(qApp, QStringLiteral("pelkora"), CLanguageSwitch::TranslationsFolderOnly);
            language->set(screenLanguage);
            ScreenTexts::current().loadAll();
        }
        ASSERT_NE(app->showStartScreen(), nullptr);
        QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
        QCoreApplication::processEvents();
        settle();
    }

    // G50100 opened from the screen on top (the business menu stands in for
    // the exploded diagram, which opens it the same way).
    void openList()
    {
        startMenu();
        applyPicks(picks);
        mutateSeed();
        WindowBase* top = app->pool()->getScreen(current());
        ASSERT_NE(top, nullptr);
        try {
            ASSERT_TRUE(openKmainScreen(top->getController(), QStringLiteral("G50100"), 1, 0));
        } catch (const QEM_Exception& e) {
            FAIL() << "QEM_Exception " << e.code << " " << e.file.toStdString() << ":" << e.line
                   << " " << e.message.toStdString();
        }
        settle();
        ASSERT_EQ(current(), QStringLiteral("G50100"));
        ctrl = static_cast<G50100Ctrl*>(screen("G50100")->getController());
        table = widget<Table2>("table1");
        ASSERT_NE(table, nullptr);
        // The lists are looked at with the conditions off (F12 once), where
        // every part of the picks is listed, unless a test turns this off.
        if (conditionsOff)
            fkey(12);
    }

    static void settle()
    {
        QTRY_VERIFY_WITH_TIMEOUT(!InputGrab::isActive(), 5000);
        QCoreApplication::processEvents();
    }

    WindowBase* screen(const char* id) const { return app ? app->pool()->getScreen(QLatin1String(id)) : nullptr; }
    QString current() const { return app ? app->pool()->currentName() : QString(); }

    QPushButton* keyButton(int k) const
    {
        WindowBase* w = screen("G50100");
        return w && w->getButtonBar() ? w->getButtonBar()->getButton(k) : nullptr;
    }
    void fkey(int k)
    {
        QPushButton* b = keyButton(k);
        ASSERT_NE(b, nullptr) << "F" << k;
        ASSERT_TRUE(b->isEnabled()) << "F" << k;
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
    }
    void menu(int item)
    {
        ctrl->menuEvent(item);
        settle();
    }

    template <class T = QWidget>
    T* widget(const char* name) const
    {
        WindowBase* w = screen("G50100");
        return w && w->form() ? w->form()->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    QString label(const char* name) const
    {
        auto* l = widget<QLabel>(name);
        return l ? l->text() : QString();
    }
    QString message() const { return screen("G50100") ? screen("G50100")->messageText() : QString(); }
    static QString messageOf(const char* id, const QString& a1 = QString())
    {
        return WindowBase::fillMessage(ScreenTexts::current().message(QLatin1String(id)), a1, QString(), QString(),
                                       QString());
    }
    SpecialTableHandler* handler() const { return ctrl->getSpecialTableHandler(table); }
    // The first row whose part-number column starts with the text.
    int rowOf(const QString& partNo) const
    {
        for (int r = 0; r < table->numRows(); ++r)
            if (table->text(r, 4).startsWith(partNo))
                return r;
        return -1;
    }
    void clickRow(int row, int col = 4)
    {
        table->scrollTo(table->model()->index(row, col));
        const QRect rect = table->visualRect(table->model()->index(row, col));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        settle();
    }
    QString temp(const QString& name) const { return fx.path(QStringLiteral("kaldor/TEMP/") + name); }

    QStringList picks;
    QString screenLanguage;   // "" keeps the texts of the sources
    CLanguageSwitch* language = nullptr;
    bool conditionsOff = true;
    std::function<void()> mutateSeed = [] {};
    DemoInstall fx;
    QStringList boxes;
    QStringList boxTexts;   // the texts of the boxes, in their order
    kaldor::Dialogs::Answer answer = kaldor::Dialogs::Answer::Yes;
    AppController<WindowFactoryKmain>* app = nullptr;
    G50100Ctrl* ctrl = nullptr;
    Table2* table = nullptr;
};

// The overseas package: vehicle KE30 3001234 (KE30-EUA) of catalogue 5501E1,
// picks of figure 12-01 (front brake) unless a test sets others.
class G50100OverseasFixture : public G50100Fixture {
protected:
    G50100OverseasFixture() : G50100Fixture(DemoInstall::Area::EU)
    {
        mutateSeed = [] {
            CommonData* d = CommonData::instance();
            d->catalogCodes = QStringList{"5501E1"};
            d->carNameList = QStringList{"ALPHA EU"};
            d->designationList = QStringList{"WK1KE30EAM3001234"};
            d->modelCodeList = QStringList{"KE30-EUA"};
            d->frameModelCodes = QStringList{"KE30"};
            d->frameSerialList = QStringList{"3001234"};
            d->periodFromList = QStringList{"202101"};
            d->periodToList = QStringList{"999999"};
            d->productionDates = QStringList{"202102"};
            d->memoList = QStringList{QString()};
            d->narrowingListA = QStringList{"1.2TSI"};
            d->narrowingListB = QStringList{"6MT"};
        };
    }
    void seedFrontBrake() { seedPicks({"43512", "47730", "04465"}); }
};
