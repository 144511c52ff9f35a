// File operations of the saved-data record: vehicle file, part-number file
// and SAVEINF.WRK.
#include "G501310Record.h"

#include "QemException.h"
#include "SavedFiles.h"

#include <Clock.h>
#include <Codec.h>
#include <FileGroup.h>
#include <FileWrite.h>
#include <Paths.h>

#include <QDebug>
#include <QFile>

#include <cerrno>

namespace {

const QString kSource = QStringLiteral("CG501310");

// The caller passes its own __LINE__, so that the exception names the place of the failure and not
// this helper.
[[noreturn]] void throwOpen(int line, const QString& path) { throw QEM_Exception(5023, line, kSource, path); }

QString stampOf(const QDateTime& t) { return t.toString(QStringLiteral("yyyyMMddhhmmss")); }

} // namespace

// Writes the bytes as a whole file in one of two ways. With m_files set they are added to that
// group, and a refusal is NotWritten. Otherwise a replacement file is written and committed only
// after the write succeeded; NotOpened can come only from this second way.
CG501310::Written CG501310::writeWhole(const QString& path, const QByteArray& bytes) const
{
    const QString resolved = kaldor::resolvePath(path);
    if (m_files)
        return m_files->add(resolved, bytes) ? Written::Yes : Written::NotWritten;
    kaldor::FileReplacement file(resolved);
    if (file.fd() < 0)
        return Written::NotOpened;
    return file.write(bytes) && file.commit() ? Written::Yes : Written::NotWritten;
}

void CG501310::makeVehicleFilePath()
{
    if (m_saveDir.isEmpty())
        setDefaultSaveDir();
    m_vehicleFilePath = m_saveDir + QLatin1Char('/') + m_saveId + QLatin1Char('_') + m_saveNumber
        + QStringLiteral(".swk");
}

void CG501310::makePartsFilePath()
{
    if (m_saveDir.isEmpty())
        setDefaultSaveDir();
    m_partsFilePath = m_saveDir + QLatin1Char('/') + m_saveId + QLatin1Char('_') + m_saveNumber
        + QStringLiteral(".hwk");
}

void CG501310::makeTimestamp() { m_timestamp = stampOf(kaldor::now()); }

// The clock is asked only while the record has no timestamp, so repeated calls give the same id.
void CG501310::ensureSaveId()
{
    if (m_timestamp.isEmpty())
        makeTimestamp();
    m_saveId = m_timestamp;
}

void CG501310::saveSyaryo()
{
    // Only a save in state "1" whose file already exists looks for a new name; in the other cases
    // the path is written as it stands.
    if (m_saveState == QLatin1String("1") && !m_vehicleFilePath.isEmpty()
        && QFile::exists(kaldor::resolvePath(m_vehicleFilePath))) {
        // A new save must not overwrite an older entry. The clock gives the
        // id once per record; while that name is taken too (a second save
        // within the same second), the stamp steps on by one second.
        enum { MaxSteps = 3600 };
        ensureSaveId();
        makeVehicleFilePath();
        makePartsFilePath();
        // The stamp is parsed to a date so that a step carries over correctly: 20240131235959 is
        // followed by 20240201000000.
        QDateTime stamp = QDateTime::fromString(m_timestamp, QStringLiteral("yyyyMMddhhmmss"));
        int steps = 0;
        while (QFile::exists(kaldor::resolvePath(m_vehicleFilePath))) {
            // Up to 3600 further names are tried, one hour of seconds, before the save gives up; a
            // timestamp that is no valid date gives up at once.
            if (!stamp.isValid() || ++steps > MaxSteps) {
                // Within a file group the failure is reported to the group and the method returns;
                // without one it is raised as an exception.
                if (m_files) {
                    m_files->fail(kaldor::resolvePath(m_vehicleFilePath), EEXIST, "name");
                    return;
                }
                throwOpen(__LINE__, m_vehicleFilePath);
            }
            stamp = stamp.addSecs(1);
            // Timestamp, id and both paths move together, because the part-number file and the
            // SAVEINF.WRK line must carry the same id as the vehicle file.
            m_timestamp = stampOf(stamp);
            m_saveId = m_timestamp;
            makeVehicleFilePath();
            makePartsFilePath();
        }
    }
    if (m_vehicleFilePath.isEmpty())
        return;
    const QByteArray bytes = savedfiles::vehicleFileBytes(m_vehicle, m_characteristics10, m_characteristics5,
                                                          m_carCodes, m_modelNumbers);
    // Without a group a failed write raises 5023 just as a failed open does, unlike in save(),
    // which returns false for it. With a group nothing is raised here.
    if (writeWhole(m_vehicleFilePath, bytes) != Written::Yes && !m_files)
        throwOpen(__LINE__, m_vehicleFilePath);
}

