/*
 * Brings the group files and then the [SETUP] files from the set-up medium into the installation
 * folder, on a worker thread. The set-up kind chooses the first step: 1 copies the group files, 2
 * and 3 convert them, and other kinds go straight to the [SETUP] entries. A conversion reads its
 * sources whole, builds both results in memory as fixed-length records and writes them only at the
 * end. A failure in run() posts its event and returns at once; files copied before it stay where
 * they are.
 */
#include "CopySetupFile.h"

#include "InstInf.h"
#include "InstUtil.h"

#include <FileIo.h>
#include <FileWrite.h>
#include <Paths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QStringList names(const QString& value)
{
    QStringList out;
    for (QString n : value.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Removes blanks inside a name too; an entry of blanks alone is dropped, so "A.D, ,B.D"
        // gives two names.
        n.remove(QLatin1Char(' '));
        if (!n.isEmpty())
            out.append(n);
    }
    return out;
}

QStringList groupNames(const char* key)
{
    return names(CInstInf::instance()->getValue(QLatin1String(key), QStringLiteral("GRPSETUP")));
}

bool readWhole(const QString& path, QByteArray* bytes)
{
    QFile f(kaldor::resolvePath(path));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *bytes = f.readAll();
    // readAll returns whatever it got without reporting a failure, so a read cut short shows only
    // in the error state.
    return f.error() == QFileDevice::NoError;
}

QByteArray padded(QByteArray bytes, int size)
{
    // Cutting first keeps the fill count below from going negative; 20 bytes padded to 60 get 40
    // blanks.
    bytes.truncate(size);
    return bytes + QByteArray(size - bytes.size(), ' ');
}

// Writes both group files through temporary files and puts them in place
// together: both or neither.
bool writeGroupFiles(const QByteArray& gcode, const QByteArray& ghinmei)
{
    const QString folder = kaldor::resolvePath(CCopySetupFile::destinationFolder());
    if (!kaldor::io::makePath(QDir::cleanPath(folder)))
        return false;
    QString error;
    if (kaldor::replaceFiles({{folder + QStringLiteral("/GCODE.D"), gcode}, {folder + QStringLiteral("/GHINMEI.D"), ghinmei}},
                             &error))
        return true;
    inst::logLine(QStringLiteral(",CCopySetupFile,%1\n").arg(error));
    return false;
}

} // namespace

CCopySetupFile::CCopySetupFile(QObject* wizard, const QString& sourceDrive, int kind, QObject* progressBar,
                               QObject* fileLabel)
    : m_wizard(wizard), m_drive(sourceDrive), m_kind(kind), m_bar(progressBar), m_label(fileLabel)
{
}

QString CCopySetupFile::destinationFolder()
{
    CInstInf* inf = CInstInf::instance();
    return inf->installDrive() + QLatin1Char('/') + inf->installFolder() + QStringLiteral("/groupfil/");
}

int CCopySetupFile::detectGroupSetupKind(const QString& drive)
{
    // Only the letters A and B can yield -1; an empty drive text gives a null letter and goes on
    // to the file checks.
    const QChar letter = drive.isEmpty() ? QChar() : drive.at(0).toUpper();
    if ((letter == QLatin1Char('A') || letter == QLatin1Char('B'))
        && !QFileInfo(kaldor::resolvePath(drive + QLatin1Char('/'))).isDir())
        return -1;
    // The order fixes the result: index k stands for kind k + 1, and the first list found complete
    // on the medium wins.
    const char* keys[] = {"NEWVER", "PREVVER_DM", "PREVVER_OV"};
    for (int k = 0; k < 3; ++k) {
        const QStringList list = groupNames(keys[k]);
        // A list without names must not count as complete, or a missing key would match every
        // medium.
        bool all = !list.isEmpty();
        for (const QString& n : list)
            all = all && QFileInfo::exists(kaldor::resolvePath(drive + QLatin1Char('/') + n));
        if (all)
            return k + 1;
    }
    CInstInf* inf = CInstInf::instance();
    // One [SETUP] file present is enough for kind 4, whereas a group list needs all its files.
    for (int i = 0; i < inf->setupCount(); ++i)
        if (inst::isSafeRelative(inf->setupEntry(i))
            && QFileInfo::exists(kaldor::resolvePath(drive + QLatin1Char('/') + inf->setupEntry(i))))
            return 4;
    return 0;
}

