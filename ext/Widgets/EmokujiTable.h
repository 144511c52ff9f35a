// EmokujiTable: the picture index, a paged grid of 15 picture cells (three
// rows of five) over the list of a catalogue's figures, with a vertical
// slider that moves by lines of five and a floating line counter.
//
// Use: construct with the archive stem, 5, 3 and the data-file id "F064"
// with the catalogue's two file arguments; setImageDir("../TEMP/");
// addImage() for every figure; setExpectedCount(); showPage(0);
// focusFirstCell(). clicked(figure number, selected) reports every change
// of a figure's selection by mouse or Return.
//
// Pictures come from the picture archive; with an image folder set, every
// picture is kept there as a PNG file named after the archive and the key,
// and read from there the next time, and the decoded pictures are kept in
// memory for the process in front of those files. Both are keyed by the
// state of the archive's files: once a delivery has replaced the archive (or
// rewritten it in place) the table reads the new one, and the cache files
// of the old one are removed. A missing archive keeps what was read from it.
// A figure without a picture shows "<No Illust>".
#pragma once

#include "CEmokujiTable.h"

#include <QList>
#include <QString>

class CEMKIndexReader;
class CellEmokuji;
class QImage;
class QKeyEvent;
class QLabel;
class QScrollBar;

struct EmokujiImageDef {
    QString figureNumber;
    QString tooltip;
    QString name;
    QString imageKey;
    bool selected = false;
};

class EmokujiTable : public CEmokujiTable {
    Q_OBJECT
public:
    static const int cellCount = 15;

    EmokujiTable(const QString& archiveStem, int cols, int rows, QWidget* parent, const QString& dataFileId,
                 const QString& fileArg1, const QString& fileArg2);
    ~EmokujiTable() override;

    // Folder of the picture cache; null: no cache.
    void setImageDir(const QString& folder);
    void addImage(const QString& figureNumber, const QString& imageKey, const QString& tooltip,
                  const QString& name);
    void setExpectedCount(int count);
    void showPage(int page);
    // Shows the grid from the line on; with onlyFigure not null only the
    // cells of that figure are filled again.
    void showFromLine(int line, const QString& onlyFigure = QString());
    // The cells of the current lines filled again.
    void refresh() { showFromLine(m_line); }
    void selectFigno(const QString& figureNumber, bool selected, bool redraw);
    void focusFirstCell();
    bool focusCellNum(int position);
    CellEmokuji* getCell(int position);
    // Alignment of the name labels (nameLabel true) or the number labels
    // of all cells; a non-zero width becomes the cells' text width.
    void setCellTextLayout(bool nameLabel, int alignment, int width);
    // The same under the name the picture-index screen uses.
    void setCaptionStyle(bool nameLabel, int alignment, int width) { setCellTextLayout(nameLabel, alignment, width); }
    // Only stores the flag and hands it to the cells.
    void setEnabled(bool enabled);

    // The picture of the key: from memory or the cache file when they hold
    // it from the archive as it is now, else from the archive (and then
    // written to the cache file). Owned by the caller; null without a
    // picture.
    QImage* loadImage(const QString& key, bool* asked, bool* retry);
    // The cache file of a key; "" when there is no image folder or the key
    // cannot name a file in it.
    QString cacheFile(const QString& key) const;

    int count() const { return m_count; }
    int pages() const { return m_pages; }
    int page() const { return m_page; }
    int line() const { return m_line; }
    int current() const { return m_current; }
    bool isSliderPressed() const { return m_sliderPressed; }
    const QList<EmokujiImageDef*>& imageDefs() const { return m_defs; }
    QScrollBar* slider() const { return scrollBar1; }
    QLabel* pageLabel() const { return m_pageLabel; }
    CEMKIndexReader* reader() const { return m_reader; }

signals:
    void clicked(QString figureNumber, bool selected);

public slots:
    void sliderMoved(int value);
    void verticalSliderPressed();
    void verticalSliderReleased();
    void cellClicked(CellEmokuji* cell);
    void cellKeypress(QKeyEvent* event, CellEmokuji* cell);
    void cellFocusEvent(CellEmokuji* cell, bool focused);

protected:
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // As large as the frame it is put in leaves it, at most its own size.
    void fitIntoParent();
    // The archive and the state of its files that the pictures come from
    // now (the archive opened again when it changed); "" before it was
    // ever there.
    QString pictureSource();
    int positions() const;
    int cellIndex(const CellEmokuji* cell) const;
    int focusedCell() const;
    void updatePageLabel();
    // Focuses (r, c); fallback 0: the last visible cell, 1: the lowest
    // visible cell of column c, 2: the first cell, 3: the top cell of c.
    void focusAt(int r, int c, int fallback);
    void stepSlider(int value);

    int m_count = 0;
    int m_cols = 5;
    int m_rows = 3;
    int m_page = 0;
    int m_pages = 0;
    int m_line = 0;
    bool m_sliderPressed = false;
    CellEmokuji* m_cells[cellCount] = {};
    int m_current = 0;
    QList<EmokujiImageDef*> m_defs;
    QString m_imageDir;
    QLabel* m_pageLabel = nullptr;
    QString m_dataFileId;
    QString m_fileArg1;
    QString m_fileArg2;
    CEMKIndexReader* m_reader = nullptr;
    QString m_archiveStem;
    bool m_enabled = true;
    QScrollBar* scrollBar1 = nullptr;
};
