// The list file "../TEMP/G60500.PRN" of the order form: the form as it
// stands, in fixed byte-width columns of the print program's list job.
#include "G60500Ctrl.h"

#include "G60500.h"

#include "Table2.h"

#include "Codec.h"
#include "PrintText.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// One list file in the making: "%-Ns" and "%Ns" fields whose widths count
// bytes of the encoded text (longer values are not cut).
struct Job {
    // Has to be set before the first text is added, since each call encodes at once and one file
    // must not mix two encodings.
    bool sjis = true;
    QByteArray out;

    QByteArray enc(const QString& t) const { return sjis ? kaldor::toSjis(t) : kaldor::encode8(t); }
    // Pads by encoded bytes, not characters: "品番" takes four bytes in Shift-JIS, so a width of 15
    // adds eleven spaces. A value longer than n pushes the rest of its line to the right, which is
    // why the part cells go through cut first.
    Job& left(const QString& t, int n)
    {
        QByteArray b = enc(t);
        if (b.size() < n)
            b.append(QByteArray(n - b.size(), ' '));
        out += b;
        return *this;
    }
    Job& right(const QString& t, int n)
    {
        QByteArray b = enc(t);
        if (b.size() < n)
            b.prepend(QByteArray(n - b.size(), ' '));
        out += b;
        return *this;
    }
    Job& text(const char* t)
    {
        out += t;
        return *this;
    }
    // The leading part of the text whose encoded form has at most n bytes,
    // ended on a whole character.
    QString cut(const QString& t, int n) const
    {
        // Grows the text by one character at a time and encodes the whole of it at each step. With
        // n of 3, "あい" needs four bytes in Shift-JIS, so "あ" with its two bytes is returned.
        if (enc(t).size() <= n)
            return t;
        QString part;
        for (int i = 0; i < t.size(); ++i) {
            // A surrogate pair is taken as one character of two units, so the cut cannot fall
            // between its halves; the loop then skips the second unit.
            const int len = i + 1 < t.size() && t.at(i).isHighSurrogate() ? 2 : 1;
            const QString next = part + t.mid(i, len);
            if (enc(next).size() > n)
                break;
            part = next;
            i += len - 1;
        }
        return part;
    }
};

// A user field or a catalogue text: the print program's marks defused.
QString value(const QString& t) { return kaldor::withoutPrintMarks(t); }

QString rule(int n, char c = '=') { return QString(n, QLatin1Char(c)); }

} // namespace

// Pads with zeros to nine digits, sets the commas and strips what leads: "1234" becomes
// "000001234", then "000,001,234", then "1,234". The comma at 6 goes in before the one at 3, which
// would shift it. The last character is kept, so "0" and "000" both give "0".
QString G60500Ctrl::groupedNumber(const QString& v)
{
    if (v.isEmpty() || v.size() > 7)
        return v;
    QString s = v.rightJustified(9, QLatin1Char('0'));
    s.insert(6, QLatin1Char(','));
    s.insert(3, QLatin1Char(','));
    while (s.size() > 1 && (s.at(0) == QLatin1Char('0') || s.at(0) == QLatin1Char(',')))
        s.remove(0, 1);
    return s;
}

// "20240105" becomes "2024/01/05", while "1234567" with its seven characters stays as it is.
QString G60500Ctrl::printedDate(const QString& v)
{
    if (v.size() <= 7)
        return v;
    return v.left(4) + QLatin1Char('/') + v.mid(4, 2) + QLatin1Char('/') + v.mid(6);
}

// Covers IN001 to IN023 and stops at the first loss; an empty result lets print go on without the
// extra question.
QString G60500Ctrl::characterThePrintLoses()
{
    // The file is Shift-JIS either way (the encoding line or the file
    // codec); qem_prn reads it in the set of its language.
    const bool sjis = getScreenLang() == QLatin1String("02") || getPrintLang() == QLatin1String("02");
    // The test for "02" above has to stay the same as the one for j.sjis in printFileBytes, or the
    // check would judge another encoding than the one written.
    const QByteArray writer = sjis ? QByteArrayLiteral("Shift-JIS") : kaldor::fileCodecName();
    const QByteArray reader = kaldor::listJobReadingCodec(getScreenLang());
    for (const QLineEdit* e : fields()) {
        const QString lost = kaldor::firstLostCharacter(e->text(), writer, reader);
        if (!lost.isEmpty())
            return lost;
    }
    return QString();
}

