// ImgTableWidget: the general paged picture table: a fixed grid of image
// cells over a list of entries of any length, with a slider that scrolls
// by lines, a floating line counter, single or multiple selection, a
// marker entry painted cyan, key navigation that scrolls, and
// imageNeeded() so that the owner hands pictures only to the cells that
// show a new entry.
//
// With rows >= cols the table is vertical: a line is a row of cols
// entries and the slider stands right of the grid. Otherwise it is
// horizontal: a line is a column of rows entries, the cells are counted
// column by column and the slider lies below the grid.
//
// Cell types: 0 ... 5 the raster kinds of BitmapImgCell.h; 6 the vector
// picture cell, whose maker the vector widgets register with
// setCellMaker() (until then type 6 is an invalid type).
#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class CCellImageDef;
class ImgCellBase;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QScrollBar;

class ImgTableWidget : public QWidget {
    Q_OBJECT
public:
    // Makes a cell of one type for the table.
    using CellMaker = std::function<ImgCellBase*(QWidget* parent, int margin, int spacing)>;
    static const int maxCellType = 6;

    ImgTableWidget(int rows, int cols, int cellType, QWidget* parent = nullptr, const char* name = nullptr,
                   Qt::WindowFlags flags = {});
    ~ImgTableWidget() override;

    // Registers the maker of a cell type (0 ... 6); types 0 ... 5 are made
    // by the table itself unless replaced.
    static void setCellMaker(int cellType, CellMaker maker);
    static bool hasCellMaker(int cellType);

    bool addImage(const QString& imageKey, const QString& text1 = QString(), const QString& text2 = QString(),
                  const QString& text3 = QString(), const QString& text4 = QString(),
                  const QString& text5 = QString());
    // The table takes ownership.
    bool addImageDef(CCellImageDef* def);
    const QList<CCellImageDef*>& imageDefs() const { return m_entries; }
    void setExpectedCount(int count);
    void refresh(bool forceRepaint) { showFromLine(m_line, forceRepaint); }
    void clearImages();

    void setSingleSelect(bool single) { m_singleSelection = single; }
    int selectImage(int index);
    int unselectImage(int index);
    int clearSelection();
    int selectedCount() const;
    int firstSelected() const;
    int currentImage() const { return m_current; }
    void selectPreviousEntry(bool focus);
    void selectNextEntry(bool focus);
    void setMarker(CCellImageDef* def);

    bool focusCellNum(int cell);
    bool focusFirstCell() { return focusCellNum(0); }
    bool focusImage(int index);
    int firstVisibleIndex() const { return entriesPerLine() * m_line; }

    // Every cell that size, or smaller where the table has not the room
    // for its lines of them.
    void setCellSize(int width, int height);
    void setCellTextLayout(int label, int alignment, int width);
    void showSlider(bool show);
    void scrollLineBack();
    void scrollLineForward();
    // Only stores the flag and hands it to the slider and the cells.
    void setEnabled(bool enabled);

    bool isVertical() const { return m_rows >= m_cols; }
    int entriesPerLine() const { return isVertical() ? m_cols : m_rows; }
    int linesPerPage() const { return m_linesPerPage; }
    int count() const { return m_count; }
    int pages() const { return m_pages; }
    int page() const { return m_page; }
    int line() const { return m_line; }
    int cellType() const { return m_cellType; }
    const QList<ImgCellBase*>& cells() const { return m_cells; }
    ImgCellBase* cell(int index) const { return index >= 0 && index < m_cells.size() ? m_cells.at(index) : nullptr; }
    // The entry a cell shows; null for a blank cell or a cell not in the table.
    CCellImageDef* entryOf(const ImgCellBase* cell) const;
    QScrollBar* slider() const { return m_slider; }
    QLabel* lineLabel() const { return m_lineLabel; }
    CCellImageDef* marker() const { return m_marker; }

signals:
    void clicked(CCellImageDef* def);
    void mouseOver(ImgCellBase* cell, CCellImageDef* def, bool over);
    void imageNeeded(ImgCellBase* cell, CCellImageDef* imgdef);
    void cellFocusEvent(ImgCellBase* cell, CCellImageDef* def, bool focused);
    void fkeyEvent(int key);
    void escapePressed();
    void homePressed();

public slots:
    void scrollSliderMoved(int value);
    void scrollSliderPressed();
    void scrollSliderReleased();
    void showFromLine(int line) { showFromLine(line, false); }
    void showFromLine(int line, bool forceRepaint);
    void showPage(int page);
    void cellKeypress(QKeyEvent* event, ImgCellBase* cell);
    void cellMouseOver(ImgCellBase* cell, bool over);
    void cellClicked(ImgCellBase* cell);
    void resizeTimeout();
    void cellGotFocus(ImgCellBase* cell, bool focused);

protected:
    void focusInEvent(QFocusEvent*) override {}
    void focusOutEvent(QFocusEvent*) override {}
    void resizeEvent(QResizeEvent*) override {}
    void changeEvent(QEvent* event) override;

private:
    ImgCellBase* createNewCell(int cellType);
    void setCellValue(ImgCellBase* cell, CCellImageDef* def);
    void paintCell(ImgCellBase* cell, CCellImageDef* def);
    int cellIndex(const ImgCellBase* cell) const;
    // Grid position of a cell index and back.
    int rowOf(int index) const;
    int colOf(int index) const;
    int indexAt(int r, int c) const;
    bool isCellBlank(int index) const;
    void placeLineLabel();
    // Moves the slider to the value and draws from it.
    void moveSlider(int value);
    void makeVisible(int index);

    QList<ImgCellBase*> m_cells;
    QList<CCellImageDef*> m_entries;
    QPointer<QObject> m_outerLayout;   // the grid made on the parent
    QGridLayout* m_grid = nullptr;
    QScrollBar* m_slider = nullptr;
    QLabel* m_lineLabel = nullptr;
    int m_cellType = 0;
    int m_rows = 1;
    int m_cols = 1;
    int m_count = 0;
    int m_page = 0;
    int m_pages = 0;
    int m_linesPerPage = 1;
    int m_line = 0;
    bool m_sliderPressed = false;
    bool m_enabled = true;
    bool m_resizePass = false;
    bool m_resizedOnce = false;
    bool m_singleSelection = false;
    CCellImageDef* m_marker = nullptr;
    int m_current = -1;
};