void CCopySetupFile::run()
{
    CInstInf* inf = CInstInf::instance();
    // The 2 stands for the two group files. The conversions do not advance the bar, so for kinds 2
    // and 3 it reaches the total only through the last setValue.
    const int total = inf->setupCount() + (m_kind == 4 ? 0 : 2);
    inst::queueInt(m_bar, "setMaximum", total);
    inst::queueInt(m_bar, "setValue", 0);
    int step = 0;
    const QString folder = destinationFolder();

    if (m_kind == 1) {
        QDir().mkpath(kaldor::resolvePath(folder));
        for (const QString& name : groupNames("NEWVER")) {
            const QString source = m_drive + QLatin1Char('/') + name;
            const QString destination = folder + QFileInfo(name).fileName();
            inst::queueText(m_label, "setText", destination);
            const QString src = kaldor::resolvePath(source);
            const QString dst = kaldor::resolvePath(destination);
            if (!inst::copyReplacing(src, dst)) {
                // The source is looked at only after the copy failed, to tell a missing file,
                // reported with its path, from any other failure.
                if (QFileInfo::exists(src))
                    inst::post(m_wizard, CopyFailed);
                else
                    inst::postText(m_wizard, SourceMissing, source);
                return;
            }
            inst::makeWritable(dst);
            inst::queueInt(m_bar, "setValue", ++step);
        }
    } else if (m_kind == 2 || m_kind == 3) {
        int leftOut = 0;
        const bool ok = m_kind == 2 ? convertDomesticGroupFiles(m_drive, &leftOut) : convertOverseasGroupFiles(m_drive);
        // Groups left out do not fail the set-up; they are logged before the result is tested, so
        // the note is there either way.
        if (leftOut > 0) {
            qWarning("group files: %d groups beyond %d left out", leftOut, kMaxGroups);
            inst::logLine(QStringLiteral(",CCopySetupFile,groups left out = %1\n").arg(leftOut));
        }
        if (!ok) {
            inst::logLine(QStringLiteral(",CCopySetupFile,group conversion failed\n"));
            inst::post(m_wizard, CopyFailed);
            return;
        }
    }

    bool setupFileSeen = false;
    for (int i = 0; i < inf->setupCount(); ++i) {
        const QString line = inf->setupEntry(i);
        // Counted before any continue below, so that skipped entries move the bar as well.
        inst::queueInt(m_bar, "setValue", ++step);
        if (!inst::isSafeRelative(line)) {
            qWarning("install.ini: set-up file \"%s\" refused", qPrintable(line));
            inst::post(m_wizard, CopyFailed);
            return;
        }
        const QString source = m_drive + QLatin1Char('/') + line;
        QString sub = QStringLiteral("/dovo/");
        // Only the first entry containing SETUP.FIL is special: it is copied for a domestic system
        // of kind 3 alone, and then into the installation folder itself instead of "dovo". A later
        // match is treated like any other entry.
        if (!setupFileSeen && source.contains(QLatin1String("SETUP.FIL"))) {
            setupFileSeen = true;
            if (!(inf->isDomestic() && inf->systemKbn() == 3))
                continue;
            sub = QStringLiteral("/");
        }
        const QString src = kaldor::resolvePath(source);
        // A [SETUP] file that the medium lacks is passed over, unlike a missing group file of kind
        // 1, which ends the run.
        if (!QFileInfo::exists(src))
            continue;
        // Drops the first folder of the entry: "X/Y/Z.D" lands as "Y/Z.D", and an entry without a
        // slash keeps its whole name.
        const int slash = line.indexOf(QLatin1Char('/'));
        const QString destination = inf->installDrive() + QLatin1Char('/') + inf->installFolder() + sub
                                    + (slash < 0 ? line : line.mid(slash + 1));
        inst::queueText(m_label, "setText", destination);
        const QString dst = kaldor::resolvePath(destination);
        if (!inst::copyReplacing(src, dst)) {
            inst::post(m_wizard, CopyFailed);
            return;
        }
        inst::makeWritable(dst);
    }
    inst::queueInt(m_bar, "setValue", total);
    inst::post(m_wizard, Done);
}

