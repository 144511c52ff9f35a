// The settings program's fixture with the helpers of these tests: stand-in
// programs of the program folder that record their arguments, golden files
// and the menu items of the front screen.
#pragma once

#include "SetupFixture.h"

#include "Codec.h"

#include <QKeyEvent>

class FilesFixture : public SetupFixture {
protected:
    // Question boxes are answered "Yes" (with answerNo set "No"), the
    // other boxes Ok; every box is recorded in boxes.
    void SetUp() override
    {
        SetupFixture::SetUp();
        kaldor::Dialogs::setHandler([this](const kaldor::Dialogs::Request& r) {
            boxes << r.id + QLatin1Char(':') + r.text;
            kaldor::Dialogs::Reply reply;
            reply.answer = r.kind != kaldor::Dialogs::Kind::Question ? kaldor::Dialogs::Answer::Ok
                           : answerNo                                ? kaldor::Dialogs::Answer::No
                                                                     : kaldor::Dialogs::Answer::Yes;
            return reply;
        });
    }
    bool answerNo = false;

    // A program of the program folder that records its arguments, one a
    // line, in "../log/<name>.args" and ends with the status.
    void standIn(const QString& name, int status = 0)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"$(dirname \"$0\")/../log/" + name.toUtf8()
                + ".args\"\nexit " + QByteArray::number(status) + "\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList argsOf(const QString& name) const
    {
        const QByteArray bytes = read(QStringLiteral("../log/") + name + QStringLiteral(".args"));
        return bytes.isEmpty() ? QStringList() : QString::fromUtf8(bytes).trimmed().split(QLatin1Char('\n'));
    }
    static QByteArray golden(const char* name)
    {
        QFile f(QStringLiteral(KALDOR_TEST_DATA_DIR "/qemsetup_files/") + QLatin1String(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing golden file)");
    }
    // Compares with the golden file; the bytes written go beside the build
    // for a look when they differ.
    static void expectGolden(const char* name, const QByteArray& bytes)
    {
        const QByteArray expected = golden(name);
        if (expected != bytes) {
            QFile actual(QStringLiteral(KALDOR_BINARY_DIR "/tests/") + QLatin1String(name) + QStringLiteral(".actual"));
            if (actual.open(QIODevice::WriteOnly))
                actual.write(bytes);
        }
        EXPECT_EQ(expected, bytes) << name;
    }
    QAction* menuItem(int menu, const QString& text) const
    {
        if (QMenu* m = front()->getMenuBar()->popup(menu))
            for (QAction* a : m->actions())
                if (a->text() == text)
                    return a;
        return nullptr;
    }
    // Typed text of any script, one key event a character (QTest's key
    // clicks take ASCII only).
    static void typeText(QWidget* target, const QString& text)
    {
        target->setFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
        }
    }
    void key(Qt::Key k, QWidget* target = nullptr)
    {
        QTest::keyClick(target ? target : front()->form(), k);
        settle();
    }
};
