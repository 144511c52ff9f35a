/*
 * Shows an on-screen keyboard for half-width katakana and writes the result into a line edit.
 * setTarget remembers the target, copies its text and a length limit into the dialog's own field
 * IN001 and starts a short timer that brings the window to the front. A kana button's slot passes
 * its number to kanaKey, keyText turns the number into one or two characters, and Insert puts them
 * at the cursor. The target stays untouched until BT092 copies the field back; BT091 leaves it as
 * it was.
 */
#include "SoftKeyDlg.h"

#include "Fonts.h"
#include "WindowBaseController.h"
#include "ui_SoftKeyDlg.h"

#include <QLineEdit>

#include <QPointer>
#include <QTimer>

namespace {

// Shared by all dialogs of the process: the last setTarget decides where BT092 writes. QPointer
// turns null when the widget is destroyed while the keyboard is open, so no write goes to a dead
// widget.
QPointer<QWidget> g_target;

// In half-width katakana the mark is a character of its own behind the kana, so ガ takes two places
// in the text: 0xFF76 and 0xFF9E.
constexpr ushort kVoicedMark = 0xFF9E;
constexpr ushort kSemiVoicedMark = 0xFF9F;

// The code points the kana keys insert, key by key (0 = blank key); the
// voiced columns add their mark below.
const ushort kKana[85] = {
    0xFF71, 0xFF72, 0xFF73, 0xFF74, 0xFF75,  // ア行
    0xFF76, 0xFF77, 0xFF78, 0xFF79, 0xFF7A,  // カ行
    0xFF7B, 0xFF7C, 0xFF7D, 0xFF7E, 0xFF7F,  // サ行
    0xFF80, 0xFF81, 0xFF82, 0xFF83, 0xFF84,  // タ行
    0xFF85, 0xFF86, 0xFF87, 0xFF88, 0xFF89,  // ナ行
    0xFF8A, 0xFF8B, 0xFF8C, 0xFF8D, 0xFF8E,  // ハ行
    0xFF8F, 0xFF90, 0xFF91, 0xFF92, 0xFF93,  // マ行
    0xFF94, 0,      0xFF95, 0,      0xFF96,  // ヤ行
    0xFF97, 0xFF98, 0xFF99, 0xFF9A, 0xFF9B,  // ラ行
    0xFF9C, 0xFF66, 0xFF9D, 0x002D, 0xFF70,  // ワ ヲ ン － ー
    0xFF76, 0xFF77, 0xFF78, 0xFF79, 0xFF7A,  // ガ行
    0xFF7B, 0xFF7C, 0xFF7D, 0xFF7E, 0xFF7F,  // ザ行
    0xFF80, 0xFF81, 0xFF82, 0xFF83, 0xFF84,  // ダ行
    0xFF8A, 0xFF8B, 0xFF8C, 0xFF8D, 0xFF8E,  // バ行
    0xFF8A, 0xFF8B, 0xFF8C, 0xFF8D, 0xFF8E,  // パ行
    0xFF67, 0xFF68, 0xFF69, 0xFF6A, 0xFF6B,  // ァ行
    0xFF6C, 0xFF6D, 0xFF6E, 0,      0xFF6F,  // ャ ュ ョ ッ
};

} // namespace

