// The picture-index screen G30300: the figures of the catalogue on four
// tabs, one per main category in the order the search route handed over,
// each as a paged grid of pictures or as a list of figure numbers and
// names. Figures picked on any tab in either view go to the exploded
// diagram with F10.
#pragma once

#include "WindowBaseController.h"

#include "EmokujiRecords.h"
#include "qem_src7.h"

#include <QList>
#include <QString>
#include <QStringList>

class EmokujiTable;
class QFont;
class QTabWidget;
class QTable;
class Table2;

class G30300Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    using PictureIndexEntry = QEM_EmokujiFigRec;

    explicit G30300Ctrl(WindowBase* window);
    ~G30300Ctrl() override;

    // Breaks a figure name into lines that fit the usable width (the
    // column width less 10 pixels) in the font and, with a byte limit
    // (< 0: none), whose 8-bit form fits it; with blank breaks a line ends
    // at its last blank, otherwise before the character that did not fit.
    static QString wrapFigureName(const QString& name, int byteLimit, int columnWidth, const QFont& font,
                                  bool blankBreaks);

    void fillFigureTable();
    void buildPictureTab();
    void toggleFigure(int tab, const QString& figure, bool picked);
    // The picture key blank-padded to 7 characters and the figure name of
    // the tab's first entry with the figure number; "" when none.
    QString lookupFigure(const QString& figure, int tab) const;
    bool isExplodedViewAvailable();

    const QStringList& pickedFigures() const { return selectedFigures; }

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tabChanged(QWidget* page);
    void imageClicked1(QString figure, bool picked);
    void imageClicked2(QString figure, bool picked);
    void imageClicked3(QString figure, bool picked);
    void imageClicked4(QString figure, bool picked);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTabWidget* tabs() const;
    EmokujiTable* makePictureTable(int tab);
    void raiseAll(int page);
    void setWorking(bool working);
    void pickRow(int tab, int row, bool showGuidance);
    void showTab(int tab);
    void handOver();
    void clearPicks();

    int viewMode = 1;
    int currentTab = 0;
    QStringList tabCategories;
    QString pictureBasePath;
    QList<PictureIndexEntry> tabEntries[4];
    StringQuad entryScratch;
    EmokujiTabFilter* tabFilter = nullptr;
    QString pictureKind = QStringLiteral("F064");
    QString catalogCode, cdNumber;
    Table2* figureTables[4] = {nullptr, nullptr, nullptr, nullptr};
    EmokujiTable* pictureTables[4] = {nullptr, nullptr, nullptr, nullptr};
    bool refreshOnTabChange = true;
    int focusedTable = 0;
    QStringList selectedFigures;
    bool changingTab = false;

    static int tabListFilled[4];

    int errorDetail = 0;
    QString errorSource;
    QString errorText;
};
