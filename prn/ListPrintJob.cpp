#include "ListPrintJob.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>

#include "Codec.h"
#include "JobFile.h"
#include "PrintError.h"
#include "PrintFonts.h"
#include "PrintGlobals.h"

namespace {

const QLatin1String kListEnd("</list>");
const QLatin1String kRule("<hr>");
const QLatin1String kNextPage("<next>");
const QLatin1String kFontMark("<font=");
const QLatin1String kFontEnd("</font>");
const QLatin1String kBold("<b>");
const QLatin1String kBoldEnd("</b>");

// Characters that take two cells whatever their bytes.
const QString& doubleCellCharacters()
{
    static const QString chars = QString::fromUtf8(
        "①②③④⑤⑥⑦⑧⑨⑩⑪⑫⑬⑭⑮⑯⑰⑱⑲⑳"
        "ⅠⅡⅢⅣⅤⅥⅦⅧⅨⅩⅰⅱⅲⅳⅴⅵⅶⅷⅸⅹ"
        "㍉㌔㌢㍍㌘㌧㌃㌶㍑㍗㌍㌦㌣㌫㍊㌻㎜㎝㎞㎎㎏㏄㎡"
        "№㏍℡㊤㊥㊦㊧㊨㈱㈲㈹㍾㍽㍼㍻");
    return chars;
}

// The characters of the text, a surrogate pair kept together.
QStringList characters(const QString& text, int maxCount = -1)
{
    QStringList result;
    for (int i = 0; i < text.size() && (maxCount < 0 || result.size() < maxCount); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result.append(text.mid(i, 2));
            ++i;
        } else {
            result.append(text.mid(i, 1));
        }
    }
    return result;
}

QString withoutBoldTags(QString text)
{
    text.remove(kBold);
    text.remove(kBoldEnd);
    return text;
}

} // namespace

ListPrintJob::ListPrintJob(const QString& screenId)
    : m_screenId(screenId)
{
    m_fileName = QStringLiteral("../TEMP/") + screenId + QStringLiteral(".PRN");
    m_documentName = screenId;
}

int ListPrintJob::charWidthClass(const QString& character)
{
    if (character.isEmpty())
        return 0;
    if (doubleCellCharacters().contains(character))
        return 2;
    if (!printLanguageIsSjis())
        return 1;
    return qMax(1, int(kaldor::toSjis(character).size()));
}

void ListPrintJob::run()
{
    readPrintsize();
    const bool direct = m_pageSize == PageSize::Custom && g_bDirectPrint;
    if (!direct)
        readHead();
    if (setupPrinter())
        printBody();
}

void ListPrintJob::readPrintsize()
{
    m_encodingLine = false;
    QString line;
    if (!m_stream->readTextLine(&line))
        throw Error(PrnBadPrintsize, QStringLiteral("MBPrint05"));
    if (line.startsWith(QLatin1String("encoding="))) {
        m_encodingLine = true;
        if (!m_stream->readTextLine(&line))
            throw Error(PrnBadPrintsize, QStringLiteral("MBPrint05"));
    }
    static const QRegularExpression printsize(QStringLiteral("^printsize=[0-3]"));
    if (!printsize.match(line).hasMatch())
        throw Error(PrnBadPrintsize, QStringLiteral("MBPrint05"));
    bool number = false;
    int value = line.mid(line.indexOf(QLatin1Char('=')) + 1).toInt(&number);
    if (!number)
        value = 0;
    switch (value) {
    case 0:
        m_orientation = QPageLayout::Portrait;
        m_pageSize = PageSize::A4;
        m_charsPerLine = 100;
        m_linesPerPage = 80;
        break;
    case 1:
        m_orientation = QPageLayout::Landscape;
        m_pageSize = PageSize::A4;
        m_charsPerLine = 150;
        m_linesPerPage = 55;
        break;
    case 2:
        m_orientation = QPageLayout::Portrait;
        m_pageSize = PageSize::Custom;
        m_charsPerLine = 150;
        m_linesPerPage = 55;
        break;
    case 3:
        m_orientation = QPageLayout::Portrait;
        m_pageSize = PageSize::A4;
        m_charsPerLine = 150;
        m_linesPerPage = 55;
        break;
    default:
        // "printsize=12" and the like: no paper of ours.
        throw Error(PrnBadPrintsize, QStringLiteral("MBPrint05"));
    }
}

void ListPrintJob::readHead()
{
    const int limit = m_charsPerLine + 49;
    QByteArray raw;
    if (!m_stream->readRawLine(limit, &raw) || !decodeListText(raw).contains(QLatin1String("<head>")))
        throw Error(PrnNoHead, QStringLiteral("&lt;head&gt; MBPrint06"));
    QStringList lines;
    for (;;) {
        if (!m_stream->readRawLine(limit, &raw))
            throw Error(PrnNoHeadEnd, QStringLiteral("&lt;/head&gt; MBPrint06"));
        const QString line = rightTrimmed(decodeListText(raw));
        if (line.contains(QLatin1String("</head>")))
            break;
        lines.append(line);
    }
    int lastBlank = -1;
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).isEmpty())
            lastBlank = i;
    }
    m_pageHead = lines.mid(0, lastBlank + 1);
    m_columnHead = lines.mid(lastBlank + 1);
    m_columnHead.append(QString());
}

