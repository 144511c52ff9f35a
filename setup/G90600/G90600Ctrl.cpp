/*
 * Builds the two price masters from fixed-length or CSV files, one or several per run.
 * registrationRun repeats a cycle: registerFile converts the source and installs it, the user
 * picks the next file, and continuation compares keys to decide whether that file is appended or
 * starts a new master. Nothing is sorted here, so the masters keep the order of their sources.
 * fileNumber counts the files of a run and also forms the CSV name in filterPattern.
 */
#include "G90600Ctrl.h"

#include "G90600.h"
#include "SetupFileKit.h"
#include "SetupScreens.h"

#include "WindowBase.h"

#include "Paths.h"

#include <QFileInfo>
#include <QRadioButton>

KALDOR_SETUP_SCREEN(G90600, G90600, G90600Ctrl)

namespace {

constexpr int kKeyLength = 12;
// Two kinds share each master, so both rows of a pair need the same record length, and it must
// equal the sum of their widths: 12 + 8 + 10 + 20 = 50 and 12 + 8 + 8 + 8 + 10 + 20 = 66.
const MasterSetupCtrl::KindIds kKinds[4] = {
    {"FL91", "FL93", false, 50, kKeyLength},
    {"FL91", "FL95", true, 50, kKeyLength},
    {"FL92", "FL94", false, 66, kKeyLength},
    {"FL92", "FL96", true, 66, kKeyLength},
};

// The byte widths of the master fields. In a fixed-length source the
// first ones are texts that end at a zero byte; the last two are copied as
// they are. A CSV source gives one column per field.
const QList<int> kWidths[4] = {
    {12, 8, 10, 20},
    {12, 8, 10, 20},
    {12, 8, 8, 8, 10, 20},
    {12, 8, 8, 8, 10, 20},
};
constexpr int kRawFields = 2;
// The last number of a run of CSV files.
constexpr int kLastFileNumber = 999;

// The kinds of the two masters: 0 (KAKAKU.D) and 2 (PRICE3.D).
int masterKind(int kind) { return kind < 2 ? 0 : 2; }

// The key of a record or of a fixed-length source's first record, as it
// stands in the master: the text before a zero byte, blank-filled.
QByteArray recordKey(const QByteArray& record) { return SetupFileKit::sourceField(record.left(kKeyLength), kKeyLength); }

} // namespace

G90600Ctrl::G90600Ctrl(WindowBase* window) : MasterSetupCtrl(window, QStringLiteral("MG906000"), QStringLiteral("MG906001"))
{
    showMessage(QStringLiteral("MG906000"));
    addMenus(QStringLiteral("MN401"));
    for (int k = 0; k < 4; ++k)
        kinds.append(makeKind(k, kKinds[k]));
    connectKinds();
    window->setFixedButtonWidth(3);
    // Set ahead of INIT_Screen, which assigns it only after the base class part has run.
    fileNumber = 1;
    INIT_Screen();
}

QString G90600Ctrl::filterPattern() const
{
    const FileKind& kind = kinds.at(current);
    if (!kKinds[current].csv)
        return kind.fileFilter;
    // The CSV filter is a printf format taking one int. A format ABCDE%03d.CSV with number 2 would
    // give "ABCDE002.CSV ABCDE002"; the second name relies on a stem of eight characters.
    const QString name = QString::asprintf(kind.fileFilter.toLatin1().constData(), fileNumber);
    return name + QLatin1Char(' ') + name.left(8);
}

void G90600Ctrl::INIT_Screen()
{
    MasterSetupCtrl::INIT_Screen();
    fileNumber = 1;
}

void G90600Ctrl::resetToFirstKind()
{
    MasterSetupCtrl::resetToFirstKind();
    fileNumber = 1;
}

bool G90600Ctrl::convert(int kind, const QString& source, QByteArray* records)
{
    records->clear();
    if (kind < 0 || kind > 3)
        return false;
    const QList<int>& widths = kWidths[kind];
    if (!kKinds[kind].csv) {
        QByteArray bytes;
        if (!SetupFileKit::readWholeFile(source, &bytes))
            return false;
        const int length = kKinds[kind].recordLength;
        // An incomplete record at the end is left out; registrationRun turns such files away
        // beforehand.
        for (int at = 0; at + length <= bytes.size(); at += length) {
            int from = at;
            for (int f = 0; f < widths.size(); ++f) {
                // In a 50-byte record the fields at 0 and 12 are treated as texts, and the 30
                // bytes from 20 on are copied unchanged.
                const QByteArray field = bytes.mid(from, widths.at(f));
                *records += f < widths.size() - kRawFields ? SetupFileKit::sourceField(field, widths.at(f)) : field;
                from += widths.at(f);
            }
        }
        return true;
    }
    QList<QStringList> rows;
    if (!SetupFileKit::readCsvRows(source, &rows))
        return false;
    for (const QStringList& row : rows)
        for (int c = 0; c < widths.size(); ++c)
            *records += SetupFileKit::textField(row.value(c), widths.at(c));
    return true;
}

