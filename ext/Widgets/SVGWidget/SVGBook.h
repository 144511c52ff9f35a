// The illustration book: the figures that an illustration search found, as
// pages (one per figure) of items (one per picture), the elements that the
// pictures show, the user's selection of parts, the pages with search hits
// and a stack of opened sub-figures. The book tells its widget which file to
// show and its owner (the screen) what the user selected or asked for.
//
// Index errors (a page or picture index outside what the book holds) are
// errors of the caller and end the program with a fatal message.
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <deque>
#include <memory>
#include <set>

#include "IOCAElement.h"

class SVGWidget;

using SVGKeySet = std::set<QString>;

// One key of the book: a part-name code of up to six characters (kind 3),
// whose name and valid part numbers the look-ups give; a standard part, a
// part number of more than six characters shown with hyphens (4); a
// reference to another figure (5) or a note (6).
class SVGElement {
public:
    enum Kind { PartNameCode = 3, StandardPart = 4, FigureReference = 5, Note = 6, Unknown = 9 };

    SVGElement() = default;
    // A new element of the picture's element table: attribute 1 (quantity)
    // "01", attribute 0 (display mode) "3" for kinds 4, 5 and 6.
    SVGElement(int kind, const QString& key, const QString& text = QString());

    int kind() const { return m_kind; }
    void setKind(int kind) { m_kind = kind; }
    const QString& key() const { return m_key; }
    void setKey(const QString& key) { m_key = key; }
    // 0 display mode, 1 quantity, 2 the part name (kind 3), 3 and up the part
    // numbers valid for a part-name code; further numbers as the screens use
    // them. A missing attribute reads as "".
    void setAttr(int n, const QString& value) { m_attrs[n] = value; }
    QString attr(int n) const { return m_attrs.value(n); }
    const QMap<int, QString>& attrs() const { return m_attrs; }
    void setText(const QString& text) { m_text = text; }
    const QString& text() const { return m_text; }
    // Set once the element has been reported to the owner as shown.
    bool isListed() const { return m_listed; }
    void setListed(bool listed) { m_listed = listed; }

private:
    int m_kind = Unknown;
    QString m_key;
    QMap<int, QString> m_attrs;
    QString m_text;
    bool m_listed = false;
};

// One picture of a figure.
class SVGItem {
public:
    // Hit areas of a raster picture (empty for vector pictures).
    QVector<IOCAElement>& hitAreas() { return m_hitAreas; }
    const QVector<IOCAElement>& hitAreas() const { return m_hitAreas; }

    // A key "HHHH,rest" (a figure reference with its sub-keys) adds its head
    // HHHH once and the rest to the head's sub-keys; any other key is a head
    // of its own.
    void addKey(const QString& key);
    const QStringList& keys() const { return m_keys; }
    const SVGKeySet& keySet() const { return m_keySet; }
    // The sub-keys of a head, or null.
    const SVGKeySet* subKeys(const QString& head) const;

    void setName(const QString& name) { m_name = name; }
    const QString& name() const { return m_name; }
    void setLevel(int level) { m_level = level; }
    int level() const { return m_level; }
    void setTitles(const QString& t1, const QString& t2, const QString& t3)
    {
        m_title1 = t1;
        m_title2 = t2;
        m_title3 = t3;
    }
    const QString& title1() const { return m_title1; }
    const QString& title2() const { return m_title2; }
    const QString& title3() const { return m_title3; }
    void setNumber(int number) { m_number = number; }
    int number() const { return m_number; }

private:
    QVector<IOCAElement> m_hitAreas;
    SVGKeySet m_keySet;
    QStringList m_keys;
    QMap<QString, SVGKeySet> m_subKeys;
    QString m_name;
    int m_level = 3;
    QString m_title1, m_title2, m_title3;
    int m_number = 0;
};

// One figure: its pictures, of which those at or above the level threshold
// are shown.
class SVGPage {
public:
    SVGPage() = default;
    SVGPage(const SVGPage&) = default;
    SVGPage& operator=(const SVGPage&) = default;
    virtual ~SVGPage() = default;

    void AddSVG(const SVGItem& item);
    // Before the first item whose number (in numbers()) is greater than
    // number, in both lists; at the end when there is none.
    void InsertSVG(const SVGItem& item, int number);
    // numbers() keeps the decimal numbers of the pictures read, ascending.
    void AddKey(int number);
    bool HasKey(int number) const;
    void SetLevelList(const QStringList& levels) { m_recordLevels = levels; }
    const QStringList& levelList() const { return m_recordLevels; }
    void SetLevel(int threshold);
    int level() const { return m_levelThreshold; }

    // The i-th shown item, or null.
    SVGItem* GetSVG(int i);
    const SVGItem* GetSVG(int i) const;
    // Index within the shown items; an index that is not below their count
    // ends the program.
    void SetCurrentSVG(int i);
    int GetCurrentSVG() const { return m_current; }
    // The number of the current shown item, or -1.
    int GetCurrentSVGNo() const;
    // Distinct consecutive item numbers among the shown items.
    int GetSVGCount() const;
    // Walks the record levels from position forward (to count - 1) or back
    // (to 0) to the first record whose level is at least level.
    bool FindNext(bool forward, int& position, int level, int count) const;

