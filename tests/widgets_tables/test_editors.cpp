/*
 * Checks two input widgets by their visible results: a line editor that raises its text in a tall
 * field, and an on-screen keyboard dialog. The editor is compared with a plain QLineEdit drawn in
 * the same window. For the keyboard, a fixture builds a fresh target field and dialog for each
 * test; open() fills the target and hands it over, press() clicks keys by number, and input() and
 * cursor() read the dialog's own field. That field is a working copy, which reaches the target
 * through OK, key 92.
 */
#include "ALineEdit.h"
#include "SoftKeyDlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// Runs the event loop for the given time instead of sleeping, so that the timers and paint events
// of the widgets still arrive.
void wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The first pixel row (from the top) that holds a dark pixel.
int firstInkRow(QWidget* w)
{
    const QImage img = w->grab().toImage();
    // Six columns at each side are left out, so that a dark edge is not taken for text. A picture
    // with no pixel darker than 80 gives -1.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 6; x < img.width() - 6; ++x)
            if (qGray(img.pixel(x, y)) < 80)
                return y;
    return -1;
}

const QChar kVoiced(0xFF9E);
const QChar kSemiVoiced(0xFF9F);

} // namespace

// ---- the table-cell line editor ------------------------------------------------------

TEST(ALineEditTest, ShiftIsHalfTheSpareHeightUpwards)
{
    // The values fit half of height less spacing less 4, rounded towards zero and never downwards:
    // 30 - 15 - 4 = 11 gives -5, 21 - 15 - 4 = 2 gives -1, and 20 - 15 - 4 = 1 still gives 0.
    struct Case {
        int height, spacing, shift;
    };
    for (const Case& c : {Case{30, 15, -5}, Case{19, 15, 0}, Case{20, 15, 0}, Case{21, 15, -1},
                          Case{22, 15, -1}, Case{10, 15, 0}, Case{40, 12, -12}})
        EXPECT_EQ(ALineEdit::contentShift(c.height, c.spacing), c.shift) << c.height << "/" << c.spacing;
}

TEST(ALineEditTest, TallEditorDrawsItsTextHigher)
{
    QWidget host;
    host.resize(400, 120);
    QFont f = host.font();
    f.setPixelSize(14);
    // Both editors are stack objects declared after their parent, so they are destroyed first and
    // the host does not delete them a second time.
    QLineEdit plain(&host);
    ALineEdit shifted(&host, "editor");
    EXPECT_EQ(shifted.objectName(), "editor");
    for (QLineEdit* e : {static_cast<QLineEdit*>(&plain), static_cast<QLineEdit*>(&shifted)}) {
        e->setFont(f);
        e->setFrame(false);
        e->setFocusPolicy(Qt::NoFocus);   // no text cursor in the picture
        e->setText("HHHH");
        e->resize(200, 50);
    }
    // The first editor covers the rows 0 to 49 of the host; at 60 the second one does not overlap
    // it.
    shifted.move(0, 60);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const int shift = shifted.drawContentsShift();
    EXPECT_LT(shift, 0);
    const int a = firstInkRow(&plain);
    const int b = firstInkRow(&shifted);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    // A higher text starts at a smaller row, so a - b is positive while the shift is negative. One
    // pixel of rounding is allowed.
    EXPECT_NEAR(a - b, -shift, 1);

    // No taller than a line plus 4: drawn exactly like a QLineEdit.
    const int fit = QFontMetrics(f).lineSpacing() + 4;
    plain.resize(200, fit);
    shifted.resize(200, fit);
    EXPECT_EQ(shifted.drawContentsShift(), 0);
    EXPECT_EQ(firstInkRow(&plain), firstInkRow(&shifted));
}

// ---- the on-screen keyboard --------------------------------------------------------------

class SoftKeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        target = new QLineEdit;
        dlg = new SoftKeyDlg(nullptr, nullptr, true, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
    }
    void TearDown() override
    {
        // The dialog goes first, while the target it was given still exists.
        delete dlg;
        delete target;
    }
    void open(const QString& text, int maxLength)
    {
        // setMaxLength() cuts a longer text, so the text must fit the length given here. The 0 for
        // setTarget() makes the dialog take over the target's own maximum length.
        target->setText(text);
        target->setMaxLength(maxLength);
        dlg->setTarget(target, 0);
    }
    void press(int n) { dlg->key(n)->click(); }
    QString input() const { return dlg->inputField()->text(); }
    int cursor() const { return dlg->inputField()->cursorPosition(); }

    QLineEdit* target = nullptr;
    SoftKeyDlg* dlg = nullptr;
};

