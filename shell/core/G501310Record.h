// The saved-data record of the result list: one look-up's part list (and,
// with the result list, the vehicle and the saved files around it).
//
// The search library's part list of the result screen (QEM_ListHinban2 of
// qem_src8) reads and updates the part list: it inserts the entries of
// local part sets (kinds 4 and 6) and keeps the look-up results in the
// entries, so that a second listing does not search again.
//
// The file operations (vehicle file ".swk", part-number file ".hwk" and the
// work files of the same layout, the management file SAVEINF.WRK and the
// fixed-width export files) live in libkaldor_records (records/CG501310.cpp,
// records/ListExport.cpp); a program that calls them links that library.
// The members that stay inline here are all that qem_src8 needs.
#pragma once

#include "PartNoInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace kaldor {
class FileGroupReplacement;
}

// The vehicle values of a saved look-up, under the [INF] keys of the vehicle
// file, in key order.
struct SavedVehicleInfo {
    QString VIN;
    QString FrameNoK;
    QString FrameNo;
    QString CatalogCD;
    QString CarName;
    QString Model;
    QString Color;
    QString Trim;
    QString Memo;
    QString From;
    QString To;
    QString Year;
    QString Month;
    QString Patern;
    QString TokuKbn;
};

class CG501310 {
public:
    enum { ExportFieldCount = 113 };

    CG501310() = default;

    QEM_PartNoInfoList& partList() { return m_partList; }
    const QEM_PartNoInfoList& partList() const { return m_partList; }

    // Set by QEM_ListHinban2 when its row limit stopped the listing before
    // the end of the part list (the entries after the limit got no rows).
    bool listTruncated() const { return m_listTruncated; }
    void setListTruncated(bool truncated) { m_listTruncated = truncated; }

    // --- Lists of the vehicle file -------------------------------------------
    QStringList& characteristics10() { return m_characteristics10; }   // [Characteristics10]
    QStringList& characteristics5() { return m_characteristics5; }     // [Characteristics5]
    QStringList& carCodes() { return m_carCodes; }                     // [CarCD]
    QStringList& modelNumbers() { return m_modelNumbers; }             // [ModelNo]
    const QStringList& characteristics10() const { return m_characteristics10; }
    const QStringList& characteristics5() const { return m_characteristics5; }
    const QStringList& carCodes() const { return m_carCodes; }
    const QStringList& modelNumbers() const { return m_modelNumbers; }
    void setCharacteristics10(const QStringList& l) { m_characteristics10 = l; }
    void setCharacteristics5(const QStringList& l) { m_characteristics5 = l; }
    void setCarCodes(const QStringList& l) { m_carCodes = l; }
    void setModelNumbers(const QStringList& l) { m_modelNumbers = l; }

    // --- Header texts ------------------------------------------------------------
    // 1 save state ("1" a new save), 2 timestamp "yyyyMMddhhmmss", 3 save id
    // (14 characters), 4 save number (two digits), 5 export number (five
    // characters, five blanks when none), 6 spare.
    void setHeader1(const QString& s) { m_saveState = s; }
    void setHeader2(const QString& s) { m_timestamp = s; }
    void setHeader3(const QString& s) { m_saveId = s; }
    void setHeader4(const QString& s) { m_saveNumber = s; }
    void setHeader5(const QString& s)
    {
        const QString t = s.trimmed();
        m_exportNumber = t.isEmpty() ? QStringLiteral("     ") : t;
    }
    void setHeader6(const QString& s) { m_spare = s; }
    QString header1() const { return m_saveState; }
    QString header2() const { return m_timestamp; }
    QString header3() const { return m_saveId; }
    QString header4() const { return m_saveNumber; }
    QString header5() const { return m_exportNumber; }
    QString header6() const { return m_spare; }

    // --- Folder and paths -----------------------------------------------------
    void setWorkCopy(bool workCopy) { m_workCopy = workCopy ? 1 : 0; }
    bool isWorkCopy() const { return m_workCopy != 0; }
    // "../TEMP/" for a work copy, else "../SAVE/".
    void setDefaultSaveDir() { m_saveDir = m_workCopy ? QStringLiteral("../TEMP/") : QStringLiteral("../SAVE/"); }
    void setSaveDir(const QString& dir) { m_saveDir = dir; }
    QString saveDir() const { return m_saveDir; }
    // Save folder, "/", save id, "_", save number, ".swk" (".hwk"); the
    // default folder first when none is set.
    void makeVehicleFilePath();
    void makePartsFilePath();
    QString vehicleFilePath() const { return m_vehicleFilePath; }
    QString partsFilePath() const { return m_partsFilePath; }
    void setVehicleFilePath(const QString& path) { m_vehicleFilePath = path; }
    void setPartsFilePath(const QString& path) { m_partsFilePath = path; }

    // Timestamp = the current date "yyyyMMdd" and time "hhmmss".
    void makeTimestamp();
    // Makes the timestamp when it is empty, then save id = timestamp.
    void ensureSaveId();

