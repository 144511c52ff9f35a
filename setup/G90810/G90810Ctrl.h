// The group code list G90810: every registered group, one line each
// (code, three blanks, the 60-character name as stored), so that the group
// code registration G90800 can load one. The chosen code goes back in
// CommonData::groupCode ("" when nothing was chosen).
#pragma once

#include "SetupScreenCtrl.h"

class QListWidget;
class QListWidgetItem;

class G90810Ctrl : public SetupScreenCtrl {
    Q_OBJECT
public:
    explicit G90810Ctrl(WindowBase* window);

public slots:
    void fkeyEvent(int key) override;
    void menuEvent(int itemId) override;
    void escapePressed() override;
    void enterPressed() override;
    void LS001_doubleClicked(QListWidgetItem* item);
    void timedPrevscreen();

private:
    QListWidget* list() const;
    // F8: the selected line's code; nothing without a selected line.
    void choose();
    void back();
};