TEST_F(SoftKeyTest, FormLayoutCaptionsAndKeyTexts)
{
    EXPECT_EQ(dlg->objectName(), "SoftKeyDlg");
    EXPECT_EQ(dlg->windowTitle(), "Form3");
    EXPECT_GE(dlg->width(), 552);
    EXPECT_GE(dlg->height(), 258);
    EXPECT_EQ(dlg->inputField()->geometry(), QRect(10, 10, 530, 30));
    EXPECT_EQ(dlg->inputField()->maxLength(), 5);
    struct Key {
        int n;
        QRect geometry;
        QString caption;
    };
    // The captions are full-width, but the keys insert half-width text. Key 51 shows one character
    // and inserts two, the kana and its voiced mark; key 37 has neither caption nor text.
    for (const Key& k : {Key{1, {10, 50, 30, 30}, "ア"}, Key{50, {280, 170, 30, 30}, "ー"},
                         Key{51, {330, 50, 30, 30}, "ガ"}, Key{85, {510, 170, 30, 30}, "ッ"},
                         Key{49, {280, 140, 30, 30}, "－"}, Key{37, {220, 80, 30, 30}, ""},
                         Key{86, {10, 220, 61, 30}, "クリア"}, Key{92, {480, 220, 61, 30}, "OK"}}) {
        ASSERT_NE(dlg->key(k.n), nullptr) << k.n;
        EXPECT_EQ(dlg->key(k.n)->geometry(), k.geometry) << k.n;
        EXPECT_EQ(dlg->key(k.n)->text(), k.caption) << k.n;
    }
    // Without a focus policy a clicked key does not take the focus from the input field.
    for (int n = 1; n <= 92; ++n)
        EXPECT_EQ(dlg->key(n)->focusPolicy(), Qt::NoFocus) << n;
    EXPECT_EQ(dlg->key(93), nullptr);

    EXPECT_EQ(SoftKeyDlg::keyText(1), QString(QChar(0xFF71)));
    EXPECT_EQ(SoftKeyDlg::keyText(47), QString(QChar(0xFF66)));
    EXPECT_EQ(SoftKeyDlg::keyText(49), "-");
    EXPECT_EQ(SoftKeyDlg::keyText(51), QString(QChar(0xFF76)) + kVoiced);
    EXPECT_EQ(SoftKeyDlg::keyText(70), QString(QChar(0xFF8E)) + kVoiced);
    EXPECT_EQ(SoftKeyDlg::keyText(71), QString(QChar(0xFF8A)) + kSemiVoiced);
    EXPECT_EQ(SoftKeyDlg::keyText(85), QString(QChar(0xFF6F)));
    for (int blank : {37, 39, 84})
        EXPECT_TRUE(SoftKeyDlg::keyText(blank).isEmpty());
}

TEST_F(SoftKeyTest, FullFieldDropsEveryKeyUntilThereIsRoom)
{
    open("ｱｲｳｴｵｶｷｸｹｺ", 10);
    EXPECT_EQ(input(), target->text());
    EXPECT_EQ(dlg->inputField()->maxLength(), 10);
    press(1);
    press(87);
    press(51);
    EXPECT_EQ(input(), "ｱｲｳｴｵｶｷｸｹｺ");
    press(88);   // 取消
    EXPECT_EQ(input(), "ｱｲｳｴｵｶｷｸｹ");
    // Nine of ten places are taken: 9 + 2 = 11 is too long, so the kana is dropped whole and not
    // cut to its first half. The single character of key 2 still fits.
    press(51);   // a voiced kana needs two places
    EXPECT_EQ(input(), "ｱｲｳｴｵｶｷｸｹ");
    press(2);
    EXPECT_EQ(input(), "ｱｲｳｴｵｶｷｸｹｲ");
    press(86);   // クリア
    EXPECT_EQ(input(), "");
}

TEST_F(SoftKeyTest, VoicedKanaReplacesASelection)
{
    open("ｱｲｳｴｵｶｷｸｹｺ", 10);
    // The three selected characters count as free room: 10 - 3 + 2 = 9 fits although the field is
    // full. The cursor ends behind the two new characters, at 2 + 2 = 4.
    dlg->inputField()->setSelection(2, 3);
    press(51);
    EXPECT_EQ(input(), QString("ｱｲ") + QChar(0xFF76) + kVoiced + "ｶｷｸｹｺ");
    EXPECT_EQ(input().size(), 9);
    EXPECT_EQ(cursor(), 4);
}

