// The data restore G91400, the one working screen of qem_back. Two jobs:
// the recovery copies DOZIRO.INI and/or the whole catalogue data folder
// from another drive onto this PC; the roll-back undoes the last delivery
// of the main and/or the ZW data from the copy log and the backup
// generation that the reception left. F10 runs the chosen job; F2 and
// Escape leave for the settings program's data set-up.
//
// Every job notes what it is about to change in a journal first; a job
// cut off (the program killed, the power lost) is completed or undone when
// the screen is opened again, or by the reception when it comes first, so
// that the data folder is always whole.
#pragma once

#include "ReceptionScreenCtrl.h"

#include <QStringList>

class G91400;

class G91400Ctrl : public ReceptionScreenCtrl {
    Q_OBJECT
public:
    explicit G91400Ctrl(WindowBase* window);
    ~G91400Ctrl() override;

    int checkSelection(QString& dataTarget, QString& programSource, QString& dataSource);
    void updateControls(bool enabled);
    int askQuestion(bool withCancel, const QString& msgId, const QString& text);
    void showError(const QString& msgId);
    int recoverEnvironment(const QString& programSource);
    int recoverData(int answer, const QString& dataTarget, const QString& dataSource);
    int rollBackData(int job);
    int reverseCopyLog(const QString& logFolder, const QString& copyLogName, int kind);
    static QString newestDataDate(const QString& infoPath, const QString& infoZWPath);

    // Completes or undoes the restore jobs and roll-backs that the journals
    // in "../log/" name.
    static void settleInterruptedJobs();

public slots:
    void escapePressed() override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;

protected:
    bool hasScreen(const QString& id) const override;

private:
    G91400* ui() const;
    void readDataset();
    void runJob();
    QString lockFolder() const;

    QString m_section;
    QStringList m_qz;
    QString m_dataFolder;
    QString m_stamp;
    QString m_infoName, m_backupRoot, m_generationFolder, m_infoPath;
    int m_generations = 0;
    QString m_header0, m_header1;
};
