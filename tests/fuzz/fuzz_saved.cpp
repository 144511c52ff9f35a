// The files of saved look-ups on any content: the management file
// SAVEINF.WRK and its fields, the vehicle file (.swk) and the part-number
// file (.hwk). Part-number blocks that decode must encode to the same
// records again.
#include "FuzzSupport.h"

#include "G501310Record.h"
#include "SavedFiles.h"

#include <QCoreApplication>

// Writes the input as the management file and then as the vehicle file, reading each back and
// writing it again, and hands the raw bytes to the part-number decoder. Most results are dropped;
// a management line of the wrong length or a part-number list that changes in a round trip traps.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_saved";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    const QString prog = fuzz::programFolder();
    const QByteArray input = fuzz::bytes(data, size);
    const QString save = prog + QStringLiteral("/../SAVE");

    // SAVEINF.WRK
    const QString kanri = savedfiles::kanriPath(save);
    fuzz::put(kanri, input);
    bool opened = false;
    const QList<QByteArray> lines = savedfiles::readKanri(kanri, &opened);
    using namespace savedfiles;
    for (const QByteArray& line : lines) {
        // The fields are cut at fixed offsets, so each line read must have the full record length.
        if (line.size() != KanriLineBytes)
            __builtin_trap();
        kanriKey(line);
        kanriMemo(line, QByteArray());
        kanriMemo(line, QByteArrayLiteral("ISO-8859-1"));
        kanriField(line, KanriIdOffset, KanriIdBytes);
        kanriField(line, KanriVinOffset, KanriVinBytes);
        kanriField(line, KanriFrameOffset, KanriFrameBytes);
        kanriField(line, KanriDateOffset, KanriDateBytes);
        kanriField(line, KanriTimeOffset, KanriTimeBytes);
        if (isValidKanriLine(line))
            kanriMemoOf(lines, kanriField(line, KanriIdOffset, KanriIdBytes),
                        kanriField(line, KanriNumberOffset, KanriNumberBytes), QByteArray());
    }
    if (!lines.isEmpty())
        writeKanri(kanri, lines);

    // The vehicle file.
    const QString swk = save + QStringLiteral("/00000000000001_01.swk");
    fuzz::put(swk, input);
    SavedVehicleInfo vehicle;
    QStringList c10, c5, cars, models;
    readVehicleFile(swk, QString(), &vehicle, VehicleLists{&c10, &c5, &cars, &models});
    // The second read reuses the vehicle and lists the first one filled, and the write stores
    // whatever both left.
    readVehicleFile(swk, QStringLiteral("memo"), &vehicle, VehicleLists{&c10, &c5, &cars, &models});
    writeVehicleFile(swk, vehicle, c10, c5, cars, models);
    makeKanriLine(QStringLiteral("00000000000001"), QStringLiteral("01"), QStringLiteral("     "), vehicle,
                  QStringLiteral("20250314"), QStringLiteral("120000"));

    // The part-number file.
    QEM_PartNoInfoList parts;
    // The result is ignored: whatever blocks are in the list get encoded. With none, the empty
    // encoding must still decode successfully to zero blocks.
    decodePartBlocks(input, false, &parts);
    QByteArray again;
    for (const QEM_PartNoInfo& info : parts)
        again += encodePartBlock(info);
    QEM_PartNoInfoList reread;
    if (!decodePartBlocks(again, false, &reread) || reread.size() != parts.size())
        __builtin_trap();
    QByteArray third;
    for (const QEM_PartNoInfo& info : reread)
        third += encodePartBlock(info);
    // Compared with the first encoding, not with the input, so the input's own bytes may differ
    // from it, but encoding again must change nothing.
    if (third != again)
        __builtin_trap();
    return 0;
}
