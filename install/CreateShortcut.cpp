/*
 * Writes the catalogue program's menu and desktop shortcuts as desktop entry files. On the worker
 * thread, run() turns the system kind into a pair of folder ids, reads the [ICON] settings and
 * calls createLink() once for each shortcut, then posts the outcome to the wizard. createLink()
 * checks names and paths before it touches the disk, gets its base folder from specialFolder() and
 * the quoted program path from execValue().
 */
#include "CreateShortcut.h"

#include "InstInf.h"
#include "InstUtil.h"

#include <FileWrite.h>
#include <Paths.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QStandardPaths>

CCreateShortcut::CCreateShortcut(QObject* wizard) : m_wizard(wizard) {}

// User and common ids share a folder, so four ids lead to two places. createLink() takes the empty
// result for an unknown id as a failure.
QString CCreateShortcut::specialFolder(int folderId)
{
    switch (folderId) {
    case UserPrograms:
    case CommonPrograms: {
        // Entries for every user would need the system's folders and root;
        // the installation's user gets them, as on the single-user family.
        const QByteArray data = qgetenv("XDG_DATA_HOME");
        const QString base = data.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share")
                                            : QString::fromLocal8Bit(data);
        return base + QStringLiteral("/applications");
    }
    case UserDesktop:
    case CommonDesktop: {
        const QByteArray desktop = qgetenv("XDG_DESKTOP_DIR");
        if (!desktop.isEmpty())
            return QString::fromLocal8Bit(desktop);
        const QString d = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        return d.isEmpty() ? QDir::homePath() + QStringLiteral("/Desktop") : d;
    }
    default:
        return QString();
    }
}

// Escapes twice, and the order matters: first the characters special inside quotes, then every
// backslash, including those just added. A path part a$b becomes a\$b and then a\\$b; a single
// backslash ends up as four.
QString CCreateShortcut::execValue(const QString& program)
{
    QString quoted;
    for (const QChar c : program) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // In a desktop entry's string value a backslash is itself escaped.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

bool CCreateShortcut::createLink(const QString& program, const QString& name, int folderId,
                                 const QString& workingFolder, const QString& subFolder)
{
    // Folder id 0 is what run() passes for a system kind outside 1 to 8, so such an installation
    // fails here before anything is written.
    if (program.isEmpty() || name.isEmpty() || folderId == 0 || !kaldor::isSafeName(name))
        return false;
    // The program and its working folder stay on the installation drive.
    if (!inst::isSafeRelative(program) || (!workingFolder.isEmpty() && !inst::isSafeRelative(workingFolder)))
        return false;
    QString base = specialFolder(folderId);
    if (base.isEmpty())
        return false;
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!QDir().mkpath(base))
        return false;
    for (const QString& part : subFolder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Each part is checked before it joins the path. Folders made for earlier parts stay when
        // a later one is refused.
        if (!kaldor::isSafeName(part))
            return false;
        base += QLatin1Char('/') + part;
        if (!QFileInfo(base).isDir() && !QDir().mkdir(base))
            return false;
    }
    CInstInf* inf = CInstInf::instance();
    const QString drive = inf->installDrive();
    const QString target = kaldor::resolvePath(drive + QLatin1Char('/') + program);
    // An empty working folder gives the root of the installation drive.
    const QString work = kaldor::resolvePath(drive + QLatin1Char('/') + workingFolder);

    QString entry = QStringLiteral("[Desktop Entry]\nType=Application\n");
    entry += QStringLiteral("Name=") + name + QLatin1Char('\n');
    entry += QStringLiteral("Exec=") + execValue(target) + QLatin1Char('\n');
    entry += QStringLiteral("Path=") + work + QLatin1Char('\n');
    entry += QStringLiteral("Terminal=false\n");

    // An existing shortcut is replaced in one step.
    const QString file = base + QLatin1Char('/') + name + QStringLiteral(".desktop");
    if (!kaldor::replaceFile(file, entry.toUtf8()))
        return false;
    // Many desktops start a launcher on the desktop only when it is executable, hence the owner's
    // execute bit.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                               | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

void CCreateShortcut::run()
{
    CInstInf* inf = CInstInf::instance();
    const int os = inf->osKind();
    int programs = 0;
    int desktop = 0;
    // Any other kind leaves both ids at 0, which createLink() refuses.
    if (os >= 1 && os <= 5) {
        programs = UserPrograms;
        desktop = UserDesktop;
    } else if (os >= 6 && os <= 8) {
        programs = CommonPrograms;
        desktop = CommonDesktop;
    }
    const QString file = inf->getValue(QStringLiteral("FILE"), QStringLiteral("ICON"));
    const QString name = inf->getValue(QStringLiteral("NAME"), QStringLiteral("ICON"));
    const QString dir = inf->getValue(QStringLiteral("DIR"), QStringLiteral("ICON"));
    const QString group = inf->getValue(QStringLiteral("GROUP"), QStringLiteral("ICON"));
    // The desktop shortcut is tried only after the menu one succeeded, and a menu entry already
    // made stays if the desktop one fails. GROUP applies to the menu alone.
    const bool ok = createLink(file, name, programs, dir, group) && createLink(file, name, desktop, dir, QString());
    QCoreApplication::postEvent(m_wizard, new QEvent(QEvent::Type(ok ? ShortcutsMade : ShortcutFailed)));
}
