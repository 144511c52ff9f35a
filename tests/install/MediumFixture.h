// An installation medium in a temporary folder (the working folder) and
// target drives of the drive table: C: and D: fixed, N: a network drive
// (the server), A: a floppy drive without a disk, E: a set-up medium.
#pragma once

#include "../common/TreeFixture.h"

#include "CheckEnv.h"
#include "InstInf.h"
#include "InstUtil.h"

#include <QCoreApplication>
#include <QEvent>
#include <QList>

// Collects the custom events the worker threads post.
class EventSink : public QObject {
public:
    QList<int> types;
    QStringList texts;
    bool event(QEvent* e) override
    {
        if (e->type() >= QEvent::User) {
            types.append(e->type());
            const auto* t = dynamic_cast<const inst::InstEvent*>(e);
            texts.append(t && t->hasText() ? t->text() : QString());
            return true;
        }
        return QObject::event(e);
    }
};

class MediumFixture : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        qputenv("KALDOR_NOW", "20261217101112");
        medium = root + "/medium";
        c = root + "/c";
        d = root + "/d";
        n = root + "/n";
        e = root + "/e";
        for (const QString& f : {medium, c, d, n, e})
            QDir().mkpath(f);
        auto& table = kaldor::DriveTable::instance();
        table.clear();
        table.set('A', root + "/nofloppy", kaldor::DriveKind::Removable);
        table.set('C', c);
        table.set('D', d);
        table.set('E', e, kaldor::DriveKind::Cdrom);
        table.set('N', n, kaldor::DriveKind::Remote);
        QDir::setCurrent(medium);
        CInstInf::destroy();
    }
    void TearDown() override
    {
        CInstInf::destroy();
        CCheckEnv::setFreeSpaceQuery({});
        qunsetenv("KALDOR_NOW");
        TreeFixture::TearDown();
        kaldor::DriveTable::instance().reload();
    }
    // install.ini and the medium's environment file (PkgKBN=0 domestic, 1 overseas).
    void writeMedium(const QByteArray& installIni, bool domestic = true)
    {
        write(medium + "/install.ini", installIni);
        write(medium + "/qemsys/dovo/DOZIRO.INI",
              QByteArray("[ENVSET]\nPkgKBN=") + (domestic ? "0" : "1") + "\nSystemKBN=0\nSystemENV=0\nServerDrive=\n");
    }
    void mediumFile(const QString& path, const QByteArray& bytes) { write(medium + "/qemsys/" + path, bytes); }

    QString medium, c, d, n, e;
};
