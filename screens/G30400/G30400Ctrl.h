// The exploded-diagram screen G30400 and its view-only variant G30401
// (opened by the result list): the illustration of the figures that the
// picture index chose, with their thumbnails on the left and the part list
// beside the illustration. The clerk moves through the drawings (F8, F9),
// changes the validity filter (F12), follows figure references and back
// (Escape), picks parts on the illustration or in the list, sets their
// quantities and hands the selection to the result list (F10) or to the
// part-name input (F11); F1 prints the illustration.
//
// The class's members stand in files by concern: G30400Ctrl.cpp the
// construction, the keys, menus and labels, and the events;
// G30400Figures.cpp the view (raster or vector), the thumbnails, the
// figures, pages and references; G30400PartTable.cpp the part list, the
// list of the selected parts and their quantities; G30400Selection.cpp the
// selection on the illustration and in the lists and its hand-over to the
// result list and the part-name input; G30400Print.cpp the print.
// G30400Shared.h holds what these files share.
#pragma once

#include "WindowBaseController.h"

#include "SVGBook.h"
#include "SelectedElement.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

class CCellImageDef;
class CEMKIndexReader;
class CFigureSearch;
class G30400;
class ImgCellBase;
class ImgTableWidget;
class QGridLayout;
class QKeyEvent;
class QLineEdit;
class SVGWidget;
class Table2;

class G30400Ctrl : public WindowBaseController, public SVGBookOwner {
    Q_OBJECT
public:
    enum { UpdateControlsEvent = 10001 };

    explicit G30400Ctrl(WindowBase* window);
    ~G30400Ctrl() override;

    // Read by the tests and the tour.
    const QList<SelectedElement>& selectedElements() const { return selection; }
    int currentFilterMode() const { return filterMode; }
    int savedFilter() const { return savedFilterMode; }
    SVGBook* illustrationBook() const { return book; }
    SVGWidget* illustrationView() const { return view; }
    bool isRaster() const { return raster; }
    const QStringList& partRowKeys() const { return rowKeys; }

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void focusChanged(QWidget* widget, bool in) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableLineSelection(QTable& table, int row, bool selected) override;
    void screenRestored(QString from) override;
    void imgNeeded(ImgCellBase* cell, CCellImageDef* def);
    void cellClicked(CCellImageDef* def);
    void valueChanged(int row, int col);
    void printBitmap();
    void altArrowPressed(QKeyEvent* event);
    void shiftPressed(bool pressed);
    void changeSuryo1(int row, int col, const QString text);
    void changeSuryo2(int row, int col, const QString text);
    void tblInputstart(QLineEdit* editor);
    void emokujiFocused(ImgCellBase* cell, CCellImageDef* def, bool in);
    void lateRedraw();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

    // ---- what the illustration book reports
    void selectionChanged(bool selected, SVGElement* element) override;
    void keysSelected(int selected, const QStringList& keys) override;
    void pageChanged(int page) override;
    void interactionDone() override;
    int confirm(int code, const QString& text, int count) override;
    void figureReference(const QString& key) override;
    void subPageRequested(const QString& key, const SVGKeySet& subKeys) override;
    void elementsShown(const QList<SVGElement*>& elements) override;

private:
    // ---- construction steps
    void readHandOver();
    bool makeView();
    void buildThumbnails();
    void setUpTables();
    void setUpMenus();
    void fitListPane();
    void preselect();

    // ---- keys, menus and labels
    void setKeysBusy(bool busy);
    void updateKeys();
    void finishKey();
    void enableKey(int key, bool on);
    void enableItem(int item, bool on);
    void showItem(int item, bool on);
    void setKeyLabel(int key, const char* text);
    bool isKeyEnabled(int key) const;
    void toggleList();
    void nextFilter();
    void leaveToResultList();
    void leaveToPartNameInput();
    void switchList();

    // ---- figures, pages and references
    // The figure's work file made anew (CFigureSearch::makeFigureWorkFile);
    // one the work folder cannot take is named on the message line
    // (showWorkFileFailure) and counts as -1.
    int makeWorkFile(const QString& figure);
    void showWorkFileFailure(const QString& figure);
    void loadFigure(const QString& figure, int page, int drawing, bool newPage);
    void loadDrawing(int page, int position);
    bool hasFile(const char* id) const;
    void showNextPage();
    void showPrevPage();
    void leaveReference();
    void takeOverPage();
    void showFirstSelectedPage();
    void showFirstPageWithKeys(const SVGKeySet& keys, const QString& figure);
    void openReference(const QString& key);
    void focusFirstSelectedThumbnail();

    // ---- the part lists and the selection
    void fillPartTable();
    void fillSelectedTable(bool keepSize);
    void refillList();
    bool commitInput();
    void takeOverTables();
    bool checkQuantities(bool quiet);
    void storeQuantities();
    void clearAllSelections();
    void addSelectedElement(const QString& key, int quantity = 1);
    void removeSelectedElement(const QString& key);
    void followIllustration(int row, bool selected);
    void followRow(int row, bool selected);
    void redrawSelection();
    int rowOfKey(const QString& key) const;
    QString rowKey(int row) const;
    void setQuantity(Table2* table, int row, const QString& text);
    QString quantityText(Table2* table, int row) const;
    void stepQuantity(int step);
    void quantityEdited(Table2* table, int row, bool fromEnter);
    // Takes the quantity typed in a row as a key leaves it; false when it
    // was refused.
    bool takeQuantityByKey(Table2* table, int row);
    void changeQuantity(Table2* table, int row, int col, const QString& text);
    void setTableHighlight(bool on);
    Table2* listTable() const;
    bool listShown() const;

    G30400* ui = nullptr;
    ImgTableWidget* figureTable = nullptr;
    CEMKIndexReader* emkReader = nullptr;
    int listMode = 0;
    bool busy = false;
    QList<int> splitterSizes;
    int rowHeight = 16;
    SVGBook* book = nullptr;
    SVGWidget* view = nullptr;
    QStringList refFigureKeys;
    QStringList figureNos, figureNos2, figureNos3;
    QString catalogCode, cdNumber, prodYear, prodMonth;
    bool sameAsCurrent = false;
    QStringList modelVariants, modelCodeSuffixes;
    QString frameModel, frameSerial, colourCode, trimCode, frameExtraCode, frameFlagText;
    bool refreshPending = false;
    QStringList rowKeys;
    int currentPage = 0;
    QStringList pageFigures;
    QString currentFigure;
    QString referenceFigure;
    QStringList referenceStack;   // the reference figures of the levels below
    bool atPageEnd = false;
    QList<int> pages;
    QString selectedRows = QStringLiteral("@");
    QList<SelectedElement> selection;
    CFigureSearch* figureSearch = nullptr;
    QGridLayout* viewLayout = nullptr;
    int thumbPage = 0;
    int filterMode = 2;
    int savedFilterMode = 2;
    std::deque<int> filterStack;
    int errorRow = -1;
    bool inValueChange = false;
    bool fromKeyFlag = false;
    bool table3EditOK = true;
    bool fillingRow = false;
    bool viewOnly = false;
    QString listHidden = QStringLiteral("1");
    int defaultFilterMode = 2;
    bool raster = false;
    bool firstUpdateSeen = false;
    bool constructed = false;
};
