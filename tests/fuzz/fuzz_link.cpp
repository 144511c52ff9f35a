// The dealer link files on any content: SYARYO.DAT and RENKEI.FIL as kmain
// reads them at its start, and a link pattern (.pat) read as the pattern
// export reads it and exported for a few link-order lines.
#include "FuzzSupport.h"

#include "CommonData.h"
#include "EnvSettings.h"
#include "LinkRecords.h"

#include "Codec.h"

#include <QApplication>

namespace {

void fillLinkLines(CommonData& d)
{
    if (!d.linkGroupKeys.isEmpty())
        return;
    const char* const pages[] = {"001", "001", "002"};
    for (int i = 0; i < 3; ++i) {
        d.linkGroupKeys << QLatin1String(pages[i]);
        d.linkModelCodes << QStringLiteral("MODEL-%1").arg(i);
        d.linkPartKinds << (i == 1 ? QStringLiteral("*") : QStringLiteral(" "));
        d.linkPartNumbers << QStringLiteral("0890%1-12345").arg(i);
        d.linkQuantities << QString::number(i + 1);
        d.linkPartNameCodes << QStringLiteral("0890%1").arg(i);
        d.linkPartNames << QStringLiteral("部品名 %1").arg(i);
        d.linkPrices << QStringLiteral("1200");
        d.linkPartTexts1 << QStringLiteral("テキスト");
        d.linkPartTexts2 << QString();
    }
    for (int v = 0; v < 2; ++v) {
        d.linkMemos << QStringLiteral("memo \"%1\", x").arg(v);
        d.linkVins << QStringLiteral("VIN0000000000000%1").arg(v);
        d.linkFrameNos << QStringLiteral("ABC1234-567890%1").arg(v);
        d.linkYearMonths << QStringLiteral("20243");
        d.linkCatalogCodes << QStringLiteral("CAT01");
        d.linkCarNames << QStringLiteral("車名");
        d.linkColorCodes << QStringLiteral("NH1");
        d.linkTrimCodes << QStringLiteral("TR01");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_link";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    const QString prog = fuzz::programFolder();
    const QByteArray input = fuzz::bytes(data, size);

    // SYARYO.DAT and RENKEI.FIL: the first 1024 bytes, the first line of them.
    const QByteArray head = input.left(1024);
    linkfiles::parseSyaryo(head);
    linkfiles::parseRenkei(kaldor::decode8(linkfiles::firstLine(head, 1024)));

    // The pattern.
    const QString path = prog + QStringLiteral("/../SAVE/FUZZ.pat");
    fuzz::put(path, input);
    CEnvSettings settings(QStringLiteral("../SAVE/FUZZ.pat"));
    linkfiles::Pattern pattern;
    if (!linkfiles::readPattern(settings, &pattern, nullptr))
        return 0;   // refused as the export refuses it
    pattern.exportPath();
    linkfiles::isPlainPatternName(pattern.fileName);
    CommonData& d = *CommonData::instance();
    fillLinkLines(d);
    kaldor::encode8(linkfiles::patternExportText(d, pattern));
    return 0;
}
