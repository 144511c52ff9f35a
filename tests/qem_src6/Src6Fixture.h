// A small installation for qem_src6: the fixture of the part-name tests
// (stand-alone, area 1, data set A1 on D:) with a second data set A2 and
// writers of the files this library reads.
#pragma once

#include "CatalogueFixture.h"

#include "qem_src6.h"

#include <QtGlobal>

class Src6Fixture : public CatalogueFixture {
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        writeIni(QStringLiteral("02"), QStringLiteral("A2=,D,HD,20240101\n"));
        fx.file(QStringLiteral("D:/kaldor/qemdata/EU/A2/cdinfo.ini"));
        qputenv("KALDOR_TODAY", "20240615");
        qem6::setRequestedPartNumbers({});
    }
    void TearDown() override
    {
        qunsetenv("KALDOR_TODAY");
        CatalogueFixture::TearDown();
    }

    // F015: part number, distributor code, substitute, quantity, date, kind.
    static QByteArray substitute(const QString& partNo, const QString& code, const QString& sub, const QString& qty,
                                 const QString& date, const QString& kind)
    {
        return rec(41, {{0, partNo}, {12, code}, {17, sub}, {29, qty}, {31, date}, {39, kind}});
    }
    // F016: part number, distributor number, procurement part, start, end.
    static QByteArray procurement(const QString& partNo, const QString& number, const QString& part,
                                  const QString& start, const QString& end)
    {
        return rec(43, {{0, partNo}, {12, number}, {15, part}, {27, start}, {35, end}});
    }
    static QByteArray colour(const QString& partNo, const QString& text) { return rec(37, {{0, partNo}, {12, text}}); }
    static QByteArray figure(const QString& partNo, const QString& code, const QString& figureNo)
    {
        return rec(22, {{0, partNo}, {12, code}, {18, figureNo}});
    }
    // F001: car name, catalogue code, CD number, hidden flag.
    static QByteArray catalogue(const QString& code, const QString& carName, const QString& cd, bool hidden = false)
    {
        return rec(110, {{0, "001"}, {3, carName}, {23, code}, {91, cd}, {99, hidden ? "1" : "0"}});
    }
    // A main record of F035.
    static QByteArray part(const QString& code, const QString& partNo, const QString& qty = QStringLiteral("01"),
                           const QString& from = QStringLiteral("202001"), const QString& to = QStringLiteral("999999"),
                           char flag = ' ')
    {
        return rec(122, {{0, code}, {10, partNo}, {22, qty}, {24, from}, {30, to}, {36, "1"}, {121, QString(QLatin1Char(flag))}});
    }
    // A text record of F035 (text kind '1' first text, '2' second).
    static QByteArray partText(const QString& code, char textKind, const QString& text)
    {
        return rec(122, {{0, code}, {24, "202001"}, {30, "999999"}, {36, "2"}, {37, QString(QLatin1Char(textKind))}, {40, text}});
    }

    void substitutes(const QList<QByteArray>& r) { table(dataFile("DAIHIN.DAT"), r, 41, 0, 12); }
    void procurements(const QList<QByteArray>& r) { table(dataFile("CHOHIN.DAT"), r, 43, 0, 12); }
    void colours(const QList<QByteArray>& r) { table(dataFile("HINCLR.DAT"), r, 37, 0, 12); }
    void figures(const QString& cat, const QList<QByteArray>& r) { table(catalogueFile(cat, "FGI"), r, 22, 0, 12); }
    void parts(const QString& cat, const QList<QByteArray>& r) { table(catalogueFile(cat, "HNB"), r, 122, 0, 6); }
    void catalogues(const QList<QByteArray>& r) { table(dataFile("SHAMEI.DAT"), r, 110, 23, 6); }
    void names(const QList<QByteArray>& r) { table(dataFile("HINMEI02.DAT"), r, 66, 0, 6); }
};
