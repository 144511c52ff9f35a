// The text files of a delivery generation on any content: the send list
// (templist.dat) summed for the disk-space check and applied to a small data
// folder, and a copy log reversed as the restore and the recovery of an
// interrupted reception do. "@DATA@" in an input stands for the data folder
// and "@BACKUP@" for the backup root of this process, so that seeds can
// name files that exist.
#include "FuzzSupport.h"

#include "ReceptionFiles.h"
#include "RestoreFiles.h"
#include "Journal.h"

#include <QApplication>
#include <QTextStream>

namespace {

const char* const kDataFiles[] = {"/FL/FRAME01.DAT", "/JP/image/IMG01.DAT", "/YOUHIN/youhin/dat.csv",
                                  "/PLOV/plov/catalog.csv", "/JP/A1/HINMEI02.DAT", "/info.ini"};

void layDataFolder(const QString& data, const QString& backup)
{
    fuzz::put(data + QStringLiteral("/backup/.keep"), QByteArray());
    for (const char* f : kDataFiles) {
        fuzz::put(data + QLatin1String(f), QByteArray("data"));
        fuzz::put(backup + QStringLiteral("/b001") + QLatin1String(f), QByteArray("old"));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_reception";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    const QString prog = fuzz::programFolder();
    const QString root = QFileInfo(prog + QStringLiteral("/../..")).canonicalFilePath();
    const QString dataFolder = root + QStringLiteral("/kaldor/qemdata");
    const QString backupRoot = dataFolder + QStringLiteral("/backup");
    QDir(dataFolder).removeRecursively();
    layDataFolder(dataFolder, backupRoot);

    QByteArray input = fuzz::bytes(data, size);
    input.replace("@DATA@", dataFolder.toUtf8());
    input.replace("@BACKUP@", backupRoot.toUtf8());

    // The send list.
    const QString work = root + QStringLiteral("/kaldor/WORK/gen/");
    fuzz::put(work + QStringLiteral("templist.dat"), input);
    int lines = 0;
    sendListTotalSize(work, &lines);
    QString copyLog;
    QTextStream log(&copyLog);
    applySendList(&log, dataFolder + QLatin1Char('/'), work, QStringLiteral("b002"));
    log.flush();

    // The copy log.
    layDataFolder(dataFolder, backupRoot);
    const QString copyLogPath = root + QStringLiteral("/kaldor/log/b20250314120000.log");
    fuzz::put(copyLogPath, input);
    QString rollBack;
    QTextStream rollBackLog(&rollBack);
    QString field0, field1;
    kaldor::Journal journal;
    if (journal.begin(root + QStringLiteral("/kaldor/log/reverse.jnl"), QStringLiteral("fuzz"))) {
        reverseChangeList(journal, rollBackLog, copyLogPath, field0, field1, dataFolder, backupRoot,
                          backupRoot + QStringLiteral("/held"));
        journal.rollBack();
    }
    splitText(QStringLiteral(","), QString::fromLatin1(input.left(4096)), true);
    return 0;
}