bool CG501310::loadSyaryo()
{
    if (m_vehicleFilePath.isEmpty())
        return false;
    // The memo is looked up in SAVEINF.WRK by id and number, so these must be set along with the
    // path, and the save folder too, or loadKanri has no lines to search.
    const QString memo = savedfiles::kanriMemoOf(loadKanri(), m_saveId, m_saveNumber,
                                                 savedfiles::memoCodecOf(m_vehicleFilePath));
    savedfiles::readVehicleFile(m_vehicleFilePath, memo, &m_vehicle,
                                {&m_characteristics10, &m_characteristics5, &m_carCodes, &m_modelNumbers});
    return true;
}

bool CG501310::save(bool overwrite)
{
    if (m_partsFilePath.isEmpty())
        return false;
    // The file is replaced whole (with the blocks it held first when they
    // are appended to), never cut short in place.
    QByteArray bytes;
    if (!overwrite) {
        QFile old(kaldor::resolvePath(m_partsFilePath));
        // A missing file counts as empty. One that exists but cannot be opened stops the save,
        // since going on would replace its old blocks with the new ones alone.
        if (old.exists() && !old.open(QIODevice::ReadOnly))
            throwOpen(__LINE__, m_partsFilePath);
        bytes = old.readAll();
    }
    for (const QEM_PartNoInfo& info : m_partList) {
        // Parts with selection kind 0 are left out. When that leaves none, the file is still
        // written, empty if overwriting.
        if (info.selectionKind() == 0)
            continue;
        qDebug().noquote() << QStringLiteral("***** SAVE 調達品番：[%1] *****")
                                  .arg(info.newPartNoTexts.join(QLatin1Char('@')));
        for (const HinbanInfoRec& s : info.substituteList)
            qDebug().noquote() << QStringLiteral("***** SAVE   代替品番：[%1] *****").arg(s.toCsvLine());
        bytes += savedfiles::encodePartBlock(info);
    }
    const Written written = writeWhole(m_partsFilePath, bytes);
    if (written == Written::NotOpened)
        throwOpen(__LINE__, m_partsFilePath);
    return written == Written::Yes;
}

bool CG501310::load(bool keep)
{
    // Cleared before the path is checked, so a call without a path also drops the parts loaded
    // earlier.
    m_partList.clear();
    if (m_partsFilePath.isEmpty())
        return false;
    QFile f(kaldor::resolvePath(m_partsFilePath));
    if (!f.open(QIODevice::ReadOnly))
        throwOpen(__LINE__, m_partsFilePath);
    if (!savedfiles::decodePartBlocks(f.readAll(), keep, &m_partList)) {
        qWarning().noquote() << "CG501310::load: the part-number file ends inside a block:" << m_partsFilePath;
        return false;
    }
    return true;
}

// Puts the current entry's line into SAVEINF.WRK, replacing the line with the same key or
// inserting it in key order. The search stops at the first equal or larger key, so it relies on
// the lines already being in ascending order.
bool CG501310::saveKanri()
{
    if (m_saveDir.isEmpty())
        return false;
    const QString path = savedfiles::kanriPath(m_saveDir);
    QList<QByteArray> lines;
    if (QFile::exists(kaldor::resolvePath(path))) {
        bool opened = false;
        lines = savedfiles::readKanri(path, &opened);
        // The file exists but could not be read. Going on with an empty list would write back the
        // new line alone and lose the other entries.
        if (!opened) {
            if (!m_files)
                throwOpen(__LINE__, path);
            m_files->fail(kaldor::resolvePath(path), EACCES, "read");
            return false;
        }
    }
    // Read once, so that date and time belong to the same moment even when midnight passes.
    const QDateTime now = kaldor::now();
    const QByteArray line = savedfiles::makeKanriLine(m_saveId, m_saveNumber, m_exportNumber, m_vehicle,
                                                      now.toString(QStringLiteral("yyyyMMdd")),
                                                      now.toString(QStringLiteral("hhmmss")));
    const QByteArray key = savedfiles::kanriKey(line);
    // Stays at the end when no line has an equal or larger key, which also covers an empty list.
    qsizetype at = lines.size();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray k = savedfiles::kanriKey(lines.at(i));
        // With keys A, C and D, a new C removes index 1 and goes back in at 1; a new B stops at C,
        // the first larger key, and is inserted before it.
        if (k == key) {
            lines.removeAt(i);
            at = i;
            break;
        }
        if (k > key) {
            at = i;
            break;
        }
    }
    lines.insert(at, line);
    // Without a group a file that cannot be opened also gives false here, not an exception.
    if (!m_files)
        return savedfiles::writeKanri(path, lines) == savedfiles::WriteResult::Written;
    // The lines are joined with nothing between them, so a line end has to be part of each line.
    return writeWhole(path, QByteArrayList(lines).join()) == Written::Yes;
}

QList<QByteArray> CG501310::loadKanri() const
{
    if (m_saveDir.isEmpty())
        return {};
    return savedfiles::readKanri(savedfiles::kanriPath(m_saveDir));
}
