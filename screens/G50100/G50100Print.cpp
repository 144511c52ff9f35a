// The list print file "../TEMP/G50100.PRN" of the result list: what the
// screen shows, in the print program's job markup, then "qem_prn.exe 1
// G50100".
#include "G50100Ctrl.h"

#include "G50100Common.h"

#include "ProgramRunner.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "EraYear.h"
#include "qem_src0.h"
#include "qem_src2.h"

#include "Clock.h"
#include "Codec.h"
#include "Dialogs.h"
#include "Paths.h"
#include "PrintText.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

using namespace g50100;

namespace {

// Builds the print job of the result list as bytes, writes it to a file and starts the print
// program on it. printFileBytes() chooses one codec for the whole job and collects encoded lines
// in a Writer: first the head with vehicle data and column headings, then the rows with prices and
// amounts, then the total. Column widths are mostly counted in encoded bytes, so text is encoded
// before it is padded. printList() runs the whole sequence, and memoCharacterThePrintLoses() tests
// the memo against the same codec choice.
const char kMissingPrice[] = "@@@@@@@@@@";
// As wide as the amount column, 13. The price filler, 10 wide, also serves as a marker: a price
// equal to it counts as missing, gives this amount and flags the total as incomplete.
const char kMissingAmount[] = "@@@@@@@@@@@@@";

// The codec of the print file's lines: Shift-JIS when the file says so in
// its first line. Otherwise the domestic package keeps the file codec; the
// overseas one writes the Western set, in which qem_prn reads a list job
// that is not Japanese, the memo line like the others.
QByteArray listCodec(bool sjisLine, bool domestic)
{
    if (sjisLine)
        return QByteArrayLiteral("Shift-JIS");
    return domestic ? kaldor::fileCodecName() : QByteArrayLiteral("ISO-8859-1");
}

// Collects the encoded lines of the job. The padding helpers lengthen but never cut, so a text
// longer than its field pushes the rest of the line to the right unless the caller cuts it first.
struct Writer {
    QByteArray codec;
    QByteArray out;

