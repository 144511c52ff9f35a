// The accessory picture table of the accessory selection: the pictures of
// one car as pages of 3 x 3 cells with a vertical slider. The clerk marks
// accessories by click or Enter; the table narrows its pictures by kind
// (single items "1", sets "0"), by the kana row of the name and by a range
// of picture numbers.
//
// The table owns its entries (CYouhinImageDef) and hands them out as
// pointers that stay valid while the table lives. Lines are groups of
// three entries; the slider's value is the top line shown.
#pragma once

#include "YouhinTableWidget.h"

#include <QList>
#include <QPixmap>
#include <QString>

class QKeyEvent;
class QLabel;
class YouhinCellWidget;

// One accessory picture.
class CYouhinImageDef {
public:
    QString tanpin;     // "1" single item, "0" set
    QString no;         // picture number
    QString name;
    QString code;       // 追工 code
    QString price;      // as shown
    QString time;       // fitting time
    QString imgfname;   // picture file, "" when there is none
    // Read and scaled when its cell first shows it (see pictureRead); null
    // before that and when it did not load.
    QPixmap picture;
    bool pictureRead = false;
    bool selected = false;
};

// One cell of the table on its cell form.
class YouhinCell : public QObject {
    Q_OBJECT
public:
    explicit YouhinCell(YouhinCellWidget* widget);

    YouhinCellWidget* widget() const { return m_widget; }
    void setImageDef(const CYouhinImageDef* entry);
    void setSelected(bool on);
    bool isSelected() const { return m_selected; }
    void setEmpty(bool on);
    bool isEmpty() const { return m_empty; }
    void setFocusFrame(bool on);
    // The picture area: the entry's picture, "<No image>" for a picture
    // that did not load, nothing without a picture file. The picture is
    // read from its file the first time it is shown.
    void showPicture(CYouhinImageDef* entry);
    QString pictureFile() const { return m_file; }
    void forgetPicture() { m_file.clear(); }

signals:
    void clicked(YouhinCell* cell);
    void keypress(QKeyEvent* event, YouhinCell* cell);
    void focusEvent(YouhinCell* cell, bool in);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintLabels();
    // The shown picture in the room the picture label has.
    void fitPicture();
    YouhinCellWidget* m_widget;
    QPixmap m_picture;
    bool m_selected = false;
    bool m_empty = true;
    QString m_file;
    QString m_savedTip;
};

class YouhinTable : public YouhinTableWidget {
    Q_OBJECT
public:
    YouhinTable(int columns, int rows, QWidget* parent = nullptr, const char* name = nullptr,
                Qt::WindowFlags flags = {});
    ~YouhinTable() override;

    void setExpected(int count);
    int setTanpinMode(const QString& mode);
    int filterByName(const QString& kana);
    int filterByPicNum(int from, int count);
    int resetFilter(bool show);
    void getSelected(QList<CYouhinImageDef*>& list) const;
    void selectByNumber(const QString& number, bool selected, bool sync);
    int selectByNumberAndName(const QString& number, const QString& name, bool selected);
    void clearModeSelection();
    void selectByIndexList(const QList<int>& positions);
    bool focusCellNum(int n);
    enum Direction { Up, Down, Left, Right };
    void focusCell(int row, int column, int direction);

    // ---- state, for the screen and its tests
    const QList<CYouhinImageDef*>& all() const { return allImages; }
    const QList<CYouhinImageDef*>& shown() const { return shownImages; }
    QString mode() const { return m_mode; }
    int shownCount() const { return m_expected; }
    int pageCount() const { return m_pages; }
    int lineCount() const { return m_lines; }
    int topLine() const { return m_topLine; }
    bool filterActive() const { return m_filter; }
    bool isBusy() const { return m_busy; }
    YouhinCell* cell(int k) const { return k >= 0 && k < m_cells.size() ? m_cells.at(k) : nullptr; }
    QLabel* pageLabel() const { return m_pageLabel; }

public slots:
    void sliderMoved(int value);
    void verticalSliderPressed();
    void verticalSliderReleased();
    void cellClicked(YouhinCell* cell);
    void cellKeypress(QKeyEvent* event, YouhinCell* cell);
    void cellFocusEvent(YouhinCell* cell, bool in);
    void addImage(QString tanpin, QString no, QString name, QString code, QString price, QString time,
                  QString imgfname);
    void showPage(int numpage);
    void showPage(int numpage, bool keep);
    void showFromLine();
    void showFromLine(int newLine);
    void showFromLine(int newLine, bool keep);
    int getTopImgIndex() const { return m_topLine * m_columns; }

signals:
    void selected(CYouhinImageDef* imgdef, bool sync);
    void fkeyEvent(int key);
    void escapePressed();
    void homePressed();

private:
    void placePageLabel(int value);
    int cellIndex(const YouhinCell* cell) const;
    QList<CYouhinImageDef*> allImages, modeImages, shownImages;
    QList<YouhinCell*> m_cells;
    QLabel* m_pageLabel = nullptr;
    QString m_mode = QStringLiteral("1");
    bool m_filter = false;
    int m_columns = 3, m_rows = 3;
    int m_expected = 0, m_pages = 0, m_lines = 0, m_page = 0, m_topLine = 0;
    int m_anchor = 0;
    bool m_sliderHeld = false;
    bool m_busy = false;
};
