// The technical (PLOV) catalogues of the domestic data set T1, in
// root/kaldor/qemdata/PLOV/ (T data sets keep no folder of their own):
//   catalog.csv, typelist.csv, cnamelist.csv, tcnamelist.csv
//   PC001/  refrigerator van: cover, notes, ordering notes, two model-code
//           pages, three index pages, 23 contents entries (two pages of the
//           contents screen), diagram pages and component lists
//           (partdata.csv) of the first three entries; E02's page is
//           portrait, the others landscape
//   PC003/  aerial work platform (data set "t1" in lower case): no index
//   PC004/  low-temperature refrigerator van: no cover picture, three
//           model-code pages of which page 2 is missing
//   PC002   lies in T2, which the installation does not have
// Pictures are JPEG pages drawn here; lists are Shift-JIS with CR LF.
#include "DemoCatalogue.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>

namespace democat {

namespace {

// Every row gets CR LF, the last one too, and an empty list gives an empty file. Rows are taken as
// finished text: quoting is the caller's business, so a row passed in bare stays bare.
QByteArray csvLines(const QStringList& rows)
{
    QByteArray out;
    for (const QString& r : rows)
        out += sjis(r) + "\r\n";
    return out;
}

// One quoted row.
QString quoted(const QStringList& fields)
{
    // Each field is wrapped in quotes as it stands, so commas inside a field are fine ("荷室ドア, 左右"
    // stays one field). A quote inside a field is not doubled, so the texts passed here must not
    // contain one.
    QStringList q;
    for (const QString& f : fields)
        q << QLatin1Char('"') + f + QLatin1Char('"');
    return q.join(QLatin1Char(','));
}

// The kind selects the body drawn by writePage and also decides how its lines are read: centred
// captions for Cover, numbered sentences for Notes, ruled rows for Index, "code|specification"
// pairs for ModelCodes and callout numbers for Diagram.
enum class PageKind { Cover, Notes, ModelCodes, Index, Diagram };

// The size is in pixels, not points, because the page layout is in pixels too; text then keeps its
// proportion to the boxes whatever resolution the image reports.
QFont pageFont(int pixels, bool bold = false)
{
    QFont f(QStringLiteral("Noto Sans CJK JP"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A catalogue page: a frame, a heading and a body that tells its kind.
bool writePage(const QString& path, QSize size, PageKind kind, const QString& heading, const QStringList& lines,
               QString* error)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the background must be filled before anything is
    // drawn.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = size.width(), h = size.height();
    p.setPen(QPen(QColor(40, 40, 90), 3));
    // The right edge falls on 8 + (w - 17) = w - 9, which leaves 8 pixel columns outside it, as
    // many as on the left; the height works the same way.
    p.drawRect(8, 8, w - 17, h - 17);
    // The heading font must be replaced by the 18-pixel one once the heading is drawn, as the
    // bodies below set no font of their own.
    p.setFont(pageFont(kind == PageKind::Cover ? 38 : 26, true));
    p.drawText(QRect(20, 18, w - 40, 60), Qt::AlignHCenter | Qt::AlignVCenter, heading);
    p.setFont(pageFont(18));
    switch (kind) {
    case PageKind::Cover: {
        // A truck with its body.
        const int y = h / 2 - 40;
        // Everything hangs on y. On the 520-high cover y is 220: load box and cab both end at y +
        // 60 = 280, the wheels reach down to 323, and the captions start at 360. Moving one part
        // means checking the others.
        p.setBrush(QColor(210, 225, 245));
        p.drawRect(w / 2 - 210, y - 90, 300, 150);
        p.setBrush(QColor(120, 150, 200));
        p.drawRect(w / 2 + 95, y - 20, 110, 80);
        p.setBrush(QColor(40, 40, 40));
        for (int x : {w / 2 - 150, w / 2 + 20, w / 2 + 150})
            p.drawEllipse(QPoint(x, y + 75), 28, 28);
        p.setBrush(Qt::NoBrush);
        int ly = y + 140;
        // Captions step down by 32 pixels with no check against the page height, so the caller has
        // to keep their number small.
        for (const QString& l : lines) {
            p.drawText(QRect(20, ly, w - 40, 30), Qt::AlignHCenter, l);
            ly += 32;
        }
        break;
    }
    case PageKind::Notes:
    case PageKind::Index: {
        // Rows start at 100, below the heading box that ends at 78, and advance by 40. There is no
        // page break: eight index lines end with a rule at 410, well inside a 640-high page, but a
        // longer list needs a higher page or a further one.
        int ly = 100;
        int n = 1;
        for (const QString& l : lines) {
            // The counter moves on for notes only; index lines already carry their entry code and
            // are drawn unchanged.
            const QString text = kind == PageKind::Index ? l : QStringLiteral("%1. %2").arg(n++).arg(l);
            p.drawText(QRect(40, ly, w - 80, 30), Qt::AlignLeft | Qt::AlignVCenter, text);
            if (kind == PageKind::Index)
                p.drawLine(40, ly + 30, w - 40, ly + 30);
            ly += 40;
        }
        break;
    }
    case PageKind::ModelCodes: {
        // One row more than the lines, for the column titles. Two lines give rows = 3 and, as the
        // loop includes its upper bound, four horizontal rules at 100, 140, 180 and 220.
        const int rows = int(lines.size()) + 1;
        const int top = 100, rowH = 40, left = 40, right = w - 40;
        for (int r = 0; r <= rows; ++r)
            p.drawLine(left, top + r * rowH, right, top + r * rowH);
        for (int x : {left, left + 260, right})
            p.drawLine(x, top, x, top + rows * rowH);
        p.drawText(QRect(left + 10, top, 240, rowH), Qt::AlignVCenter, QStringLiteral("型式"));
        p.drawText(QRect(left + 270, top, right - left - 280, rowH), Qt::AlignVCenter, QStringLiteral("仕様"));
        for (int r = 0; r < lines.size(); ++r) {
            const QStringList cells = lines.at(r).split(QLatin1Char('|'));
            p.drawText(QRect(left + 10, top + (r + 1) * rowH, 240, rowH), Qt::AlignVCenter, cells.value(0));
            p.drawText(QRect(left + 270, top + (r + 1) * rowH, right - left - 280, rowH), Qt::AlignVCenter,
                       cells.value(1));
        }
        break;
    }
    case PageKind::Diagram: {
        // Parts drawn as boxes and circles with numbered leader lines.
        p.setBrush(QColor(235, 235, 235));
        p.drawRect(w / 2 - 160, h / 2 - 110, 320, 200);
        p.drawEllipse(QPoint(w / 2 - 60, h / 2 - 10), 50, 50);
        p.drawRect(w / 2 + 30, h / 2 - 60, 90, 120);
        p.setBrush(Qt::NoBrush);
        // Tips and labels are paired by index. The tips lie at the centre of the circle, the
        // centre of the inner box, and just inside the upper left and lower right corners of the
        // housing; the labels sit near the page corners and follow the page size, so portrait
        // pages work too.
        const QPoint tips[] = {{w / 2 - 60, h / 2 - 10}, {w / 2 + 75, h / 2}, {w / 2 - 150, h / 2 - 100},
                               {w / 2 + 150, h / 2 + 80}};
        const QPoint labels[] = {{80, 140}, {w - 120, 140}, {80, h - 120}, {w - 120, h - 120}};
        // The limit of 4 is the length of both arrays above; further lines are left out. A longer
        // list of callouts needs more points in both arrays and a new limit here.
        for (int i = 0; i < lines.size() && i < 4; ++i) {
            p.drawLine(tips[i], labels[i]);
            p.drawEllipse(labels[i], 22, 22);
            p.drawText(QRect(labels[i].x() - 22, labels[i].y() - 22, 44, 44), Qt::AlignCenter, lines.at(i));
        }
        break;
    }
    }
    // Painting has to be finished before the image is saved; otherwise the painter would stay
    // active on it until the function returns.
    p.end();
    // The result is not looked at here, because a folder that cannot be made shows up as a failed
    // save just below.
    QDir().mkpath(QFileInfo(path).path());
    if (image.save(path, "JPEG", 85))
        return true;
    if (error)
        *error = QStringLiteral("cannot write %1").arg(path);
    return false;
}

// The page count is written to contents.csv, and for the first three entries of PC001 it also sets
// how many diagram pages writePlov draws. The code serves as folder name and as part of the
// picture names.
struct ContentsEntry {
    const char* code;
    const char* title;
    int pages;
};

// The contents of PC001: 23 entries, more than one page of 20.
const ContentsEntry kRefrigeratorContents[] = {
    {"E01", "冷凍機ユニット", 2},          {"E02", "コンデンサ・ファン", 1},     {"E03", "エバポレータ", 1},
    {"E04", "コンプレッサ駆動ベルト", 1},  {"E05", "冷媒配管", 2},             {"E06", "スタンバイ装置", 1},
    {"E07", "温度コントローラ", 1},        {"E08", "荷室パネル", 1},           {"E09", "荷室ドア, 左右", 2},
    {"E10", "ドアヒンジ・ロック", 1},      {"E11", "ドアシール", 1},           {"E12", "床板・ドレン", 1},
    {"E13", "荷室灯", 1},                  {"E14", "カーテン・フック", 1},     {"E15", "サブフレーム", 1},
    {"E16", "取付ボルト・ブラケット", 1},  {"E17", "電気配線（冷凍機）", 2},   {"E18", "電気配線（荷室）", 1},
    {"E19", "リアバンパ", 1},              {"E20", "サイドガード", 1},         {"E21", "マッドガード", 1},
    {"E22", "銘板・ステッカー", 1},        {"E23", "付属品", 1},
};

// These go into contents.csv only; no diagram pages or component lists are written for them.
const ContentsEntry kAerialContents[] = {
    {"A01", "バケット・ブーム", 2}, {"A02", "旋回装置", 1}, {"A03", "アウトリガ", 1}};

// The index page of PC004 repeats the first title and code as literal text in writePlov, so change
// both together.
const ContentsEntry kLowTempContents[] = {{"L01", "冷凍機ユニット（低温）", 1}, {"L02", "荷室パネル（断熱強化）", 1}};

// The component lists of PC001's first entries: No, period, mark, part
// number, part name, model symbol, quantity; "T" rows are headings. Marks:
// "※" ordered through the dealer's system, "△" another mark, "　" or
// empty none.
const char* const kUnitParts[][7] = {
    {"T", "", "", "", "冷凍機本体", "", ""},
    {"1", "2021.01～", "　", "88310-37010", "コンデンサ　アッセンブリ", "ABCDF", "1"},
    {"2", "2021.01～", "※", "88320-37020", "コンプレッサ　アッセンブリ", "ABCDF", "1"},
    {"3", "2021.01～2022.12", "△", "88330-37030", "ファン　モータ", "ABCDG", "2"},
    {"4", "2023.01～", "　", "88340-37040", "冷凍機ユニット取付ブラケットアッセンブリ左右前後上下用セット", "ABCDH", "1"},
    {"5", "2021.01～", "", "88350-37050-ABC", "ドライヤ　レシーバ", "", "1"},
    {"T", "", "", "", "取付部品", "", ""},
    {"6", "2021.01～", "　", "90119-08123", "ボルト", "", "A/R"},
    {"7", "2021.01～", "※", "88360-37060", "サーモスタット", "ABCDF", "1"},
};
// A list without any "T" heading row, in contrast to the other two.
const char* const kFanParts[][7] = {
    {"1", "2021.01～", "　", "88450-37110", "ファン　アッセンブリ", "", "1"},
    {"2", "2021.01～", "※", "88460-37120", "ファン　モータ　コンデンサ用", "", "2"},
    {"3", "2021.01～", "　", "88470-37130", "ファン　シュラウド", "", "1"},
};
// In a heading row the text stands in the part-name column and the other columns are empty, so
// headings have seven fields like part rows.
const char* const kEvaporatorParts[][7] = {
    {"T", "", "", "", "エバポレータ", "", ""},
    {"1", "2021.01～", "　", "88501-37210", "エバポレータ　アッセンブリ", "ABCDF", "1"},
    {"2", "2021.01～", "　", "88502-37220", "ドレン　ホース", "", "1"},
};

// The row count comes from the array type, so rows can be added without touching a number, but
// every table must have seven columns. A row with fewer initialisers still gives seven fields,
// since fromUtf8 turns a null pointer into an empty string.
template <size_t N>
QByteArray partsFile(const char* const (&rows)[N][7])
{
    QStringList lines;
    for (const auto& row : rows) {
        QStringList fields;
        for (const char* f : row)
            fields << QString::fromUtf8(f);
        lines << quoted(fields);
    }
    return csvLines(lines);
}

// Numbers are quoted like text: the first entry becomes "E01","冷凍機ユニット","2".
template <size_t N>
QByteArray contentsFile(const ContentsEntry (&entries)[N])
{
    QStringList rows;
    for (const ContentsEntry& e : entries)
        rows << quoted({QLatin1String(e.code), QString::fromUtf8(e.title), QString::number(e.pages)});
    return csvLines(rows);
}

} // namespace

// Writes the lists first, then the pages catalogue by catalogue. PC002 appears in the lists but
// gets no folder of its own, as its row names the data set T2.
bool writePlov(const QString& root, QString* error)
{
    const QString plov = root + QStringLiteral("/kaldor/qemdata/PLOV/");
    const QString notesHead = QStringLiteral("カタログ使用上の注意");
    const QStringList notes = {
        QStringLiteral("本カタログは架装部品の発注用です。シャシ部品は車両カタログを参照してください。"),
        QStringLiteral("型式記号欄で車両の型式を確かめてから部品を選んでください。"),
        QStringLiteral("数量は車両1台分の使用数です。"),
        QStringLiteral("図中の番号は部品表の番号に対応します。"),
        QStringLiteral("仕様の変更により、予告なく部品が変わることがあります。"),
    };

    // The eighth and ninth fields are the numbers of model-code and index pages, the tenth is the
    // data set. They are kept in step by hand with the pages drawn below: PC001 has 2 and 3, PC003
    // has 1 and 0. PC004 announces 3 model-code pages although only 1 and 3 are drawn.
    const QStringList catalogues = {
        quoted({"PC001", "アルティス", "冷凍車", "アルティス冷凍車　中温タイプ　スタンバイ装置付", "PKA10A",
                "東和ボデー", "2021.01～", "2", "3", "T1", ""}),
        quoted({"PC002", "アルティス", "ダンプ", "アルティスダンプ　三方開", "PKA10X", "北星工業",
                "2023.01～2023.12", "1", "1", "T2", "1"}),
        quoted({"PC003", "ガンマ", "高所作業車", "ガンマ高所作業車　バケット式　最大地上高12m", "PKC30G",
                "東和ボデー", "2022.01～", "1", "0", "t1", "1"}),
        quoted({"PC004", "アルティス", "冷凍車", "アルティス冷凍車　低温タイプ（マイナス30度）", "PKA10A",
                "北星工業", "2021.06～", "3", "1", "T1", "1"}),
    };
    // Catalogue code and model code, matching the first and fifth fields above. PKA10A belongs to
    // two catalogues, so a model code alone does not identify one.
    const QStringList types = {quoted({"PC001", "PKA10A"}), quoted({"PC004", "PKA10A"}),
                               quoted({"PC002", "PKA10X"}), quoted({"PC003", "PKC30G"})};
    // One bare name per row, unlike the other lists. "ベータ" has no catalogue in the list above.
    const QStringList carNames = {QStringLiteral("アルティス"), QStringLiteral("ガンマ"), QStringLiteral("ベータ")};
    // Each pair of vehicle name and body type occurs once, so PC001 and PC004 share a row and four
    // catalogues give three rows.
    const QStringList specialNames = {quoted({"アルティス", "冷凍車"}), quoted({"アルティス", "ダンプ"}),
                                      quoted({"ガンマ", "高所作業車"})};

    bool ok = writeText(plov + "catalog.csv", csvLines(catalogues), error)
              && writeText(plov + "typelist.csv", csvLines(types), error)
              && writeText(plov + "cnamelist.csv", csvLines(carNames), error)
              && writeText(plov + "tcnamelist.csv", csvLines(specialNames), error)
              && writeText(plov + "PC001/contents.csv", contentsFile(kRefrigeratorContents), error)
              && writeText(plov + "PC003/contents.csv", contentsFile(kAerialContents), error)
              && writeText(plov + "PC004/contents.csv", contentsFile(kLowTempContents), error)
              && writeText(plov + "PC001/E01/partdata.csv", partsFile(kUnitParts), error)
              && writeText(plov + "PC001/E02/partdata.csv", partsFile(kFanParts), error)
              && writeText(plov + "PC001/E03/partdata.csv", partsFile(kEvaporatorParts), error);
    if (!ok)
        return false;

    const QSize page(900, 640);
    // PC001: every picture; the notes larger than a screen.
    ok = writePage(plov + "PC001/SPC001.jpg", QSize(760, 520), PageKind::Cover, QStringLiteral("アルティス冷凍車"),
                   {QStringLiteral("中温タイプ　スタンバイ装置付"), QStringLiteral("東和ボデー")}, error)
         && writePage(plov + "PC001/CPC001.jpg", QSize(1500, 1100), PageKind::Notes, notesHead, notes, error)
         && writePage(plov + "PC001/HPC001.jpg", page, PageKind::Notes, QStringLiteral("部品発注時の注意"),
                      {QStringLiteral("部品番号と数量を注文書に記入してください。"),
                       QStringLiteral("車台番号を必ず記入してください。")},
                      error)
         && writePage(plov + "PC001/TPC0011.jpg", page, PageKind::ModelCodes, QStringLiteral("型式記号 (1/2)"),
                      {QStringLiteral("PKA10A-ABCDF|中温　2t　ロング"), QStringLiteral("PKA10A-ABCDG|中温　2t　標準")},
                      error)
         && writePage(plov + "PC001/TPC0012.jpg", page, PageKind::ModelCodes, QStringLiteral("型式記号 (2/2)"),
                      {QStringLiteral("PKA10A-ABCDH|中温　3t　ワイド")}, error);
    for (int n = 1; ok && n <= 3; ++n) {
        QStringList lines;
        for (int k = 0; k < 8; ++k) {
            // Three pages of eight lines make 24 places for 23 entries. The remainder keeps the
            // index inside the table: the last line of page 3 has 2 * 8 + 7 = 23, which wraps to 0
            // and shows E01 again. The 23 has to follow the length of the table.
            const ContentsEntry& e = kRefrigeratorContents[((n - 1) * 8 + k) % 23];
            lines << QStringLiteral("%1 ...... %2").arg(QString::fromUtf8(e.title), QLatin1String(e.code));
        }
        ok = writePage(plov + QStringLiteral("PC001/IPC001%1.jpg").arg(n), page, PageKind::Index,
                       QStringLiteral("インデックス (%1/3)").arg(n), lines, error);
    }
    // The diagram pages of the first three entries.
    for (int e = 0; ok && e < 3; ++e) {
        // The entry code is put in twice, as folder and in the name: E01 with two pages gives
        // E01/BE011.jpg and E01/BE012.jpg. These three entries are the ones whose partdata.csv was
        // written above, and e == 1 is E02, the portrait page.
        const ContentsEntry& entry = kRefrigeratorContents[e];
        for (int n = 1; ok && n <= entry.pages; ++n)
            ok = writePage(plov + QStringLiteral("PC001/%1/B%1%2.jpg").arg(QLatin1String(entry.code)).arg(n),
                           e == 1 ? QSize(640, 900) : page,
                           PageKind::Diagram,
                           QStringLiteral("%1 (%2/%3)").arg(QString::fromUtf8(entry.title)).arg(n).arg(entry.pages),
                           {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")},
                           error);
    }
    // PC003: no index pages; notes smaller than a screen.
    ok = ok
         && writePage(plov + "PC003/SPC003.jpg", QSize(760, 520), PageKind::Cover, QStringLiteral("ガンマ高所作業車"),
                      {QStringLiteral("バケット式　最大地上高12m")}, error)
         && writePage(plov + "PC003/CPC003.jpg", QSize(420, 300), PageKind::Notes, notesHead, notes.mid(0, 3),
                      error)
         && writePage(plov + "PC003/TPC0031.jpg", page, PageKind::ModelCodes, QStringLiteral("型式記号"),
                      {QStringLiteral("PKC30G-GH1|バケット式　12m")}, error);
    // PC004: no cover, model-code page 2 missing.
    ok = ok && writePage(plov + "PC004/CPC004.jpg", page, PageKind::Notes, notesHead, notes, error)
         && writePage(plov + "PC004/TPC0041.jpg", page, PageKind::ModelCodes, QStringLiteral("型式記号 (1/3)"),
                      {QStringLiteral("PKA10A-LT01|低温　2t")}, error)
         && writePage(plov + "PC004/TPC0043.jpg", page, PageKind::ModelCodes, QStringLiteral("型式記号 (3/3)"),
                      {QStringLiteral("PKA10A-LT03|低温　3t")}, error)
         && writePage(plov + "PC004/IPC0041.jpg", page, PageKind::Index, QStringLiteral("インデックス"),
                      {QStringLiteral("冷凍機ユニット（低温） ...... L01")}, error);
    // After a failure the && chains and loop conditions skip all further pages, so error keeps the
    // message of the page that failed. Files written before it stay on disk.
    return ok;
}

} // namespace democat