// The form must be set up before anything else touches its widgets, and init comes last because it
// walks the finished child widgets. A null name gives the object name SoftKeyDlg.
SoftKeyDlg::SoftKeyDlg(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(new Ui::SoftKeyDlg)
{
    ui->setupUi(this);
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("SoftKeyDlg"));
    setModal(modal);
    languageChange();
    resize(QSize(552, 258).expandedTo(minimumSizeHint()));
    // One connection per button, with numbers that match the slots. BT037, BT039 and BT084 are
    // left out: their entries in kKana are 0.
    connect(ui->BT001, &QPushButton::clicked, this, &SoftKeyDlg::BT001_clicked);
    connect(ui->BT002, &QPushButton::clicked, this, &SoftKeyDlg::BT002_clicked);
    connect(ui->BT003, &QPushButton::clicked, this, &SoftKeyDlg::BT003_clicked);
    connect(ui->BT004, &QPushButton::clicked, this, &SoftKeyDlg::BT004_clicked);
    connect(ui->BT005, &QPushButton::clicked, this, &SoftKeyDlg::BT005_clicked);
    connect(ui->BT006, &QPushButton::clicked, this, &SoftKeyDlg::BT006_clicked);
    connect(ui->BT007, &QPushButton::clicked, this, &SoftKeyDlg::BT007_clicked);
    connect(ui->BT008, &QPushButton::clicked, this, &SoftKeyDlg::BT008_clicked);
    connect(ui->BT009, &QPushButton::clicked, this, &SoftKeyDlg::BT009_clicked);
    connect(ui->BT010, &QPushButton::clicked, this, &SoftKeyDlg::BT010_clicked);
    connect(ui->BT011, &QPushButton::clicked, this, &SoftKeyDlg::BT011_clicked);
    connect(ui->BT012, &QPushButton::clicked, this, &SoftKeyDlg::BT012_clicked);
    connect(ui->BT013, &QPushButton::clicked, this, &SoftKeyDlg::BT013_clicked);
    connect(ui->BT014, &QPushButton::clicked, this, &SoftKeyDlg::BT014_clicked);
    connect(ui->BT015, &QPushButton::clicked, this, &SoftKeyDlg::BT015_clicked);
    connect(ui->BT016, &QPushButton::clicked, this, &SoftKeyDlg::BT016_clicked);
    connect(ui->BT017, &QPushButton::clicked, this, &SoftKeyDlg::BT017_clicked);
    connect(ui->BT018, &QPushButton::clicked, this, &SoftKeyDlg::BT018_clicked);
    connect(ui->BT019, &QPushButton::clicked, this, &SoftKeyDlg::BT019_clicked);
    connect(ui->BT020, &QPushButton::clicked, this, &SoftKeyDlg::BT020_clicked);
    connect(ui->BT021, &QPushButton::clicked, this, &SoftKeyDlg::BT021_clicked);
    connect(ui->BT022, &QPushButton::clicked, this, &SoftKeyDlg::BT022_clicked);
    connect(ui->BT023, &QPushButton::clicked, this, &SoftKeyDlg::BT023_clicked);
    connect(ui->BT024, &QPushButton::clicked, this, &SoftKeyDlg::BT024_clicked);
    connect(ui->BT025, &QPushButton::clicked, this, &SoftKeyDlg::BT025_clicked);
    connect(ui->BT026, &QPushButton::clicked, this, &SoftKeyDlg::BT026_clicked);
    connect(ui->BT027, &QPushButton::clicked, this, &SoftKeyDlg::BT027_clicked);
    connect(ui->BT028, &QPushButton::clicked, this, &SoftKeyDlg::BT028_clicked);
    connect(ui->BT029, &QPushButton::clicked, this, &SoftKeyDlg::BT029_clicked);
    connect(ui->BT030, &QPushButton::clicked, this, &SoftKeyDlg::BT030_clicked);
    connect(ui->BT031, &QPushButton::clicked, this, &SoftKeyDlg::BT031_clicked);
    connect(ui->BT032, &QPushButton::clicked, this, &SoftKeyDlg::BT032_clicked);
    connect(ui->BT033, &QPushButton::clicked, this, &SoftKeyDlg::BT033_clicked);
    connect(ui->BT034, &QPushButton::clicked, this, &SoftKeyDlg::BT034_clicked);
    connect(ui->BT035, &QPushButton::clicked, this, &SoftKeyDlg::BT035_clicked);
    connect(ui->BT036, &QPushButton::clicked, this, &SoftKeyDlg::BT036_clicked);
    connect(ui->BT038, &QPushButton::clicked, this, &SoftKeyDlg::BT038_clicked);
    connect(ui->BT040, &QPushButton::clicked, this, &SoftKeyDlg::BT040_clicked);
    connect(ui->BT041, &QPushButton::clicked, this, &SoftKeyDlg::BT041_clicked);
    connect(ui->BT042, &QPushButton::clicked, this, &SoftKeyDlg::BT042_clicked);
    connect(ui->BT043, &QPushButton::clicked, this, &SoftKeyDlg::BT043_clicked);
    connect(ui->BT044, &QPushButton::clicked, this, &SoftKeyDlg::BT044_clicked);
    connect(ui->BT045, &QPushButton::clicked, this, &SoftKeyDlg::BT045_clicked);
    connect(ui->BT046, &QPushButton::clicked, this, &SoftKeyDlg::BT046_clicked);
    connect(ui->BT047, &QPushButton::clicked, this, &SoftKeyDlg::BT047_clicked);
    connect(ui->BT048, &QPushButton::clicked, this, &SoftKeyDlg::BT048_clicked);
    connect(ui->BT049, &QPushButton::clicked, this, &SoftKeyDlg::BT049_clicked);
    connect(ui->BT050, &QPushButton::clicked, this, &SoftKeyDlg::BT050_clicked);
    connect(ui->BT051, &QPushButton::clicked, this, &SoftKeyDlg::BT051_clicked);
    connect(ui->BT052, &QPushButton::clicked, this, &SoftKeyDlg::BT052_clicked);
    connect(ui->BT053, &QPushButton::clicked, this, &SoftKeyDlg::BT053_clicked);
    connect(ui->BT054, &QPushButton::clicked, this, &SoftKeyDlg::BT054_clicked);
    connect(ui->BT055, &QPushButton::clicked, this, &SoftKeyDlg::BT055_clicked);
    connect(ui->BT056, &QPushButton::clicked, this, &SoftKeyDlg::BT056_clicked);
    connect(ui->BT057, &QPushButton::clicked, this, &SoftKeyDlg::BT057_clicked);
    connect(ui->BT058, &QPushButton::clicked, this, &SoftKeyDlg::BT058_clicked);
    connect(ui->BT059, &QPushButton::clicked, this, &SoftKeyDlg::BT059_clicked);
    connect(ui->BT060, &QPushButton::clicked, this, &SoftKeyDlg::BT060_clicked);
    connect(ui->BT061, &QPushButton::clicked, this, &SoftKeyDlg::BT061_clicked);
    connect(ui->BT062, &QPushButton::clicked, this, &SoftKeyDlg::BT062_clicked);
    connect(ui->BT063, &QPushButton::clicked, this, &SoftKeyDlg::BT063_clicked);
    connect(ui->BT064, &QPushButton::clicked, this, &SoftKeyDlg::BT064_clicked);
    connect(ui->BT065, &QPushButton::clicked, this, &SoftKeyDlg::BT065_clicked);
    connect(ui->BT066, &QPushButton::clicked, this, &SoftKeyDlg::BT066_clicked);
    connect(ui->BT067, &QPushButton::clicked, this, &SoftKeyDlg::BT067_clicked);
    connect(ui->BT068, &QPushButton::clicked, this, &SoftKeyDlg::BT068_clicked);
    connect(ui->BT069, &QPushButton::clicked, this, &SoftKeyDlg::BT069_clicked);
    connect(ui->BT070, &QPushButton::clicked, this, &SoftKeyDlg::BT070_clicked);
    connect(ui->BT071, &QPushButton::clicked, this, &SoftKeyDlg::BT071_clicked);
    connect(ui->BT072, &QPushButton::clicked, this, &SoftKeyDlg::BT072_clicked);
    connect(ui->BT073, &QPushButton::clicked, this, &SoftKeyDlg::BT073_clicked);
    connect(ui->BT074, &QPushButton::clicked, this, &SoftKeyDlg::BT074_clicked);
    connect(ui->BT075, &QPushButton::clicked, this, &SoftKeyDlg::BT075_clicked);
    connect(ui->BT076, &QPushButton::clicked, this, &SoftKeyDlg::BT076_clicked);
    connect(ui->BT077, &QPushButton::clicked, this, &SoftKeyDlg::BT077_clicked);
    connect(ui->BT078, &QPushButton::clicked, this, &SoftKeyDlg::BT078_clicked);
    connect(ui->BT079, &QPushButton::clicked, this, &SoftKeyDlg::BT079_clicked);
    connect(ui->BT080, &QPushButton::clicked, this, &SoftKeyDlg::BT080_clicked);
    connect(ui->BT081, &QPushButton::clicked, this, &SoftKeyDlg::BT081_clicked);
    connect(ui->BT082, &QPushButton::clicked, this, &SoftKeyDlg::BT082_clicked);
    connect(ui->BT083, &QPushButton::clicked, this, &SoftKeyDlg::BT083_clicked);
    connect(ui->BT085, &QPushButton::clicked, this, &SoftKeyDlg::BT085_clicked);
    connect(ui->BT086, &QPushButton::clicked, this, &SoftKeyDlg::BT086_clicked);
    connect(ui->BT087, &QPushButton::clicked, this, &SoftKeyDlg::BT087_clicked);
    connect(ui->BT088, &QPushButton::clicked, this, &SoftKeyDlg::BT088_clicked);
    connect(ui->BT089, &QPushButton::clicked, this, &SoftKeyDlg::BT089_clicked);
    connect(ui->BT090, &QPushButton::clicked, this, &SoftKeyDlg::BT090_clicked);
    connect(ui->BT091, &QPushButton::clicked, this, &SoftKeyDlg::BT091_clicked);
    connect(ui->BT092, &QPushButton::clicked, this, &SoftKeyDlg::BT092_clicked);
    init();
}

