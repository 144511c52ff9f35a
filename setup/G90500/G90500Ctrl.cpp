/*
 * Turns a chosen source file into fixed-length records and merges them into one of three sorted
 * masters. registrationRun drives the work: each file goes through registerFile, which calls
 * convert, puts the old master in front when adding, sorts the whole and installs it. The number
 * in current picks the row of kinds and of kCsvWidths alike, so these tables must keep the same
 * order.
 */
#include "G90500Ctrl.h"

#include "G90500.h"
#include "SetupFileKit.h"
#include "SetupScreens.h"

#include "WindowBase.h"

#include "Paths.h"

#include <QFileInfo>
#include <QRadioButton>

#include <algorithm>

KALDOR_SETUP_SCREEN(G90500, G90500, G90500Ctrl)

namespace {

// The first two kinds feed the same master, from a fixed-length and a CSV source. The record
// length must equal the sum of the kind's widths below, as 12 + 12 + 4 + 4 + 30 = 62, because
// sorted cuts the master at that length.
const MasterSetupCtrl::KindIds kKinds[4] = {
    {"FL41", "FL44", false, 62, 12},
    {"FL41", "FL45", true, 62, 12},
    {"FL42", "FL46", true, 62, 12},
    {"FL43", "FL47", true, 132, 10},
};

// The byte widths of the master fields, one per CSV column in order.
const QList<int> kCsvWidths[4] = {
    {},
    {12, 12, 4, 4, 30},
    {6, 6, 12, 4, 4, 30},
    {6, 4, 30, 12, 12, 4, 4, 30, 30},
};

constexpr int kFixedSourceLength = 44;

} // namespace

G90500Ctrl::G90500Ctrl(WindowBase* window) : MasterSetupCtrl(window, QStringLiteral("MG905000"), QStringLiteral("MG905001"))
{
    window->setFixedButtonWidth(3);
    cameFrom = previousScreenName();
    // The help item takes the caption of its menu.
    addMenus(QStringLiteral("MN400"));

    for (int k = 0; k < 4; ++k) {
        FileKind kind = makeKind(k, kKinds[k]);
        // A filter F becomes "F F.csv", so names with and without the extension are offered.
        if (kKinds[k].csv)
            kind.fileFilter += QLatin1Char(' ') + kind.fileFilter + QStringLiteral(".csv");
        kinds.append(kind);
    }
    connectKinds();
    INIT_Screen();
}

bool G90500Ctrl::convert(int kind, const QString& source, QByteArray* records)
{
    records->clear();
    // A 44-byte source record (12 + 12 + 20) grows to the 62 bytes of the CSV kind: the 8 blanks
    // stand for its two four-byte fields, and the last text is widened from 20 to 30.
    if (kind == 0) {
        QByteArray bytes;
        if (!SetupFileKit::readWholeFile(source, &bytes))
            return false;
        // 44-byte records; a shorter rest at the end is left out.
        for (int at = 0; at + kFixedSourceLength <= bytes.size(); at += kFixedSourceLength) {
            const QByteArray r = bytes.mid(at, kFixedSourceLength);
            *records += SetupFileKit::sourceField(r.mid(0, 12), 12);
            *records += SetupFileKit::sourceField(r.mid(12, 12), 12);
            *records += QByteArray(8, ' ');
            *records += SetupFileKit::sourceField(r.mid(24, 20), 30);
        }
        return true;
    }
    QList<QStringList> rows;
    if (kind < 1 || kind > 3 || !SetupFileKit::readCsvRows(source, &rows))
        return false;
    const QList<int>& widths = kCsvWidths[kind];
    // row.value gives an empty string for a column the row lacks, so a short row still gets a
    // field for each width.
    for (const QStringList& row : rows)
        for (int c = 0; c < widths.size(); ++c)
            *records += SetupFileKit::textField(row.value(c), widths.at(c));
    return true;
}

QByteArray G90500Ctrl::sorted(const QByteArray& master, int recordLength)
{
    // A short last piece is filled with blanks so that the next file added starts on a record
    // boundary: 130 bytes at length 62 become three records, 186 bytes. Equal records are all
    // kept. recordLength must be above zero, or the loop would not advance.
    QList<QByteArray> records;
    for (int at = 0; at < master.size(); at += recordLength) {
        QByteArray r = master.mid(at, recordLength);
        r.append(QByteArray(recordLength - r.size(), ' '));
        records.append(r);
    }
    std::stable_sort(records.begin(), records.end());
    QByteArray out;
    out.reserve(master.size());
    for (const QByteArray& r : records)
        out += r;
    return out;
}

bool G90500Ctrl::registerFile(bool add)
{
    const FileKind& kind = kinds.at(current);
    QByteArray records;
    if (!convert(current, sourcePath, &records))
        return stopRun(QStringLiteral("ME904004"));
    QByteArray master;
    // A missing master counts as empty, but one that exists and cannot be read stops the run:
    // installing the new records alone would lose the old ones.
    if (add && QFileInfo::exists(kaldor::resolvePath(kind.masterFile))
        && !SetupFileKit::readWholeFile(kind.masterFile, &master))
        return stopRun(QStringLiteral("ME904004"));
    return installMaster(kind, sorted(master + records, kind.recordLength));
}

void G90500Ctrl::registrationRun()
{
    const FileKind kind = kinds.at(current);
    if (!startRun(kind, QStringLiteral("MG905002")))
        return;

    bool add = false;
    if (QFileInfo::exists(kaldor::resolvePath(kind.masterFile))) {
        const int answer = ask(QStringLiteral("MB905001"), true);
        if (answer != 0 && answer != 1) {
            endRun();
            return;
        }
        add = answer == 0;
    }
    if (!registerFile(add))
        return;
    // The first file has made or extended the master by now, so further files are added to it
    // without asking again.
    for (;;) {
        if (ask(QStringLiteral("MB905002"), false) != 0) {
            if (current == 3) {
                openScreen(QStringLiteral("G90510"), 0);
                return;
            }
            tell(QStringLiteral("MB905003"));
            endRun();
            return;
        }
        const QString path = askForSource();
        if (path.isEmpty()) {
            endRun();
            tell(QStringLiteral("MB905003"));
            return;
        }
        showSource(path, false);
        if (!registerFile(true))
            return;
    }
}

void G90500Ctrl::escapePressed()
{
    // Back from the image data set-up the way leads to the set-up menu.
    if (cameFrom == QLatin1String("G90510"))
        prevscreen(0);
    else
        leaveTo(previousScreenName());
}
