// A small stand-alone installation for the price, abbreviation and
// first-generation look-ups: area 1 (EU), data language 02, data set A1 on
// the hard-disk drive D:, price files and local parts on drive E:. The
// catalogue files are written by the tests with the catalogue writer.
//
//   dataFile("KAKAKU.DAT")            D:/kaldor/qemdata/EU/KAKAKU.DAT
//   catalogueFile("FG00001", "HNB")   D:/kaldor/qemdata/EU/FG00001/HNBFG000.DAT
//   driveFile("PRICE3.D")             E:/PRICE3.D
#pragma once

#include "InstallFixture.h"

#include "CatWriter.h"
#include "QemLookup.h"
#include "qem_src0.h"

#include <Codec.h>
#include <Paths.h>

#include <initializer_list>
#include <utility>

class DataFixture : public ::testing::Test {
public:
    // A record of length bytes: blanks with the texts (Shift-JIS) at their offsets.
    static QByteArray rec(int length, std::initializer_list<std::pair<int, QString>> fields)
    {
        kaldor::catw::RecordBuilder b(length);
        for (const auto& f : fields)
            b.put(f.first, kaldor::toSjis(f.second));
        return b.bytes();
    }

protected:
    using Layout = kaldor::catw::Layout;

    void SetUp() override
    {
        qem::resetLibraryState();
        fx.drive('D');
        fx.drive('E');
        writeIni();
        fx.file(QStringLiteral("D:/kaldor/qemdata/EU/A1/cdinfo.ini"));
    }
    void TearDown() override
    {
        QEM_AllCloseHandle();
        qem::resetLibraryState();
    }

    void writeIni(const QString& dataFile = QStringLiteral("PriceFileDrv=E:\nLocalFileDrv=E:\n"))
    {
        fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nSystemKBN=2\nCDAreaVer=1\nDataLANG=02\nScreenLANG=02\n"
                              "[DataFile]\n%1"
                              "[DatasetSA01]\nA1=,D,HD,20240101\n")
                   .arg(dataFile));
        qem::resetLibraryState();
    }

    static QString dataFile(const QString& name) { return QStringLiteral("D:/kaldor/qemdata/EU/") + name; }
    static QString catalogueFile(const QString& catalogue, const QString& prefix)
    {
        return dataFile(catalogue + QLatin1Char('/') + prefix + catalogue.left(5) + QStringLiteral(".DAT"));
    }
    static QString driveFile(const QString& name) { return QStringLiteral("E:/") + name; }
    // "X.DAT" / "X.D" -> "X.IA".
    static QString stemOf(const QString& data) { return data.left(data.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".IA"); }

    // Data file and its qem_dbl index ('B', sorted by the writer).
    void table(const QString& data, const QList<QByteArray>& records, int recordLength, int keyOffset,
               int keyLength, char keyType = 'c')
    {
        const QString real = kaldor::resolvePath(data);
        fx.file(data.left(data.lastIndexOf(QLatin1Char('/')) + 1));
        Layout layout;
        layout.recordLength = recordLength;
        layout.keyOffset = keyOffset;
        layout.keyLength = keyLength;
        layout.keyType = keyType;
        QString error;
        ASSERT_TRUE(kaldor::catw::writeTable(kaldor::catw::Form::Dbl, data, stemOf(data), records, layout,
                                             kaldor::catw::IndexOptions(), &error))
            << error.toStdString();
    }

    // Reads and clears the error record.
    static int errorCode()
    {
        int detail = 0;
        QString source, text;
        return QEM_GetErrorStatus(&detail, &source, &text);
    }

    InstallFixture fx;
};
