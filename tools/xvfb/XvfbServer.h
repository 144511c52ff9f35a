// An X server of a test's or benchmark's own (Xvfb), for what needs a real
// X display. Started with -displayfd, it tells its display number once it
// is ready; it is ended with the object.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

class XvfbServer {
public:
    // screen: "WIDTHxHEIGHTxDEPTH"; extra: more arguments of the server.
    explicit XvfbServer(const QString& screen, const QStringList& extra = {})
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (program.isEmpty()) {
            why = QStringLiteral("no Xvfb");
            return;
        }
        m_server.start(program, QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"),
                                            QStringLiteral("-screen"), QStringLiteral("0"), screen,
                                            QStringLiteral("-nolisten"), QStringLiteral("tcp")}
                                    + extra);
        QByteArray out;
        QElapsedTimer clock;
        clock.start();
        while (!out.contains('\n') && clock.elapsed() < 10000 && m_server.state() != QProcess::NotRunning) {
            m_server.waitForReadyRead(100);
            out += m_server.readAllStandardOutput();
        }
        bool ok = false;
        const int number = out.trimmed().toInt(&ok);
        if (ok)
            display = QStringLiteral(":%1").arg(number);
        else
            why = QStringLiteral("Xvfb did not start");
    }
    ~XvfbServer()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(5000))
                m_server.kill();
        }
    }
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    QString display;   // ":N"; empty when there is none
    QString why;       // why there is none

private:
    QProcess m_server;
};