bool CCopySetupFile::convertOverseasGroupFiles(const QString& drive)
{
    QByteArray names, codes;
    if (!readWhole(drive + QStringLiteral("/GCGRPMEI.D"), &names)
        || !readWhole(drive + QStringLiteral("/GCGRPPNC.D"), &codes))
        return false;
    // The first 63 bytes are a header, and the count is read from its first two bytes.
    if (names.size() < 63)
        return false;
    // Low byte first: bytes 2 and 1 give 2 + 256 = 258. The casts keep a byte above 127 from
    // turning negative.
    const int count = quint8(names.at(0)) | (quint8(names.at(1)) << 8);
    QByteArray gcode, ghinmei;
    bool complete = true;
    for (int g = 0; g < count; ++g) {
        // Group 0 starts behind the header at 63, group 1 at 126; the codes file has no header, so
        // its group g starts at g * 600.
        const int at = 63 + g * 63;
        if (at + 63 > names.size() || (g + 1) * 600 > codes.size()) {
            complete = false;
            break;
        }
        const QByteArray code = names.mid(at, 3);
        // Each record is 3 + 60 + 150 = 213 bytes; the last 150 have no source in this format and
        // stay blank.
        gcode += code + names.mid(at + 3, 60) + QByteArray(150, ' ');
        ghinmei += code + codes.mid(g * 600, 600);
    }
    return complete && writeGroupFiles(gcode, ghinmei);
}

bool CCopySetupFile::convertDomesticGroupFiles(const QString& drive, int* groupsLeftOut)
{
    if (groupsLeftOut)
        *groupsLeftOut = 0;
    QByteArray index, shasyu, groupmei, hinmei;
    if (!readWhole(drive + QStringLiteral("/GINDEX.D"), &index)
        || !readWhole(drive + QStringLiteral("/GSHASYU.D"), &shasyu)
        || !readWhole(drive + QStringLiteral("/GROUPMEI.D"), &groupmei)
        || !readWhole(drive + QStringLiteral("/GHINMEI.D"), &hinmei))
        return false;
    // An empty index means no groups: this succeeds and leaves the destination files untouched.
    if (index.isEmpty())
        return true;
    const int groups = index.size() / 8;
    // An index of 20 bytes holds 2 groups and 4 bytes over; the groups are still built, but the
    // last line then writes nothing and returns false.
    const bool wholeIndex = index.size() % 8 == 0;
    const int taken = qMin(groups, kMaxGroups);
    if (groupsLeftOut)
        *groupsLeftOut = groups - taken;

    // The first record whose 2-byte key matches; -1 when none.
    auto find = [](const QByteArray& file, int recordSize, const QByteArray& key) {
        // Steps by whole records, so a key is compared only at a record's start and a cut last
        // record is never matched.
        for (int at = 0; at + recordSize <= file.size(); at += recordSize)
            if (file.mid(at, 2) == key)
                return at;
        return -1;
    };
    QByteArray gcode, ghinmei;
    // Runs on across all groups, as these records are assigned by position and not by key: with
    // enough records, group 2 starts at 45 * 68 = 3060.
    int hinmeiAt = 0;
    for (int n = 1; n <= taken; ++n) {
        const QByteArray rec = index.mid((n - 1) * 8, 8);
        QByteArray name(60, ' ');
        // Bytes 2 and 3 of the index record select the name, bytes 0 and 1 the data below; without
        // a match the field stays blank at full length.
        const int m = find(groupmei, 25, rec.mid(2, 2));
        if (m >= 0) {
            name = padded(groupmei.mid(m + 2, 20), 60);
            name.replace('\0', ' ');
        }
        QByteArray data(150, ' ');
        const int s = find(shasyu, 155, rec.mid(0, 2));
        if (s >= 0)
            data = shasyu.mid(s + 2, 150);
        QByteArray partNames(600, ' ');
        // Takes 6 bytes from each of up to 45 records, filling at most 270 of the 600 bytes; the
        // rest, and all names after the file runs out, remain blank.
        for (int c = 0; c < 45 && hinmeiAt + 68 <= hinmei.size(); ++c, hinmeiAt += 68)
            partNames.replace(c * 6, 6, hinmei.mid(hinmeiAt, 6));
        // Groups are renumbered by their place in the index, 7 becoming "007"; the limit of 999
        // keeps the code at three bytes.
        const QByteArray code = QString::number(n).rightJustified(3, QLatin1Char('0')).toLatin1();
        gcode += code + name + data;
        ghinmei += code + partNames;
    }
    return wholeIndex && writeGroupFiles(gcode, ghinmei);
}
