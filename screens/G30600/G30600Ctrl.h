// The section diagram G30600: every layer chosen on the section search is
// one section. The screen shows the sections as thumbnails (drawings made
// into PNG pictures), the exploded diagram of the current section and the
// picture-index thumbnails of the section's figures. Picked figures become
// the hit pages of the section's book; the parts picked on them go to the
// result list (F10) or, with the figures, to the exploded diagram (F11).
#pragma once

#include "WindowBaseController.h"

#include "SVGBook.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <deque>

class CCellImageDef;
class CEMKIndexReader;
class CFigureSearch;
class ImgCellBase;
class ImgTableWidget;
class QGridLayout;
struct StringQuad;
class SVGWidget;

class G30600Ctrl : public WindowBaseController, public SVGBookOwner {
    Q_OBJECT
public:
    explicit G30600Ctrl(WindowBase* window);
    ~G30600Ctrl() override;

    // --- rules of the screen (public for the tests) ----------------------
    // 2 when text 9 (the pattern) is empty or text 10 begins with "1", else 3.
    static int defaultLevel(const QString& pattern, const QString& featureKind);
    // F12: 3 -> 2 -> 1 -> 3 with default 3; 2 <-> 1 with default 2.
    static int nextLevel(int level, int defaultLevel);
    // Each run of equal adjacent entries once; empty leading entries dropped.
    static QStringList narrowedList(const QStringList& list);
    // The thumbnail of a section drawing: the drawing's name without its
    // ".bvg" (any case), "_", the layer made safe for a file name, ".png".
    // "" when the result would name the drawing itself.
    static QString pngFileName(const QString& bvgFile, const QString& layer);

    int sectionCount() const { return int(m_sections.size()); }
    int currentSection() const { return m_current; }
    int conditionLevel() const { return m_level; }
    SVGWidget* diagramView() const { return m_view; }

    // --- SVGBookOwner ------------------------------------------------------
    void selectionChanged(bool selected, SVGElement* element) override;
    void keysSelected(int, const QStringList& keys) override;
    void pageChanged(int page) override;
    void interactionDone() override {}
    int confirm(int code, const QString& text, int count) override;
    int reserved() override { return 0; }
    void figureReference(const QString& key) override;
    void subPageRequested(const QString& key, const SVGKeySet& subKeys) override;
    void elementsShown(const QList<SVGElement*>& elements) override;

public slots:
    void escapePressed() override;
    void enterPressed() override {}
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton&) override {}
    void imgNeededSVG(ImgCellBase* cell, CCellImageDef* def);
    void imgNeededEMK(ImgCellBase* cell, CCellImageDef* def);
    void cellClickedSVG(CCellImageDef* def);
    void cellClickedEMK(CCellImageDef* def);
    void tableClicked(QTable&, int, int, int, const QPoint&) override {}
    void tableDoubleClicked(QTable&, int, int, int, const QPoint&) override {}
    void cellFocusEvent(ImgCellBase* cell, CCellImageDef* def, bool focused);
    void cellFocusEventSVG(ImgCellBase* cell, CCellImageDef* def, bool focused);
    void screenRestored(QString from) override;
    void focusChanged(QWidget* widget, bool in) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    struct Section;

    template <class T>
    T* child(const char* name) const { return formChild<T>(QLatin1String(name)); }
    void loadSectionFigure(Section* s);
    bool createSVGTree();
    void makeThumbnails();
    bool convertToPng(const QString& bvgFile, const QString& pngFile, const QSize& size, const QString& layer);
    // This screen is the one in front.
    bool inFront();
    void updateKeys(bool keepMessage);
    void lockControls(bool lock);
    void setAllLevels(int level);
    void loadItem(int pageIndex, int item);
    void stepBack();
    void leaveReference();
    void previousHit();
    void nextHit();
    void switchLevel();
    void toFigureTable();
    void clearAll();
    void fullScreen();
    void print();
    // The figure's work file made anew; one the work folder cannot take is
    // named on the message line.
    void makeWorkFile(const QString& figure);
    // Locks the controls; with nothing to hand over unlocks them, shows
    // the message and answers false.
    bool readyToHandOver(bool nothing, const QString& message);
    void handToResultList();
    void handToDiagram();
    void stepSection(bool forward);
    bool drawingLoaded() const;
    QList<int> selectedFigureIndexes() const;
    QString pageFigure() const;

    ImgTableWidget* m_figureTable = nullptr;
    QList<Section*> m_sections;
    SVGBook* m_book = nullptr;
    SVGWidget* m_view = nullptr;
    CFigureSearch* m_search = nullptr;
    QStringList m_selectedFigures;
    ImgTableWidget* m_sectionTable = nullptr;
    int m_lastPage = 0;
    int m_level = 2;
    int m_defaultLevel = 2;
    std::deque<int> m_levelStack;
    int m_savedLevel = 2;
    QString m_texts[10];
    bool m_narrowingOption = false;
    QStringList m_listA, m_listB;
    int m_current = 0;
    QStringList m_partKeys;
    QMap<QString, bool> m_elementKeys;
    bool m_fullScreen = false;
    // A work file could not be written: its message stays on the message
    // line until a work file is written or the clerk presses a key.
    bool m_workFileFailed = false;
    int m_partCount = 0;
    QWidget* m_conversionWidget = nullptr;
    SVGWidget* m_conversionView = nullptr;
    QGridLayout* m_layout = nullptr;
    bool m_locked = false;
};
