// The section search G30500: the catalogue's sections (middle classes) in
// three tabs, one per major class. A tab shows its sections as thumbnails;
// the section clicked shows its middle-index drawing, on which the user
// marks hot spots (layers). Every section with a mark counts as chosen, on
// any tab; F10 hands the chosen sections with their marks to the section
// diagram G30600.
#pragma once

#include "WindowBaseController.h"

#include "SectionEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class CCellImageDef;
class CEMKIndexReader;
class ImgCellBase;
class ImgTableWidget;
class QLabel;
class QTabWidget;
class SVGBook;
class SVGWidget;

class G30500Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    static constexpr int kTabs = 3;

    explicit G30500Ctrl(WindowBase* window);
    ~G30500Ctrl() override;

    // A caption under 91 bytes stays as it is; a longer one breaks after its
    // longest beginning shorter than 95 bytes (bytes of the 8-bit form).
    static QString wrapCaption(const QString& name);
    // "../TEMP/BEM_<first six of the catalogue>_<code>.bvg"; "" when the code
    // (stripped) is empty or holds anything but letters and digits.
    static QString sectionFileName(const QString& catalogCode, const QString& illustrationCode);

public slots:
    void escapePressed() override;
    void enterPressed() override {}
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton&) override {}
    void tableClicked(QTable&, int, int, int, const QPoint&) override {}
    void tableDoubleClicked(QTable&, int, int, int, const QPoint&) override {}
    void tabChanged(QWidget* page);
    void mouseOver0(ImgCellBase* cell, CCellImageDef* def, bool over);
    void mouseOver1(ImgCellBase* cell, CCellImageDef* def, bool over);
    void mouseOver2(ImgCellBase* cell, CCellImageDef* def, bool over);
    void imgNeeded(ImgCellBase* cell, CCellImageDef* def);
    void cellClicked(CCellImageDef* def);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class T>
    T* child(const char* name) const { return formChild<T>(QLatin1String(name)); }
    bool build();
    void leaveForNoData();
    void keepMarks();
    void DispSVGImage();
    bool extractSectionIllustration(int tab, int index);
    void mouseOver(int tab, CCellImageDef* def, bool over);
    void clearAll();
    void finish();
    void discard();
    void setGroupKeys(int tab);
    int sectionIndex(int tab, const QString& code) const;

    QString catalogCode;
    QString qualifier;
    QList<SectionEntry> sections[kTabs];
    int chosenIndex[kTabs] = {0, 0, 0};
    int shownIndex[kTabs] = {0, 0, 0};
    bool tabReady[kTabs] = {false, false, false};
    SVGBook* books[kTabs] = {nullptr, nullptr, nullptr};
    SVGWidget* views[kTabs] = {nullptr, nullptr, nullptr};
    ImgTableWidget* thumbnails[kTabs] = {nullptr, nullptr, nullptr};
    QLabel* previews[kTabs] = {nullptr, nullptr, nullptr};
    QLabel* captions[kTabs] = {nullptr, nullptr, nullptr};
    int currentTab = 0;
    bool noData = false;
    QString visitedTabs;
    bool tabByMouse = true;
    QStringList groupOrder;
    std::unique_ptr<CEMKIndexReader> pictures;
    QTabWidget* tabs = nullptr;
};
