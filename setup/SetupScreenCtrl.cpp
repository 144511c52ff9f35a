#include "SetupScreenCtrl.h"

#include "ProgramRunner.h"
#include "SetupScreens.h"
#include "ShellEnv.h"

#include "EnvSettings.h"

#include "qem_src0.h"

#include <QCoreApplication>

SetupScreenCtrl::SetupScreenCtrl(WindowBase* window) : WindowBaseController(window) {}

void SetupScreenCtrl::openScreen(const QString& id, int permanent)
{
    if (!WindowFactoryQemsetup::isAvailable(id)) {
        showMessage(QStringLiteral("MG101001"), id);
        return;
    }
    gotoscreen(id, permanent, 0);
}

void SetupScreenCtrl::hardCopy()
{
    runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 3"), ProgramRequest::StartAndGoOn));
}

void SetupScreenCtrl::openHelp() { openScreen(QStringLiteral("G80400"), 0); }

void SetupScreenCtrl::endProgram() { QCoreApplication::exit(0); }

void SetupScreenCtrl::leaveTo(const QString& previous)
{
    if (previous == QLatin1String("G90100") || previous == QLatin1String("G80400"))
        prevscreen(0);
    else
        endProgram();
}

void SetupScreenCtrl::reloadSettings()
{
    if (CEnvSettings* settings = ShellEnv::settings())
        settings->reload();
    reloadSearchSettings();
}

void SetupScreenCtrl::reloadSearchSettings() { QEM_ReloadEnvSettings(); }
