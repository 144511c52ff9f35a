// A small installation for the part-name, part-number and dealer-parts
// look-ups: stand-alone, area 1 (EU), data language 02, data set A1 on the
// hard-disk drive D:. Catalogue files are written by the tests with the
// catalogue writer in the engines' forms:
//
//   dataFile("HINMEI02.DAT")          D:/kaldor/qemdata/EU/HINMEI02.DAT
//   catalogueFile("ABCDEFG", "HNB")   D:/kaldor/qemdata/EU/ABCDEFG/HNBABCDE.DAT
//   braxiFile()                       C:/kaldor/braxi/BRAXI.DAT (no S1 data set)
#pragma once

#include "InstallFixture.h"

#include "CatWriter.h"
#include "QemLookup.h"
#include "qem_src0.h"

#include <Codec.h>
#include <Paths.h>

#include <QDir>
#include <QFileInfo>

#include <initializer_list>
#include <utility>

class CatalogueFixture : public ::testing::Test {
protected:
    using Form = kaldor::catw::Form;
    using Layout = kaldor::catw::Layout;

    void SetUp() override
    {
        qem::resetLibraryState();
        fx.drive('D');
        writeIni(QStringLiteral("02"));
        fx.file(QStringLiteral("D:/kaldor/qemdata/EU/A1/cdinfo.ini"));
    }
    void TearDown() override
    {
        QEM_AllCloseHandle();
        qem::resetLibraryState();
    }

    void writeIni(const QString& dataLanguage, const QString& extra = QString())
    {
        fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nSystemKBN=2\nCDAreaVer=1\nDataLANG=%1\nScreenLANG=02\n"
                              "[DatasetSA01]\nA1=,D,HD,20240101\n%2")
                   .arg(dataLanguage, extra));
    }

    static QString dataFolder() { return QStringLiteral("D:/kaldor/qemdata/EU/"); }
    static QString dataFile(const QString& name) { return dataFolder() + name; }
    // The file of a catalogue-based id: prefix + the first five characters
    // of the catalogue + ".DAT" in the catalogue's folder.
    static QString catalogueFile(const QString& catalogue, const QString& prefix)
    {
        return dataFolder() + catalogue + QLatin1Char('/') + prefix + catalogue.left(5) + QStringLiteral(".DAT");
    }
    static QString braxiFile() { return QStringLiteral("C:/kaldor/braxi/BRAXI.DAT"); }
    // "X.DAT" -> "X.IA".
    static QString stemOf(const QString& data) { return data.left(data.size() - 4) + QStringLiteral(".IA"); }

    // A record of length bytes: blanks with the texts (Shift-JIS) put at their offsets.
    static QByteArray rec(int length, std::initializer_list<std::pair<int, QString>> fields)
    {
        kaldor::catw::RecordBuilder b(length);
        for (const auto& f : fields)
            b.put(f.first, kaldor::toSjis(f.second));
        return b.bytes();
    }

    // Data file and index in the qem_dbl form ('B', sorted) or another.
    void table(const QString& data, const QList<QByteArray>& records, int recordLength, int keyOffset,
               int keyLength, Form form = Form::Dbl, char indexType = 'B', int perSector = 0)
    {
        mkFolderOf(data);
        Layout layout;
        layout.recordLength = recordLength;
        layout.keyOffset = keyOffset;
        layout.keyLength = keyLength;
        layout.indexType = indexType;
        kaldor::catw::IndexOptions options;
        options.entriesPerSector = perSector;
        QString error;
        QString stem = stemOf(data);
        if (data.endsWith(QLatin1String(".acd")))
            stem = data.left(data.size() - 4) + QStringLiteral(".IA");
        ASSERT_TRUE(kaldor::catw::writeTable(form, data, stem, records, layout, options, &error))
            << error.toStdString();
    }

    void mkFolderOf(const QString& path)
    {
        const int slash = path.lastIndexOf(QLatin1Char('/'));
        fx.file(path.left(slash + 1));
    }

    void removeData(const QString& data) { QFile::remove(kaldor::resolvePath(data)); }

    // Reads and clears the error record.
    static int errorCode()
    {
        int detail = 0;
        QString source, text;
        return QEM_GetErrorStatus(&detail, &source, &text);
    }

    InstallFixture fx;
};
