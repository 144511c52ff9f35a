// The on-screen katakana keyboard of the domestic screens.
//
// A dialog (Designer form SoftKeyDlg.ui) with its own input field, 85 kana
// keys in the order of the Japanese syllabary table and seven function
// keys. The input field starts with the text of the target line edit; the
// kana keys insert half-width katakana (voiced and semi-voiced kana as the
// base kana and its mark), "OK" copies the input field into the target and
// "閉じる" closes without touching it. The keys never take the focus, so
// the keyboard focus stays in the input field.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
namespace Ui {
class SoftKeyDlg;
}

class SoftKeyDlg : public QDialog {
    Q_OBJECT
public:
    explicit SoftKeyDlg(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                        Qt::WindowFlags flags = Qt::WindowFlags());
    ~SoftKeyDlg() override;

    // Hands the target over: a line edit's text and maximum length (or
    // maxLength when it is not 0) go into the input field. Returns 0.
    int setTarget(QWidget* target, int maxLength);
    // True when inserting a text of insertLength characters (replacing the
    // selected text) would make the text longer than maxLength.
    static bool wouldOverflow(const QString& text, int insertLength, int maxLength, const QString& selected);
    // The text kana key n (1 ... 85) inserts; "" for the three blank keys.
    static QString keyText(int n);
    // The target handed over last (one for the whole program).
    static QWidget* target();

    QLineEdit* inputField() const;
    // Key BTnnn (1 ... 92); null outside that range.
    QPushButton* key(int n) const;

public slots:
    void Insert(QString text);
    void timeout();
    virtual void languageChange();
    void BT001_clicked();
    void BT002_clicked();
    void BT003_clicked();
    void BT004_clicked();
    void BT005_clicked();
    void BT006_clicked();
    void BT007_clicked();
    void BT008_clicked();
    void BT009_clicked();
    void BT010_clicked();
    void BT011_clicked();
    void BT012_clicked();
    void BT013_clicked();
    void BT014_clicked();
    void BT015_clicked();
    void BT016_clicked();
    void BT017_clicked();
    void BT018_clicked();
    void BT019_clicked();
    void BT020_clicked();
    void BT021_clicked();
    void BT022_clicked();
    void BT023_clicked();
    void BT024_clicked();
    void BT025_clicked();
    void BT026_clicked();
    void BT027_clicked();
    void BT028_clicked();
    void BT029_clicked();
    void BT030_clicked();
    void BT031_clicked();
    void BT032_clicked();
    void BT033_clicked();
    void BT034_clicked();
    void BT035_clicked();
    void BT036_clicked();
    void BT038_clicked();
    void BT040_clicked();
    void BT041_clicked();
    void BT042_clicked();
    void BT043_clicked();
    void BT044_clicked();
    void BT045_clicked();
    void BT046_clicked();
    void BT047_clicked();
    void BT048_clicked();
    void BT049_clicked();
    void BT050_clicked();
    void BT051_clicked();
    void BT052_clicked();
    void BT053_clicked();
    void BT054_clicked();
    void BT055_clicked();
    void BT056_clicked();
    void BT057_clicked();
    void BT058_clicked();
    void BT059_clicked();
    void BT060_clicked();
    void BT061_clicked();
    void BT062_clicked();
    void BT063_clicked();
    void BT064_clicked();
    void BT065_clicked();
    void BT066_clicked();
    void BT067_clicked();
    void BT068_clicked();
    void BT069_clicked();
    void BT070_clicked();
    void BT071_clicked();
    void BT072_clicked();
    void BT073_clicked();
    void BT074_clicked();
    void BT075_clicked();
    void BT076_clicked();
    void BT077_clicked();
    void BT078_clicked();
    void BT079_clicked();
    void BT080_clicked();
    void BT081_clicked();
    void BT082_clicked();
    void BT083_clicked();
    void BT085_clicked();
    void BT086_clicked();
    void BT087_clicked();
    void BT088_clicked();
    void BT089_clicked();
    void BT090_clicked();
    void BT091_clicked();
    void BT092_clicked();

private:
    void init();
    void kanaKey(int n);

    Ui::SoftKeyDlg* ui;
};
