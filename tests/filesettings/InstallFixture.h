// A throw-away installation tree for the data-file table's tests: drive C:
// is the installation root, the program folder <root>/kaldor/dovo is the
// working folder, further drives are folders of their own. DOZIRO.INI and
// the catalogue files are written by the tests themselves.
#pragma once

#include "AppSettings.h"
#include "FileSettings.h"

#include <Codec.h>
#include <Dialogs.h>
#include <Paths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// How a failed check prints a QString (one definition for every test).
#include "../platform/QtPrint.h"

class InstallFixture {
public:
    InstallFixture()
    {
        m_previous = QDir::currentPath();
        m_root = m_tmp.path() + QStringLiteral("/C");
        m_dovo = m_root + QStringLiteral("/kaldor/dovo");
        QDir().mkpath(m_dovo);
        kaldor::DriveTable::instance().clear();
        kaldor::DriveTable::instance().set(QLatin1Char('C'), m_root);
        QDir::setCurrent(m_dovo);
        // The message texts of the boxes.
        QDir().mkpath(m_dovo + QStringLiteral("/translations"));
        for (const char* name : {"pelkora_01.ini", "pelkora_02.ini"})
            QFile::copy(QStringLiteral(KALDOR_SOURCE_DIR "/translations/") + QLatin1String(name),
                        m_dovo + QStringLiteral("/translations/") + QLatin1String(name));
        setAppSettings(nullptr);
        FileSettings::resetServerCache();
        kaldor::Dialogs::setHandler([this](const kaldor::Dialogs::Request& r) {
            boxes << r.id;
            texts << r.text;
            if (onBox)
                onBox(r);
            kaldor::Dialogs::Reply reply;
            reply.answer = answerYes ? kaldor::Dialogs::Answer::Yes : kaldor::Dialogs::Answer::No;
            return reply;
        });
    }

    ~InstallFixture()
    {
        kaldor::Dialogs::clearHandler();
        setAppSettings(nullptr);
        FileSettings::resetServerCache();
        QDir::setCurrent(m_previous);
        kaldor::DriveTable::instance().reload();
    }

    // A drive letter of its own (a folder beside C).
    QString drive(char letter, kaldor::DriveKind kind = kaldor::DriveKind::Fixed)
    {
        const QString folder = m_tmp.path() + QLatin1Char('/') + QLatin1Char(letter);
        QDir().mkpath(folder);
        kaldor::DriveTable::instance().set(QLatin1Char(letter), folder, kind);
        return folder;
    }

    // Writes a file at a path in the system's form ("D:/kaldor/...",
    // "../qemdata/..."), creating its folders; a path ending in "/" makes a folder.
    void file(const QString& path, const QByteArray& content = QByteArray("x"))
    {
        const QString real = kaldor::resolvePath(path);
        if (path.endsWith(QLatin1Char('/'))) {
            QDir().mkpath(real);
            return;
        }
        QDir().mkpath(QFileInfo(real).path());
        QFile f(real);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << real.toStdString();
        f.write(content);
    }

    void text(const QString& path, const QString& content) { file(path, kaldor::encode8(content)); }

    // DOZIRO.INI of the program folder.
    void ini(const QString& content) { text(QStringLiteral("./DOZIRO.INI"), content); }

    // A data disc in drive letter: cdinfo.ini and, for A1, its DOVO folder.
    void disc(char letter, const QString& component, const QString& destination, const QString& date)
    {
        const QString root = QString(QLatin1Char(letter)) + QStringLiteral(":/");
        text(root + QStringLiteral("cdinfo.ini"),
             QStringLiteral("[CD_label]\nDestination=%1\nCdNo=%2\nDate=%3\n").arg(destination, component, date));
        if (component == QLatin1String("A1"))
            file(root + QStringLiteral("DOVO/"));
    }

    const QString& root() const { return m_root; }
    const QString& dovo() const { return m_dovo; }

    QStringList boxes;   // ids of the boxes shown
    QStringList texts;   // their texts
    bool answerYes = false;
    std::function<void(const kaldor::Dialogs::Request&)> onBox;

private:
    QTemporaryDir m_tmp;
    QString m_previous;
    QString m_root;
    QString m_dovo;
};
