// The result list G50100, the end of every look-up: the part numbers of the
// parts picked on the exploded diagrams (typed in, or recalled from saved
// data) for one vehicle page at a time, with names, quantities, periods,
// applicability, substitutes and colours. From here the list is printed,
// saved, handed to the dealer systems, narrowed again (re-search) or
// extended by going back to the vehicle input for a further vehicle.
//
// Sources: G50100Ctrl.cpp (construction, key state, keys, menus, returns),
// G50100List.cpp (rows of the table), G50100Inputs.cpp (header inputs,
// quantity keys, clear, catalogue colour), G50100Pages.cpp (vehicle pages),
// G50100Research.cpp (re-search), G50100Print.cpp (print file).
#pragma once

#include "WindowBaseController.h"

#include "G501310Record.h"

#include <QPalette>
#include <QString>
#include <QStringList>

class QEvent;
class QLineEdit;
class QPushButton;
class QSpinBox;
class RegistrationBox;
class QTable;
class SpecialTableHandler;
class Table2;
struct QEM_ShakataJohoRec;
struct CSharyoKata;
namespace dealerlink {
struct ResultListState;
}

class G50100Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G50100Ctrl(WindowBase* window);
    ~G50100Ctrl() override;

    // ---- construction and key state
    void updateFunctionKeys();
    static const char* conditionText(int mode);   // "条件無効", "型式有効", "仕様有効"

    // ---- rows (G50100List.cpp)
    bool buildResultList(CG501310* record);
    bool showResultRows(bool keepMarks);
    bool checkQuantities();
    bool storeTableState();
    bool collectPriceRows();

    // ---- inputs (G50100Inputs.cpp)
    void setSerialFieldLook(bool edit);
    bool validateFields();
    void stepQuantity(int step);
    bool checkQuantity();
    void setCurrentLineHighlight(bool on);
    QString priceText(const QString& partNo, int kind, const QString& fallback);
    void resetInput();
    void applyCatalogColour(const QString& catalogue);
    void setCatalogColour(const QString& tag);

    // ---- pages (G50100Pages.cpp)
    // The page saved as one change: its vehicle file, part-number file and
    // (unless a work copy) its SAVEINF.WRK entry, with the export files
    // given in withExport, land together or not at all. A failure says on
    // the message line which file could not be written ("ME501009") and
    // leaves the page, its save id and number as they were.
    bool savePage(kaldor::FileGroupReplacement* withExport = nullptr);
    // False, with "ME501008" naming it, while the memo holds a character
    // that the saved look-up cannot keep (one the screen filled in from a
    // look-up saved in another set).
    bool memoCanBeSaved();
    bool loadPage(const QString& saveId, const QString& page, bool apply, QEM_PartNoInfoList* partsOut);
    bool previousPage();
    bool nextPage();

    // ---- re-search (G50100Research.cpp)
    bool runReSearch();
    bool lookupModelsByFeatures(QList<QEM_ShakataJohoRec>* out);
    void reidentifyByFrame(CSharyoKata* frameResult);
    bool matchCandidates(const QList<QEM_ShakataJohoRec>& models, const CSharyoKata& frameResult, bool serialUnchanged);
    // The From clamp: a registration below every From value is raised to the
    // lowest; an empty From list leaves year and month as they are.
    static void clampToFrom(const QStringList& fromDates, QString* year, QString* month);

    // ---- print file (G50100Print.cpp)
    bool printList();
    // The first character of the memo that the print program would not
    // read back as it is; "" when it reads the whole memo.
    QString memoCharacterThePrintLoses();
    // The bytes of "G50100.PRN" for what the screen shows.
    QByteArray printFileBytes();

    // ---- dealer hand-over: hands the pages to the dealer systems (F5 and
    // F6); connected to the hand-over module by the program.
    void handOverToDealer();
    void handOverToPartsDealer();
    bool dealerState(dealerlink::ResultListState* state);
    void fillVehicleInfo(SavedVehicleInfo* vehicle);

    // ---- what the tests and the hand-over read
    int conditionMode() const { return m_condition; }
    int initialConditionMode() const { return m_initialCondition; }
    int page() const { return m_page; }
    int pageCount() const { return m_pageCount; }
    bool isReSearchMode() const { return m_reSearchMode; }
    QString catalogColourTag() const { return m_colourTag; }
    const QStringList& selectedParts() const { return m_selectedParts; }
    const QStringList& colouredParts() const { return m_colouredParts; }
    const QStringList& colourTags() const { return m_colourTags; }
    CG501310& record() { return m_record; }
    QEM_PartNoInfoList& partList() { return m_record.partList(); }
    QString callerScreen() const { return m_caller; }
    QString savedName() const { return m_savedName; }
    // The selection file beside the installation ("../TEMP/").
    static QString selectionFilePath();
    static QString partFilePath();

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void screenRestored(QString from) override;
    void tableLineSelection(QTable& table, int row, bool selected) override;
    void ryakugoButtonClicked();
    void IN003_valueChanged(int value);
    void IN004_valueChanged(int value);
    void IN003_textChanged(const QString& text);
    void IN004_textChanged(const QString& text);
    void IN002_textChanged(const QString& text);
    void IN005_textChanged(const QString& text);
    void IN006_textChanged(const QString& text);
    void IN007_textChanged(const QString& text);
    void tableScrolled(int x, int y);
    void valueChanged(int row, int col);
    void tblInputstart(QLineEdit* editor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    friend class G50100Test;
    template <class T = QWidget>
    T* child(const char* name) const { return formChild<T>(QLatin1String(name)); }
    QString tr5(const char* text, const char* comment = nullptr) const;
    void copyVehicle();
    void showVehicleHeader(bool fromG40400);
    void showFeatureLabels(const QStringList& first, const QStringList& second);
    void setSpin(QSpinBox* box, int value, bool guarded);
    // The value all candidates share at each position of the 23-entry
    // feature table, else "".
    static QStringList sharedFeatures(const QStringList& table);
    void searchPartInfo();
    void writePartFile();
    void addEarlierPageParts();
    void setKeysEnabled(bool on);
    void fitColumns();
    void toggleSelection(int row);
    // The part number of a row the screen selected itself joins the
    // selected parts unless it is listed already (also from an earlier page).
    void addSelectedPart(int row);
    void enterReSearch();
    void switchCondition();
    void diagramCall();
    void historyCall();
    void abbreviationCall(QPushButton* button);
    void savePages();
    void writeSelectionFile();
    void writeVehicleBack();
    void fromPartInput();
    void fromFeatureList();
    void focusFirstEmptyInput();
    void selectAllRows();
    void deletePartFile();
    QColor partColour(const QString& code, const QString& partText, bool record);
    void placeColour(int row, const QString& code, const QString& partText, bool record);
    void placeAbbreviation(int row, const QString& text);
    int recordIndex(const QString& key, int* entry, QChar* letter) const;
    QString storedDealerPartNo(int row) const;
    // A code cell that holds a row's own label ("(LOCAL)", "(BRAXI)",
    // "入力品番") in place of a part-name code.
    bool isCodeLabel(const QString& code) const;
    // The part-name code a row belongs to, as its group shows it: the
    // row's first code line unless that is empty or a label, else the
    // nearest such code above it ("" when there is none). Blanks are the
    // code of a part number given directly.
    QString rowCode(int row) const;
    bool isLastPage() const { return m_page == m_pageCount; }
    bool rowReadOnly(int row) const;
    QLineEdit* openEditor() const;

    Table2* m_table = nullptr;
    SpecialTableHandler* m_handler = nullptr;
    CG501310 m_record;   // the look-up's part list and the part-number work file

    // copy of the common data's saved-data state
    int m_savedState = 1;
    QString m_savedName;
    int m_savedNumber = 1;
    QString m_caller;

    // vehicle strings
    QString m_vin, m_catalog, m_frameModel, m_serial, m_memo, m_carName, m_periodStart, m_periodEnd, m_model,
        m_colour, m_trim, m_from, m_to, m_year, m_month, m_patern, m_tokuKbn;
    QStringList m_featureTable, m_features1, m_features2, m_chosen1, m_chosen2, m_carCodes, m_modelNumbers;
    QString m_extra[3];
    bool m_serialEmpty = false, m_yearEmpty = false, m_monthEmpty = false, m_colourEmpty = false,
         m_trimEmpty = false, m_modelEmpty = false;
    // inputs emptied by the user (Clear)
    bool m_userEmptied[5] = {false, false, false, false, false};

    // modes and settings
    bool m_reSearchMode = false;
    bool m_domestic = true;
    int m_systemKind = 0;
    int m_startMode = 900;
    bool m_patternSet = false;
    int m_priceKind = 0;
    int m_condition = 2;
    int m_initialCondition = 2;
    int m_page = 1;
    int m_pageCount = 1;

    QStringList m_selectedParts, m_colouredParts, m_colourTags, m_preselected;
    // Set while the screen selects or deselects rows itself: the handler
    // reports those as it reports a click, and the clerk's toggle (with its
    // question) must not run for them.
    bool m_selecting = false;
    QString m_currentColourTag = QStringLiteral("0");
    QString m_colourTag;
    QStringList m_rowBlock;
    int m_baseRowHeight = 16;
    QPalette m_serialPalette;

    // header inputs
    RegistrationBox* m_yearBox = nullptr;    // IN003
    RegistrationBox* m_monthBox = nullptr;   // IN004
    QString m_spinPrevious[2];
    bool m_filling = false;
    QStringList m_snapshot;   // IN002 ... IN006, LB023 ... LB028
    QString m_tokuKbnCopy;

    // pages
    int m_snapRows = -1;
    QStringList m_snapTexts;
    QList<int> m_snapHeights;
    QList<bool> m_snapSelected, m_snapEnabled, m_snapReadOnly;
    QString m_exportNumber;

    // quantity keys
    bool m_partInput = false;
    bool m_quantityAccepted = true;
    bool m_enterFlag = false;
    int m_enterCount = 0;
};
