// The recall screen's access to the saved look-ups: lists and rewrites
// SAVEINF.WRK, builds the paths of an entry's files and reads an entry's
// vehicle file. The file layouts are those of the saved-data record
// (G501310Record.h, SavedFiles.h).
//
// Paths are only built from fields that can name a saved entry: a save id
// of 14 digits, a save number of 2 digits and an export number of 5 digits
// (or 5 blanks); for any other value the path is empty, so that a damaged
// SAVEINF.WRK line can never lead a deletion outside the entry's files.
#pragma once

#include "G501310Record.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class LCG501301 {
public:
    LCG501301() { clear(); }

    // Empties every text but the export number, and every list.
    void clear();

    // "../SAVE/".
    void setDefaultSaveDir();
    void setSaveDir(const QString& dir) { m_saveDir = dir; }
    QString saveDir() const { return m_saveDir; }

    void setHeader3(const QString& s) { m_saveId = s; }       // save id
    void setHeader4(const QString& s) { m_saveNumber = s; }   // save number
    // Export number, stripped; five blanks when empty.
    void setSavedDataNumber(const QString& s);
    QString header3() const { return m_saveId; }
    QString header4() const { return m_saveNumber; }
    QString savedDataNumber() const { return m_exportNumber; }

    // Save folder, "/", save id, "_", save number, ".swk" (".hwk"); the
    // default folder first when none is set. Empty when id or number do not
    // name an entry.
    void makeVehicleFilePath();
    void makePartsFilePath();
    QString vehicleFilePath() const { return m_vehicleFilePath; }
    QString partsFilePath() const { return m_partsFilePath; }
    void setPartsFilePath(const QString& path) { m_partsFilePath = path; }

    // "../HOZON/" + export number + ".NYU" (kind 1) or ".HIN" (other kinds);
    // empty when the export number is neither 5 digits nor 5 blanks.
    QString hozonFileName(int kind) const;

    // [ENVSET] SystemENV is not 1 (not stand-alone).
    static bool isSystemEnvOther();

    // Every complete 102-byte line of SAVEINF.WRK in the save folder.
    QList<QByteArray> loadKanri() const;
    // Replaces SAVEINF.WRK with exactly these lines (through a temporary
    // file). Raises QEM_Exception 5023 when it cannot be created; false when
    // a line cannot be written.
    bool saveKanri(const QList<QByteArray>& lines);
    // Reads the entry's vehicle file into the vehicle block and the lists.
    bool loadSyaryo();
    // The memo of a line of SAVEINF.WRK, in the set its entry's vehicle file
    // names (in the save folder, the default one when none is set).
    QString memoOf(const QByteArray& line) const;

    // Deletes the files of the entry set by id, number and export number:
    // vehicle file, part-number file and, with an export number, the two
    // export files. Files that do not exist are passed over.
    void removeEntryFiles();

    const SavedVehicleInfo& vehicle() const { return m_vehicle; }
    const QStringList& characteristics10() const { return m_characteristics10; }
    const QStringList& characteristics5() const { return m_characteristics5; }
    const QStringList& carCodes() const { return m_carCodes; }
    const QStringList& modelNumbers() const { return m_modelNumbers; }

private:
    QStringList m_characteristics10;
    QStringList m_characteristics5;
    QStringList m_carCodes;
    QStringList m_modelNumbers;
    QString m_saveState;
    QString m_timestamp;
    QString m_saveId;
    QString m_saveNumber;
    QString m_exportNumber;
    QString m_spare;
    QString m_saveDir;
    QString m_vehicleFilePath;
    QString m_partsFilePath;
    SavedVehicleInfo m_vehicle;
};