SoftKeyDlg::~SoftKeyDlg() { delete ui; }

void SoftKeyDlg::languageChange() { ui->retranslateUi(this); }

// Each child gets a font asked for with the widget itself; findChildren also reaches widgets
// nested in containers.
void SoftKeyDlg::init()
{
    setFont(Fonts::defaultFont());
    const QList<QWidget*> all = findChildren<QWidget*>();
    for (QWidget* w : all) {
        w->setFont(Fonts::defaultFont(w));
        qDebug("softkeyboardwidget:%s", qPrintable(w->objectName()));
    }
}

QLineEdit* SoftKeyDlg::inputField() const { return ui->IN001; }

// Looks the button up by its object name, padded to three digits: 7 becomes BT007. The result is
// null for a number outside 1 to 92 and for one without a button in the form.
QPushButton* SoftKeyDlg::key(int n) const
{
    if (n < 1 || n > 92)
        return nullptr;
    return findChild<QPushButton*>(QStringLiteral("BT%1").arg(n, 3, 10, QLatin1Char('0')));
}

QWidget* SoftKeyDlg::target() { return g_target; }

// Maps a button number to the text it inserts; a null string stands for a blank key or a number
// outside the kana keys. Key 1 reads kKana[0].
QString SoftKeyDlg::keyText(int n)
{
    if (n < 1 || n > 85 || kKana[n - 1] == 0)
        return QString();
    QString text = QChar(kKana[n - 1]);
    // The table holds the plain kana for these rows, so the mark is added by number. Key 51 gives
    // 0xFF76 and 0xFF9E; key 71 gives 0xFF8A and 0xFF9F. Moving rows in kKana means moving these
    // ranges too.
    if (n >= 51 && n <= 70)
        text += QChar(kVoicedMark);
    else if (n >= 71 && n <= 75)
        text += QChar(kSemiVoicedMark);
    return text;
}

