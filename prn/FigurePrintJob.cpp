/*
 * Prints a job made of a text block and a picture, both found in ../TEMP under the screen's id.
 * run() sets the order: readPrintsize() chooses the paper and the line width before the printer is
 * set up, printText() draws the lines and leaves in m_pictureTop where the picture starts, and
 * printPicture() fills the space from there and ends the painter. A missing mark or an unusable
 * picture throws an Error.
 */
#include "FigurePrintJob.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "JobFile.h"
#include "Paths.h"
#include "PrintError.h"
#include "PrintGlobals.h"

FigurePrintJob::FigurePrintJob(const QString& screenId)
    : m_picturePath(QStringLiteral("../TEMP/") + screenId + QStringLiteral(".bmp"))
    , m_workingFolder(QDir::currentPath())
{
    m_fileName = QStringLiteral("../TEMP/") + screenId + QStringLiteral(".PRN");
    m_documentName = screenId;
}

void FigurePrintJob::run()
{
    readPrintsize();
    g_bDirectPrint = false;
    setupPrinter();
    printText();
    printPicture();
}

void FigurePrintJob::readPrintsize()
{
    m_encodingLine = false;
    QString line;
    if (!m_stream->readTextLine(&line))
        throw Error(PrnBadPrintsize, QStringLiteral("MBPrint05"));
    // An "encoding=" line may stand before the printsize line; it is logged and passed over.
    if (line.startsWith(QLatin1String("encoding="))) {
        qDebug().noquote() << QStringLiteral("reading extra line. old line: %1").arg(line);
        if (!m_stream->readTextLine(&line))
            throw Error(PrnBadPrintsize, QStringLiteral("MBPrint05"));
    }
    // Only the start of the line is compared, so text after the digit does not matter.
    if (line.startsWith(QLatin1String("printsize=1"))) {
        m_orientation = QPageLayout::Landscape;
        m_pageSize = PageSize::A4;
        m_charsPerLine = 150;
    } else if (line.startsWith(QLatin1String("printsize=0"))) {
        m_orientation = QPageLayout::Portrait;
        m_pageSize = PageSize::A4;
        m_charsPerLine = 100;
    } else if (line.startsWith(QLatin1String("printsize=2"))) {
        m_orientation = QPageLayout::Portrait;
        m_pageSize = PageSize::Custom;
        m_charsPerLine = 150;
    } else {
        throw Error(PrnBadPrintsize, QStringLiteral("MBPrint05"));
    }
}

void FigurePrintJob::printText()
{
    const int limit = m_charsPerLine + 9;
    // drawText() takes m_y as the baseline, so the first line needs one line spacing below the
    // margin to fit under it.
    m_y = lineSpacing() + m_topMargin;
    QByteArray raw;
    if (!m_stream->readRawLine(limit, &raw)
        || !rightTrimmed(decodeLocalText(raw)).contains(QLatin1String("<list>")))
        throw Error(PrnNoList, QStringLiteral("&lt;list&gt; MBPrint06"));
    // A negative m_pictureTop means not yet set. The test runs before the next read, so a text of
    // exactly four lines also sets it there.
    int printed = 0;
    for (;;) {
        // The picture begins where a fifth text line would stand.
        if (printed == 4 && m_pictureTop < 0)
            m_pictureTop = m_y;
        if (!m_stream->readRawLine(limit, &raw))
            throw Error(PrnNoListEnd, QStringLiteral("&lt;/list&gt; MBPrint06"));
        const QString line = rightTrimmed(decodeLocalText(raw));
        if (line.contains(QLatin1String("</list>")))
            break;
        printLine(line);
        ++printed;
    }
    // Fewer than four lines: the picture begins below the last one.
    if (m_pictureTop < 0)
        m_pictureTop = m_y;
}

void FigurePrintJob::printLine(const QString& line)
{
    m_painter->drawText(m_leftMargin, m_y, line.left(m_charsPerLine));
    m_y += lineSpacing();
}

void FigurePrintJob::printPicture()
{
    // The exploded-diagram screens leave no text: their picture fills the page.
    const bool diagram = m_picturePath.contains(QLatin1String("G30400"))
        || m_picturePath.contains(QLatin1String("G30600"));
    const int top = diagram ? 1 : m_pictureTop;
    const int boxWidth = pageWidth() - 2 * m_leftMargin;
    // On a page 1000 high with a top margin of 50, top at 200 and a line spacing of 20, the box is
    // 730 high.
    const int boxHeight = pageHeight() - m_topMargin - top - lineSpacing();

    // The picture's path is relative and resolvePath() goes by the working folder, so the folder
    // noted in the constructor is restored first.
    QDir::setCurrent(m_workingFolder);
    const QString path = kaldor::resolvePath(m_picturePath);
    if (!QFileInfo::exists(path))
        throw Error(PrnNoPicture, QStringLiteral("MBPrint11"));
    QImageReader reader(path);
    // The content decides the format, whatever the ".bmp" suffix says.
    reader.setDecideFormatFromContent(true);
    // Converting a null image gives a null image, so the one test below also catches a failed
    // read.
    const QImage picture = reader.read().convertToFormat(QImage::Format_Indexed8);
    if (picture.isNull())
        throw Error(PrnBadPicture, QStringLiteral("MBPrint10"));
    // When the text leaves no room, the picture is left out without an error. Otherwise it keeps
    // its proportions: 400 x 200 in a box of 800 x 300 becomes 600 x 300.
    if (boxWidth > 0 && boxHeight > 0) {
        const QImage scaled = picture.scaled(boxWidth, boxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_painter->drawImage(m_leftMargin, top, scaled);
    }
    m_painter->end();
}
