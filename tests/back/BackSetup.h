// What the restore tests share: the installation after the automatic
// reception applied generation 1 (qem_mbox 0 run as a process), and the
// data restore screen opened through qem_back's factory.
#pragma once

#include "../reception/ScreenFixture.h"
#include "../reception/RunSetup.h"

#include "BackScreens.h"

#include <QDir>
#include <QProcess>

namespace backsetup {

// DOZIRO.INI with the set-up area 04, whose QZ entry the automatic
// reception keeps up to date.
inline void writeDoziro(const MboxInstall& inst, const QString& qz = "\\\\qzbox\\share,D,X,20260101")
{
    inst.write(inst.prog() + "/DOZIRO.INI", ("[ENVSET]\r\nScreenLANG=02\r\nPkgKBN=0\r\nSystemENV=1\r\nCDAreaVer=04\r\n"
                                             "[DatasetSA04]\r\nQZ=" + qz + "\r\n")
                                                .toLatin1());
}

// Runs the program with its arguments in the installation's program folder
// and the environment given (offscreen, the drive table of drives.ini);
// its exit code, or -9 when it was killed at the seam (when given,
// KALDOR_HALT), -3 when it did not start, -1 when it crashed. *err gets
// what it wrote on stderr.
inline int runKilledAt(const MboxInstall& inst, const QString& program, const QStringList& args,
                       QProcessEnvironment env, const QString& seam, QByteArray* err)
{
    QProcess p;
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("KALDOR_DRIVES");
    if (seam.isEmpty())
        env.remove("KALDOR_HALT");
    else
        env.insert("KALDOR_HALT", seam);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(inst.prog());
    p.setReadChannel(QProcess::StandardError);
    p.start(program, args);
    if (!p.waitForStarted(10000))
        return -3;
    err->clear();
    while (p.state() != QProcess::NotRunning || p.bytesAvailable()) {
        p.waitForReadyRead(200);
        *err += p.readAllStandardError();
        if (!seam.isEmpty() && err->contains("halt:" + seam.toLatin1() + "\n")) {
            p.kill();
            p.waitForFinished(10000);
            return -9;
        }
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Runs "qem_mbox 0" in the installation; its exit code. With a seam, it is
// killed there (-9; or its exit code when it never reached the seam).
inline int runAutomaticReception(const MboxInstall& inst, const QString& seam = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KALDOR_AUTO_ANSWER", "ok");
    env.insert("KALDOR_RECEPTION_DELAY_MS", "0");
    QByteArray err;
    return runKilledAt(inst, inst.prog() + "/qem_mbox", {"0"}, env, seam, &err);
}

// Runs the restore screen's driver (back_driver, modes as it gives them)
// in the installation, as runKilledAt.
inline int runDriver(const MboxInstall& inst, const QString& mode, const QProcessEnvironment& env,
                     const QString& seam, QByteArray* err)
{
    return runKilledAt(inst, QStringLiteral(KALDOR_TEST_DIR) + "/back_driver", {inst.prog(), mode}, env, seam, err);
}

inline QStringList logFiles(const MboxInstall& inst, const QString& pattern)
{
    return QDir(inst.root() + "/kaldor/log").entryList({pattern}, QDir::Files, QDir::Name);
}

} // namespace backsetup