// Selected characters do not count, since the insertion replaces them. With 10 characters, a limit
// of 10 and 2 to insert, 12 is too long; with 2 of them selected the result is 10 and fits. The
// limit itself is still allowed.
bool SoftKeyDlg::wouldOverflow(const QString& text, int insertLength, int maxLength, const QString& selected)
{
    return uint(text.length() - selected.length() + insertLength) > uint(maxLength);
}

// The result is 0 in every case. A widget that is no QLineEdit is remembered, but nothing is
// copied from it, and BT092 writes nothing to it.
int SoftKeyDlg::setTarget(QWidget* target, int maxLength)
{
    g_target = target;
    if (auto* edit = qobject_cast<QLineEdit*>(target)) {
        // Set before the text, because QLineEdit cuts a text to the limit in force. A maxLength of
        // 0 takes over the target's own limit.
        ui->IN001->setMaxLength(maxLength != 0 ? maxLength : edit->maxLength());
        if (!edit->text().isEmpty()) {
            ui->IN001->setText(edit->text());
            ui->BT092->setFocus();
        }
    }
    // With this as context, the call is dropped when the dialog is destroyed within the 100 ms.
    QTimer::singleShot(100, this, &SoftKeyDlg::timeout);
    return 0;
}

void SoftKeyDlg::timeout()
{
    qDebug("softkeyboard timeout");
    // Changes nothing when exec has already shown the dialog.
    show();
    raise();
    activateWindow();
    ui->IN001->setFocus(Qt::OtherFocusReason);
}

