// The settings screens that bring files into an installation, on a
// temporary program folder: DOZIRO.INI of the test's own, the index maker
// of the build in the program folder, every box answered from a table and
// every file dialog from a queue.
#pragma once

#include "SetupFixture.h"

#include "PelApplication.h"

#include "QemException.h"

#include "Codec.h"

#include <QHash>
#include <QMap>
#include <QProcess>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

class FilesFixture : public SetupFixture {
protected:
    void SetUp() override
    {
        SetupFixture::SetUp();
        kaldor::Dialogs::setHandler([this](const kaldor::Dialogs::Request& r) {
            kaldor::Dialogs::Reply reply;
            if (r.kind == kaldor::Dialogs::Kind::OpenFile) {
                filters << r.filter;
                reply.path = files.isEmpty() ? QString() : files.takeFirst();
                reply.answer = reply.path.isEmpty() ? kaldor::Dialogs::Answer::Cancel : kaldor::Dialogs::Answer::Ok;
                return reply;
            }
            boxes << r.id;
            boxTexts << r.text;
            QList<kaldor::Dialogs::Answer>& queue = answers[r.id];
            // Unless the test says otherwise, every question is answered Yes.
            reply.answer = !queue.isEmpty() ? queue.takeFirst()
                           : r.kind == kaldor::Dialogs::Kind::Question ? kaldor::Dialogs::Answer::Yes
                                                                       : kaldor::Dialogs::Answer::Ok;
            return reply;
        });
    }

    // DOZIRO.INI: a stand-alone domestic installation (overseas with
    // PkgKBN=1) with the local-files and price-files folders and the
    // extra lines given.
    void writeIni(const QByteArray& extra = QByteArray(), const QByteArray& pkg = "0")
    {
        write(QStringLiteral("DOZIRO.INI"),
              "[ENVSET]\r\nSystemENV=1\r\nSystemKBN=1\r\nPkgKBN=" + pkg + "\r\nCDAreaVer=4\r\nScreenLANG=02\r\n"
              "DataLANG=02\r\nPattern=PAT1\r\n[DataFile]\r\nLocalFileDrv=C:/kaldor/LOCAL\r\nPriceFileDrv=C:/kaldor/PRICE\r\n"
                  + extra);
    }
    // The index maker of the build, in the program folder.
    void installIndexMaker()
    {
        ASSERT_TRUE(QFile::link(QStringLiteral(KALDOR_PROGRAM_DIR "/qem_mkidx"), path(QStringLiteral("qem_mkidx"))));
    }

    // A stand-in of the index maker in the program folder: a script with
    // that body (it gets the maker's five values).
    void installIndexMakerStandIn(const QByteArray& body)
    {
        QFile::remove(path(QStringLiteral("qem_mkidx")));
        write(QStringLiteral("qem_mkidx"), "#!/bin/sh\n" + body + "\n");
        QFile::setPermissions(path(QStringLiteral("qem_mkidx")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Every file of the folder, hidden ones too, with its bytes.
    static QMap<QString, QByteArray> filesOf(const QString& folder)
    {
        QMap<QString, QByteArray> out;
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
            out.insert(name, readFile(folder + QLatin1Char('/') + name));
        return out;
    }

    QString local(const QString& name) const { return path(QStringLiteral("../LOCAL/") + name); }
    QString price(const QString& name) const { return path(QStringLiteral("../PRICE/") + name); }
    void writeFile(const QString& file, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    static QByteArray readFile(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray sjis(const QString& text) { return kaldor::toSjis(text); }

    void pressKey(int key) { QTest::mouseClick(front()->getButtonBar()->getButton(key), Qt::LeftButton); }
    void click(const char* name)
    {
        auto* b = widget<QAbstractButton>(name);
        ASSERT_NE(b, nullptr) << name;
        // Check boxes and radio buttons take a click on their indicator.
        const bool indicator = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier,
                          indicator ? QPoint(8, b->height() / 2) : b->rect().center());
    }
    // Chooses the kind and the source file through the browse button.
    void choose(const char* kind, const QString& file)
    {
        click(kind);
        files << file;
        click("BT001");
    }
    // The code of the program error that the action ends the program
    // with, 0 when none.
    static int programErrorOf(const std::function<void()>& action)
    {
        if (loopStatusAfter(action) != 1)
            return 0;
        try {
            static_cast<PelApplication*>(qApp)->rethrowPendingException();
        } catch (const QEM_Exception& e) {
            return e.getCode();
        }
        return 0;
    }

    // The records of a key range as the data-file engine finds them through
    // the index (cdsearch), one a line.
    static QByteArray engineRecords(const QString& master, const QString& index, int recordLength, int keyLength,
                                    const QByteArray& from, const QByteArray& to)
    {
        QProcess p;
        p.start(QStringLiteral(KALDOR_PROGRAM_DIR "/cdsearch"),
                {QStringLiteral("--data"), master, QStringLiteral("--index"), index, QStringLiteral("--reclen"),
                 QString::number(recordLength), QStringLiteral("--keyoff"), QStringLiteral("0"),
                 QStringLiteral("--keylen"), QString::number(keyLength), QStringLiteral("--from"),
                 QString::fromLatin1(from), QStringLiteral("--to"), QString::fromLatin1(to), QStringLiteral("--raw")});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return "engine failed: " + p.readAllStandardError();
        return p.readAllStandardOutput();
    }

    QHash<QString, QList<kaldor::Dialogs::Answer>> answers;
    QStringList boxTexts;   // the text of each box, as boxes
    QStringList files;
    QStringList filters;
};

using Answer = kaldor::Dialogs::Answer;
