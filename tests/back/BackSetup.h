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

// Runs "qem_mbox 0" in the installation; its exit code. With a seam, it is
// killed there (-9; or its exit code when it never reached the seam).
inline int runAutomaticReception(const MboxInstall& inst, const QString& seam = QString())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KALDOR_AUTO_ANSWER", "ok");
    env.insert("KALDOR_RECEPTION_DELAY_MS", "0");
    env.remove("KALDOR_DRIVES");
    if (seam.isEmpty())
        env.remove("KALDOR_HALT");
    else
        env.insert("KALDOR_HALT", seam);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(inst.prog());
    p.setReadChannel(QProcess::StandardError);
    p.start(inst.prog() + "/qem_mbox", {"0"});
    QByteArray err;
    while (!seam.isEmpty() && p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(200);
        err += p.readAllStandardError();
        if (err.contains("halt:" + seam.toLatin1())) {
            p.kill();
            p.waitForFinished(10000);
            return -9;
        }
    }
    if (!p.waitForFinished(60000))
        return -2;
    return p.exitCode();
}

inline QStringList logFiles(const MboxInstall& inst, const QString& pattern)
{
    return QDir(inst.root() + "/kaldor/log").entryList({pattern}, QDir::Files, QDir::Name);
}

} // namespace backsetup