    QByteArray enc(const QString& t) const { return kaldor::encodeAs(codec, t); }
    // Counts encoded bytes: two double-byte characters in Shift-JIS make 4 bytes, so a field of 8
    // gets 4 blanks.
    QByteArray pad(const QString& t, int n) const
    {
        QByteArray b = enc(t);
        if (b.size() < n)
            b.append(QByteArray(n - b.size(), ' '));
        return b;
    }
    // Counts characters before encoding, so double-byte text comes out wider than n bytes: two
    // such characters with n = 8 give 10 bytes.
    QByteArray padChars(const QString& t, int n) const { return enc(t.leftJustified(n)); }
    QByteArray right(const QString& t, int n) const
    {
        QByteArray b = enc(t);
        if (b.size() < n)
            b.prepend(QByteArray(n - b.size(), ' '));
        return b;
    }
    // Leads from a label to its value with dashes: "Model" in a field of 10 becomes "Model-----".
    QByteArray fill(const QString& t, int n) const
    {
        QByteArray b = enc(t);
        if (b.size() < n)
            b.append(QByteArray(n - b.size(), '-'));
        return b;
    }
    void line(const QByteArray& b) { out += b + '\n'; }
};

// Thousands commas on the integer part of a number text, at most max.
QString withCommas(const QString& text, int max)
{
    QString t = text.trimmed();
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    QString whole = dot < 0 ? t : t.left(dot);
    const QString rest = dot < 0 ? QString() : t.mid(dot);
    int commas = 0;
    // Works from the right, so positions still to come are not moved by an insert. "1234567.5"
    // gets commas at 4 and then at 1 and becomes "1,234,567.5"; with max 1 it stops at
    // "1234,567.5".
    for (qsizetype i = whole.size() - 3; i > 0 && commas < max; i -= 3, ++commas)
        whole.insert(i, QLatin1Char(','));
    return whole + rest;
}

// Six decimals, trailing zeros and a trailing point removed.
QString amountText(double v)
{
    // The six decimals guarantee a point, which stops the zero removal: 1200 goes from
    // "1200.000000" through "1200." to "1200", and 1250.5 ends as "1250.5".
    QString t = QString::number(v, 'f', 6);
    while (t.endsWith(QLatin1Char('0')))
        t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
        t.chop(1);
    return t;
}

QString noBreaks(QString t) { return t.remove(QLatin1Char('\n')); }

// The part-name column on domestic packages: period notes joined, lines of
// 21 bytes or more broken after their 20th character.
QString domesticName(const QString& cell, const QString& frameCheck)
{
    QStringList lines = cell.split(QLatin1Char('\n'));
    bool strip = false;
    for (QString& l : lines) {
        // Set by an earlier line, so trimming starts with the line after the first period note.
        if (strip)
            l = l.trimmed();
        if (l.contains(QLatin1String("To")) || l.contains(QLatin1String("From "))) {
            l.replace(QLatin1String(" - "), QLatin1String("-"));
            strip = true;
        }
    }
    QStringList out;
    // The tail of a broken line is put in front of the next line, and the joined text may be
    // broken again. A line of 25 single-width characters gives 20 here and hands 5 on.
    QString carry;
    for (const QString& line : lines) {
        QString l = line;
        if (!carry.isEmpty()) {
            // The frame check text stays on a line of its own, so a waiting tail is written out
            // before it.
            if (line == frameCheck)
                out << carry;
            else
                l = carry + line;
            carry.clear();
        }
        if (kaldor::byteWidth(l) >= 21) {
            out << l.left(20);
            carry = l.mid(20);
        } else {
            out << l;
        }
    }
    if (!carry.isEmpty())
        out << carry;
    return out.join(QLatin1Char('\n'));
}

// The next entry of a continuation remainder.
QString takeEntry(QString* rest)
{
    *rest = rest->trimmed();
    // The remainder has been trimmed, so blank lines before an entry are skipped; once it is used
    // up, further calls give empty entries.
    const qsizetype nl = rest->indexOf(QLatin1Char('\n'));
    QString entry = nl < 0 ? *rest : rest->left(nl);
    *rest = nl < 0 ? QString() : rest->mid(nl + 1);
    return entry;
}

// "A\nB\nC" gives "B\nC"; a text without a break has nothing left.
QString afterFirstLine(const QString& t)
{
    const qsizetype nl = t.indexOf(QLatin1Char('\n'));
    return nl < 0 ? QString() : t.mid(nl + 1);
}

} // namespace

