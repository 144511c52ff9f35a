/*
 * Prints a list job on the continuous form, drawing each line as it is read from the job file. The
 * calls go open(), readHead(), readAndPrintList(), close(), since both readers take their lines
 * from the same file in sequence. The head's lines are kept so that a "<next>" mark in the list
 * can repeat them. All text is drawn by LPrint(), which advances LpLine, the position on the form,
 * and remembers the line for blanking repeats. Failed device steps set m_failed and return false,
 * which the two readers turn into an Error; a missing mark throws directly.
 */
#include "DirectFormPrinter.h"

#include <QDebug>

#include "FormPrinter.h"
#include "JobFile.h"
#include "PrintError.h"

namespace {

// Characters per line + 9 for head lines, + 49 for list lines.
int headReadLimit(int charsPerLine) { return charsPerLine + 9; }
int listReadLimit(int charsPerLine) { return charsPerLine + 49; }

QByteArray withoutLineEnd(QByteArray text)
{
    while (text.endsWith('\n') || text.endsWith('\r'))
        text.chop(1);
    return text;
}

// Blanks the leading tokens of text that stand at the same byte positions
// with the same bytes in previous. A token is a run of blanks or a run of
// other bytes.
void blankRepeatedColumns(QByteArray& text, const QByteArray& previous)
{
    int pos = 0;
    while (pos < text.size() && pos < previous.size()) {
        const bool blank = text.at(pos) == ' ';
        int end = pos;
        while (end < text.size() && (text.at(end) == ' ') == blank)
            ++end;
        const bool previousBlank = previous.at(pos) == ' ';
        int previousEnd = pos;
        while (previousEnd < previous.size() && (previous.at(previousEnd) == ' ') == previousBlank)
            ++previousEnd;
        // A token must match in full. After "AB12  X  10", the line "AB12  Y  10" loses "AB12" and
        // keeps "Y  10": the first difference ends the blanking, even if later columns repeat.
        // Blanks replace bytes one for one, so the remaining columns stay in place.
        if (previousEnd != end || text.mid(pos, end - pos) != previous.mid(pos, end - pos))
            break;
        for (int i = pos; i < end; ++i)
            text[i] = ' ';
        pos = end;
    }
}

[[noreturn]] void printerFailed()
{
    throw Error(PrnNoPrinter, QStringLiteral("MBPrint08"));
}

} // namespace

DirectFormPrinter::DirectFormPrinter(JobFileReader& file, FormPrinter& device, int charsPerLine, bool resultList)
    : m_file(file)
    , m_device(device)
    , m_charsPerLine(charsPerLine)
    , m_resultList(resultList)
{
}

DirectFormPrinter::~DirectFormPrinter()
{
    // Ends the document when an Error left the job before close(). close() clears m_open, so the
    // device is not ended twice.
    if (m_open)
        m_device.end();
}

bool DirectFormPrinter::open(const QString& documentName, int pointSize, const QString& faceName)
{
    qDebug() << "DirectFormPrinter::open" << documentName << pointSize << faceName;
    if (!m_device.begin(documentName)) {
        m_failed = true;
        return false;
    }
    // Set before the font is chosen, so that a document whose font fails is still ended by close()
    // or the destructor.
    m_open = true;
    // A point is 1/72 inch: 10 points at 180 dpi give 1800 / 72 = 25 device units, rounded down
    // where it does not divide evenly. This is also the distance between lines.
    LpFontHeight = m_device.verticalDpi() * pointSize / 72;
    if (!m_device.selectFont(faceName, LpFontHeight, m_resultList ? 13 : 0)) {
        m_failed = true;
        return false;
    }
    LpLine = 0;
    m_previousLine.clear();
    return true;
}

int DirectFormPrinter::setMode(int mode)
{
    if (mode != 0 && mode != 1)
        return 5503;
    m_mode = mode;
    return 0;
}

bool DirectFormPrinter::LPrint(const QByteArray& text)
{
    QByteArray shown = text;
    if (m_mode == 1 && !shown.isEmpty())
        blankRepeatedColumns(shown, m_previousLine);
    qDebug() << "LPrint   LpLine*LpFontHeight=" << LpLine * LpFontHeight;
    if (!m_device.textOut(0, LpLine * LpFontHeight, decodeLocalText(withoutLineEnd(shown)))) {
        m_failed = true;
        return false;
    }
    // The line is remembered as read, not as blanked. Otherwise a third line with the same leading
    // columns would be compared with blanks and show them again.
    m_previousLine = text;
    ++LpLine;
    return true;
}

bool DirectFormPrinter::FormFeed()
{
    qDebug() << "FormFeed  1";
    if (!m_device.nextForm()) {
        m_failed = true;
        return false;
    }
    // Nothing counts as repeated on a new form, so its first line shows all its columns.
    LpLine = 0;
    m_previousLine.clear();
    qDebug() << "FormFeed  4";
    return true;
}

