// qem_mbox started as a process on a temporary installation (MboxInstall),
// as the scheduler or the administrator starts it: a run to its end, or one
// killed with SIGKILL where it reaches a seam (KALDOR_HALT).
#pragma once

#include "MboxInstall.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

class Mbox {
public:
    explicit Mbox(const MboxInstall& inst) : m_inst(inst) {}
    ~Mbox()
    {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(5000);
        }
    }
    void start(const QStringList& args, const QString& haltAt = QString(), rlim_t fileLimit = 0)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KALDOR_AUTO_ANSWER", "ok");
        env.insert("KALDOR_RECEPTION_DELAY_MS", "0");
        env.remove("KALDOR_DRIVES");
        env.remove("LD_PRELOAD");
        env.remove("KALDOR_SYSFAULT");
        if (haltAt.isEmpty())
            env.remove("KALDOR_HALT");
        else
            env.insert("KALDOR_HALT", haltAt);
        if (environment)
            env = environment(env);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_inst.prog());
        if (fileLimit) {
            p.setChildProcessModifier([fileLimit] {
                ::signal(SIGXFSZ, SIG_IGN);
                struct rlimit r = {fileLimit, fileLimit};
                ::setrlimit(RLIMIT_FSIZE, &r);
            });
        }
        p.setReadChannel(QProcess::StandardError);
        p.start(m_inst.prog() + "/qem_mbox", args);
        ASSERT_TRUE(p.waitForStarted(10000));
    }
    // Waits for the halt line of the seam on stderr, then kills with SIGKILL.
    bool killAtSeam(const QString& seam)
    {
        const QByteArray marker = "halt:" + seam.toLatin1() + "\n";
        while (!err.contains(marker)) {
            if (!p.waitForReadyRead(30000))
                return false;
            err += p.readAllStandardError();
        }
        p.kill();
        return p.waitForFinished(10000);
    }
    // Runs to the end, or is killed when it reaches the seam; true when it
    // was killed there.
    bool runKilledAt(const QStringList& args, const QString& seam)
    {
        start(args, seam);
        const QByteArray marker = "halt:" + seam.toLatin1() + "\n";
        while (p.state() != QProcess::NotRunning || p.bytesAvailable()) {
            p.waitForReadyRead(200);
            err += p.readAllStandardError();
            if (err.contains(marker)) {
                p.kill();
                p.waitForFinished(10000);
                return true;
            }
        }
        return false;
    }
    int finish()
    {
        if (!p.waitForFinished(60000))
            return -2;
        err += p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    int run(const QStringList& args)
    {
        start(args);
        return finish();
    }
    QProcess p;
    QByteArray err;
    // Changes the program's environment before it starts (the fault library).
    std::function<QProcessEnvironment(const QProcessEnvironment&)> environment;

private:
    const MboxInstall& m_inst;
};
