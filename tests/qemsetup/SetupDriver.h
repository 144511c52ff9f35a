// The settings program's set-up screens in a process of their own
// (setup_driver), killed with SIGKILL where they halt (KALDOR_HALT).
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

class SetupDriver {
public:
    explicit SetupDriver(const QString& prog) : m_prog(prog) {}
    ~SetupDriver()
    {
        if (m_p.state() != QProcess::NotRunning) {
            m_p.kill();
            m_p.waitForFinished(5000);
        }
    }
    // Starts it ("run", "master" or "open" with their arguments); with a seam it
    // is killed there. True when it halted and was killed, or (without a
    // seam) ended with status 0.
    bool go(const QStringList& args, const QString& seam = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("KALDOR_AUTO_ANSWER"), QStringLiteral("yes"));
        if (seam.isEmpty())
            env.remove(QStringLiteral("KALDOR_HALT"));
        else
            env.insert(QStringLiteral("KALDOR_HALT"), seam);
        m_p.setProcessEnvironment(env);
        m_p.setWorkingDirectory(m_prog);
        m_p.setReadChannel(QProcess::StandardError);
        m_err.clear();
        m_p.start(QStringLiteral(KALDOR_TEST_DIR "/setup_driver"), QStringList{m_prog} + args);
        if (!m_p.waitForStarted(10000))
            return false;
        if (seam.isEmpty())
            return m_p.waitForFinished(30000) && m_p.exitStatus() == QProcess::NormalExit && m_p.exitCode() == 0;
        const QByteArray marker = "halt:" + seam.toLatin1() + "\n";
        while (!m_err.contains(marker)) {
            if (!m_p.waitForReadyRead(30000))
                return false;
            m_err += m_p.readAllStandardError();
        }
        m_p.kill();
        return m_p.waitForFinished(10000);
    }
    QByteArray errors() { return m_err + m_p.readAllStandardError(); }

private:
    QString m_prog;
    QProcess m_p;
    QByteArray m_err;
};

