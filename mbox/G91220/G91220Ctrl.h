// The CD recovery G91220: rebuilds the catalogue data of this PC from a
// disc in a CD drive. A data disc set (root "info.ini" with Class "CD")
// replaces the whole data folder with the archives of its discs; a disc of
// delivered generations applies those that follow the local data, as a
// delivery from the receiver box. After a completed recovery the reception
// program starts again in manual mode.
#pragma once

#include "ReceptionScreenCtrl.h"

#include <QStringList>

class G91220;

class G91220Ctrl : public ReceptionScreenCtrl {
    Q_OBJECT
public:
    explicit G91220Ctrl(WindowBase* window);
    ~G91220Ctrl() override;

    // 0 done, 1 failed, 9 no data folder.
    int runRecovery();
    bool checkDisc(int disc, const QString& infoPath);
    // The full restore from a data disc set: false when it did not go
    // through (the data folder then is as it was).
    bool restoreFullData();
    // The ".ZIP" archives below the disc folder (ending in "/") unpacked
    // into the same relative folders below target. *refused names the
    // archive and entry that could not be read as packed, "" otherwise.
    bool extractTree(const QString& folder, const QString& target, QString* refused);
    bool applyGenerations();
    void writeRunLog(const QString& text);
    int askRetry(const QString& msgId, const QString& arg);
    void showErrorBox(const QString& msgId, const QString& arg = QString());

public slots:
    void escapePressed() override;
    void fkeyEvent(int key) override;

protected:
    bool hasScreen(const QString& id) const override;

private:
    G91220* ui() const;
    void recovery();
    // Free space of the data drive for the unpacked archives below folder.
    bool roomForDisc(const QString& folder);

    QString m_drive;          // "E:/"
    QString m_dataPath;       // "D:/kaldor/qemdata/"
    QString m_section;
    QStringList m_qz;
    QString m_stamp;
    // The first disc's root info.ini.
    QString m_class, m_date;
    int m_number = 0, m_lastNumber = 0, m_version = 0, m_maxLevel = 0, m_level = 0;
};
