// The figure job (mode 2): the text lines of "<screen id>.PRN" and the
// picture "<screen id>.bmp" of "../TEMP/" below them.
#pragma once

#include "PrintJob.h"

class FigurePrintJob : public PrintJob {
public:
    explicit FigurePrintJob(const QString& screenId);

    void run() override;

private:
    void readPrintsize();
    void printText();
    void printLine(const QString& line);
    void printPicture();

    QString m_picturePath;
    QString m_workingFolder;
    int m_y = 0;
    int m_pictureTop = -1;
};
