// BitmapImgCell: the image cell with a raster picture, and its six kinds
// (cell types 0 to 5 of the picture table), which differ in the text
// labels they have and how they fill them from an entry:
//   0 BitmapImgCell0     picture only
//   1 BitmapImgCell1     picture, label1 (text 1, cut or wrapped)
//   2 BitmapImgCell1_2   picture, label1 | label2 (texts 1 and 2)
//   3 BitmapImgCell1_3   as 1 with lines of 18 pixels
//   4 BitmapImgCell2     label1 (text 1 as it is), picture, label2 (text 2)
//   5 BitmapImgCell5     picture and five labels (texts as they are; the
//                        second one cut, never wrapped)
// Texts are cut to the cell's text width in display columns, or with wrap
// on broken into lines of that width; a wrapped label is as high as its
// lines (of the label's font, where it needs more than the kind's line
// height); the picture takes what the labels leave it.
#pragma once

#include "ImgCellBase.h"

#include <QImage>
#include <QPixmap>

class QVBoxLayout;

class BitmapImgCell : public ImgCellBase {
    Q_OBJECT
public:
    BitmapImgCell(QWidget* parent, int margin, int spacing, const char* name = nullptr);

    // Shows the image unscaled (the previous picture is dropped), or scaled
    // down to the picture label where the label is smaller.
    void setPixmap(const QImage& image);
    // A text in the picture's place.
    void setText(const QString& text);
    QLabel* pictureLabel() const { return m_pictureLabel; }
    QWidget* contentFrame() const { return m_content; }

    void setSelection(bool selected, const QColor& colour);
    // The common first step of every fill.
    void setDef(CCellImageDef* def);
    // The fill of kind 1.
    virtual void setValue(CCellImageDef* def);

    void fill(CCellImageDef* def) override { setValue(def); }
    void paintSelection(bool selected, const QColor& colour) override { setSelection(selected, colour); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The image in the picture label, as setPixmap says.
    void showPicture();
    // A text label of the kinds: centred, boxed, at most maxHeight high
    // (0: no limit).
    QLabel* makeLabel(const char* name, int maxHeight);
    // The picture label with its initial text, boxed or not.
    void makePicture(const QString& text, bool boxed);
    // Sets the label to the text cut to the text width, or wrapped with
    // lineHeight pixels a line.
    void setFitted(QLabel* label, const QString& text, int lineHeight);
    // The label as high as that many lines of its font need (and indent
    // pixels above them), at least lineHeight pixels a line: the picture
    // gives way.
    void keepLines(QLabel* label, int lines, int lineHeight, int indent = 0);
    static void setTip(QLabel* label, const QString& tip);

    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
    QLabel* m_pictureLabel = nullptr;
    QPixmap m_pixmap;
    QImage m_image;
};

class BitmapImgCell0 : public BitmapImgCell {
    Q_OBJECT
public:
    BitmapImgCell0(QWidget* parent, int margin, int spacing, const char* name = nullptr);
    void setValue(CCellImageDef* def) override;
};

class BitmapImgCell1 : public BitmapImgCell {
    Q_OBJECT
public:
    BitmapImgCell1(QWidget* parent, int margin, int spacing, const char* name = nullptr);
};

class BitmapImgCell1_2 : public BitmapImgCell {
    Q_OBJECT
public:
    BitmapImgCell1_2(QWidget* parent, int margin, int spacing, const char* name = nullptr);
    void setValue(CCellImageDef* def) override;
};

class BitmapImgCell1_3 : public BitmapImgCell {
    Q_OBJECT
public:
    BitmapImgCell1_3(QWidget* parent, int margin, int spacing, const char* name = nullptr);
    void setValue(CCellImageDef* def) override;
};

class BitmapImgCell2 : public BitmapImgCell {
    Q_OBJECT
public:
    BitmapImgCell2(QWidget* parent, int margin, int spacing, const char* name = nullptr);
    void setValue(CCellImageDef* def) override;
};

class BitmapImgCell5 : public BitmapImgCell {
    Q_OBJECT
public:
    BitmapImgCell5(QWidget* parent, int margin, int spacing, const char* name = nullptr);
    void setValue(CCellImageDef* def) override;
};
