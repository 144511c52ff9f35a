// The install wizard driven offscreen on an installation medium
// (MediumFixture): every box answered through the dialog seam and noted,
// the shortcuts made below the test's folder, the free space the
// environment check sees as good as endless.
#pragma once

#include "MediumFixture.h"

#include "G91310Impl.h"
#include "InstScreensDef.h"

#include <Dialogs.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

class WizardFixture : public MediumFixture {
protected:
    void SetUp() override
    {
        MediumFixture::SetUp();
        qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/xdg/data"));
        qputenv("XDG_DESKTOP_DIR", QFile::encodeName(root + "/xdg/desktop"));
        CCheckEnv::setFreeSpaceQuery([](const QString&, quint64* bytes) {
            *bytes = 1ull << 40;
            return true;
        });
        kaldor::Dialogs::setHandler([this](const kaldor::Dialogs::Request& r) {
            boxes.append(r.id + ":" + r.text);
            kaldor::Dialogs::Reply reply;
            reply.answer = answerYes ? kaldor::Dialogs::Answer::Yes : kaldor::Dialogs::Answer::No;
            reply.path = imagePath;
            return reply;
        });
    }
    void TearDown() override
    {
        wizard.reset();
        kaldor::Dialogs::clearHandler();
        CInstScreensDef::destroy();
        MediumFixture::TearDown();
    }
    G91310Impl* start()
    {
        wizard = std::make_unique<G91310Impl>();
        wizard->show();
        return wizard.get();
    }
    void click(QPushButton* button)
    {
        ASSERT_TRUE(button->isVisible()) << qPrintable(button->objectName());
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Waits for the page (the workers report through events).
    ::testing::AssertionResult reaches(int page)
    {
        if (QTest::qWaitFor([&] { return wizard->currentPage() == page; }, 20000))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "on page " << wizard->currentPage() << ", boxes "
                                             << qPrintable(boxes.join(" | "));
    }
    // A radio button reacts to clicks on its indicator and text only.
    static void check(QRadioButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
    }
    QString cEnv() { return QString::fromLatin1(read(c + "/kaldor/dovo/DOZIRO.INI")); }

    std::unique_ptr<G91310Impl> wizard;
    QStringList boxes;
    bool answerYes = true;
    QString imagePath;
};
