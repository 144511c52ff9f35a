// A temporary installation for the reception: the program folder
// root/kaldor/dovo (C: is the root), the data drive D: (root/ddrive, data
// folder D:/kaldor/qemdata/) and the receiver box's share \\qzbox\share
// (root/share, generation files in its folder QZ), all mapped by the
// program folder's drives.ini.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

class MboxInstall {
public:
    MboxInstall();

    QString root() const { return m_root; }
    QString prog() const { return m_prog; }
    QString data() const { return m_data; }            // .../ddrive/kaldor/qemdata (no "/")
    QString share() const { return m_share; }
    QString generationFile(const QString& name) const { return m_share + "/QZ/" + name + ".dat"; }

    void write(const QString& path, const QByteArray& bytes) const;
    QByteArray read(const QString& path) const;
    void writeDoziro(const QString& qz = QStringLiteral("\\\\qzbox\\share,D,X,20260101")) const;
    void writeQzEnv(int retry = 0, int interval = 0) const;
    void setBoxStatus(int status) const;
    void writeInfo(int number, int sedaiMax, const QString& date, const QString& name = "info.ini") const;
    // Makes the program folder the process's program and working folder
    // (in-process tests); leave() goes back.
    void enter();
    void leave();
    // The program files for starting qem_mbox as a process.
    void installProgram() const;

    // Every file of the data folder (relative path -> content) except the
    // backup and work folders and the lock file.
    // Leaves the data folder as a data set-up of the settings program cut
    // short on it does: its run journal open and its marker qemsys.loc.
    bool markSetupCutShort() const;
    QMap<QString, QByteArray> snapshot() const;
    QString receptionLog() const;
    QString qzValue() const;

private:
    QTemporaryDir m_tmp;
    QString m_root, m_prog, m_data, m_share;
    QString m_oldCwd;
};
