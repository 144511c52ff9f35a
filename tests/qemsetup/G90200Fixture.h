// The data set-up screen G90200 with fake CDs: folders mapped as drive
// letters that hold cdinfo.ini and the data a CD brings.
#pragma once

#include "G90200Ctrl.h"

#include "SetupFixture.h"

#include "MiscUtil.h"
#include "SpecialTableHandler.h"
#include "Table2.h"

#include <QListWidget>
#include <QMap>


// Gives the tests of the set-up screen a small machine to work on: drive C: is the test root and
// drive D: a folder that plays the CD. A test writes DOZIRO.INI, inserts a CD and adds its files,
// then drives the screen with real mouse clicks. Message boxes never wait for a user: the handler
// records each one and answers it from the answers map or with a default. Results are read back
// from the tables, the data folder, the settings file and the recorded boxes.
class G90200Test : public SetupFixture {
protected:
    void SetUp() override
    {
        SetupFixture::SetUp();
        cd = root + QStringLiteral("/cd");
        QDir().mkpath(cd);
        qputenv("KALDOR_DRIVES", ("C=" + root + ";D=" + cd + ";DType=cdrom").toUtf8());
        kaldor::setProgramDir(prog);
        kaldor::Dialogs::setHandler([this](const kaldor::Dialogs::Request& r) {
            boxes << r.id + QLatin1Char(':') + r.text;
            // Runs while the box is being answered and before answers is read, so it can still
            // change the reply to this very box.
            if (onBox)
                onBox(r.id);
            kaldor::Dialogs::Reply reply;
            const bool question = r.kind == kaldor::Dialogs::Kind::Question;
            // An entry under the box id wins; otherwise a question gets Yes and other kinds get
            // Ok.
            reply.answer = answers.contains(r.id) ? answers.value(r.id)
                           : question             ? kaldor::Dialogs::Answer::Yes
                                                  : kaldor::Dialogs::Answer::Ok;
            return reply;
        });
    }
    void TearDown() override
    {
        // The hooks are static and would outlive this fixture, so they are cleared before the next
        // test can meet them.
        MiscUtil::setFolderCopyHook(nullptr);
        G90200Ctrl::setFreeSpaceHook(nullptr);
        SetupFixture::TearDown();
    }

    // DOZIRO.INI: a domestic stand-alone installation on the area 日本.
    void ini(const QByteArray& datasets, const QByteArray& envExtra = QByteArray())
    {
        // envExtra lands inside [ENVSET] and must end with a line feed, or the [GUI] header would
        // stick to it. Keys at the start of datasets still belong to [GUI] until a section header
        // of their own.
        write(QStringLiteral("DOZIRO.INI"), "[ENVSET]\nPkgKBN=0\nSystemENV=1\nSystemKBN=0\nCDAreaVer=04\nDestKBN=0\n"
                                            "ScreenLANG=02\n" + envExtra + "[GUI]\nCDDate_PlusCount=3\n" + datasets);
    }
    // The CD in drive D: (emptied first).
    void insertCd(const char* code, const char* destination, const char* date)
    {
        // Whatever lay on the previous CD is gone after this, so cdFile() calls must follow
        // insertCd().
        kaldor::removeTree(cd);
        QDir().mkpath(cd);
        cdFile("cdinfo.ini", QByteArray("[CD_label]\nCdNo=") + code + "\nDestination=" + destination + "\nDate=" + date
                                 + "\n");
    }
    void cdFile(const QString& rel, const QByteArray& content) { writeAt(cd + QLatin1Char('/') + rel, content); }
    static void writeAt(const QString& file, const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    static QByteArray readAt(const QString& file)
    {
        QFile f(file);
        // The marker text lets a comparison tell a file that cannot be opened from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    QString data(const QString& rel) const { return root + QStringLiteral("/kaldor/qemdata/") + rel; }
    QString datasetValue(const char* section, const char* key) const
    {
        const CEnvSettings file(path(QStringLiteral("DOZIRO.INI")));
        // getValue() takes the key first and then the section, the reverse of this helper.
        return file.getValue(QLatin1String(key), QLatin1String(section));
    }

    Table2* table(const char* name) const { return widget<Table2>(name); }
    QStringList column(const char* name, int col) const
    {
        QStringList out;
        Table2* t = table(name);
        // A table that is not found gives an empty list instead of a crash.
        for (int r = 0; t && r < t->numRows(); ++r)
            out << t->text(r, col);
        return out;
    }
    void clickRow(const char* name, int row)
    {
        Table2* t = table(name);
        // The click goes to the middle of the row's first cell, in viewport coordinates; that cell
        // needs an item and must be scrolled into view.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualItemRect(t->item(row, 0)).center());
    }
    bool selected(const char* name, int row) const
    {
        Table2* t = table(name);
        // Asks the table's handler, not Qt's own item selection.
        return ctrl()->getSpecialTableHandler(t)->isSelected(row);
    }
    void chooseArea(const char* list, int row)
    {
        auto* l = widget<QListWidget>(list);
        QTest::mouseClick(l->viewport(), Qt::LeftButton, Qt::NoModifier, l->visualItemRect(l->item(row)).center());
    }
    void pressKey(int k) { QTest::mouseClick(front()->getButtonBar()->getButton(k), Qt::LeftButton); }
    // The ids of the boxes shown, "MB902003 MB902102".
    std::string boxIds() const
    {
        QStringList out;
        for (const QString& b : boxes)
            out << b.section(QLatin1Char(':'), 0, 0);
        return out.join(QLatin1Char(' ')).toStdString();
    }

    QString cd;
    QMap<QString, kaldor::Dialogs::Answer> answers;
    // Optional; while it is empty the handler skips it.
    std::function<void(const QString&)> onBox;
};
