// The temporary installation tree of tests/common with a DOZIRO.INI that
// becomes the application's settings object, and a collector of warnings.
#pragma once

#include "../common/TreeFixture.h"

#include "AppSettings.h"
#include "EnvSettings.h"

#include <QStringList>
#include <QtGlobal>

#include <memory>

class ScreenFixture : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        if (HasFatalFailure())
            return;
        useSettings("[ENVSET]\r\nScreenLANG=02\r\n");
        warnings().clear();
        previousHandler = qInstallMessageHandler(collect);
    }
    void TearDown() override
    {
        qInstallMessageHandler(previousHandler);
        setAppSettings(nullptr);
        settings.reset();
        TreeFixture::TearDown();
    }

    // Writes DOZIRO.INI and makes it the application's settings object.
    void useSettings(const QByteArray& contents)
    {
        write(prog + "/DOZIRO.INI", contents);
        setAppSettings(nullptr);
        settings.reset(new CEnvSettings(prog + "/DOZIRO.INI"));
        setAppSettings(settings.get());
    }

    static QStringList& warnings()
    {
        static QStringList list;
        return list;
    }
    static bool warned(const QString& text) { return warnings().contains(text); }

    std::unique_ptr<CEnvSettings> settings;

private:
    static void collect(QtMsgType type, const QMessageLogContext&, const QString& msg)
    {
        if (type == QtWarningMsg)
            warnings() << msg;
    }
    QtMessageHandler previousHandler = nullptr;
};