// Works on a copy t of the text and a position p, then writes both back to the field. A selection
// is replaced; without one the text goes in at the cursor.
void SoftKeyDlg::Insert(QString s)
{
    QLineEdit* in = ui->IN001;
    int p = in->cursorPosition();
    QString t = in->text();
    in->setFocus();
    const bool hasSelection = in->hasSelectedText();
    const QString selected = in->selectedText();
    const int a = in->selectionStart();
    const int b = a + selected.length();
    // Checked before the text changes, so a text that does not fit is refused whole. Otherwise the
    // line edit would cut at its limit: with "1234" and a limit of 5, ガ would leave its kana
    // without the mark.
    if (wouldOverflow(t, s.length(), in->maxLength(), selected))
        return;
    if (hasSelection) {
        t.remove(a, b - a);
        // The cursor may stand at either end of the selection; the new text belongs at its start.
        p = a;
    }
    // A cursor between a kana and its mark, with nothing selected: inserting there would leave the
    // mark behind the new character, so the mark is deleted first. ｱ typed inside ｶﾞ gives ｶｱ.
    if (p < t.length() && (t.at(p).unicode() == kVoicedMark || t.at(p).unicode() == kSemiVoicedMark)) {
        in->del();
        t = in->text();
    }
    t.insert(p, s);
    in->setText(t);
    // setText leaves the cursor at the end, so it is put behind the inserted text. Two characters
    // at position 1 of "ABC" move it to 3, one character to 2. The offset knows only texts of one
    // or two characters, which is what keyText and BT087 supply.
    in->setCursorPosition(s.length() > 1 ? p + 2 : p + 1);
}

void SoftKeyDlg::kanaKey(int n)
{
    const QString text = keyText(n);
    // The check matters for blank keys: Insert with an empty text would still move the cursor on
    // by one and delete a selection.
    if (!text.isEmpty())
        Insert(text);
}