// Only builds the bytes and writes no file. Without a table the head and the total are still
// produced, with empty headings and no rows.
QByteArray G50100Ctrl::printFileBytes()
{
    CommonData* d = CommonData::instance();
    Writer w;
    const bool sjisLine = getScreenLang() == QLatin1String("02") || d->catalogLang == QLatin1String("02");
    // The line sets qem_prn's margins and double-cell widths: whenever it
    // is written the file is Shift-JIS.
    w.codec = listCodec(sjisLine, m_domestic);
    const bool dom = m_domestic;
    // The fields of a row add up to 138 bytes on domestic packages and 148 otherwise, which fits
    // in this width.
    const int width = dom ? 139 : 150;
    // Looks the name up as a label, a line edit and a spin box in turn. An unknown name gives an
    // empty text, so its field is printed blank.
    auto text = [this](const char* name) -> QString {
        if (auto* l = child<QLabel>(name))
            return l->text();
        if (auto* e = child<QLineEdit>(name))
            return e->text();
        if (auto* s = child<QSpinBox>(name))
            return s->text();
        return QString();
    };
    if (sjisLine)
        w.line("encoding=Shift-JIS");
    w.line(getPrinter() ? "printsize=1" : "printsize=2");
    w.line("<head>");
    // The date has 10 characters, so the line ends exactly at the width: 129 + 10 = 139 or 140 +
    // 10 = 150.
    w.line(w.pad(getScreenTitle(), dom ? 129 : 140) + w.enc(kaldor::today().toString(QStringLiteral("yyyy/MM/dd"))));
    w.line("");

    int labelWidth = 0;
    // Measured in encoded bytes, as fill() counts. With a widest label of 12 bytes W is 16, so
    // each of these four labels is followed by at least four dashes.
    for (const char* name : {"LB002", "LB003", "LB004", "LB005"})
        labelWidth = std::max(labelWidth, int(w.enc(text(name)).size()));
    const int W = labelWidth + 4;
    const QByteArray blanks(W, ' ');
    w.line(w.fill(text("LB001"), W) + w.enc(text("LB019_NOBG")));
    w.line(w.fill(text("LB002"), W) + w.enc(text("LB020_NOBG")));
    w.line(w.fill(text("LB003"), W) + w.enc(text("LB021_NOBG")));
    w.line(w.fill(text("LB004"), W) + w.padChars(text("LB022_NOBG"), 20) + "(" + w.padChars(text("IN001"), 7) + "-"
           + w.padChars(text("IN002"), 7) + ")");
    w.line(w.fill(text("LB005"), W) + w.pad(text("LB006_NOBG"), 25) + w.pad(text("LB007_NOBG"), 20)
           + w.pad(text("LB008_NOBG"), 20) + w.pad(text("LB009_NOBG"), 20) + w.pad(text("LB010_NOBG"), 20));
    w.line(blanks + w.pad(text("LB023_NOBG"), 25) + w.pad(text("LB024_NOBG"), 20) + w.pad(text("LB025_NOBG"), 20)
           + w.pad(text("LB026_NOBG"), 20) + w.pad(text("LB027_NOBG"), 20));
    // A break inside the text would start a new print line and upset the layout of the head.
    w.line(blanks + w.enc(noBreaks(text("LB028_NOBG"))));
    const QString year = eraYearToYear(text("IN003"), dom);
    const QString registration = year + QLatin1Char('/') + text("IN004").leftJustified(2);
    w.line(w.fill(text("LB013"), W) + w.pad(registration, 20) + w.fill(text("LB016"), W) + w.enc(text("LB031_NOBG")));
    w.line(w.fill(text("LB014"), W) + w.pad(text("IN005"), 20) + w.fill(text("LB017"), W) + w.enc(text("LB032_NOBG")));
    w.line(w.fill(text("LB015"), W) + w.enc(text("IN006")));
    w.line(w.fill(text("LB011"), W) + w.enc(text("IN007")));
    w.line("");

    // Table headings may be wrapped or spaced out; without breaks and blanks they fit on the one
    // heading line.
    auto header = [this](int c) {
        QString t = m_table ? m_table->horizontalHeaderItem(c) ? m_table->horizontalHeaderItem(c)->text() : QString()
                            : QString();
        return t.remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
    };
    // A heading over 8 bytes loses its bracketed part: "CODE(NEW)" has 9 bytes and becomes "CODE".
    QString h2 = header(ColCode);
    if (kaldor::byteWidth(h2) > 8 && h2.contains(QLatin1Char('(')))
        h2 = h2.left(h2.indexOf(QLatin1Char('(')));
    QString priceHeading = text("LB050");
    // Other packages use LB053, except with price kind 3, where priceSelection picks among three
    // labels and any value but "1" or "2" leads to LB055.
    if (!dom) {
        priceHeading = text("LB053");
        if (m_priceKind == 3) {
            const QString sel = d->priceSelection;
            priceHeading = text(sel == QLatin1String("1") ? "LB053" : sel == QLatin1String("2") ? "LB054" : "LB055");
        }
    }
    // Each heading stands over its column: one longer than its field is
    // cut to it, so that the line keeps the width the print program prints.
    auto field = [&w](const QString& t, int n) { return w.pad(kaldor::cutToBytes(t, n), n); };
    w.line(field(header(ColNo), 4) + field(h2, 8) + field(header(ColQuantity), 5) + field(header(ColPartNo), 16)
           + field(header(ColCount), 5) + field(header(ColPeriod).remove(QLatin1Char('-')), 9)
           + field(header(ColName), dom ? 21 : 31) + field(header(ColRemarks), 46)
           + w.right(kaldor::cutToBytes(priceHeading, 10) + QLatin1Char(' '), 11)
           + w.right(kaldor::cutToBytes(text("LB051"), 13), 13));
    w.line(QByteArray(width, '='));
    w.line("</head>");
    w.line("<list>");

    const QString inputPart = tr("入力品番"), noPart = tr("該当品番無し");
    const QString localTag = tr("(LOCAL)", ":F"), blanks28(28, QLatin1Char(' '));
    const int rows = m_table ? m_table->numRows() : 0;
    // A spacer has neither a key nor a code other than blanks. It is not printed, but it marks the
    // end of a group for the rulers below.
    auto isSpacer = [this](int r) {
        QString code = m_table->text(r, ColCode);
        code.remove(QLatin1Char(' '));
        return m_table->text(r, ColKey).trimmed().isEmpty() && code.isEmpty();
    };
    // If at least one row is marked, only marked rows are printed; with none marked the whole list
    // is. Without a handler this stays false, so the row loop never asks it.
    bool anySelected = false;
    for (int r = 0; r < rows && m_handler; ++r)
        anySelected = anySelected || m_handler->isSelected(r);
    // Gives an empty text where there is no part, and the missing-price marker where no price
    // applies, for example on a package that is not domestic with a price kind other than 2 or 3.
    // An entered part number has its own price source, but only on the first line of its row.
    auto unitPrice = [&](const QString& partNo, const QString& code, bool firstLine) -> QString {
        if (partNo == noPart)
            return QString();
        QString price = QString::fromLatin1(kMissingPrice);
        if (firstLine && code.contains(inputPart))
            price = priceText(partNo, 2, price);
        else if (dom)
            price = priceText(partNo, 1, price);
        else if (m_priceKind == 2)
            price = priceText(partNo, 3, price);
        else if (m_priceKind == 3)
            price = priceText(partNo, 4, price);
        if (dom && price != QLatin1String(kMissingPrice))
            price = withCommas(price.trimmed(), 2);
        return price;
    };

    // Only first-line amounts are added up. One missing price among them is enough to mark the
    // total as incomplete.
    double total = 0;
    bool incomplete = false;
    for (int r = 0; r < rows; ++r) {
        const QString code = m_table->text(r, ColCode);
        const QString codeLine = lineOf(code);
        if (isSpacer(r))
            continue;
        if (anySelected && !m_handler->isSelected(r))
            continue;
        const QString name = m_table->text(r, ColName);
        QString preparedName = dom ? domesticName(name, tr("ﾌﾚｰﾑNo.確認")) : name;
        // When the data language differs from the catalogue language, the name is fetched again in
        // the catalogue language. Domestic packages, codes of six blanks and rows without a part
        // keep the name shown.
        if (!dom && getDataLang() != d->catalogLang && code != QString(6, QLatin1Char(' '))
            && !m_table->text(r, ColPartNo).contains(noPart)) {
            // Climbs to the nearest row with a real code, since rows below it may leave the code
            // blank or show a label. If row 7 is blank and row 5 has a code, row 5 decides. Only
            // that one code is tried, found or not.
            for (int k = r; k >= 0; --k) {
                const QString c = lineOf(m_table->text(k, ColCode));
                if (c.trimmed().isEmpty() || c == tr("ﾀﾞｲﾚｸﾄ品番") || isCodeLabel(c))
                    continue;
                QString found;
                QEM_GetHinmei2(c.trimmed(), found, d->catalogLang);
                int detail = 0;
                QString source, errorText;
                // A failed or empty look-up leaves the prepared name as it was.
                if (QEM_GetErrorStatus(&detail, &source, &errorText) != 1000 && !found.isEmpty()) {
                    if (kaldor::byteWidth(found) > 30) {
                        const QString head = kaldor::cutToBytes(found, 30);
                        // A name over 30 bytes is broken at the last blank within them. Without a
                        // blank after the first character it stays in one piece.
                        const qsizetype blank = head.lastIndexOf(QLatin1Char(' '));
                        if (blank > 0)
                            found = found.left(blank) + QLatin1Char('\n') + found.mid(blank + 1);
                    }
                    // Finds the earliest period note, so that only the name before it is replaced:
                    // "OLD\nFrom 9501\nTo 9712" is cut at 3 and keeps both notes after the new
                    // name.
                    qsizetype cut = -1;
                    for (const QString& m : {QStringLiteral("\nTo"), QStringLiteral("\nFrom "), QStringLiteral("\nTo   ")}) {
                        const qsizetype at = preparedName.indexOf(m);
                        if (at >= 0 && (cut < 0 || at < cut))
                            cut = at;
                    }
                    preparedName = cut < 0 ? found : found + preparedName.mid(cut);
                    // Each break counts as a continuation line below, so empty lines are closed
                    // up; the loop also catches three or more in a row.
                    while (preparedName.contains(QLatin1String("\n\n")))
                        preparedName.replace(QLatin1String("\n\n"), QLatin1String("\n"));
                }
                break;
            }
        }
        // The tallest cell sets the number of extra lines: a name of three lines beside remarks of
        // two gives 2.
        int continuation = int(preparedName.count(QLatin1Char('\n')));
        for (int c : {ColCode, ColQuantity, ColPartNo, ColCount, ColPeriod, ColRemarks})
            continuation = std::max(continuation, int(m_table->text(r, c).count(QLatin1Char('\n'))));

        // the first line: the code of the row's group, as the list shows
        // it; a label goes to the second line
        QString codeShown = codeLine;
        QString codeRest = afterFirstLine(code);
        if (isCodeLabel(code)) {
            codeShown = rowCode(r);
            codeRest = code;
            // A label needs a second line even if no cell of the row has a break.
            continuation = std::max(continuation, 1);
        } else if (codeLine.isEmpty() && !name.contains(localTag) && !name.contains(blanks28)) {
            // A blank code is filled from the row's group, except where the name holds the local
            // tag or the run of 28 blanks.
            codeShown = rowCode(r);
        }
        // Blanks are a directly given part number's own code.
        if (codeShown.trimmed().isEmpty())
            codeShown.clear();
        QString partNo = lineOf(m_table->text(r, ColPartNo));
        const QString quantity = noBreaks(m_table->text(r, ColQuantity));
        QString lookup = partNo;
        // An entered part number keeps its hyphens for the price look-up; any other is reduced, so
        // "12345-67890" is looked up as "1234567890".
        if (code.contains(inputPart))
            lookup.remove(QLatin1Char(' ')).remove(QLatin1Char('\n'));
        else
            lookup.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
        QString price, amount;
        // Rows without a key or without a part get neither price nor amount, and they do not make
        // the total incomplete.
        if (!m_table->text(r, ColKey).trimmed().isEmpty() && lookup != noPart)
            price = unitPrice(lookup, code, true);
        if (!price.isEmpty()) {
            if (price == QLatin1String(kMissingPrice)) {
                amount = QString::fromLatin1(kMissingAmount);
                incomplete = true;
            } else {
                QString plain = price;
                plain.remove(QLatin1Char(',')).remove(QLatin1Char(' '));
                QString q = lineOf(m_table->text(r, ColQuantity));
                q.remove(QLatin1Char(' '));
                const double a = q.toDouble() * plain.toDouble();
                total += a;
                amount = amountText(a);
                if (dom)
                    amount = withCommas(amount, 3);
            }
        }
        QString period = lineOf(m_table->text(r, ColPeriod));
        period.remove(QLatin1Char(' '));
        w.line(w.pad(m_table->text(r, ColNo), 4) + w.pad(codeShown, 8) + w.pad(quantity, 5)
               + w.pad(QLatin1Char(' ') + partNo.remove(QLatin1Char(' ')), 16)
               + w.pad(lineOf(m_table->text(r, ColCount)), 5) + w.pad(period, 9)
               + w.pad(lineOf(preparedName), dom ? 21 : 31) + w.pad(lineOf(m_table->text(r, ColRemarks)), 46)
               + w.right(price + (price.isEmpty() ? QString() : QStringLiteral(" ")), 11) + w.right(amount, 13));

        // continuation lines
        QString rests[] = {codeRest, afterFirstLine(m_table->text(r, ColPartNo)),
                           afterFirstLine(m_table->text(r, ColCount)), afterFirstLine(m_table->text(r, ColPeriod)),
                           afterFirstLine(preparedName), afterFirstLine(m_table->text(r, ColRemarks))};
        // Each turn takes one entry from all six remainders, in the order code, part number,
        // count, period, name, remarks; a cell that has run out leaves its field blank.
        for (int k = 0; k < continuation; ++k) {
            QString e[6];
            for (int i = 0; i < 6; ++i)
                e[i] = takeEntry(&rests[i]);
            QString entryPart = e[1];
            QString entryPrice, entryAmount;
            if (!entryPart.isEmpty()) {
                QString p = entryPart;
                p.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
                entryPrice = unitPrice(p, QString(), false);
                // A further part number has no quantity of its own, so its amount is the marker.
                // It changes neither the total nor its incomplete flag.
                if (!entryPrice.isEmpty())
                    entryAmount = QString::fromLatin1(kMissingAmount);
            }
            w.line(QByteArray(4, ' ') + w.pad(e[0], 8) + QByteArray(5, ' ')
                   + w.pad(entryPart.isEmpty() ? QString() : QLatin1Char(' ') + entryPart, 16) + w.pad(e[2], 5)
                   + w.pad(e[3].isEmpty() ? QString() : QLatin1Char(' ') + e[3], 9) + w.pad(e[4], dom ? 21 : 31)
                   + w.pad(e[5], 46)
                   + w.right(entryPrice + (entryPrice.isEmpty() ? QString() : QStringLiteral(" ")), 11)
                   + w.right(entryAmount, 13));
        }
        // A double ruler closes a group, that is, before a spacer or after the last row of the
        // table.
        const bool end = r + 1 >= rows || isSpacer(r + 1);
        w.line(end ? QByteArray(width, '=') : QByteArray(150, '-'));
    }
    QString totalText = amountText(total);
    if (dom)
        totalText = withCommas(totalText, 4);
    // "+@" tells that amounts are missing from the total; two blanks otherwise keep the figures in
    // the same place.
    const QByteArray totalLine = w.enc(text("LB052")) + QByteArray(5, ' ') + w.right(totalText, 21)
                                 + (incomplete ? QByteArray("+@") : QByteArray("  "));
    // Blanks in front move the total to the right edge, at 140 or 150 bytes; a longer line is left
    // as it is.
    w.line(totalLine.size() < (dom ? 140 : 150) ? QByteArray((dom ? 140 : 150) - totalLine.size(), ' ') + totalLine
                                                : totalLine);
    w.out += "</list>";
    return w.out;
}

