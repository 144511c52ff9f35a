// The automatic reception screen G91200 opened in-process through the real
// screen factory of qem_mbox: its window, its message line, and the run it
// starts by itself.
#include "MboxInstall.h"
#include "RunSetup.h"
#include "../reception/ScreenFixture.h"

#include "MboxScreens.h"

#include "AppController.h"
#include "ButtonBar.h"
#include "LanguageSwitch.h"
#include "PelApplication.h"
#include "ScreenTexts.h"
#include "ShellEnv.h"
#include "WindowBase.h"

#include "EnvSettings.h"
#include "SystemProperties.h"

#include "Paths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>


// Runs the reception inside the test process: a temporary installation with one generation is
// prepared, the screen is opened through the factory, and events are pumped until the log reports
// success. The process-wide switches set on the way are put back at the end, so that tests run
// later in the same process don't inherit them.
TEST(G91200Screen, OpensThroughTheFactoryRunsOnceAndAsksForNothing)
{
    EXPECT_EQ(WindowFactoryQem_mbox::screenIds(), (QStringList{"G80400", "G91200", "G91210", "G91220"}));
    EXPECT_TRUE(WindowFactoryQem_mbox::hasCreator("G91200"));

    MboxInstall inst;
    inst.installProgram();
    // Kept as the base of the expected result: the final snapshot must equal this state with
    // generation 1 applied.
    const QMap<QString, QByteArray> old = runsetup::writeOldState(inst);
    ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("001"), runsetup::generation1()));
    inst.enter();
    qputenv("KALDOR_RECEPTION_DELAY_MS", "0");
    SystemProperties::setStartFolderOnly(true);
    receptionTestApplication();
    {
        auto* controller = new AppController<WindowFactoryQem_mbox>("G91210");
        auto* language = new CLanguageSwitch(qApp, "pelkora", CLanguageSwitch::TranslationsFolderOnly);
        language->set("02");
        ScreenTexts::current().loadAll();
        WindowBase* w = controller->showScreen("G91200", 1);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->caption().contains("[データ受信]")) << qPrintable(w->caption());
        // Checked before the loop below pumps events, while the opening message still stands.
        EXPECT_EQ(w->messageText(), "受信ボックスに接続しています。");
        ASSERT_NE(w->getButtonBar(), nullptr);
        // Blank labels pass too, since the text is trimmed first.
        for (QPushButton* b : w->getButtonBar()->findChildren<QPushButton*>())
            EXPECT_TRUE(b->text().trimmed().isEmpty()) << qPrintable(b->text());

        // The run starts from the screen's timer; wait for its log line.
        QElapsedTimer t;
        t.start();
        // The run depends on this thread's event loop, so a plain sleep would keep its timer from
        // firing. After 30 seconds the loop gives up, and the snapshot comparison then shows
        // whether the data arrived.
        while (!inst.receptionLog().contains("正常終了") && t.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_EQ(inst.snapshot(), runsetup::applied(old, runsetup::generation1()));
        delete language;
        delete controller;
        ShellEnv::setSettings(nullptr);
    }
    qunsetenv("KALDOR_RECEPTION_DELAY_MS");
    SystemProperties::setStartFolderOnly(false);
    inst.leave();
}
