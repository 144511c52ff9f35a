// The N-KOV option list G40500: the options of the campaign chosen on
// G40510, one row each from the campaign's option file, with their list
// print; F10 hands the options to the photo screen G40600.
#pragma once

#include "WindowBaseController.h"

#include <QByteArray>
#include <QString>

#include <memory>

class G40500;
class CCSVReader;

class G40500Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G40500Ctrl(WindowBase* window);
    ~G40500Ctrl() override;

    // The list print job as "G40500.PRN" holds it.
    QByteArray printJob();

public slots:
    void escapePressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void printText();
    void sendTo();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void appendRow(unsigned fileRow);
    void printList();

    std::unique_ptr<CCSVReader> csvReader;   // the campaign's option file
    G40500* ui = nullptr;
};