bool ListPrintJob::readListLine(QString* line)
{
    QByteArray raw;
    if (!m_stream->readRawLine(m_charsPerLine + 49, &raw))
        return false;
    *line = rightTrimmed(decodeListText(raw));
    return true;
}

void ListPrintJob::setBaseFont()
{
    m_painter->setFont(printFont(m_baseFace, m_basePointSize));
}

void ListPrintJob::printBody()
{
    m_lineCount = 0;
    m_page = 1;
    setBaseFont();
    if (g_bResultList && japanesePrintFonts())
        m_linesPerPage = 50;
    m_baseSpacing = lineSpacing();
    m_cellWidth = qMax(1, m_painter->fontMetrics().horizontalAdvance(QLatin1Char('@')));
    m_bottom = m_baseSpacing * m_linesPerPage + m_topMargin;
    m_x = m_leftMargin;

    QByteArray raw;
    if (!m_stream->readRawLine(m_charsPerLine + 49, &raw)
        || decodeListText(raw).trimmed() != QLatin1String("<list>"))
        throw Error(PrnNoList, QStringLiteral("&lt;list&gt; MBPrint06"));

    printHead(true);
    printColumnHead();

    QString line;
    for (;;) {
        if (!m_lookAheadPending && !readListLine(&line))
            throw Error(PrnNoListEnd, QStringLiteral("&lt;/list&gt; MBPrint06"));
        m_lookAheadPending = false;

        if (line.contains(kListEnd)) {
            printFooter();
            m_painter->end();
            return;
        }
        if (line.contains(kRule)) {
            printRule();
        } else if (line.contains(kNextPage)) {
            printFooter();
            newPage();
        } else if (line.contains(kFontMark)) {
            printFontLine(line);
        } else if (line.contains(kBold)) {
            printBoldLine(line, m_leftMargin);
            m_y += m_baseSpacing;
            m_x = m_leftMargin;
        } else {
            printPlainLine(line);
        }

        if (m_lineCount < m_linesPerPage && m_y <= m_bottom)
            continue;

        // The page is full. Blank lines that follow are held back: before a
        // line of dashes they close this page, otherwise they open the next.
        printFooter();
        QString next;
        if (!readNextNonBlank(&next, &m_heldBlankLines)) {
            m_painter->end();
            return;
        }
        int held = m_heldBlankLines;
        if (!next.startsWith(QLatin1String("---"))) {
            newPage();
            held = qMin(held, qMax(0, m_linesPerPage - m_lineCount - 1));
        } else {
            // Only as many as leave the dashes on the paper.
            const int room = (pageHeight() - m_painter->fontMetrics().descent() - m_y) / m_baseSpacing;
            held = qMin(held, qMax(0, room));
        }
        for (int i = 0; i < held; ++i)
            printPlainLine(QStringLiteral("  "));
        line = next;
        m_lookAheadPending = true;
    }
}

bool ListPrintJob::readNextNonBlank(QString* line, int* blankLines)
{
    *blankLines = 0;
    for (;;) {
        QString next;
        if (!readListLine(&next))
            throw Error(PrnNoListEnd, QStringLiteral("&lt;/list&gt; MBPrint06"));
        if (next.isEmpty()) {
            ++*blankLines;
            continue;
        }
        if (next.contains(kListEnd))
            return false;
        *line = next;
        return true;
    }
}

void ListPrintJob::newPage()
{
    m_printer->newPage();
    ++m_page;
    m_lineCount = 0;
    m_y = m_baseSpacing + m_topMargin;
    printHead(false);
    printColumnHead();
}

void ListPrintJob::printHead(bool firstPage)
{
    m_y = m_baseSpacing + m_topMargin;
    m_lineCount = 0;
    const int count = firstPage ? m_pageHead.size() : qMin(2, int(m_pageHead.size()));
    for (int i = 0; i < count; ++i)
        printPlainLine(m_pageHead.at(i));
}

void ListPrintJob::printColumnHead()
{
    for (const QString& line : std::as_const(m_columnHead))
        printPlainLine(line);
}

void ListPrintJob::printPlainLine(const QString& line)
{
    m_x = m_leftMargin;
    const QStringList chars = characters(line, m_charsPerLine);
    for (const QString& c : chars) {
        if (c != QLatin1String(" "))
            m_painter->drawText(m_x, m_y, c);
        m_x += (m_encodingLine && charWidthClass(c) != 1) ? 2 * m_cellWidth : m_cellWidth;
    }
    m_x = m_leftMargin;
    m_y += m_baseSpacing;
    ++m_lineCount;
}