// Reads the form as it stands and changes nothing in it. Each block writes its headings, a line of
// rules and its values, and the byte widths of the three have to add up alike or the columns no
// longer meet.
QByteArray G60500Ctrl::printFileBytes()
{
    Job j;
    const QString screenLang = getScreenLang();
    const QString printLang = getPrintLang();
    j.sjis = screenLang == QLatin1String("02") || printLang == QLatin1String("02");
    if (j.sjis)
        j.text("encoding=Shift-JIS\n");
    j.text(getPrinter() ? "printsize=1\n" : "printsize=3\n");
    j.text("<head>\n</head>\n");

    const auto in = [](const QLineEdit* e) { return value(e->text()); };
    const QString blank = QStringLiteral("　");

    // The orderer.
    j.text("<list>\n").left(QStringLiteral("<font=14>PLOV補給部品注文書</font>"), 35).text("  \n");
    j.left(blank, 80).left(QStringLiteral("発注日"), 14).left(ui->LB003_NOBG->text(), 10).text("\n");
    j.left(blank, 80).left(QStringLiteral("発注元"), 14).left(in(ui->IN001), 40).text("\n");
    j.left(blank, 80).left(QStringLiteral("担当部署"), 14).left(in(ui->IN002), 35).left(QStringLiteral("TEL"), 6)
        .left(in(ui->IN004), 12).text("\n");
    j.left(QStringLiteral("架装メーカー"), 15).left(in(ui->IN006), 65).left(QStringLiteral("担当者氏名"), 14)
        .left(in(ui->IN003), 35).left(QStringLiteral("FAX"), 6).left(in(ui->IN005), 12).text("\n\n\n");

    // The vehicle. The catalogue name loses the label's line breaks.
    QString catalogue = value(QString(ui->LB013_NONE->text()).remove(QLatin1Char('\n')));
    // The cut comes after the marks are defused, so the 60 bytes are counted on the text that is
    // printed.
    catalogue = j.cut(catalogue, 60);
    j.left(QStringLiteral("＊＊＊車両明細＊＊＊"), 20).text("\n\n");
    j.left(QStringLiteral("PLOV型式"), 30).left(QStringLiteral("特装車名称"), 65).left(QStringLiteral("ボデーNo."), 30)
        .left(QStringLiteral("フレームNo."), 25).text("\n");
    j.left(rule(28), 30).left(rule(63), 65).left(rule(28), 30).left(rule(25), 25).text("\n");
    // Each value and the blank after it share one heading's width: 25 and 5 make 30, 60 and 5 make
    // 65, 20 and 10 make 30, 20 and 5 make 25. A change to one needs the opposite change to the
    // other.
    j.left(in(ui->IN007), 25).left(blank, 5).left(catalogue, 60).left(blank, 5).left(in(ui->IN008), 20)
        .left(blank, 10).left(in(ui->IN009), 20).left(blank, 5).text("\n\n");

    // The registration, the customer and the order.
    j.left(QStringLiteral("初度登録年月"), 30).left(QStringLiteral("お客様名"), 50)
        .left(QStringLiteral("オーダー元販売店"), 45).left(QStringLiteral("注文No."), 25).text("\n");
    j.left(rule(28), 30).left(rule(48), 50).left(rule(43), 45).left(rule(25), 25).text("\n");
    // The first heading's 30 bytes hold year and month: 4, 6, 2, 6 and 12. The rest pair up as 40
    // and 10, 40 and 5, 13 and 12.
    j.left(in(ui->IN010), 4).left(QStringLiteral("　年　"), 6).left(in(ui->IN011), 2).left(QStringLiteral("　月　"), 6)
        .left(blank, 12).left(in(ui->IN012), 40).left(blank, 10).left(in(ui->IN013), 40).left(blank, 5)
        .left(in(ui->IN014), 13).left(blank, 12).text("\n\n\n");

    // The parts.
    const QString two = QStringLiteral("  "), six = QString(6, QLatin1Char(' '));
    j.left(QStringLiteral("＊＊＊発注部品＊＊＊"), 20).text("\n\n\n");
    // The bold tags count as seven bytes of the width though they are no visible text. The
    // quantity heading has 11 and a gap of 6, less 7 leaves 10, which is the rule of 8 and its gap
    // of 2 below.
    j.left(QStringLiteral("No."), 3).left(two, 2).left(QStringLiteral("品番"), 15).left(two, 2)
        .left(QStringLiteral("品名"), 50).left(two, 2).left(QStringLiteral("<b>数量</b>"), 11).left(six, 6)
        .left(QStringLiteral("<b>出荷予定日</b>"), 17).left(six, 6).left(QStringLiteral("<b>出荷日</b>"), 13)
        .left(six, 6).left(QStringLiteral("<b>K/N</b>"), 10).left(QString(8, QLatin1Char(' ')), 8)
        .left(QStringLiteral("<b>L/P</b>"), 9).text("\n");
    j.left(rule(3), 3).left(two, 2).left(rule(15), 15).left(two, 2).left(rule(50), 50).left(two, 2).left(rule(8), 8)
        .left(two, 2).left(rule(14), 14).left(two, 2).left(rule(10), 10).left(two, 2).left(rule(9), 9).left(two, 2)
        .left(rule(27), 27).text("\n");
    const Table2* t1 = ui->table1;
    for (int r = 0; r < t1->numRows(); ++r) {
        // Takes out the line breaks that fill wrapped in, defuses the marks and cuts last, so the
        // result fits its width and a break cannot split the row.
        const auto cell = [&](const Table2* t, int col, int width) {
            return j.cut(value(cellText(t, r, col).remove(QLatin1Char('\n'))), width);
        };
        const QString name = cell(t1, 2, 50).trimmed();
        // The cut widths 3, 15, 50 and 8 lie two bytes under their fields, which keeps a gap
        // between neighbours. A number of seven digits gets two commas and so just fills the nine
        // bytes of the K/N column.
        j.left(cell(t1, 0, 3), 5).left(cell(t1, 1, 15), 17).left(name, 52).left(cell(t1, 3, 8), 10)
            .left(printedDate(cell(ui->table2, 0, 8)), 16).left(printedDate(cell(ui->table3, 0, 8)), 12)
            .right(groupedNumber(value(cellText(ui->table4, r, 0))), 9).left(two, 2)
            .right(groupedNumber(value(cellText(ui->table5, r, 0))), 27).text("\n");
        j.left(rule(3, '-'), 5).left(rule(15, '-'), 17).left(rule(50, '-'), 52).left(rule(8, '-'), 10)
            .left(rule(14, '-'), 16).left(rule(10, '-'), 12).left(rule(9, '-'), 11).left(rule(27, '-'), 27)
            .text("\n");
    }

    // The office fields.
    j.text("\n\n\n");
    // Labels, rules and values use the same nine columns. The field and gap widths further down
    // add up to these, as 7 and 13 to 20 or 4 and 6 to 10, so the three sets have to be changed
    // together.
    const int widths[] = {20, 10, 15, 20, 15, 28, 7, 7, 28};
    const char* const labels[] = {"お客様", "JN", "納品NO", "仕入先", " HK", " ﾘﾏｰｸ", " 担当", " 客担", " ﾘﾏｰｸ2"};
    const char* const rules[] = {"==================  ", "========  ", "=============  ", "==================  ",
                                 "=============  ", "==========================  ", "=====  ", "=====  ",
                                 "============================"};
    for (int k = 0; k < 9; ++k)
        j.left(QString::fromUtf8(labels[k]), widths[k]);
    j.text("\n");
    for (int k = 0; k < 9; ++k)
        j.left(QLatin1String(rules[k]), widths[k]);
    j.text("\n");
    const QLineEdit* const office[] = {ui->IN015, ui->IN016, ui->IN017, ui->IN018, ui->IN019,
                                       ui->IN020, ui->IN021, ui->IN022, ui->IN023};
    const int fieldWidths[] = {7, 4, 7, 7, 4, 13, 4, 4, 13};
    const int gapWidths[] = {13, 6, 8, 13, 11, 15, 3, 3, 15};
    for (int k = 0; k < 9; ++k)
        j.left(value(office[k]->text()), fieldWidths[k]).left(blank, gapWidths[k]);
    j.text("\n\n</list>\n");
    return j.out;
}
