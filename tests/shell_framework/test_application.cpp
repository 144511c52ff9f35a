// The application object, the debug-output switch and the figure cache.
#include "FigureCache.h"
#include "PelApplication.h"
#include "QemException.h"
#include "ScreenTexts.h"
#include "TestScreens.h"

#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

TEST(Application, DeferredLoadRunsOncePerMessage)
{
    auto* app = qobject_cast<PelApplication*>(qApp);
    ASSERT_NE(app, nullptr);
    EXPECT_FALSE(app->quitOnLastWindowClosed());
    TestTexts texts;
    ScreenTexts::install(&texts);
    QWidget w;
    // Two posts for the same widget must not be merged into one, hence the two loads expected
    // below.
    PelApplication::postDeferredLoad(&w);
    PelApplication::postDeferredLoad(&w);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(texts.loads, 2);
    // texts is a local object, so the installed pointer has to be withdrawn before it goes out of
    // scope.
    ScreenTexts::install(nullptr);
}

TEST(Application, ExceptionDoesNotCrossTheEventLoop)
{
    auto* app = qobject_cast<PelApplication*>(qApp);
    QTimer::singleShot(0, [] { throw QEM_Exception(5001, 42, "srch101", "open failed"); });
    // A fallback: if the exception did not end the loop, this would end it after two seconds with
    // 7, and the check for 1 would fail instead of hanging.
    QTimer::singleShot(2000, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 1);
    ASSERT_TRUE(app->hasPendingException());
    EXPECT_EQ(app->pendingException()->getCode(), 5001);
    try {
        // The kept exception is thrown again outside the loop and the slot is emptied, so it is
        // handed over only once.
        app->rethrowPendingException();
        ADD_FAILURE() << "nothing thrown";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.getLine(), 42);
    }
    EXPECT_FALSE(app->hasPendingException());
}

namespace {
QStringList g_seen;
void record(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    g_seen << QString::number(int(type)) + ":" + text;
}
} // namespace

TEST(DebugSwitch, OnlyCriticalPassesWhileOff)
{
    QtMessageHandler before = qInstallMessageHandler(record);
    // Installed after record(), so that whatever the switch lets through arrives there and can be
    // compared.
    installDebugHandler();
    g_seen.clear();
    setDebugMode(false);
    qDebug("trace");
    qWarning("warn");
    qInfo("info");
    qCritical("broken");
    EXPECT_EQ(g_seen, QStringList({QString::number(QtCriticalMsg) + ":broken"}));
    g_seen.clear();
    setDebugMode(true);
    qDebug("trace");
    qWarning("warn");
    EXPECT_EQ(g_seen, QStringList({QString::number(QtDebugMsg) + ":trace", QString::number(QtWarningMsg) + ":warn"}));
    setDebugMode(false);
    qInstallMessageHandler(before);
}

TEST(FigureCache, NamesAreCachedFailuresAreNot)
{
    int calls = 0;
    CFigureCache::setLookup([&calls](const QString& code, QString& name) {
        ++calls;
        if (code == QLatin1String("999999"))
            return false;
        name = QStringLiteral("ボルト") + code;
        return true;
    });
    CFigureCache* cache = CFigureCache::instance();
    cache->clear();
    QString name;
    EXPECT_TRUE(cache->lookup("090119", &name));
    EXPECT_EQ(name, QStringLiteral("ボルト090119"));
    EXPECT_TRUE(cache->lookup("090119", &name));
    EXPECT_EQ(calls, 1);
    // A leftover value shows that a failed lookup empties the caller's string rather than leaving
    // it untouched.
    name = "x";
    EXPECT_FALSE(cache->lookup("999999", &name));
    EXPECT_EQ(name, "");
    EXPECT_FALSE(cache->lookup("999999", &name));
    // One call for 090119, whose second lookup came from the cache, and two for 999999, because a
    // failure is asked again each time.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(cache->size(), 1);
    cache->clear();
    EXPECT_TRUE(cache->lookup("090119", &name));
    EXPECT_EQ(calls, 4);
    // The lookup function refers to the local calls counter, so it must be removed before the test
    // returns.
    CFigureCache::setLookup({});
    CFigureCache::deleteInstance();
}