bool DirectFormPrinter::close()
{
    if (!m_open)
        return false;
    m_open = false;
    if (!m_device.end()) {
        m_failed = true;
        return false;
    }
    return true;
}

bool DirectFormPrinter::readLine(int maxBytes, QByteArray* raw)
{
    return m_file.readRawLine(maxBytes, raw);
}

void DirectFormPrinter::readHead()
{
    QByteArray raw;
    if (!readLine(headReadLimit(m_charsPerLine), &raw)
        || !decodeLocalText(raw).contains(QLatin1String("<head>")))
        throw Error(PrnNoHead, QStringLiteral("&lt;head&gt; MBPrint06"));
    m_headLines.clear();
    for (;;) {
        if (!readLine(headReadLimit(m_charsPerLine), &raw))
            throw Error(PrnNoHeadEnd, QStringLiteral("&lt;/head&gt; MBPrint06"));
        const QString line = rightTrimmed(decodeLocalText(raw));
        if (line.contains(QLatin1String("</head>")))
            break;
        // The stored copy has no trailing blanks or line end, while the line printed now is the
        // one read.
        m_headLines.append(encodeLocalText(line));
        if (!LPrint(raw))
            printerFailed();
    }
    // A blank line closes the head, on the form and in the stored copy, so a repeated head is set
    // off in the same way.
    m_headLines.append(QByteArray());
    if (!LPrint(QByteArray()))
        printerFailed();
}

// Called when the form is full. It reads ahead before feeding, so a list that ends exactly at the
// bottom of a form, or has only blank lines left, does not start another one. Otherwise the first
// line with text is handed back through pending.
DirectFormPrinter::PageChange DirectFormPrinter::pageChange(int linesPerForm, QByteArray* pending)
{
    qDebug() << "pageChange  1  LpLine:" << LpLine;
    LpLine = 0;
    nNullLine = 0;
    QByteArray raw;
    for (;;) {
        if (!readLine(listReadLimit(m_charsPerLine), &raw))
            throw Error(PrnNoListEnd, QStringLiteral("&lt;/list&gt; MBPrint06"));
        const QString line = decodeLocalText(raw).trimmed();
        if (!line.isEmpty()) {
            if (line.contains(QLatin1String("</list>")))
                return PageChange::ListEnd;
            break;
        }
        ++nNullLine;
    }
    if (!FormFeed())
        printerFailed();
    ++m_page;
    // The blank lines carried over never push the next line off the form.
    const int carried = qMin(nNullLine, linesPerForm - 1);
    // With 24 lines a form and 30 blank lines read, 23 are printed and the pending line takes the
    // 24th place.
    for (int i = 0; i < carried; ++i) {
        if (!LPrint(QByteArray()))
            printerFailed();
    }
    *pending = raw;
    // Tells readAndPrintList() to take pending as its next line instead of reading; without it the
    // line already read would be lost.
    bKaipage = true;
    qDebug() << "pageChange  5  pagechange finish";
    return PageChange::Continue;
}

void DirectFormPrinter::readAndPrintList()
{
    qDebug() << "readAndPrintList  1";
    QByteArray raw;
    // The opening mark must stand alone on its line, unlike the other marks, which count anywhere
    // in a line.
    if (!readLine(listReadLimit(m_charsPerLine), &raw)
        || decodeLocalText(raw).trimmed() != QLatin1String("<list>"))
        throw Error(PrnNoList, QStringLiteral("&lt;list&gt; MBPrint06"));

    const int linesPerForm = m_resultList ? kLinesPerResultForm : kLinesPerForm;
    bKaipage = false;
    QByteArray pending;
    for (;;) {
        if (bKaipage) {
            raw = pending;
        } else if (!readLine(listReadLimit(m_charsPerLine), &raw)) {
            throw Error(PrnNoListEnd, QStringLiteral("&lt;/list&gt; MBPrint06"));
        }
        bKaipage = false;
        const QString line = rightTrimmed(decodeLocalText(raw));
        if (line.contains(QLatin1String("</list>")))
            break;
        if (line.contains(QLatin1String("<hr>"))) {
            // no rule on the continuous form
        } else if (line.contains(QLatin1String("<next>"))) {
            ++m_page;
            // The head is repeated on the current form without a feed. Its lines count towards the
            // form, and the test for a full form comes after the last of them.
            for (const QByteArray& head : std::as_const(m_headLines)) {
                if (!LPrint(head))
                    printerFailed();
            }
        } else if (!LPrint(raw)) {
            printerFailed();
        }
        if (LpLine < linesPerForm)
            continue;
        if (pageChange(linesPerForm, &pending) == PageChange::ListEnd)
            break;
    }
    qDebug() << "readAndPrintList  5 writeLine finish  ";
}
