/*
 * Builds a throwaway installation on disk and lets a test point the process at it. The constructor
 * lays out the folders, the drive map and default settings with box status 0; the write methods
 * can then replace single settings files before the code under test reads them. The paths derive
 * from m_root, which the temporary directory removes together with the object. In-process use is
 * bracketed by enter() and leave(), because both change process-wide state, while installProgram()
 * adds the files a started process needs. snapshot() and the other readers report what a run left
 * behind.
 */
#include "MboxInstall.h"

#include "Codec.h"
#include "EnvSettings.h"
#include "Journal.h"
#include "Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

MboxInstall::MboxInstall()
{
    // Links in the temporary path are resolved once here, because tests compare paths built from
    // m_root as plain strings.
    m_root = QFileInfo(m_tmp.path()).canonicalFilePath();
    m_prog = m_root + "/kaldor/dovo";
    m_data = m_root + "/ddrive/kaldor/qemdata";
    m_share = m_root + "/share";
    for (const QString& d : {m_prog + "/translations", m_root + "/kaldor/log", m_root + "/kaldor/setfil", m_data,
                             m_share + "/QZ"})
        QDir().mkpath(d);
    write(m_prog + "/drives.ini", ("[Drives]\nC=" + m_root + "\nD=" + m_root + "/ddrive\n[Shares]\nqzbox/share="
                                   + m_share + "\n")
                                      .toUtf8());
    write(m_prog + "/VERSION.INI", "5 20 01\r\n");
    writeDoziro();
    writeQzEnv();
    setBoxStatus(0);
}

void MboxInstall::write(const QString& path, const QByteArray& bytes) const
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

QByteArray MboxInstall::read(const QString& path) const
{
    QFile f(path);
    // A file that is missing or cannot be opened reads as empty, so a test that must tell missing
    // from empty checks existence itself.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void MboxInstall::writeDoziro(const QString& qz) const
{
    write(m_prog + "/DOZIRO.INI", "[ENVSET]\r\nScreenLANG=02\r\nPkgKBN=0\r\nSystemENV=1\r\nCDAreaVer=1\r\n"
                                  "HanbaiCode=85000\r\ndebug=1\r\n[DatasetSA04]\r\nQZ="
                                      + kaldor::toSjis(qz) + "\r\n");
}

void MboxInstall::writeQzEnv(int retry, int interval) const
{
    const QString path = m_root + "/kaldor/setfil/QZENV.INI";
    write(path, QStringLiteral("[ENVSET]\r\nid=qzuser\r\npassword=s3cret-pw\r\nminfo=status\\QZSTATUS.INI\r\n"
                               "retry=%1\r\ninterval=%2\r\nfoldername=QZ\r\n")
                    .arg(retry)
                    .arg(interval)
                    .toLatin1());
    // Fixes the mode at rw-r--r-- whatever umask the test run has.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

void MboxInstall::setBoxStatus(int status) const
{
    write(m_share + "/status/QZSTATUS.INI", "[QZBOX]\r\nSTATUS=" + QByteArray::number(status) + "\r\n");
}

void MboxInstall::writeInfo(int number, int sedaiMax, const QString& date, const QString& name) const
{
    write(m_data + "/" + name,
          QStringLiteral("[Information]\r\nNumber=%1\r\nSedaiMax=%2\r\nDate=%3\r\n").arg(number).arg(sedaiMax).arg(date)
              .toLatin1());
}

void MboxInstall::enter()
{
    // The old folder must be noted before setCurrent() replaces it. leave() returns to it but does
    // not bring KALDOR_DRIVES back.
    m_oldCwd = QDir::currentPath();
    qunsetenv("KALDOR_DRIVES");
    kaldor::setProgramDir(m_prog);
    QDir::setCurrent(m_prog);
}

void MboxInstall::leave()
{
    QDir::setCurrent(m_oldCwd);
    kaldor::setProgramDir(QString());
}

void MboxInstall::installProgram() const
{
    const QString from = QStringLiteral(KALDOR_PROGRAM_DIR) + "/";
    const QString source = from + "qem_mbox";
    const QString target = m_prog + "/qem_mbox";
    // A hard link works only within one file system, so a temporary folder on another one gets a
    // copy.
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0)
        QFile::copy(source, target);
    for (const char* n : {"pelkora_01.ini", "pelkora_02.ini"})
        QFile::copy(from + "translations/" + n, m_prog + "/translations/" + n);
    for (const char* code : {"01", "02", "03", "04", "05"})
        write(m_prog + "/translations/pelkora_" + code + ".qm", QByteArray());
}

QMap<QString, QByteArray> MboxInstall::snapshot() const
{
    QMap<QString, QByteArray> out;
    QDirIterator it(m_data, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString rel = it.next().mid(m_data.size() + 1);
        // The folder prefixes end in a slash, so a file such as backup.txt would still be listed.
        if (rel.startsWith("backup/") || rel.startsWith("work/") || rel == "qemsys.lck")
            continue;
        out.insert(rel, read(m_data + "/" + rel));
    }
    return out;
}

QString MboxInstall::receptionLog() const { return kaldor::fromSjis(read(m_root + "/kaldor/log/QZ-AUTO.log")); }

QString MboxInstall::qzValue() const
{
    CEnvSettings s(m_prog + "/DOZIRO.INI");
    return s.getValue("QZ", "DatasetSA04");
}

bool MboxInstall::markSetupCutShort() const
{
    const QString marker = m_data + "/qemsys.loc";
    kaldor::Journal run;
    // The marker is entered in the journal before it is created, and run then goes out of scope
    // with no finishing call.
    if (!run.begin(m_root + "/kaldor/log/qemsetup-run.jnl", "setup-run", {{"what", marker}}) || !run.scratch(marker))
        return false;
    write(marker, "");
    return true;
}
