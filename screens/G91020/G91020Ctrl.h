// The WEX ordering link G91020: the user chooses what the WEX ordering
// program does with the part lines that the calling screen put into the
// link-order lines (order, estimate or company-wide stock enquiry, each
// normal or urgent). The choice goes in front of the order file
// ../WORK/INTFACE.FIL as its request header, then the program starts.
// Opened from the business menu, the screen starts the ordering program
// at once and kmain ends.
#pragma once

#include "WindowBaseController.h"

#include <QString>

class G91020Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G91020Ctrl(WindowBase* window);
    ~G91020Ctrl() override;

    // The part lines of the last vehicle: the run at the end of the
    // link-order lines that shares the last group key.
    static int partLineCount();

public slots:
    void escapePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;

private:
    bool fromTechnicalOrAccessory() const;
    void disableUrgent(const char* button, int key, int item);
    void request(const QString& kind);
    void startProgram();

    QString callingScreen;
};
