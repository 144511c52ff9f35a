/*
 * Works on saved entries for the recall screen: an entry's id and number are set first, then the
 * paths are made, then its files are read or deleted. SAVEINF.WRK is the list of entries, while
 * the vehicle and part-number files hold the contents of one entry. The memo needs both, as its
 * text is in the list line and its codec is taken from the vehicle file. An empty path means that
 * no entry is named, and the methods here take it as a reason to do nothing.
 */
#include "CG501301.h"

#include "AppSettings.h"
#include "EnvSettings.h"
#include "QemException.h"
#include "SavedFiles.h"

#include <Paths.h>

#include <QDebug>
#include <QFile>

namespace {

QString entryPath(const QString& folder, const QString& id, const QString& number, const char* extension)
{
    if (!savedfiles::isSaveId(id) || !savedfiles::isSaveNumber(number))
        return QString();
    // The default folder already ends in a slash, so id 20240131120000 and number 01 give
    // "../SAVE//20240131120000_01.swk".
    return folder + QLatin1Char('/') + id + QLatin1Char('_') + number + QLatin1String(extension);
}

void removeFile(const QString& path)
{
    if (!path.isEmpty())
        QFile::remove(kaldor::resolvePath(path));
}

} // namespace

void LCG501301::clear()
{
    m_characteristics10.clear();
    m_characteristics5.clear();
    m_carCodes.clear();
    m_modelNumbers.clear();
    m_saveState.clear();
    m_timestamp.clear();
    m_saveId.clear();
    m_saveNumber.clear();
    m_spare.clear();
    // The folder goes too: until it is set again loadKanri returns no lines and saveKanri false,
    // while the path makers fall back to the default folder.
    m_saveDir.clear();
    m_vehicleFilePath.clear();
    m_partsFilePath.clear();
    m_vehicle = SavedVehicleInfo();
}

void LCG501301::setDefaultSaveDir() { m_saveDir = QStringLiteral("../SAVE/"); }

void LCG501301::setSavedDataNumber(const QString& s)
{
    const QString t = s.trimmed();
    // The blanks keep the field at its width of five; removeEntryFiles takes them as no export.
    m_exportNumber = t.isEmpty() ? QStringLiteral("     ") : t;
}

void LCG501301::makeVehicleFilePath()
{
    if (m_saveDir.isEmpty())
        setDefaultSaveDir();
    m_vehicleFilePath = entryPath(m_saveDir, m_saveId, m_saveNumber, ".swk");
}

void LCG501301::makePartsFilePath()
{
    if (m_saveDir.isEmpty())
        setDefaultSaveDir();
    m_partsFilePath = entryPath(m_saveDir, m_saveId, m_saveNumber, ".hwk");
}

QString LCG501301::hozonFileName(int kind) const
{
    if (!savedfiles::isExportNumber(m_exportNumber))
        return QString();
    return QStringLiteral("..") + QStringLiteral("/HOZON/") + m_exportNumber
        + (kind == 1 ? QStringLiteral(".NYU") : QStringLiteral(".HIN"));
}

bool LCG501301::isSystemEnvOther()
{
    return appSettings().getValue(QStringLiteral("SystemENV"), QStringLiteral("ENVSET")) != QLatin1String("1");
}

QList<QByteArray> LCG501301::loadKanri() const
{
    qDebug().noquote() << "LCG501301::loadKanri 開始";
    QList<QByteArray> lines;
    if (!m_saveDir.isEmpty())
        lines = savedfiles::readKanri(savedfiles::kanriPath(m_saveDir));
    qDebug().noquote() << "LCG501301::loadKanri 終了";
    return lines;
}

bool LCG501301::saveKanri(const QList<QByteArray>& lines)
{
    qDebug().noquote() << "LCG501301::saveKanri 開始";
    if (m_saveDir.isEmpty()) {
        qDebug().noquote() << "LCG501301::saveKanri 終了";
        return false;
    }
    const QString path = savedfiles::kanriPath(m_saveDir);
    const savedfiles::WriteResult r = savedfiles::writeKanri(path, lines);
    if (r == savedfiles::WriteResult::NotOpened)
        throw QEM_Exception(5023, __LINE__, QStringLiteral("CG501301"), path);
    qDebug().noquote() << "LCG501301::saveKanri 終了";
    return r == savedfiles::WriteResult::Written;
}

QString LCG501301::memoOf(const QByteArray& line) const
{
    // The path comes from the fields of the line itself, not from the entry set in this object, so
    // memos of a whole list can be read without changing the current entry. A line with a damaged
    // id or number gives an empty path and is decoded with an empty codec name.
    const QString path = entryPath(m_saveDir.isEmpty() ? QStringLiteral("../SAVE/") : m_saveDir,
                                   savedfiles::kanriField(line, savedfiles::KanriIdOffset, savedfiles::KanriIdBytes),
                                   savedfiles::kanriField(line, savedfiles::KanriNumberOffset, savedfiles::KanriNumberBytes),
                                   ".swk");
    return savedfiles::kanriMemo(line, path.isEmpty() ? QByteArray() : savedfiles::memoCodecOf(path));
}

bool LCG501301::loadSyaryo()
{
    qDebug().noquote() << "LCG501301::loadSyaryo 開始";
    qDebug().noquote() << "ファイルパス" << m_saveDir;
    qDebug().noquote() << "ファイル名 = " + m_vehicleFilePath;
    // makeVehicleFilePath must have been called for this entry before; it also leaves the path
    // empty when the id or number is not valid.
    if (m_vehicleFilePath.isEmpty()) {
        qDebug().noquote() << "LCG501301::loadSyaryo 終了";
        return false;
    }
    const QString memo = savedfiles::kanriMemoOf(loadKanri(), m_saveId, m_saveNumber,
                                                 savedfiles::memoCodecOf(m_vehicleFilePath));
    savedfiles::readVehicleFile(m_vehicleFilePath, memo, &m_vehicle,
                                {&m_characteristics10, &m_characteristics5, &m_carCodes, &m_modelNumbers});
    qDebug().noquote() << "LCG501301::loadSyaryo 終了";
    return true;
}

void LCG501301::removeEntryFiles()
{
    // Both paths are made anew from the id and number before anything is deleted, so a path given
    // earlier through setPartsFilePath is not the one removed.
    makeVehicleFilePath();
    removeFile(m_vehicleFilePath);
    makePartsFilePath();
    removeFile(m_partsFilePath);
    if (!m_exportNumber.trimmed().isEmpty()) {
        removeFile(hozonFileName(1));
        removeFile(hozonFileName(2));
    }
}
