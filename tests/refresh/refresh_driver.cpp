// One start of the updater in a process of its own, so that a test can kill
// it with SIGKILL in the middle of an update (KALDOR_HALT) and start it again:
//
//   refresh_driver <program folder> [<relative path whose program copy fails> | --later]
//
// The start as binrefresh makes it (the recovery of a cut update first),
// then the update the dialog's "はい" runs, or with --later the dialog's
// "いいえ". Exit code: 0 updated, 1 failed, 2 no update due, 4 an update due
// and left for later. The starts of kmain are printed ("launch: <arguments>").
#include "UpdateRun.h"
#include "UpdaterApp.h"

#include "Paths.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 3;
    QCoreApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir::setCurrent(folder);
    kaldor::setProgramDir(folder);
    CUpdaterApp::setLauncher([](const QString&, const QStringList& arguments) {
        std::fprintf(stderr, "launch:%s\n", qPrintable(arguments.join(QLatin1Char(' '))));
    });
    CUpdaterApp updater;
    if (updater.start(folder) != CUpdaterApp::Start::UpdateDue)
        return 2;
    const QString failing = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (failing == QLatin1String("--later")) {
        updater.launchMainProgram({QStringLiteral("-v")});
        return 4;
    }
    CUpdateRun run(updater.programFolder(), updater.serverFolder(), updater.backupFolder());
    if (!failing.isEmpty())
        run.setFailureHook([failing](CUpdateRun::CopyKind kind, const QString& rel) {
            return kind == CUpdateRun::CopyKind::Install && rel == failing;
        });
    return run.run(updater.localVersion(), updater.serverVersion()) == CUpdateRun::Result::Updated ? 0 : 1;
}
