// The hard-copy job (mode 3): the screen image "../temp/hardcopy.jpeg"
// under an information block made from "../TEMP/HARDCOPY.PRN".
#pragma once

#include <QStringList>

#include "PrintJob.h"

class HardCopyPrintJob : public PrintJob {
public:
    HardCopyPrintJob();

    void run() override;

    static constexpr int kCharsPerLine = 120;

private:
    void readprintsizeHardcopy();
    void printInformation();
    void printPicture();

    QStringList m_labels;
    QStringList m_keys;
    QString m_workingFolder;
    int m_y = 0;
};
