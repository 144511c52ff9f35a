// The function-key bar of a screen window, and the push button that draws
// its caption itself.
#pragma once

#include <QPushButton>
#include <QStringList>
#include <QVector>

class QHBoxLayout;

class ButtonBar : public QWidget {
    Q_OBJECT
public:
    // n keys (1 to 12) with the font; the row of buttons goes into parent,
    // the window's status bar, as a permanent widget with stretch 1.
    ButtonBar(int n, const QFont& font, QWidget* parent);
    ~ButtonBar() override;

    int count() const { return m_count; }
    void setButtonTexts(const QStringList& texts);
    void setButtonText(int k, const QString& text, bool splitLine);
    void setButtonEnabled(int k, bool enabled);
    QPushButton* getButton(int k) const;
    // Maximum width of every button: screen width / 12 for a window mode
    // other than 0, else screen width / count.
    void adjustButtonWidths(int windowMode);
    // 0-based index of the button; 0 when it is none of them.
    int indexOfButton(QObject* button) const;
    QWidget* row() const { return m_row; }

    // "F8確認" -> "F8\n確認": a line break before the first non-digit
    // searched from position 1.
    static QString splitCaption(const QString& caption);
    // The height of the keys in the font: 30 pixels, or more where two
    // lines of the font need more.
    static int keyHeight(const QFont& font);

signals:
    void functionKeyClicked(int key);
    void escapePressed();
    void enterPressed();
    void homePressed();

public slots:
    void button1Clicked();
    void button2Clicked();
    void button3Clicked();
    void button4Clicked();
    void button5Clicked();
    void button6Clicked();
    void button7Clicked();
    void button8Clicked();
    void button9Clicked();
    void button10Clicked();
    void button11Clicked();
    void button12Clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buttonClicked(int k);
    static int screenWidth();

    int m_count;
    QVector<QPushButton*> m_buttons;   // index 0 is key F1
    QWidget* m_row = nullptr;
    QHBoxLayout* m_layout = nullptr;
};

// A push button that draws its caption with a chosen alignment, 4 pixels in
// from the left edge, outlines itself and marks the focus with a red dotted
// frame.
class FormattedButton : public QPushButton {
    Q_OBJECT
public:
    explicit FormattedButton(QWidget* parent = nullptr, const char* name = nullptr);

    void setAlignment(int flags);
    int alignment() const { return m_alignment; }
    void setFormattedText(const QString& text);
    QString formattedText() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int m_alignment;
    QString m_text;
};
