// Saved-data tests: a temporary installation tree whose program folder is
// the working folder (so "../SAVE/", "../TEMP/" and "../HOZON/" lie
// beside it), a fixed clock, and the golden files of tests/data/records/.
#pragma once

#include "../common/TreeFixture.h"

#include "G501310Record.h"
#include "PartNoInfo.h"

#include <Codec.h>

#include <QDir>
#include <QFile>
#include <QString>

#include <cstring>


class RecordsFixture : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        qputenv("KALDOR_NOW", "20240615103000");
        for (const char* d : {"SAVE", "TEMP", "HOZON"})
            QDir().mkpath(root + "/kaldor/" + d);
    }
    void TearDown() override
    {
        qunsetenv("KALDOR_NOW");
        TreeFixture::TearDown();
    }

    QString folder(const char* name) const { return root + "/kaldor/" + name + "/"; }

    // Compares bytes with tests/data/records/<name>; with
    // KALDOR_UPDATE_GOLDEN=1 the golden file is written instead.
    static void expectGolden(const QByteArray& got, const QString& name)
    {
        const QString path = QStringLiteral(KALDOR_TEST_DATA_DIR "/records/") + name;
        if (qEnvironmentVariableIntValue("KALDOR_UPDATE_GOLDEN") == 1) {
            write(path, got);
            return;
        }
        const QByteArray want = read(path);
        EXPECT_EQ(got.size(), want.size()) << name.toStdString();
        EXPECT_TRUE(got == want) << name.toStdString() << "\n got: " << got.toHex().toStdString()
                                 << "\nwant: " << want.toHex().toStdString();
    }

    // The vehicle values of a saved look-up.
    static SavedVehicleInfo sampleVehicle()
    {
        SavedVehicleInfo v;
        v.VIN = "JKAL0123456789012";
        v.FrameNoK = "KR1A";
        v.FrameNo = "123456 ";
        v.CatalogCD = "1201A1";
        v.CarName = QString::fromUtf8("アルファ            (202001-999999)");
        v.Model = "KR1A-ABC";
        v.Color = "A1B";
        v.Memo = QString::fromUtf8("お客様メモ");
        v.Year = "2021";
        v.Month = "04";
        v.Patern = "P1";
        v.TokuKbn = "0";
        return v;
    }

    // A record of the part-number file: blanks with code, part number and
    // the line kind '1'.
    static QEM_PartNoInfo part(const char* code, const char* partNo, const QString& name = QString(),
                               const char* quantity = "01", int kind = 1)
    {
        QEM_PartNoInfo p;
        std::memset(p.partRecord, ' ', sizeof p.partRecord);
        std::memcpy(p.partRecord, code, std::strlen(code));
        std::memcpy(p.partRecord + 10, partNo, std::strlen(partNo));
        std::memcpy(p.partRecord + 24, "202001999999", 12);
        p.partRecord[36] = '1';
        p.entryKind = kind;
        p.partName = name;
        p.quantity = QString::fromLatin1(quantity);
        return p;
    }

    // A dealer-parts record: flag at 20, part number at 21, name at 120.
    static QByteArray dealerRecord(const char* partNo, const QString& name)
    {
        QByteArray r(QEM_PartNoInfo::BraxiRecordBytes, ' ');
        r[20] = '1';
        r.replace(21, int(std::strlen(partNo)), partNo);
        const QByteArray n = kaldor::encode8(name);
        r.replace(120, n.size(), n);
        return r;
    }
};
