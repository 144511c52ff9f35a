// An installation tree with the demonstration catalogue: its root/ copied
// into a temporary drive C:, the program folder as working folder, the
// message files beside it, and the search libraries' state forgotten.
// With Area::EU the overseas DOZIRO.INI is used.
#pragma once

#include "AppSettings.h"
#include "FileSettings.h"
#include "QemLookup.h"
#include "qem_src0.h"
#include "qem_dbl.h"

#include <Codec.h>
#include <Dialogs.h>
#include <Paths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// How a failed check prints a QString (one definition for every test).
#include "../platform/QtPrint.h"

class DemoInstall {
public:
    enum class Area { JP, EU };

    explicit DemoInstall(Area area = Area::JP)
    {
        m_previous = QDir::currentPath();
        m_root = m_tmp.path() + QStringLiteral("/C");
        m_dovo = m_root + QStringLiteral("/kaldor/dovo");
        ok = kaldor::copyTree(QStringLiteral(KALDOR_DEMO_DIR "/root"), m_root);
        QDir().mkpath(m_dovo + QStringLiteral("/translations"));
        QDir().mkpath(m_root + QStringLiteral("/kaldor/TEMP"));
        // The message files as the build writes them (in the programs' codec).
        for (const char* name : {"pelkora_01.ini", "pelkora_02.ini"})
            QFile::copy(QStringLiteral(KALDOR_PROGRAM_DIR "/translations/") + QLatin1String(name),
                        m_dovo + QStringLiteral("/translations/") + QLatin1String(name));
        if (area == Area::EU) {
            QFile::remove(m_dovo + QStringLiteral("/DOZIRO.INI"));
            QFile::copy(m_dovo + QStringLiteral("/DOZIRO_EU.INI"), m_dovo + QStringLiteral("/DOZIRO.INI"));
            QFile::remove(m_dovo + QStringLiteral("/drives.ini"));
            QFile::copy(m_dovo + QStringLiteral("/drives_EU.ini"), m_dovo + QStringLiteral("/drives.ini"));
        }
        QFile version(m_dovo + QStringLiteral("/VERSION.INI"));
        if (version.open(QIODevice::WriteOnly))
            version.write("1.02.03\r\n");
        version.close();
        kaldor::DriveTable::instance().clear();
        kaldor::DriveTable::instance().set(QLatin1Char('C'), m_root);
        setDiscDrives();
        QDir::setCurrent(m_dovo);
        kaldor::Dialogs::setHandler([this](const kaldor::Dialogs::Request& r) {
            boxes << r.id;
            return kaldor::Dialogs::Reply();
        });
        Cd_AllCloseHandle();
        setAppSettings(nullptr);
        qem::resetLibraryState();
    }

    ~DemoInstall()
    {
        Cd_AllCloseHandle();
        qem::resetLibraryState();
        setAppSettings(nullptr);
        kaldor::Dialogs::clearHandler();
        QDir::setCurrent(m_previous);
        kaldor::DriveTable::instance().reload();
    }

    // Replaces DOZIRO.INI (and forgets the libraries' settings object).
    void ini(const QByteArray& content)
    {
        QFile f(m_dovo + QStringLiteral("/DOZIRO.INI"));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(content);
        f.close();
        Cd_AllCloseHandle();
        setAppSettings(nullptr);
        qem::resetLibraryState();
    }

    // Replaces a text of DOZIRO.INI (as ini() does the whole file).
    void editIni(const QByteArray& from, const QByteArray& to)
    {
        QFile f(m_dovo + QStringLiteral("/DOZIRO.INI"));
        QByteArray content = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        f.close();
        ini(content.replace(from, to));
    }

    // A path below drive C:.
    QString path(const QString& relative) const { return m_root + QLatin1Char('/') + relative; }

    // The discs that the installation's drives.ini names (the overseas
    // package reads its data set from one), folders relative to the
    // program folder.
    void setDiscDrives()
    {
        QFile f(m_dovo + QStringLiteral("/drives.ini"));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine()).trimmed();
            if (line.size() > 2 && line.at(1) == QLatin1Char('='))
                kaldor::DriveTable::instance().set(line.at(0), QDir(m_dovo).absoluteFilePath(line.mid(2)),
                                                   kaldor::DriveKind::Cdrom);
        }
    }
    const QString& dovo() const { return m_dovo; }

    bool ok = false;
    QStringList boxes;

private:
    QTemporaryDir m_tmp;
    QString m_previous;
    QString m_root;
    QString m_dovo;
};

// The error record's code (read and emptied).
inline int errorCode()
{
    int detail = 0;
    QString source, text;
    return QEM_GetErrorStatus(&detail, &source, &text);
}
