// The list job (mode 1): a list file "<screen id>.PRN" of "../TEMP/" as
// numbered pages with a repeated head, a fixed character grid, rules, bold
// and enlarged text and a page-number footer.
#pragma once

#include <QFont>
#include <QStringList>

#include "PrintJob.h"

class ListPrintJob : public PrintJob {
public:
    explicit ListPrintJob(const QString& screenId);

    void run() override;

    // Character cells a character takes on the grid with the encoding line:
    // 0 for no character, 2 for the special characters, else its bytes in
    // the 8-bit string codec.
    static int charWidthClass(const QString& character);

    // The largest point size a "<font=" mark may ask for.
    static constexpr int kMaxFontPoints = 72;

private:
    void readPrintsize();
    void readHead();
    void printBody();
    void printHead(bool firstPage);
    void printColumnHead();
    void printPlainLine(const QString& line);
    void printRule();
    void printFooter();
    void printFontLine(QString line);
    int printBoldLine(QString line, int x);
    int drawCells(const QString& text, int x);
    int drawBold(const QString& text, int x, const QFont& boldFont);
    void newPage();
    bool readNextNonBlank(QString* line, int* blankLines);
    bool readListLine(QString* line);
    void setBaseFont();
    // The size of a "<font=" mark starting at pos, 0 when it is no valid size.
    static int fontMarkSize(const QString& line, int pos);

    QString m_screenId;
    QStringList m_pageHead;
    QStringList m_columnHead;
    int m_lineCount = 0;
    int m_y = 0;
    int m_x = 0;
    int m_linesPerPage = 80;
    int m_page = 1;
    int m_heldBlankLines = 0;
    bool m_lookAheadPending = false;
    int m_cellWidth = 1;
    int m_baseSpacing = 1;
    int m_bottom = 0;
};
