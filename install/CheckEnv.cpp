/*
 * Decides on a worker thread whether the target drive can take the installation and which kind it
 * will be. The settings come from CInstInf, the kind goes back there, and the wizard learns the
 * outcome from a posted event. A replacement query is read without a lock, so it has to be set
 * before the thread starts.
 */
#include "CheckEnv.h"

#include "InstInf.h"

#include <Paths.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>

namespace {
CCheckEnv::FreeSpaceQuery g_query;
}

CCheckEnv::CCheckEnv(QObject* wizard) : m_wizard(wizard) {}

void CCheckEnv::setFreeSpaceQuery(FreeSpaceQuery query)
{
    g_query = std::move(query);
}

bool CCheckEnv::freeBytes(const QString& folder, quint64* bytes)
{
    *bytes = 0;
    if (g_query)
        return g_query(folder, bytes);
    struct statvfs st;
    if (folder.isEmpty() || ::statvfs(QFile::encodeName(folder).constData(), &st) != 0)
        return false;
    // All free blocks of the file system, not only those open to this user.
    *bytes = static_cast<quint64>(st.f_bfree) * static_cast<quint64>(st.f_frsize);
    return true;
}

void CCheckEnv::run()
{
    CInstInf* inf = CInstInf::instance();
    const QString required = inf->getValue(QStringLiteral("FREESPACE"), QStringLiteral("DISK"));
    const QString drive = inf->installDrive();
    const QString program = kaldor::resolvePath(drive + QLatin1Char('/')
                                                + inf->getValue(QStringLiteral("EXEFILE"), QStringLiteral("CHECK")));
    const QString envFile = kaldor::resolvePath(drive + QLatin1Char('/')
                                                + inf->getValue(QStringLiteral("INIFILE"), QStringLiteral("CHECK")));

    // A drive that is not ready (or not in the drive table) has no space.
    quint64 free = 0;
    const QString root = kaldor::resolvePath(drive + QLatin1Char('/'));
    if (!QFileInfo(root).isDir() || !freeBytes(root, &free))
        free = 0;
    bool ok = false;
    // Text that is no number asks for 0 bytes, which passes even with 0 free because the test
    // below is strict.
    double need = required.toDouble(&ok);
    if (!ok)
        need = 0;
    if (need > static_cast<double>(free)) {
        QCoreApplication::postEvent(m_wizard, new QEvent(QEvent::Type(NotEnoughSpace)));
        return;
    }

    const bool hasProgram = QFileInfo(program).isFile();
    const bool hasEnv = QFileInfo(envFile).isFile();
    int kind = 1;
    // Both files give kind 3, the program alone kind 2 on a domestic system; the program alone
    // elsewhere, or no program, stays at 1.
    if (hasProgram && hasEnv) {
        inf->readExistingEnv();
        kind = 3;
    } else if (hasProgram && inf->isDomestic()) {
        kind = 2;
    }
    // Stored before the event is posted, so that the wizard's handler finds the kind in place.
    inf->setInstallKind(kind);
    QCoreApplication::postEvent(m_wizard, new QEvent(QEvent::Type(EnvironmentChecked)));
}