// Returns 2 when either file cannot be read, 1 when the master's last key is above the source's
// first, and 0 when the source can be appended. Equal keys and an empty file on either side count
// as 0.
int G90600Ctrl::continuation(int kind, const QString& master, const QString& source, int recordLength)
{
    QByteArray target;
    QByteArray first;
    if (!SetupFileKit::readWholeFile(master, &target) || !SetupFileKit::readWholeFile(source, &first))
        return 2;
    if (target.isEmpty() || first.isEmpty())
        return 0;
    QByteArray firstKey;
    if (kKinds[kind].csv) {
        QList<QStringList> rows;
        SetupFileKit::readCsvRows(source, &rows);
        if (rows.isEmpty())
            return 0;
        // Both keys are brought to the form they have in the master, so that they can be compared
        // byte by byte.
        firstKey = SetupFileKit::textField(rows.first().value(0), kKeyLength);
    } else {
        firstKey = recordKey(first);
    }
    // The start of the last record: with length 50, 150 bytes give 149 / 50 * 50 = 100. Taking one
    // off first keeps a full last record from being skipped.
    const int last = (int(target.size()) - 1) / recordLength * recordLength;
    const QByteArray lastKey = recordKey(target.mid(last, recordLength));
    return lastKey > firstKey ? 1 : 0;
}

bool G90600Ctrl::registerFile(bool fresh)
{
    const FileKind& kind = kinds.at(current);
    QByteArray master;
    if (!convert(current, sourcePath, &master))
        return stopRun(QStringLiteral("ME904004"));
    if (!fresh) {
        QByteArray old;
        if (!SetupFileKit::readWholeFile(kind.masterFile, &old))
            return stopRun(QStringLiteral("ME904004"));
        // The old records go in front, which keeps the key order that continuation has checked.
        master.prepend(old);
    }
    // A new price file replaces the one of the other kind too.
    return installMaster(kind, master, fresh ? &kinds.at(masterKind(current) == 0 ? 2 : 0) : nullptr);
}

void G90600Ctrl::registrationRun()
{
    const FileKind kind = kinds.at(current);
    const bool csv = kKinds[current].csv;
    if (!startRun(kind, QStringLiteral("MG906002")))
        return;

    bool fresh = true;
    for (;;) {
        // Either master is reason to ask, since a fresh file replaces both. The question returns
        // within a run when continuation calls for a new master.
        if (fresh && (QFileInfo::exists(kaldor::resolvePath(kinds.at(0).masterFile))
                      || QFileInfo::exists(kaldor::resolvePath(kinds.at(2).masterFile)))) {
            if (ask(QStringLiteral("MB906001"), false) == 1) {
                // From number 2 on, at least one file has been registered in this run, so the
                // closing box is shown.
                if (fileNumber >= 2)
                    tell(QStringLiteral("MB906003"));
                endRun();
                return;
            }
        }
        if (!csv) {
            const qint64 size = QFileInfo(kaldor::resolvePath(sourcePath)).size();
            // Checked before anything is converted, because convert would drop the odd bytes
            // silently: 120 bytes at length 50 leave 20.
            if (size % kind.recordLength != 0) {
                showMessage(QStringLiteral("ME906001"));
                fileNumber = 1;
                Permit_Edit();
                if (QRadioButton* b = option(0))
                    b->setFocus();
                return;
            }
        }
        if (!registerFile(fresh))
            return;
        if (!fresh && csv && fileNumber == kLastFileNumber) {
            endRun();
            return;
        }

        if (ask(QStringLiteral("MB906002"), false) != 0) {
            tell(QStringLiteral("MB906003"));
            endRun();
            return;
        }
        // Raised before the next file is asked for, so that filterPattern names the following
        // number.
        ++fileNumber;
        const QString path = askForSource();
        if (path.isEmpty()) {
            if (fileNumber >= 2)
                tell(QStringLiteral("MB906003"));
            endRun();
            showMessage(QString());
            return;
        }
        showSource(path, false);
        switch (continuation(current, kind.masterFile, sourcePath, kind.recordLength)) {
        case 2:
            stopRun(QStringLiteral("ME904004"));
            return;
        case 1: fresh = true; break;
        default: fresh = false; break;
        }
    }
}
