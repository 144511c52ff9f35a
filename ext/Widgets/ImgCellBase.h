// ImgCellBase: what every cell of the paged picture table has in common: a
// stack of a white blank page and the content page of the kind, the red
// focus frame, the selection mark, the text settings and the translation
// of its own events into signals.
//
// A blank cell (no entry on its position) reports only Escape and F1-F12;
// so does a disabled one (setEnabled() only stores the flag). Otherwise a
// mouse press takes the focus and emits clicked(); Escape, Return, Enter,
// the arrows and F1-F12 go out through keypress(); focus changes switch
// the focus frame and emit focusEvent(); the mouse entering and leaving
// emits mouseOver().
//
// Each kind fills itself from an entry with fill() and paints the
// selection with paintSelection(): the raster kinds through
// BitmapImgCell, the vector picture cell of the illustration widgets
// through its own fill and focus state.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class CCellImageDef;
class QFrame;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QStackedWidget;

class ImgCellBase : public QWidget {
    Q_OBJECT
public:
    ImgCellBase(QWidget* parent, int margin, int spacing, const char* name = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    // Remembers the entry's key as the key the cell shows (first step of
    // every fill).
    void setImageKey(CCellImageDef* def);
    QString imageKey() const { return m_imageKey; }
    void showContent();
    void showBlank();
    bool isBlank() const { return m_blank; }
    void setWrap(bool wrap) { m_wrap = wrap; }
    bool wrap() const { return m_wrap; }
    void setTextWidth(int width) { m_textWidth = width; }
    int textWidth() const { return m_textWidth; }
    void setTextAlignment(int alignment) { m_textAlignment = alignment; }
    int textAlignment() const { return m_textAlignment; }
    void setFocusFrame(bool on);
    // Only stores the flag.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool cellEnabled() const { return m_enabled; }

    // Text label n (1 ... 5) of the kind, null when the kind has none.
    QLabel* label(int n) const;

    // The kind's fill from an entry and its selection painting.
    virtual void fill(CCellImageDef* def) = 0;
    virtual void paintSelection(bool selected, const QColor& colour) = 0;

signals:
    void clicked(ImgCellBase* cell);
    void keypress(QKeyEvent* event, ImgCellBase* cell);
    void focusEvent(ImgCellBase* cell, bool focused);
    void mouseOver(ImgCellBase* cell, bool over);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Puts the kind's content page on the stack (page 1).
    void setContentPage(QWidget* page);
    // The background colour of the parent widget (the cell's own when it
    // has none).
    QColor parentBackground() const;

    QFrame* m_blankPage = nullptr;
    QGridLayout* m_layout = nullptr;
    QColor m_focusColour = Qt::red;
    bool m_selected = false;
    bool m_blank = false;
    bool m_enabled = true;
    QLabel* label1 = nullptr;
    QLabel* label2 = nullptr;
    QLabel* label3 = nullptr;
    QLabel* label4 = nullptr;
    QLabel* label5 = nullptr;
    QStackedWidget* m_stack = nullptr;
    int m_textWidth = 16;
    bool m_wrap = false;
    int m_textAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString m_imageKey;
};
