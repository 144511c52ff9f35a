// The settings program's set-up screens in a process of their own
// (setup_driver), killed with SIGKILL where they halt (KALDOR_HALT).
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

class SetupDriver {
public:
    explicit SetupDriver(const QString& prog) : m_prog(prog) {}
    // The environment each later start gets beside the driver's own (a
    // fault beneath the program, say); empty for none.
    void setEnvironment(const QProcessEnvironment& extra) { m_extra = extra; }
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
        env.insert(m_extra);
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
    // A run killed at seam, the next start killed inside its recovery at
    // recoverySeam (none: not killed), then a start that ends by itself.
    bool cutRecoverAndStart(const QStringList& args, const QString& seam, const QString& recoverySeam)
    {
        return go(args, seam) && (recoverySeam.isEmpty() || go({QStringLiteral("open")}, recoverySeam))
               && go({QStringLiteral("open")});
    }
    QByteArray errors()
    {
        m_err += m_p.readAllStandardError();
        return m_err;
    }
    // The ids of the boxes the last start showed ("MB902003 MB902102").
    std::string boxIds()
    {
        QStringList ids;
        for (const QByteArray& line : errors().split('\n')) {
            const int at = line.indexOf(" id=");
            if (line.startsWith("[dialog") && at >= 0)
                ids << QString::fromUtf8(line.mid(at + 4, line.indexOf(' ', at + 4) - at - 4));
        }
        return ids.join(QLatin1Char(' ')).toStdString();
    }

private:
    QString m_prog;
    QProcessEnvironment m_extra;
    QProcess m_p;
    QByteArray m_err;
};

