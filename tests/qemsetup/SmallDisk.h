// A small file system or a read-only folder for the tests of the set-up
// steps that must keep the old data: a real tmpfs, or a read-only bind
// mount, where the test may mount (root with the right to mount), a folder
// without write permission for an ordinary user. Each tells why it cannot
// be had, for the test to skip with that reason.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstring>

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

class SmallDisk {
public:
    SmallDisk() = default;
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() { release(); }

    // A tmpfs of sizeBytes on folder (made when missing); "" when mounted,
    // otherwise why not.
    QString mountTmpfs(const QString& folder, qint64 sizeBytes)
    {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(sizeBytes);
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0)
            return QStringLiteral("cannot mount a tmpfs (%1); it needs root with the right to mount")
                .arg(QString::fromLocal8Bit(std::strerror(errno)));
        m_mounts << folder;
        return QString();
    }
    // Fills the file system of folder with one file until about leaveBytes
    // are free.
    static bool fillUpTo(const QString& folder, qint64 leaveBytes)
    {
        struct statvfs st;
        if (::statvfs(QFile::encodeName(folder).constData(), &st) != 0)
            return false;
        const qint64 free = qint64(st.f_bavail) * qint64(st.f_frsize);
        QFile filler(folder + QStringLiteral("/.filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return false;
        return free <= leaveBytes || filler.write(QByteArray(int(free - leaveBytes), 'f')) == free - leaveBytes;
    }
    // The folder becomes read-only for this process: a read-only bind mount
    // over itself for root, its write permission taken away otherwise.
    QString makeReadOnly(const QString& folder)
    {
        const QByteArray native = QFile::encodeName(folder);
        if (::geteuid() != 0) {
            if (!QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner))
                return QStringLiteral("cannot take the write permission of %1").arg(folder);
            m_readOnly << folder;
            return QString();
        }
        if (::mount(native.constData(), native.constData(), nullptr, MS_BIND, nullptr) != 0)
            return QStringLiteral("cannot bind-mount %1 (%2); it needs the right to mount")
                .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        m_mounts << folder;
        if (::mount(nullptr, native.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return QStringLiteral("cannot make the bind mount of %1 read-only (%2)")
                .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return QString();
    }
    // Everything undone, the last mount first.
    void release()
    {
        for (const QString& folder : m_readOnly)
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_readOnly.clear();
        while (!m_mounts.isEmpty())
            ::umount2(QFile::encodeName(m_mounts.takeLast()).constData(), MNT_DETACH);
    }

private:
    QStringList m_mounts;
    QStringList m_readOnly;
};