int ListPrintJob::drawCells(const QString& text, int x)
{
    const QStringList chars = characters(text);
    for (const QString& c : chars) {
        if (c != QLatin1String(" "))
            m_painter->drawText(x, m_y, c);
        x += (m_encodingLine && charWidthClass(c) != 1) ? 2 * m_cellWidth : m_cellWidth;
    }
    return x;
}

int ListPrintJob::drawBold(const QString& text, int x, const QFont& boldFont)
{
    QFont bold = boldFont;
    bold.setWeight(QFont::Bold);
    m_painter->setFont(bold);
    x = drawCells(text, x);
    QFont normal = boldFont;
    normal.setWeight(QFont::Normal);
    m_painter->setFont(normal);
    return x;
}

int ListPrintJob::printBoldLine(QString line, int x)
{
    const QFont boldFont = japanesePrintFonts() ? printFont(minchoFace(), 9) : printFont(courierFace(), 8);
    int pos = 0;
    while (pos < line.size()) {
        const int open = line.indexOf(kBold, pos);
        if (open < 0) {
            x = drawCells(line.mid(pos), x);
            break;
        }
        x = drawCells(line.mid(pos, open - pos), x);
        if (line.indexOf(kBoldEnd, open + kBold.size()) < 0)
            line += kBoldEnd;
        const int close = line.indexOf(kBoldEnd, open + kBold.size());
        x = drawBold(line.mid(open + kBold.size(), close - open - kBold.size()), x, boldFont);
        pos = close + kBoldEnd.size();
    }
    return x;
}

int ListPrintJob::fontMarkSize(const QString& line, int pos)
{
    const int start = pos + kFontMark.size();
    const int gt = line.indexOf(QLatin1Char('>'), start);
    if (gt < 0)
        return 0;
    bool number = false;
    const int size = line.mid(start, gt - start).toInt(&number);
    if (!number || size < 1 || size > kMaxFontPoints)
        return 0;
    return size;
}

void ListPrintJob::printFontLine(QString line)
{
    // The line's height is that of its largest valid mark; bad marks are
    // printed at the base size.
    int lineSize = 0;
    for (int pos = line.indexOf(kFontMark); pos >= 0; pos = line.indexOf(kFontMark, pos + 1))
        lineSize = qMax(lineSize, fontMarkSize(line, pos));
    if (lineSize > 0)
        m_y += printLineSpacing(listFace(), lineSize, dpiY()) - m_baseSpacing;
    setBaseFont();

    int x = m_leftMargin;
    int pos = 0;
    while (pos < line.size()) {
        const int mark = line.indexOf(kFontMark, pos);
        const QString before = mark < 0 ? line.mid(pos) : line.mid(pos, mark - pos);
        if (!before.isEmpty()) {
            if (before.contains(kBold)) {
                x = printBoldLine(before, x);
            } else {
                m_painter->drawText(x, m_y, before);
                x += m_painter->fontMetrics().horizontalAdvance(before);
            }
        }
        if (mark < 0)
            break;
        const int gt = line.indexOf(QLatin1Char('>'), mark + kFontMark.size());
        if (gt < 0) {
            // A mark without its ">" is plain text.
            const QString rest = line.mid(mark);
            m_painter->drawText(x, m_y, rest);
            x += m_painter->fontMetrics().horizontalAdvance(rest);
            break;
        }
        const int size = fontMarkSize(line, mark);
        if (line.indexOf(kFontEnd, gt + 1) < 0)
            line += kFontEnd;
        const int end = line.indexOf(kFontEnd, gt + 1);
        const QString element = line.mid(gt + 1, end - gt - 1);
        const int points = size > 0 ? size : m_basePointSize;
        m_painter->setFont(printFont(listFace(), points));
        if (element.contains(kBold)) {
            x = drawBold(withoutBoldTags(element), x, printFont(courierFace(), points));
        } else {
            m_painter->drawText(x, m_y, element);
            x += m_painter->fontMetrics().horizontalAdvance(element);
        }
        pos = end + kFontEnd.size();
        setBaseFont();
    }
    m_y += m_baseSpacing;
    m_x = m_leftMargin;
}

void ListPrintJob::printRule()
{
    const int width = m_painter->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * m_charsPerLine;
    const int y = m_y - m_baseSpacing / 2;
    m_painter->drawLine(m_leftMargin, y, m_leftMargin + width, y);
    m_y += m_baseSpacing;
    ++m_lineCount;
}

void ListPrintJob::printFooter()
{
    const QString text = QStringLiteral("-%1-").arg(m_page, 3);
    const int x = (pageWidth() - m_painter->fontMetrics().horizontalAdvance(text)) / 2;
    m_painter->drawText(x, m_topMargin + m_baseSpacing * (m_linesPerPage + 2), text);
}
