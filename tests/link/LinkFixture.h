// A temporary installation tree as the working folder, the link-order
// lines emptied before and after each test, and helpers that fill them.
#pragma once

#include "../common/FixedToday.h"
#include "../common/TreeFixture.h"

#include "CommonData.h"
#include "MiscUtil.h"

#include "Codec.h"

#include <QStringList>

// Gives link tests a clean shared state: the link-order lines sit in the one CommonData object, so
// whatever a test adds stays there until it is cleared. Tests fill the lines through addLine,
// addLines and addVehicle, run the code that writes link files, then compare the output with
// golden. Part lines and vehicles are parallel lists, where entries at the same index belong
// together.
class LinkFixture : public TreeFixture {
protected:
    void SetUp() override
    {
        // The base set-up must run first, because the WORK path is built from prog.
        TreeFixture::SetUp();
        QDir().mkpath(prog + QStringLiteral("/../WORK"));
        clearLinkLines();
    }
    void TearDown() override
    {
        clearLinkLines();
        // The start mode is set through a static call and would otherwise carry over into the next
        // test.
        MiscUtil::setStartMode(0);
        TreeFixture::TearDown();
    }

    static CommonData& data() { return *CommonData::instance(); }

    // The dates of the link files and the golden files.
    FixedToday today{"20250314"};

    static void clearLinkLines()
    {
        CommonData& d = data();
        // A list missing here would keep its entries into the next case and shift the indexes of
        // its parallel lists.
        for (QStringList* l : {&d.linkModelCodes, &d.linkGroupKeys, &d.linkPartNumbers, &d.linkPartKinds,
                               &d.linkQuantities, &d.linkPrices, &d.linkPartNameCodes, &d.linkPartNames,
                               &d.linkPartTexts1, &d.linkPartTexts2, &d.linkMemos, &d.linkVins, &d.linkFrameNos,
                               &d.linkYearMonths, &d.linkCatalogCodes, &d.linkColorCodes, &d.linkTrimCodes,
                               &d.linkCarNames, &d.linkModelCodeLines, &d.linkDesignationLines,
                               &d.linkFrameSerialLines, &d.linkRegistrationLines, &d.linkColourLines,
                               &d.linkTrimLines, &d.linkPartNameLines, &d.linkPartQuantityLines})
            l->clear();
        d.linkFirstModelCode.clear();
        d.linkCallKind.clear();
        d.linkDataPending = false;
    }

    // Filled by position from brace lists, so the member order matters; omitted trailing members
    // become empty strings, not null pointers.
    struct Line {
        const char* key;
        const char* model;
        const char* kind;
        const char* partNo;
        const char* qty;
        const char* code = "";
        const char* name = "";
        const char* price = "";
        const char* text1 = "";
    };
    // Appends one entry to each of ten lists, even for empty values, so that they stay equally
    // long.
    static void addLine(const Line& l)
    {
        CommonData& d = data();
        d.linkGroupKeys << QString::fromUtf8(l.key);
        d.linkModelCodes << QString::fromUtf8(l.model);
        d.linkPartKinds << QString::fromUtf8(l.kind);
        d.linkPartNumbers << QString::fromUtf8(l.partNo);
        d.linkQuantities << QString::fromUtf8(l.qty);
        d.linkPartNameCodes << QString::fromUtf8(l.code);
        d.linkPartNames << QString::fromUtf8(l.name);
        d.linkPrices << QString::fromUtf8(l.price);
        d.linkPartTexts1 << QString::fromUtf8(l.text1);
        d.linkPartTexts2 << QString();
    }
    // n lines of one page, part numbers P0001 ...
    static void addLines(int page, int n, const char* model = "MODEL")
    {
        const QByteArray key = QByteArray::number(page).rightJustified(3, '0');
        for (int i = 0; i < n; ++i) {
            // Page 3 gives key 003 and numbers from P3000; more than 1000 lines would run into the
            // next page's numbers.
            const QByteArray partNo = "P" + QByteArray::number(page * 1000 + i).rightJustified(4, '0');
            addLine({key.constData(), model, " ", partNo.constData(), "1"});
        }
    }
    struct Vehicle {
        const char* memo;
        const char* vin;
        const char* frame;
        const char* yearMonth;
        const char* catalog = "";
        const char* carName = "";
        const char* colour = "";
        const char* trim = "";
        const char* model = "";
    };
    // A vehicle entry; with withModel the vehicle's model code as well
    // (the pattern export keeps model codes per vehicle).
    static void addVehicle(const Vehicle& v, bool withModel = false)
    {
        CommonData& d = data();
        d.linkMemos << QString::fromUtf8(v.memo);
        d.linkVins << QString::fromUtf8(v.vin);
        d.linkFrameNos << QString::fromUtf8(v.frame);
        d.linkYearMonths << QString::fromUtf8(v.yearMonth);
        d.linkCatalogCodes << QString::fromUtf8(v.catalog);
        d.linkCarNames << QString::fromUtf8(v.carName);
        d.linkColorCodes << QString::fromUtf8(v.colour);
        d.linkTrimCodes << QString::fromUtf8(v.trim);
        // addLine appends to this same list, so using both in one test mixes model codes per
        // vehicle with those per line.
        if (withModel)
            d.linkModelCodes << QString::fromUtf8(v.model);
    }

    // Only builds the path; the file need not exist.
    QString work(const char* name) const { return prog + QStringLiteral("/../WORK/") + QLatin1String(name); }

    // The golden file under tests/data/link/; with KALDOR_WRITE_GOLDEN set
    // it is first written from the actual content.
    static QByteArray golden(const char* name, const QByteArray& actual)
    {
        QFile f(QStringLiteral(KALDOR_TEST_DATA_DIR "/link/") + QLatin1String(name));
        // An empty variable counts as unset. When set, a comparison with the result passes
        // trivially, as the content just written is read back.
        if (!qEnvironmentVariableIsEmpty("KALDOR_WRITE_GOLDEN") && f.open(QIODevice::WriteOnly)) {
            f.write(actual);
            f.close();
        }
        // The marker text makes a missing file fail the comparison visibly, even when the actual
        // content is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing golden file>");
    }
};
