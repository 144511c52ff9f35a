// A temporary program folder for the settings program's screens, run
// in-process through the program's own controller and factory: the message
// files of the build, empty compiled translations, the language-kind file
// and DOZIRO.INI of the demonstration catalogue (or a DOZIRO.INI of the
// test's own).
#pragma once

#include "SetupScreens.h"
#include "SetupStart.h"
#include "SmallDisk.h"

#include "AppController.h"
#include "KmainScreens.h"
#include "ButtonBar.h"
#include "InputGrab.h"
#include "KeyTimer.h"
#include "LanguageSwitch.h"
#include "MenuBar.h"
#include "ScreenTexts.h"
#include "ShellEnv.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include "EnvSettings.h"

#include "Dialogs.h"
#include "Paths.h"

#include "qem_src0.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

// A stand-in for the main program's help display, for as long as its
// folder does not register the real one.
class HelpStandIn : public QDialog {
public:
    explicit HelpStandIn(QWidget* parent) : QDialog(parent) {}
};
class HelpStandInCtrl : public WindowBaseController {
public:
    explicit HelpStandInCtrl(WindowBase* w) : WindowBaseController(w) {}
    void escapePressed() override { prevscreen(0); }
};

class SetupFixture : public ::testing::Test {
public:
    static void ensureHelpDisplay()
    {
        if (!WindowFactoryKmain::hasCreator(QStringLiteral("G80400")))
            WindowFactoryKmain::addCreator("G80400", [](int kind) -> WindowFactoryBase* {
                return new WindowFactoryTemplate<HelpStandIn, HelpStandInCtrl>(kind);
            });
    }

protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path();
        prog = root + QStringLiteral("/kaldor/dovo");
        for (const char* d : {"kaldor/dovo/translations", "kaldor/TEMP", "kaldor/WORK", "kaldor/log", "kaldor/setfil"})
            QDir().mkpath(root + QLatin1Char('/') + QLatin1String(d));
        const QString from = QStringLiteral(KALDOR_PROGRAM_DIR) + QStringLiteral("/translations/");
        for (const char* n : {"pelkora_01.ini", "pelkora_02.ini"})
            QFile::copy(from + QLatin1String(n), path(QStringLiteral("translations/") + QLatin1String(n)));
        for (const char* code : {"01", "02", "03", "04", "05"})
            write(QStringLiteral("translations/pelkora_%1.qm").arg(QLatin1String(code)), QByteArray());
        QFile::copy(demo(QStringLiteral("kaldor/setfil/LNGKBN.DAT")), path(QStringLiteral("../setfil/LNGKBN.DAT")));
        write(QStringLiteral("VERSION.INI"), "5 20 01\r\n");
        oldCwd = QDir::currentPath();
        QDir::setCurrent(prog);
        qputenv("KALDOR_DRIVES", ("C=" + root).toUtf8());
        kaldor::setProgramDir(prog);
        kaldor::Dialogs::setHandler([this](const kaldor::Dialogs::Request& r) {
            boxes << r.id + QLatin1Char(':') + r.text;
            kaldor::Dialogs::Reply reply;
            reply.answer = kaldor::Dialogs::Answer::Ok;
            return reply;
        });
    }

    void TearDown() override
    {
        delete app;
        app = nullptr;
        delete language;
        language = nullptr;
        ShellEnv::setSettings(nullptr);
        QEM_AllCloseHandle();
        kaldor::Dialogs::clearHandler();
        QDir::setCurrent(oldCwd);
        kaldor::setProgramDir(QString());
        qunsetenv("KALDOR_DRIVES");
    }

    static QString demo(const QString& rel) { return QStringLiteral(KALDOR_DEMO_DIR "/root/") + rel; }
    QString path(const QString& rel) const { return QDir::cleanPath(prog + QLatin1Char('/') + rel); }
    void write(const QString& rel, const QByteArray& content)
    {
        QFile f(path(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    QByteArray read(const QString& rel) const
    {
        QFile f(path(rel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The demonstration catalogue's DOZIRO.INI (domestic, or "_EU" overseas).
    void useDemoIni(const char* which = "")
    {
        QFile::remove(path(QStringLiteral("DOZIRO.INI")));
        QFile::copy(demo(QStringLiteral("kaldor/dovo/DOZIRO%1.INI").arg(QLatin1String(which))),
                    path(QStringLiteral("DOZIRO.INI")));
        QFile::setPermissions(path(QStringLiteral("DOZIRO.INI")), QFile::ReadOwner | QFile::WriteOwner);
    }
    // A value of [ENVSET] as the file holds it now.
    QString envValue(const QString& key) const
    {
        const CEnvSettings file(path(QStringLiteral("DOZIRO.INI")));
        return file.getValue(key, QStringLiteral("ENVSET"));
    }

    // The program's controller with the first screen for the arguments.
    void start(const QStringList& args = QStringList())
    {
        // A test may start the program a second time: the first one ends.
        delete app;
        delete language;
        app = new AppController<WindowFactoryQemsetup>(QStringLiteral("G90100"));
        language = new CLanguageSwitch(qApp, QStringLiteral("pelkora"));
        const QString code = app->getValue(QStringLiteral("ScreenLANG"), QStringLiteral("ENVSET"));
        language->set(code.isEmpty() ? QStringLiteral("02") : code);
        window = SetupStart::openFirstScreen(*app, args);
        ASSERT_NE(window, nullptr);
        settle();
    }
    // Waits until the input grab of the last screen change is over.
    static void settle()
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return !InputGrab::isActive(); }));
    }

    WindowBase* front() const { return app->pool()->entryWindow(1); }
    QString frontName() const { return app->pool()->getLastHistoryName(); }
    WindowBaseController* ctrl() const { return front() ? front()->getController() : nullptr; }
    QString message() const { return front()->messageText(); }
    static QString messageOf(const QString& id, const QString& a1 = QString())
    {
        return WindowBase::fillMessage(ScreenTexts::current().message(id), a1, QString(), QString(), QString());
    }
    template <class T = QWidget>
    T* widget(const char* name) const
    {
        return front()->form()->findChild<T*>(QLatin1String(name));
    }
    QStringList items(int menu) const
    {
        QStringList out;
        if (QMenu* m = front()->getMenuBar()->popup(menu))
            for (QAction* a : m->actions())
                out << a->text();
        return out;
    }
    // The event loop's status when the action ends the program (-1 when
    // the loop did not end within 10 s).
    static int loopStatusAfter(const std::function<void()>& action)
    {
        QTimer::singleShot(0, qApp, action);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, qApp, [] { QCoreApplication::exit(-1); });
        guard.start(10000);
        return QCoreApplication::exec();
    }

    // The program folder made read-only beneath the program (a read-only
    // bind mount for root, see SmallDisk) with the working folder on it:
    // "" when it is, otherwise why not, for the test to skip.
    QString programFolderReadOnly(SmallDisk& disk) const
    {
        const QString why = disk.makeReadOnly(prog);
        if (why.isEmpty())
            QDir::setCurrent(prog);
        return why;
    }
    void programFolderWritable(SmallDisk& disk) const
    {
        disk.release();
        QDir::setCurrent(prog);
    }

    // DOZIRO.INI after a save that a fault may have stopped: the old file
    // or the new one, and DOZIRO.BAK the same.
    QByteArray settingsOldOrNew(const QByteArray& old, const QByteArray& fresh) const
    {
        const QByteArray now = read(QStringLiteral("DOZIRO.INI"));
        EXPECT_TRUE(now == old || now == fresh) << now.constData();
        EXPECT_EQ(read(QStringLiteral("DOZIRO.BAK")), now);
        return now;
    }

    // A function key typed into the widget with the focus, as a clerk types
    // it: the status the program ends with, or kStayed once the screen has
    // shown a box and stays (-1 when neither came within 10 s). The key
    // comes as after a clerk's pause (the function-key clock refuses keys
    // that follow each other within 100 ms).
    static constexpr int kStayed = 7;
    int statusOfKey(Qt::Key key)
    {
        resetKeyTimer();
        const qsizetype before = boxes.size();
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, qApp, [this, before] {
            if (boxes.size() > before)
                QCoreApplication::exit(kStayed);
        });
        return loopStatusAfter([key, &poll] {
            QWidget* focus = QApplication::focusWidget();
            if (focus)
                QTest::keyClick(focus, key);
            poll.start(0);
        });
    }

    QTemporaryDir dir;
    QString root, prog, oldCwd;
    QStringList boxes;
    AppController<WindowFactoryQemsetup>* app = nullptr;
    CLanguageSwitch* language = nullptr;
    WindowBase* window = nullptr;
};
