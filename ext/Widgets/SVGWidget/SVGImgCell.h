// The vector image cell of the picture tables (cell type 6): a framed
// static picture with a caption below it. The image table fills it with an
// entry's caption (text 1), picture file (image key) and the key to mark
// (the entry's extra text), and paints its selection through
// setFocusState.
#pragma once

#include <QColor>
#include <QWidget>

class QFrame;
class QLabel;
class QStackedWidget;
class QVBoxLayout;
class SVGStaticWidget;

class SVGImgCell : public QWidget {
    Q_OBJECT
public:
    // The caption is cut to this many display columns.
    static constexpr int kCaptionColumns = 16;

    SVGImgCell(QWidget* parent, int margin = 2, int spacing = 0);

    void setCellValue(const QString& caption, const QString& imageFile, const QString& markKey);
    void setFocusState(bool focused, const QColor& colour);

    const QString& imageKey() const { return m_imageKey; }
    SVGStaticWidget* picture() const { return m_picture; }
    QLabel* caption() const { return m_label; }
    // The caption as the cell shows it.
    static QString fitCaption(const QString& text);

public slots:
    void clicked();

signals:
    void cellClicked(SVGImgCell* cell);

private:
    QStackedWidget* m_stack;
    QFrame* m_frame;
    SVGStaticWidget* m_picture = nullptr;
    QLabel* m_label;
    QVBoxLayout* m_layout;
    QString m_imageKey;
};
