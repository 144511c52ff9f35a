// The search-route screen G30200: every way from the identified vehicle to
// its illustrations and parts. The picture index by main category (F6),
// the exploded diagram by figure number, part-name code or part number
// (F7), the result list by part-name code (F10), the section search over
// three section groups shown as pictures (F8), the part-name list (F2),
// the group codes (F3) and, on the overseas package, the LOCAL figures
// (F4). What each route hands over goes through the common data.
#pragma once

#include "WindowBaseController.h"

#include "qem_src7.h"

#include <QList>
#include <QString>
#include <QStringList>

class CCellImageDef;
class CEMKIndexReader;
class ImgCellBase;
class ImgTableWidget;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QValidator;

class G30200Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G30200Ctrl(WindowBase* window);
    ~G30200Ctrl() override;

    // Puts a line break and a growing indent behind every "/" of a caption.
    static QString breakAtSlashes(const QString& text);
    // The base name of the section-picture archive for the picture file of
    // the data-file table: "BEM" becomes "BES" and the name is cut before
    // its first "."; only the file name is touched, never its folders.
    static QString sectionPictureBase(const QString& pictureFile);
    // The part number of the three inputs: 5 + 5 characters and a suffix
    // blank-padded to 2.
    static QString partNumberOf(const QString& first, const QString& second, const QString& suffix);

    void updateControls();
    void resetInputs();
    void loadSectionGroups(bool leaveOnMissing);
    void resetScreen();
    bool isPictureIndexAvailable();

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void focusChanged(QWidget* widget, bool gained) override;
    void screenRestored(QString from) override;
    void IN001_textChanged(const QString& text);
    void IN002_textChanged(const QString& text);
    void IN003_textChanged(const QString& text);
    void IN004_textChanged(const QString& text);
    void IN005_textChanged(const QString& text);
    void IN006_textChanged(const QString& text);
    void IN007_textChanged(const QString& text);
    void CH001_clicked();
    void CH002_clicked();
    void CH003_clicked();
    void CH004_clicked();
    void imgNeeded(ImgCellBase* cell, CCellImageDef* definition);
    void cellClicked1(CCellImageDef* definition);
    void cellClicked2(CCellImageDef* definition);
    void cellClicked3(CCellImageDef* definition);
    void checkGroupCode();
    void SVGrefresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class T = QWidget>
    T* child(const QString& name) const { return formChild<T>(name); }
    QLineEdit* input(int n) const;
    QCheckBox* category(int n) const;
    QRadioButton* option(int n) const;
    void inputChanged(int n, const QString& text);
    void setRouteEnabled(const char* button, int key, int item, bool enabled);
    void paintCategory(QCheckBox* box);
    void checkAllCategories();
    // The four frames of a section group (0 ... 2) painted in a colour.
    void paintGroup(int group, const QColor& colour);
    bool isGroupSelected(int group) const;
    void toggleGroup(int group);
    ImgCellBase* panelCell(int group) const;
    bool arrowPressed(int key);
    void routeExplodedDiagram();
    void routePartNumberTranslation();
    void routeSectionSearch();
    void routePictureIndex();
    // QEM_GetErrorStatus into the members; the code.
    int errorStatus();
    void openScreen(const QString& id);

    QString catalogCode;
    QString cdNumber;
    QList<QEM_BlockNoRec> blockRecords;
    int sectionGroupCount = 0;
    ImgTableWidget* groupPanels[3] = {nullptr, nullptr, nullptr};
    CEMKIndexReader* pictureReader = nullptr;
    QStringList groupImageKeys;
    QStringList groupCodes;
    bool loadPending = true;
    bool sectionDataAvailable = false;
    QList<QValidator*> inputValidators;

    int errorDetail = 0;
    QString errorSource;
    QString errorText;
};