    // --- Vehicle block ---------------------------------------------------------
    SavedVehicleInfo& vehicle() { return m_vehicle; }
    const SavedVehicleInfo& vehicle() const { return m_vehicle; }
    void setVehicle(const SavedVehicleInfo& v) { m_vehicle = v; }
    void setInfVIN(const QString& s) { m_vehicle.VIN = s; }
    void setInfFrameNoK(const QString& s) { m_vehicle.FrameNoK = s; }
    void setInfFrameNo(const QString& s) { m_vehicle.FrameNo = s; }
    void setInfCatalogCD(const QString& s) { m_vehicle.CatalogCD = s; }
    void setInfCarName(const QString& s) { m_vehicle.CarName = s; }
    void setInfModel(const QString& s) { m_vehicle.Model = s; }
    void setInfColor(const QString& s) { m_vehicle.Color = s; }
    void setInfTrim(const QString& s) { m_vehicle.Trim = s; }
    void setInfMemo(const QString& s) { m_vehicle.Memo = s; }
    void setInfFrom(const QString& s) { m_vehicle.From = s; }
    void setInfTo(const QString& s) { m_vehicle.To = s; }
    void setInfYear(const QString& s) { m_vehicle.Year = s; }
    void setInfMonth(const QString& s) { m_vehicle.Month = s; }
    void setInfPatern(const QString& s) { m_vehicle.Patern = s; }
    void setInfTokuKbn(const QString& s) { m_vehicle.TokuKbn = s; }
    QString infVIN() const { return m_vehicle.VIN; }
    QString infFrameNoK() const { return m_vehicle.FrameNoK; }
    QString infFrameNo() const { return m_vehicle.FrameNo; }
    QString infCatalogCD() const { return m_vehicle.CatalogCD; }
    QString infCarName() const { return m_vehicle.CarName; }
    QString infModel() const { return m_vehicle.Model; }
    QString infColor() const { return m_vehicle.Color; }
    QString infTrim() const { return m_vehicle.Trim; }
    QString infMemo() const { return m_vehicle.Memo; }
    QString infFrom() const { return m_vehicle.From; }
    QString infTo() const { return m_vehicle.To; }
    QString infYear() const { return m_vehicle.Year; }
    QString infMonth() const { return m_vehicle.Month; }
    QString infPatern() const { return m_vehicle.Patern; }
    QString infTokuKbn() const { return m_vehicle.TokuKbn; }

    // --- Files (libkaldor_records) ----------------------------------------------
    // With a group, the file operations below hand the files they write to
    // it, to land together when the caller commits it (a save of the result
    // list: export files, vehicle file, part-number file, SAVEINF.WRK); a
    // file that cannot be written or read then fails the group instead of
    // raising QEM_Exception. Without one each file is replaced whole on its
    // own.
    void setFileGroup(kaldor::FileGroupReplacement* files) { m_files = files; }
    // Writes the vehicle file. A new save (state "1") never overwrites an
    // existing entry: the id is renewed from the clock and, within the same
    // second, stepped on by one second until the name is free.
    void saveSyaryo();
    // Reads the vehicle file; false when its path is empty.
    bool loadSyaryo();
    // Writes the records of the part list that carry a selection to the
    // part-number file (truncated with overwrite, else appended to); false
    // when the path is empty or a block could not be written completely.
    bool save(bool overwrite);
    // Reads the part-number file into the part list (emptied first); with
    // keep every record read gets the keep flag. False when the path is
    // empty or the file ends inside a block (the complete blocks are kept).
    bool load(bool keep);
    // Enters this record's line into SAVEINF.WRK of the save folder.
    bool saveKanri();
    // The 102-byte lines of SAVEINF.WRK, in file order.
    QList<QByteArray> loadKanri() const;

    // --- Export files (libkaldor_records) ---------------------------------------
    // Fields 0 ... 112 of the fixed-width export files.
    QString exportField(int i) const { return i >= 0 && i < ExportFieldCount ? m_export[i] : QString(); }
    void setExportField(int i, const QString& s)
    {
        if (i >= 0 && i < ExportFieldCount)
            m_export[i] = s;
    }
    // The next free export number of the export folder ("" when every
    // number is taken); sets field 0 to the path stem of its files.
    QString nextExportNumber();
    // Kind 1: field 1 = fields 20 ... 112; any other kind appends fields
    // 2 ... 19 to field 1.
    void composeExport(int kind);
    // Writes field 1 to field 0 + ".NYU" (kind 1) or ".HIN" (other kinds)
    // when field 1 is not empty or kind is not 0.
    bool writeExport(int kind);

private:
    enum class Written { Yes, NotOpened, NotWritten };
    // The file at path replaced whole by bytes, or handed to the group.
    Written writeWhole(const QString& path, const QByteArray& bytes) const;

    QStringList m_characteristics10;
    QStringList m_characteristics5;
    QStringList m_carCodes;
    QStringList m_modelNumbers;
    QEM_PartNoInfoList m_partList;   // the look-up's part entries, in file order
    QString m_saveState;
    QString m_timestamp;
    QString m_saveId;
    QString m_saveNumber;
    QString m_exportNumber;
    QString m_spare;
    QString m_saveDir;
    QString m_vehicleFilePath;
    QString m_partsFilePath;
    quint8 m_workCopy = 0;
    QString m_export[ExportFieldCount];
    SavedVehicleInfo m_vehicle;
    bool m_listTruncated = false;
    kaldor::FileGroupReplacement* m_files = nullptr;
};
