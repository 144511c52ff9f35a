#include "HardCopyPrintJob.h"

#include <QDebug>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>

#include "JobFile.h"
#include "Paths.h"
#include "PrintError.h"
#include "PrintGlobals.h"

HardCopyPrintJob::HardCopyPrintJob()
    : m_workingFolder(QDir::currentPath())
{
    const int width = 40;
    m_labels = {QStringLiteral(" Program").leftJustified(width),
                QStringLiteral(" Date").leftJustified(width),
                QStringLiteral(" VIN/VDS").leftJustified(width),
                QStringLiteral(" Model Name/Catalog code").leftJustified(width),
                QStringLiteral(" Model (Frame-No)").leftJustified(width),
                QStringLiteral(" Production Date(YYMM)").leftJustified(width),
                QStringLiteral(" Error Code = ")};
    m_keys = {QStringLiteral("program="), QStringLiteral("Date="), QStringLiteral("VIN="),
              QStringLiteral("ModelName="), QStringLiteral("ModelFrameNo="),
              QStringLiteral("Production="), QStringLiteral("ErrorCode=")};
    m_fileName = QStringLiteral("../TEMP/HARDCOPY.PRN");
    m_documentName = QStringLiteral("HARDCOPY");
    qDebug().noquote() << "hardcopy inputfilename:" << m_fileName;
}

void HardCopyPrintJob::run()
{
    readprintsizeHardcopy();
    g_bDirectPrint = false;
    setupPrinter();
    printInformation();
    printPicture();
}

void HardCopyPrintJob::readprintsizeHardcopy()
{
    QString line;
    const bool read = m_stream->readTextLine(&line);
    qDebug().noquote() << "readprintsizeHardcopy: line=" << line;
    static const QRegularExpression printsize(QStringLiteral("^printsize=[0-2]"));
    if (!read || !printsize.match(line).hasMatch())
        throw Error(PrnBadPrintsize, QStringLiteral("MBPrint05"));
    const int value = line.mid(line.indexOf(QLatin1Char('=')) + 1).toInt();
    m_orientation = value == 2 ? QPageLayout::Portrait : QPageLayout::Landscape;
    m_pageSize = PageSize::A4;
    m_charsPerLine = kCharsPerLine;
}

void HardCopyPrintJob::printInformation()
{
    m_painter->drawText(m_leftMargin, m_topMargin,
                        QStringLiteral("*********   Information    ") + QString(93, QLatin1Char('*')));
    m_y = m_topMargin + lineSpacing();
    for (int i = 0; i < m_keys.size(); ++i) {
        QString line;
        if (!m_stream->readTextLine(&line))
            break;
        if (!line.contains(m_keys.at(i)))
            throw Error(PrnHardCopyKey, QStringLiteral("MBPrint09"));
        const QString value = line.mid(line.indexOf(QLatin1Char('=')) + 1);
        m_painter->drawText(m_leftMargin, m_y, (m_labels.at(i) + value).left(kCharsPerLine));
        m_y += lineSpacing();
    }
    m_painter->drawText(m_leftMargin, m_y, QString(kCharsPerLine, QLatin1Char('*')));
    m_y += lineSpacing();
}

void HardCopyPrintJob::printPicture()
{
    const int boxWidth = pageWidth() - 2 * m_leftMargin;
    const int boxHeight = pageHeight() - m_topMargin - m_y;
    QDir::setCurrent(m_workingFolder);
    QImageReader reader(kaldor::resolvePath(QStringLiteral("../temp/hardcopy.jpeg")));
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        throw Error(PrnBadPicture, QStringLiteral("MBPrint10"));
    if (boxWidth > 0 && boxHeight > 0) {
        const QImage scaled = picture.scaled(boxWidth, boxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_painter->drawImage(m_leftMargin, m_y, scaled);
    }
    m_painter->end();
}
