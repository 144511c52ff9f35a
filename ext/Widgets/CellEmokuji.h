// CellEmokuji: one cell of the picture index: the figure number line, the
// picture in a white frame and a two-line name, with selection (yellow
// texts) and focus (red frame) marks.
//
// The cell filters its own events and those of its labels: a mouse press
// toggles the selection, takes the focus and emits clicked(); Return,
// Enter and the arrow keys are handed to the owner through keypress();
// focus changes switch the focus frame and emit focusEvent(). While the
// cell is disabled (setEnabled(false), which only stores the flag) it
// ignores all of that.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QFrame;
class QKeyEvent;
class QLabel;
class QVBoxLayout;

class CellEmokuji : public QWidget {
    Q_OBJECT
public:
    explicit CellEmokuji(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    // Fills the cell; the name is cut to the text width and always shown on
    // two lines (broken at 10 characters on a domestic package with
    // Japanese data, else at 20). Returns true.
    bool setValue(const QString& imageKey, const QString& figureNumber, const QString& tooltip,
                  const QString& name);
    // Ignored for a cell without figure number.
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QString figNo() const { return m_figureNumber; }
    QString imageKey() const { return m_imageKey; }
    QString nameText() const { return m_nameText; }
    QString tooltipText() const { return m_tooltip; }
    // Shows the picture scaled to fit the room the texts leave it in the
    // cell (aspect ratio kept), again whenever that room changes.
    void setImage(const QImage& image);
    void showNoIllust();
    void setFocusFrame(bool on);
    // Only stores the flag: a disabled cell ignores mouse, keys and focus.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool cellEnabled() const { return m_enabled; }

    // The width in display columns that names are cut to; one for the
    // domestic package and one for the others, set for the current one.
    static void setTextWidth(int width);
    static int textWidth();

    QLabel* numberLabel() const { return textLabel1; }
    QLabel* pictureLabel() const { return pixmapLabel1; }
    QLabel* nameLabel() const { return textLabel2; }
    QFrame* outerFrame() const { return frame3; }

signals:
    void clicked(CellEmokuji* cell);
    void keypress(QKeyEvent* event, CellEmokuji* cell);
    void focusEvent(CellEmokuji* cell, bool focused);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void init(const char* name);
    void paintTexts();
    // The picture scaled into the room the cell's texts leave it.
    void showImage();

    bool m_selected = false;
    bool m_enabled = true;
    QString m_figureNumber;
    QString m_tooltip;
    QString m_imageKey;
    QString m_nameText;
    QFrame* frame3 = nullptr;
    QLabel* textLabel1 = nullptr;
    QLabel* pixmapLabel1 = nullptr;
    QLabel* textLabel2 = nullptr;
    QVBoxLayout* frame3Layout = nullptr;
    QVBoxLayout* imgFrameLayout = nullptr;
    QPixmap m_pixmap;
    QImage m_image;
    QFrame* imgFrame = nullptr;

    static int s_domesticTextWidth;
    static int s_otherTextWidth;
};
