// An installation tree laid out by scripts/install-tree.sh, as scripts/run.sh
// makes one, with kmain's screens in this process on top of it.
#include "AppController.h"
#include "InputGrab.h"
#include "KmainScreens.h"
#include "PelApplication.h"
#include "ScreenTexts.h"
#include "ShellEnv.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include "Codec.h"
#include "Dialogs.h"
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <utility>
#include <gtest/gtest.h>

namespace {

// The build's help texts and demonstration catalogue, and of its program
// folder only the translations (the programs of the build are not needed
// here: the screens run in this process): the script lays the tree out
// from these as from the whole build folder.
bool fakeBuild(const QString& build)
{
    const QString real = QStringLiteral(KALDOR_BINARY_DIR);
    return QDir().mkpath(build + QStringLiteral("/root/kaldor/dovo"))
           && QFile::link(real + QStringLiteral("/root/kaldor/help"), build + QStringLiteral("/root/kaldor/help"))
           && QFile::link(real + QStringLiteral("/democat"), build + QStringLiteral("/democat"))
           && QFile::link(QStringLiteral(KALDOR_PROGRAM_DIR "/translations"),
                          build + QStringLiteral("/root/kaldor/dovo/translations"));
}

// The help screen opened with the caller's help item, its text and
// message; back to the caller afterwards.
QString helpOf(AppController<WindowFactoryKmain>& app, const QString& caller, int helpItem, QString* message)
{
    WindowBase* w = app.getScreen(caller);
    if (!w)
        return QStringLiteral("<no screen %1>").arg(caller);
    w->getController()->menuEvent(helpItem);
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
    WindowBase* help = app.getScreen(QStringLiteral("G80400"));
    if (!help)
        return QStringLiteral("<no help screen over %1>").arg(caller);
    *message = help->messageText();
    auto* view = help->form()->findChild<QTextEdit*>(QStringLiteral("LB001_NOBG"));
    const QString text = view ? view->toPlainText() : QString();
    help->getController()->escapePressed();
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
    return text;
}

} // namespace

TEST(InstalledTree, AnswersHelpOnTheBusinessMenuAndTheVehicleInput)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString build = tmp.path() + QStringLiteral("/build");
    const QString root = tmp.path() + QStringLiteral("/C");
    ASSERT_TRUE(fakeBuild(build));
    QProcess script;
    script.start(QStringLiteral("bash"), {QStringLiteral(KALDOR_SOURCE_DIR "/scripts/install-tree.sh"), build, root});
    ASSERT_TRUE(script.waitForFinished(60000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();

    const QString prog = root + QStringLiteral("/kaldor/dovo");
    const QString oldCwd = QDir::currentPath();
    QDir::setCurrent(prog);
    qputenv("KALDOR_DRIVES", ("C=" + root).toUtf8());
    kaldor::setProgramDir(prog);   // reads the drive table again
    kaldor::Dialogs::setHandler([](const kaldor::Dialogs::Request&) { return kaldor::Dialogs::Reply(); });
    auto* app = new AppController<WindowFactoryKmain>(QStringLiteral("G10100"));
    ASSERT_NE(app->showStartScreen(), nullptr);
    QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
    QCoreApplication::sendPostedEvents(qApp, PelApplication::DeferredLoadEvent);
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
    const QString loaded = ScreenTexts::current().message(QStringLiteral("MG804001"));

    // The business menu (its help is item 11), then the vehicle input
    // opened from it with F2.
    const std::pair<const char*, int> callers[] = {{"G10100", 11}, {"G30100", 94}};
    for (const auto& [caller, helpItem] : callers) {
        SCOPED_TRACE(caller);
        if (QLatin1String(caller) == QLatin1String("G30100")) {
            app->getScreen(QStringLiteral("G10100"))->getController()->fkeyEvent(2);
            (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
        }
        QFile file(QStringLiteral(KALDOR_BINARY_DIR "/root/kaldor/help/") + QLatin1String(caller)
                   + QStringLiteral("02.txt"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString expected = kaldor::decode8(file.readAll());
        QString message;
        const QString shown = helpOf(*app, QLatin1String(caller), helpItem, &message);
        EXPECT_EQ(message.toStdString(), loaded.toStdString());
        EXPECT_FALSE(expected.trimmed().isEmpty());
        EXPECT_TRUE(shown.startsWith(expected.trimmed())) << shown.toStdString();
    }

    delete app;
    ShellEnv::setSettings(nullptr);
    kaldor::Dialogs::clearHandler();
    qunsetenv("KALDOR_DRIVES");
    kaldor::setProgramDir(QString());
    QDir::setCurrent(oldCwd);
}
