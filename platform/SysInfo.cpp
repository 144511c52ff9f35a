/*
 * Gathers facts about the machine from /proc, /etc/os-release, uname() and statvfs(). Each query
 * reads its source afresh and keeps nothing between calls. Where a source cannot be read, the
 * result is an empty or shorter text, a MemoryInfo with valid unset, or false, never an exception.
 * The two processor functions build on firstProcessor(), and diskSpace() first passes its path
 * through resolvePath().
 */
#include "SysInfo.h"

#include "Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <sys/statvfs.h>
#include <sys/utsname.h>

namespace kaldor {

namespace {

// "key : value" lines of the first block of /proc/cpuinfo.
QMap<QString, QString> firstProcessor()
{
    QMap<QString, QString> fields;
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return fields;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& raw : lines) {
        const QString line = QString::fromUtf8(raw);
        if (line.trimmed().isEmpty()) {
            // A blank line ends each processor's block. Blank lines before the first field are
            // skipped; the first one after it stops the reading, so later processors do not
            // overwrite these values.
            if (!fields.isEmpty())
                break;
            continue;
        }
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        // The split is at the first colon, so a value may hold colons itself.
        fields.insert(line.left(colon).trimmed(), line.mid(colon + 1).trimmed());
    }
    return fields;
}

QString machine()
{
    struct utsname u;
    if (::uname(&u) != 0)
        return QString();
    return QString::fromUtf8(u.machine);
}

} // namespace

QString processorName()
{
    const QMap<QString, QString> cpu = firstProcessor();
    QString name = cpu.value(QStringLiteral("model name"));
    if (name.isEmpty())
        name = cpu.value(QStringLiteral("Model"));   // some ARM kernels
    return name.simplified();
}

QString processorIdentifier()
{
    const QMap<QString, QString> cpu = firstProcessor();
    if (cpu.isEmpty())
        return QString();
    QString id = machine();
    // Each part is added only when its field is there, so a processor without "cpu family" still
    // yields its architecture and whatever else is known. The final trim drops the leading blank
    // that is left when machine() gives nothing.
    if (cpu.contains(QStringLiteral("cpu family")))
        id += QStringLiteral(" Family %1").arg(cpu.value(QStringLiteral("cpu family")));
    if (cpu.contains(QStringLiteral("model")))
        id += QStringLiteral(" Model %1").arg(cpu.value(QStringLiteral("model")));
    if (cpu.contains(QStringLiteral("stepping")))
        id += QStringLiteral(" Stepping %1").arg(cpu.value(QStringLiteral("stepping")));
    if (cpu.contains(QStringLiteral("vendor_id")))
        id += QStringLiteral(", ") + cpu.value(QStringLiteral("vendor_id"));
    return id.trimmed();
}

MemoryInfo memoryInfo()
{
    MemoryInfo info;
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return info;
    QMap<QString, quint64> kb;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const int colon = raw.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray key = raw.left(colon).trimmed();
        // "MemTotal:  16384 kB" gives the key "MemTotal" and the value "16384 kB", cut at the
        // blank to 16384. A value that is no number is stored as 0.
        QByteArray value = raw.mid(colon + 1).trimmed();
        const int blank = value.indexOf(' ');
        if (blank >= 0)
            value = value.left(blank);
        kb.insert(QString::fromLatin1(key), value.toULongLong());
    }
    if (!kb.contains(QStringLiteral("MemTotal")))
        return info;
    info.valid = true;
    info.totalPhysical = kb.value(QStringLiteral("MemTotal")) * 1024;
    // MemAvailable also counts memory the kernel can reclaim. Kernels that do not report it fall
    // back to MemFree, which is usually lower.
    info.availablePhysical = (kb.contains(QStringLiteral("MemAvailable")) ? kb.value(QStringLiteral("MemAvailable"))
                                                                          : kb.value(QStringLiteral("MemFree")))
                             * 1024;
    info.totalSwap = kb.value(QStringLiteral("SwapTotal")) * 1024;
    info.availableSwap = kb.value(QStringLiteral("SwapFree")) * 1024;
    info.totalVirtual = info.totalPhysical + info.totalSwap;
    info.availableVirtual = info.availablePhysical + info.availableSwap;
    // With 8000 in total and 2000 available, the load is 6000 * 100 / 8000 = 75. qMin() keeps the
    // unsigned subtraction from wrapping should available exceed total.
    if (info.totalPhysical > 0)
        info.load = int((info.totalPhysical - qMin(info.availablePhysical, info.totalPhysical)) * 100
                        / info.totalPhysical);
    return info;
}

QString osName()
{
    QString name;
    QFile f(QStringLiteral("/etc/os-release"));
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (const QByteArray& raw : f.readAll().split('\n')) {
            if (raw.startsWith("PRETTY_NAME=")) {
                name = QString::fromUtf8(raw.mid(12)).trimmed();
                // The size test keeps a lone quote from counting as both the opening and the
                // closing one.
                if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
                    name = name.mid(1, name.size() - 2);
                break;
            }
        }
    }
    struct utsname u;
    if (::uname(&u) == 0) {
        const QString kernel = QString::fromUtf8(u.sysname) + QLatin1Char(' ') + QString::fromUtf8(u.release);
        name = name.isEmpty() ? kernel : name + QStringLiteral(", ") + kernel;
    }
    return name;
}

bool diskSpace(const QString& path, quint64* freeBytes, quint64* totalBytes)
{
    // Either pointer may be null when the caller does not need that figure. Clearing comes first
    // so that every failure leaves 0.
    if (freeBytes)
        *freeBytes = 0;
    if (totalBytes)
        *totalBytes = 0;
    QString p = resolvePath(path.isEmpty() ? QStringLiteral(".") : path);
    // The file system of the nearest existing folder on the way.
    while (!p.isEmpty() && !QFileInfo::exists(p)) {
        // For "/data/new/sub" with only "/data" present, the loop climbs to "/data". The parent of
        // "/" is "/" itself, which ends the climb.
        const QString parent = QFileInfo(p).path();
        if (parent == p)
            break;
        p = parent;
    }
    struct statvfs st;
    if (p.isEmpty() || ::statvfs(QFile::encodeName(p).constData(), &st) != 0)
        return false;
    // f_bavail leaves out the blocks reserved for the superuser. The cast makes the product 64
    // bits wide even where the block count type is narrower.
    if (freeBytes)
        *freeBytes = quint64(st.f_bavail) * st.f_frsize;
    if (totalBytes)
        *totalBytes = quint64(st.f_blocks) * st.f_frsize;
    return true;
}

} // namespace kaldor