TEST_F(SoftKeyTest, CursorAdvanceAndVoicedMarks)
{
    open("", 20);
    press(6);   // カ
    EXPECT_EQ(cursor(), 1);
    press(56);   // ザ
    EXPECT_EQ(input(), QString("ｶ") + QChar(0xFF7B) + kVoiced);
    EXPECT_EQ(cursor(), 3);
    press(87);   // 空白
    EXPECT_EQ(input().right(1), " ");
    EXPECT_EQ(cursor(), 4);
    press(88);   // 取消: the blank
    press(88);   // 取消 behind ザ: only the mark goes
    EXPECT_EQ(input(), QString("ｶ") + QChar(0xFF7B));
    press(71);   // パ
    press(89);   // ←: the cursor stands before the mark
    EXPECT_EQ(cursor(), 3);
    // Cursor 3 lies between the kana and its mark. The mark is deleted first, so it cannot end up
    // behind the new character, and the cursor moves on to 4.
    press(1);    // ア removes the mark before it goes in
    EXPECT_EQ(input(), QString("ｶ") + QChar(0xFF7B) + QChar(0xFF8A) + QChar(0xFF71));
    EXPECT_EQ(cursor(), 4);
    press(90);   // →
    EXPECT_EQ(cursor(), 4);
    press(49);   // the full-width minus key inserts the ASCII one
    EXPECT_EQ(input().right(1), "-");
}

TEST_F(SoftKeyTest, CloseKeepsTheTargetOkCopiesTheField)
{
    open("ABC", 10);
    press(1);
    press(91);   // 閉じる
    EXPECT_EQ(target->text(), "ABC");
    EXPECT_EQ(SoftKeyDlg::target(), target);

    // This dialog and the next live on the stack, so closing them through OK must not delete them.
    SoftKeyDlg second;
    second.setTarget(target, 0);
    second.key(86)->click();
    second.key(92)->click();   // OK with an empty field
    EXPECT_EQ(target->text(), "");

    SoftKeyDlg third;
    target->setText("X");
    third.setTarget(target, 0);
    third.key(2)->click();
    third.key(92)->click();
    EXPECT_EQ(target->text(), QString("X") + QChar(0xFF72));
}

TEST_F(SoftKeyTest, MaximumLengthAndTargetsThatAreNoLineEdit)
{
    target->setMaxLength(8);
    // A length other than 0 wins over the target's own: the field takes 3, not 8.
    dlg->setTarget(target, 3);
    EXPECT_EQ(dlg->inputField()->maxLength(), 3);

    QLabel label("label");
    SoftKeyDlg other;
    // A label supplies neither text nor length, so the field keeps its default of 5, and OK writes
    // nothing back.
    other.setTarget(&label, 0);
    EXPECT_EQ(other.inputField()->text(), "");
    EXPECT_EQ(other.inputField()->maxLength(), 5);
    other.key(1)->click();
    other.key(92)->click();
    EXPECT_EQ(label.text(), "label");

    // The arguments are the text, the number of new characters, the maximum and the selected text.
    // 5 + 1 is over 5, while 5 - 2 + 2 = 5 just fits; a maximum of 0 leaves room for nothing.
    EXPECT_TRUE(SoftKeyDlg::wouldOverflow("12345", 1, 5, ""));
    EXPECT_FALSE(SoftKeyDlg::wouldOverflow("12345", 2, 5, "ab"));
    EXPECT_TRUE(SoftKeyDlg::wouldOverflow("", 1, -1 + 1, ""));
}

TEST_F(SoftKeyTest, InputFieldHasTheFocusAbout100MillisecondsAfterOpening)
{
    open("", 10);
    EXPECT_NE(dlg->focusWidget(), dlg->inputField());
    wait(160);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->focusWidget(), dlg->inputField());

    // With a text the OK key has the focus until then.
    SoftKeyDlg second;
    target->setText("A");
    second.setTarget(target, 0);
    // The NoFocus policy only stops clicks and Tab; setFocus() from code still works on the key.
    EXPECT_EQ(second.focusWidget(), second.key(92));
}