// The slot number is the button number and so the position in kKana plus one; a wrong number
// inserts another key's kana. 37, 39 and 84 have no slot.
void SoftKeyDlg::BT001_clicked() { kanaKey(1); }
void SoftKeyDlg::BT002_clicked() { kanaKey(2); }
void SoftKeyDlg::BT003_clicked() { kanaKey(3); }
void SoftKeyDlg::BT004_clicked() { kanaKey(4); }
void SoftKeyDlg::BT005_clicked() { kanaKey(5); }
void SoftKeyDlg::BT006_clicked() { kanaKey(6); }
void SoftKeyDlg::BT007_clicked() { kanaKey(7); }
void SoftKeyDlg::BT008_clicked() { kanaKey(8); }
void SoftKeyDlg::BT009_clicked() { kanaKey(9); }
void SoftKeyDlg::BT010_clicked() { kanaKey(10); }
void SoftKeyDlg::BT011_clicked() { kanaKey(11); }
void SoftKeyDlg::BT012_clicked() { kanaKey(12); }
void SoftKeyDlg::BT013_clicked() { kanaKey(13); }
void SoftKeyDlg::BT014_clicked() { kanaKey(14); }
void SoftKeyDlg::BT015_clicked() { kanaKey(15); }
void SoftKeyDlg::BT016_clicked() { kanaKey(16); }
void SoftKeyDlg::BT017_clicked() { kanaKey(17); }
void SoftKeyDlg::BT018_clicked() { kanaKey(18); }
void SoftKeyDlg::BT019_clicked() { kanaKey(19); }
void SoftKeyDlg::BT020_clicked() { kanaKey(20); }
void SoftKeyDlg::BT021_clicked() { kanaKey(21); }
void SoftKeyDlg::BT022_clicked() { kanaKey(22); }
void SoftKeyDlg::BT023_clicked() { kanaKey(23); }
void SoftKeyDlg::BT024_clicked() { kanaKey(24); }
void SoftKeyDlg::BT025_clicked() { kanaKey(25); }
void SoftKeyDlg::BT026_clicked() { kanaKey(26); }
void SoftKeyDlg::BT027_clicked() { kanaKey(27); }
void SoftKeyDlg::BT028_clicked() { kanaKey(28); }
void SoftKeyDlg::BT029_clicked() { kanaKey(29); }
void SoftKeyDlg::BT030_clicked() { kanaKey(30); }
void SoftKeyDlg::BT031_clicked() { kanaKey(31); }
void SoftKeyDlg::BT032_clicked() { kanaKey(32); }
void SoftKeyDlg::BT033_clicked() { kanaKey(33); }
void SoftKeyDlg::BT034_clicked() { kanaKey(34); }
void SoftKeyDlg::BT035_clicked() { kanaKey(35); }
void SoftKeyDlg::BT036_clicked() { kanaKey(36); }
void SoftKeyDlg::BT038_clicked() { kanaKey(38); }
void SoftKeyDlg::BT040_clicked() { kanaKey(40); }
void SoftKeyDlg::BT041_clicked() { kanaKey(41); }
void SoftKeyDlg::BT042_clicked() { kanaKey(42); }
void SoftKeyDlg::BT043_clicked() { kanaKey(43); }
void SoftKeyDlg::BT044_clicked() { kanaKey(44); }
void SoftKeyDlg::BT045_clicked() { kanaKey(45); }
void SoftKeyDlg::BT046_clicked() { kanaKey(46); }
void SoftKeyDlg::BT047_clicked() { kanaKey(47); }
void SoftKeyDlg::BT048_clicked() { kanaKey(48); }
// The plain hyphen 0x002D, not a half-width kana; BT050 gives the similar looking long-vowel mark
// 0xFF70.
void SoftKeyDlg::BT049_clicked() { kanaKey(49); }
void SoftKeyDlg::BT050_clicked() { kanaKey(50); }
void SoftKeyDlg::BT051_clicked() { kanaKey(51); }
void SoftKeyDlg::BT052_clicked() { kanaKey(52); }
void SoftKeyDlg::BT053_clicked() { kanaKey(53); }
void SoftKeyDlg::BT054_clicked() { kanaKey(54); }
void SoftKeyDlg::BT055_clicked() { kanaKey(55); }
void SoftKeyDlg::BT056_clicked() { kanaKey(56); }
void SoftKeyDlg::BT057_clicked() { kanaKey(57); }
void SoftKeyDlg::BT058_clicked() { kanaKey(58); }
void SoftKeyDlg::BT059_clicked() { kanaKey(59); }
void SoftKeyDlg::BT060_clicked() { kanaKey(60); }
void SoftKeyDlg::BT061_clicked() { kanaKey(61); }
void SoftKeyDlg::BT062_clicked() { kanaKey(62); }
void SoftKeyDlg::BT063_clicked() { kanaKey(63); }
void SoftKeyDlg::BT064_clicked() { kanaKey(64); }
void SoftKeyDlg::BT065_clicked() { kanaKey(65); }
void SoftKeyDlg::BT066_clicked() { kanaKey(66); }
void SoftKeyDlg::BT067_clicked() { kanaKey(67); }
void SoftKeyDlg::BT068_clicked() { kanaKey(68); }
void SoftKeyDlg::BT069_clicked() { kanaKey(69); }
void SoftKeyDlg::BT070_clicked() { kanaKey(70); }
void SoftKeyDlg::BT071_clicked() { kanaKey(71); }
void SoftKeyDlg::BT072_clicked() { kanaKey(72); }
void SoftKeyDlg::BT073_clicked() { kanaKey(73); }
void SoftKeyDlg::BT074_clicked() { kanaKey(74); }
void SoftKeyDlg::BT075_clicked() { kanaKey(75); }
void SoftKeyDlg::BT076_clicked() { kanaKey(76); }
void SoftKeyDlg::BT077_clicked() { kanaKey(77); }
void SoftKeyDlg::BT078_clicked() { kanaKey(78); }
void SoftKeyDlg::BT079_clicked() { kanaKey(79); }
void SoftKeyDlg::BT080_clicked() { kanaKey(80); }
void SoftKeyDlg::BT081_clicked() { kanaKey(81); }
void SoftKeyDlg::BT082_clicked() { kanaKey(82); }
void SoftKeyDlg::BT083_clicked() { kanaKey(83); }
void SoftKeyDlg::BT085_clicked() { kanaKey(85); }

