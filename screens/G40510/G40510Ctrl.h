// The campaign selection G40510: the N-KOV campaigns of the vehicle, one
// row per campaign file of the N-KOV data folder (name and production
// period). The chosen campaign goes to the option list G40500 through the
// common data; with nothing to list the screen returns at once and leaves
// the no-campaign flag for the vehicle input.
#pragma once

#include "WindowBaseController.h"

#include <QString>
#include <QStringList>

class G40510;
class CCSVReader;

class G40510Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G40510Ctrl(WindowBase* window);
    ~G40510Ctrl() override;

    // The production period of a campaign file: the smallest start (field
    // 4) " - " the largest end (field 5), text order; an empty end makes the
    // end six blanks and ends the scan.
    static QString campaignPeriod(const CCSVReader& rows);

    const QStringList& optionFileNames() const { return optionFiles; }

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void screenRestored(QString from) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void listCampaigns();
    void readCampaignFile(const QString& name);
    void appendRow(const QString& name, const QString& period);
    void selectOnly(int row);
    void choose();

    QString campaignFolder;   // the N-KOV data folder as the settings name it
    QStringList fileNames;    // campaign files of the folder being listed
    QStringList optionFiles;  // one per table row: the campaign's option file
    G40510* ui = nullptr;
};