    const QVector<SVGItem>& items() const { return m_items; }
    const QVector<SVGItem>& shownItems() const { return m_shown; }
    int shownCount() const { return int(m_shown.size()); }
    const QStringList& numbers() const { return m_numbers; }

    void setPageNumber(int n) { m_pageNumber = n; }
    int pageNumber() const { return m_pageNumber; }
    void setTitle(const QString& title) { m_title = title; }
    const QString& title() const { return m_title; }
    void setRecordCount(int n) { m_recordCount = n; }
    int recordCount() const { return m_recordCount; }

private:
    friend class SVGBook;
    int insertPosition(int number) const;

    QVector<SVGItem> m_items;
    QVector<SVGItem> m_shown;
    int m_current = 0;
    int m_pageNumber = 0;
    int m_levelThreshold = 3;
    QString m_title;
    QStringList m_numbers;
    QStringList m_recordLevels;
    int m_recordCount = 0;
};

// The screen that owns a book; the book and the canvases report to it.
class SVGBookOwner {
public:
    virtual ~SVGBookOwner() = default;
    // A part element was selected or deselected by the user.
    virtual void selectionChanged(bool selected, SVGElement* element) = 0;
    // Keys selected at once by a rectangle (with 1).
    virtual void keysSelected(int, const QStringList& /*keys*/) {}
    virtual void pageChanged(int page) = 0;
    // After every mouse release on an exploded diagram.
    virtual void interactionDone() = 0;
    // Code 1: may a part be selected (count = selected parts)? Non-zero
    // refuses. Code 2: the shown view changed (answer not used).
    virtual int confirm(int code, const QString& text, int count) = 0;
    // Not called by the book or the canvases.
    virtual int reserved() { return 0; }
    virtual void figureReference(const QString& key) = 0;
    // A sub-figure was opened; the owner fills the book's new top page.
    virtual void subPageRequested(const QString& key, const SVGKeySet& subKeys) = 0;
    // Elements shown for the first time.
    virtual void elementsShown(const QList<SVGElement*>& elements) = 0;
};

class SVGBook {
public:
    explicit SVGBook(SVGWidget* widget = nullptr);
    ~SVGBook();
    SVGBook(const SVGBook&) = delete;
    SVGBook& operator=(const SVGBook&) = delete;

    // Pages. With a sub-page open, AddPage and InsertPage overwrite it.
    void AddPage(const SVGPage& page);
    void InsertPage(const SVGPage& page, bool sort);
    // The top sub-page when one is open, else the index-th page (null when
    // the index is outside).
    SVGPage* GetPage(int index);
    int pageCount() const { return int(m_vectSVGPage.size()); }
    void SetCurrentPage(int n);
    int GetCurrentPage() const { return m_nCurrentPage; }
    int GetCurrentSVG(int nPage) const;
    void ShowPage(int i);
    void SetHitPages(const QList<int>& pages);
    const QList<int>& hitPages() const { return m_hitPages; }
    void SetLevel(int level);
    void ApplyLevel();
    int GetLevel() const { return m_level; }
    void setQuiet(bool quiet) { m_quiet = quiet; }

    // Navigation; each returns whether it moved.
    bool PrevHitPage();
    bool NextHitPage();
    bool PrevHit();
    bool NextHit(bool redraw = true);
    bool IsLastSVGInPage();
    bool IsFirstSVGInPage();
    bool IsFirstHit();
    bool IsLastHit();

    // Sub-figures.
    void OpenSubPage(const QString& key);
    void PopHit();
    void ClearHitIndex();
    bool HasHitIndex() const { return !m_subPages.empty(); }
    int TopHit() const;
    int returnPicture() const { return m_returnPicture; }

    // Elements and selection.
    void SetElement(const SVGElement& element);
    SVGElement* FindElement(const QString& key);
    const QMap<QString, SVGElement>& elements() const { return m_elements; }
    void SelectElement(const QString& key, bool silent);
    void AddSelection(const QString& key, const QString& quantity);
    void AddKey(const QString& key);
    void RemoveKey(const QString& key);
    void DeselectElement(const QString& key);
    void ClearSelection();
    int GetSelectCount() const { return m_selectCount; }
    const QStringList& GetSelectionList() const { return m_selectionOrder; }
    const SVGKeySet& GetSelectionMap() const { return m_selection; }

    void SetCanvas(SVGWidget* widget) { m_widget = widget; }
    SVGWidget* canvas() const { return m_widget; }
    void SetOwner(SVGBookOwner* owner) { m_owner = owner; }
    SVGBookOwner* GetOwner() const { return m_owner; }
    bool CanvasCall(const QString& file);
    void update();
    void updateNow();

private:
    struct SubPage {
        std::unique_ptr<SVGPage> page;
        int returnPicture = 0;
    };
    // The top sub-page, or the current page, or null.
    SVGPage* shownPage();
    void sortPages();
    void show(bool now);
    bool select(SVGElement* element);

    std::deque<SubPage> m_subPages;
    QList<int> m_hitPages;
    SVGKeySet m_selection;
    QStringList m_selectionOrder;
    int m_selectCount = 0;
    QVector<SVGPage> m_vectSVGPage;
    int m_nCurrentPage = -1;
    int m_returnPicture = 0;
    QMap<QString, SVGElement> m_elements;
    SVGWidget* m_widget = nullptr;
    SVGBookOwner* m_owner = nullptr;
    int m_level = 3;
    bool m_quiet = false;
};
