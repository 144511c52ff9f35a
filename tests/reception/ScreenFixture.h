// The screens of the reception or the restore program opened in-process
// through the program's own factory and tables, on a temporary
// installation (MboxInstall). Boxes are answered through the dialog seam:
// by default "OK"/"Yes"; a test can answer one box id its own way.
#pragma once

#include "MboxInstall.h"

#include "ReceptionTables.h"

#include "AppController.h"
#include "ButtonBar.h"
#include "InputGrab.h"
#include "LanguageSwitch.h"
#include "MenuBar.h"
#include "PelApplication.h"
#include "PooledWindowFactory.h"
#include "ScreenTexts.h"
#include "ScreensDefinition.h"
#include "ShellEnv.h"
#include "WindowBase.h"

#include "SystemProperties.h"

#include "Dialogs.h"
#include "Paths.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

// Makes the application once and leaves it alive for all later tests. The arguments are static
// because QApplication keeps references to argc and argv for its whole life.
inline QApplication* receptionTestApplication()
{
    static int argc = 1;
    static char name[] = "reception_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new PelApplication(argc, argv);
    return qApp;
}

// SetUp() prepares the installation and the box handler but opens no screen; a test fills answers
// as needed and then calls start().
template <class Factory>
class ReceptionScreenFixture : public ::testing::Test {
protected:
    using Answer = std::function<kaldor::Dialogs::Answer(const kaldor::Dialogs::Request&)>;

    void SetUp() override
    {
        receptionTestApplication();
        // The program copy is not wanted here: what a screen starts fails.
        inst.installProgram();
        QFile::remove(inst.prog() + "/qem_mbox");
        inst.enter();
        SystemProperties::setStartFolderOnly(true);
        // The handler captures this, so TearDown() has to clear it before the fixture goes away.
        // Ids and texts are noted before the answer is worked out, so boxes and texts match index
        // by index.
        kaldor::Dialogs::setHandler([this](const kaldor::Dialogs::Request& r) {
            boxes << r.id;
            texts << r.text;
            kaldor::Dialogs::Reply reply;
            reply.answer = answers.contains(r.id) ? answers[r.id](r) : kaldor::Dialogs::Answer::Yes;
            return reply;
        });
    }
    void TearDown() override
    {
        // The screens close first, while the definitions, the handler and the program folder they
        // may use are still in place.
        stop();
        CScreensDefinition::deleteInstance();
        CScreensDefinition::setTableBuilder(nullptr);
        kaldor::Dialogs::clearHandler();
        SystemProperties::setStartFolderOnly(false);
        inst.leave();
    }

    void start(const QString& screen, void (*tables)())
    {
        // The previous definitions are dropped before tables() runs, so a second start() with
        // other tables does not meet the old instance.
        CScreensDefinition::deleteInstance();
        tables();
        // The two pointers are overwritten here without a delete, so call stop() before starting
        // again.
        controller = new AppController<Factory>("G91210");
        language = new CLanguageSwitch(qApp, "pelkora", CLanguageSwitch::TranslationsFolderOnly);
        language->set("02");
        ScreenTexts::current().loadAll();
        // A failed ASSERT leaves start() only; the test body goes on without a front screen.
        ASSERT_NE(controller->showScreen(screen, 1), nullptr);
        settle();
    }
    // Closes the program's screens (a test may start them again).
    void stop()
    {
        // Resetting the pointers lets TearDown() call stop() again after a test has done so, since
        // deleting null does nothing.
        delete controller;
        controller = nullptr;
        delete language;
        language = nullptr;
        ShellEnv::setSettings(nullptr);
    }
    // Keeps handling events while it waits, and fails the test if input is still grabbed when the
    // wait times out.
    static void settle() { EXPECT_TRUE(QTest::qWaitFor([] { return !InputGrab::isActive(); })); }

    WindowBase* front() const { return controller->pool()->entryWindow(1); }
    QString frontName() const { return controller->pool()->getLastHistoryName(); }
    template <class T = QWidget>
    T* widget(const char* name) const
    {
        return front()->form()->template findChild<T*>(QLatin1String(name));
    }
    void pressKey(int key) { QTest::mouseClick(front()->getButtonBar()->getButton(key), Qt::LeftButton); }
    QStringList keyLabels() const
    {
        QStringList out;
        // Blank keys are skipped, so an index in the result is not a key number: labels on keys 1
        // and 12 alone give a list of two. Line feeds are removed, so a two-line label reads as
        // one word.
        for (int k = 1; k <= 12; ++k)
            if (QPushButton* b = front()->getButtonBar()->getButton(k); b && !b->text().trimmed().isEmpty())
                out << QString(b->text()).remove(QLatin1Char(0x0A));
        return out;
    }
    QStringList items(int menu) const
    {
        QStringList out;
        // A menu without a popup gives an empty list, the same as a popup without actions.
        if (QMenu* m = front()->getMenuBar()->popup(menu))
            for (QAction* a : m->actions())
                out << a->text();
        return out;
    }
    static QString messageOf(const QString& id, const QString& a1 = QString())
    {
        return WindowBase::fillMessage(ScreenTexts::current().message(id), a1, QString(), QString(), QString());
    }

    MboxInstall inst;
    AppController<Factory>* controller = nullptr;
    CLanguageSwitch* language = nullptr;
    QStringList boxes, texts;
    QMap<QString, Answer> answers;
};