// Gives the first memo character that does not survive being written in the job's codec and read
// in the print program's, or an empty text. The language test must stay the same as in
// printFileBytes(), or the check would be made against another codec than the one used.
QString G50100Ctrl::memoCharacterThePrintLoses()
{
    const QLineEdit* memo = child<QLineEdit>("IN007");
    if (!memo)
        return QString();
    const QString language = getScreenLang();
    const bool sjisLine = language == QLatin1String("02") || CommonData::instance()->catalogLang == QLatin1String("02");
    return kaldor::firstLostCharacter(memo->text(), listCodec(sjisLine, m_domestic),
                                      kaldor::listJobReadingCodec(language));
}

// The job file has to be complete before the program is started on it. The result of the start is
// not looked at, so true means that the file was written and the start was requested.
bool G50100Ctrl::printList()
{
    // Comes first, because printFileBytes() reads the quantities and marks from the table.
    storeTableState();
    const QByteArray bytes = printFileBytes();
    const QString path = kaldor::resolvePath(QStringLiteral("../TEMP/G50100.PRN"));
    if (!kaldor::writePrintJob(path, bytes)) {
        // As the section diagram print: nothing is started.
        kaldor::Dialogs::information(form(), QStringLiteral("G50100.PRN"), QString(),
                                     tr("ファイルのオープンに失敗しました。"));
        return false;
    }
    runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 1 %1"), ProgramRequest::StartAndGoOn,
                              {QStringLiteral("G50100")}));
    return true;
}