void SoftKeyDlg::BT086_clicked() { ui->IN001->clear(); }
// Goes through Insert like a kana, so a blank also replaces a selection and respects the limit.
void SoftKeyDlg::BT087_clicked() { Insert(QStringLiteral(" ")); }
// Without a selection this takes one character: behind ガ the first click removes the mark, the
// second the kana.
void SoftKeyDlg::BT088_clicked() { ui->IN001->backspace(); }
// One character, also between a kana and its voiced mark (the line edit's
// own cursor keys step over the pair).
void SoftKeyDlg::BT089_clicked()
{
    QLineEdit* in = ui->IN001;
    in->deselect();
    in->setCursorPosition(qMax(0, in->cursorPosition() - 1));
}

void SoftKeyDlg::BT090_clicked()
{
    QLineEdit* in = ui->IN001;
    in->deselect();
    in->setCursorPosition(qMin(in->text().length(), in->cursorPosition() + 1));
}
void SoftKeyDlg::BT091_clicked() { reject(); }

void SoftKeyDlg::BT092_clicked()
{
    // The cast yields null for a destroyed target and for a widget of another type; the dialog
    // closes as accepted all the same. setText cuts the text to the target's own maxLength if that
    // is shorter than the keyboard's.
    if (auto* edit = qobject_cast<QLineEdit*>(g_target.data()))
        edit->setText(ui->IN001->text());
    accept();
}

// ---- the controller base's keyboard ---------------------------------------------------

int WindowBaseController::showSoftKeyboard(QLineEdit* edit, int maxLength)
{
    SoftKeyDlg keyboard(nullptr, nullptr, true,
                        Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    // Must precede exec, which blocks until the dialog closes: the timer started here fires in
    // exec's event loop.
    keyboard.setTarget(edit, maxLength);
    // QDialog::Accepted after BT092, when a live edit already holds the new text; Rejected after
    // BT091.
    return keyboard.exec();
}
