/*
 * Puts each test into a temporary program folder as the current directory, with a message handler
 * that gathers warnings, and builds the application controller there. SetUp() prepares the folder
 * and clears the static state that tests share, but creates no controller. startApp() does that
 * later, so a test can first write its own settings file. go() and ctrl() work through the
 * controller's pool and therefore need startApp() before them. TearDown() stops the controller,
 * then puts back the handler and the directory.
 */
#include "FrameworkFixture.h"

#include "Fonts.h"
#include "KeyGrabberWidget.h"
#include "KeyTimer.h"
#include "WindowBase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

namespace {
QStringList g_warnings;
QtMessageHandler g_previous = nullptr;
void collect(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        g_warnings << text;
}
} // namespace

QString FrameworkTest::defaultIni()
{
    return QStringLiteral("[ENVSET]\n"
                          "PkgKBN=0\n"
                          "SystemENV=1\n"
                          "CDAreaVer=1\n"
                          "HanbaiCode=85000\n"
                          "ScreenLANG=02\n"
                          "debug=0\n"
                          "[DatasetSA01]\n"
                          "A1=D,C,HD,20240315\n"
                          "[GUI]\n"
                          "ButtonBarBackgroundColor=#000080\n"
                          "ButtonBarForegroundColor=#FFFFFF\n"
                          "ButtonBackground=#C0C0C0\n"
                          "ButtonFontColor=#800000\n"
                          "MessageBackgroundColor=#FFFFC0\n"
                          "ButtonBold=1\n");
}

void FrameworkTest::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    oldCwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    writeFile(QStringLiteral("VERSION.INI"), "5.20.01\n");
    g_warnings.clear();
    g_previous = qInstallMessageHandler(collect);
    ScreenTexts::install(&texts);
    TestCtrl::log.clear();
    TestCtrl::onConstruct.clear();
    Fonts::reset();
    resetKeyTimer();
}

void FrameworkTest::TearDown()
{
    stopApp();
    ScreenTexts::install(nullptr);
    TestCtrl::onConstruct.clear();
    setKeyTimerSource({});
    WindowBase::setBeepHandler({});
    qInstallMessageHandler(g_previous);
    QDir::setCurrent(oldCwd);
}

void FrameworkTest::writeFile(const QString& name, const QByteArray& content)
{
    QFile f(dir.filePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

void FrameworkTest::startApp(const QString& ini)
{
    // A settings file the test has already written wins, and the ini argument is then ignored.
    if (!QFile::exists(dir.filePath(QStringLiteral("DOZIRO.INI"))))
        writeFile(QStringLiteral("DOZIRO.INI"), ini.toLatin1());
    app = new AppController<TestFactory>(QStringLiteral("G10100"));
}

void FrameworkTest::stopApp()
{
    // Deleting null does nothing, so TearDown() may call this after a test that stopped the
    // controller itself or never started one.
    delete app;
    app = nullptr;
    // Outside a running event loop processEvents() leaves deferred deletions alone, so they are
    // sent explicitly. The second pass catches objects that were handed to deleteLater() in the
    // meantime.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

WindowBase* FrameworkTest::go(const QString& name, int permanent, int flags)
{
    WindowBase* w = pool().gotoscreen(name, permanent, flags);
    releaseGrab();
    return w;
}

TestCtrl* FrameworkTest::ctrl(const QString& screen)
{
    WindowBase* w = pool().getScreen(screen);
    // Null also when the screen's controller is of another class.
    return w ? qobject_cast<TestCtrl*>(w->getController()) : nullptr;
}

void FrameworkTest::releaseGrab()
{
    if (KeyGrabberWidget* g = KeyGrabberWidget::instance())
        g->timeout();
}

void FrameworkTest::wait(int ms) { QTest::qWait(ms); }

QStringList FrameworkTest::warnings() const { return g_warnings; }
