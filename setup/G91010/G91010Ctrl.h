// The link pattern editor G91010: names a link pattern, its program, the
// folder and name of its link file, fixed length or separated values, and
// the vehicle and part-number items with their field lengths; F10 checks
// the layout and writes "../SAVE/" + name + ".pat" (LinkPattern.h). The
// list G91000 opens it for a new pattern (CommonData::linkPatternName
// empty) or for the pattern it names.
//
// TBL001/TBL002 offer the catalogue's items not yet chosen, TBL003/TBL004
// hold the chosen ones; the length column of the chosen items is edited
// through the tables' line editors.
#pragma once

#include "SetupScreenCtrl.h"

#include <QStringList>

#include <memory>

class CEnvSettings;
class QLineEdit;
class SpecialTableHandler;
class Table2;

class G91010Ctrl : public SetupScreenCtrl {
    Q_OBJECT
public:
    explicit G91010Ctrl(WindowBase* window);
    ~G91010Ctrl() override;

public slots:
    void fkeyEvent(int key) override;
    void menuEvent(int itemId) override;
    void buttonClicked(QPushButton& button) override;
    void escapePressed() override;
    void changeKomokucho1(int row, int col, const QString text);
    void changeKomokucho2(int row, int col, const QString text);
    void TBL003Clidked();
    void TBL004Clidked();
    void tblInputstart(QLineEdit* editor);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Table2* table(int n) const;   // 1 ... 4
    SpecialTableHandler* handler(int n) const;
    QLineEdit* edit(const char* name) const;
    QWidget* child(const char* name) const;
    void setUpTables();
    void clearLayout();
    void clearHeaderInputs();
    void loadPatternHeader();
    void loadPatternItems();
    void fillSelectedItems();
    void fillItemCatalogue();
    void addItem(bool vehicle);
    void removeItem(bool vehicle);
    void lengthEdited(int tableNo, int row, const QString& text);
    QString lengthAt(int tableNo, int row) const;
    void confirmLayout();
    // What the input keeps of the text: the characters outside the
    // package's set of the clerk's text taken out into *refused (for the
    // pattern's name also those that DOZIRO.INI cannot hold).
    static QString keptText(const char* input, const QString& text, QStringList* refused);
    // A character refused as it is typed, the message naming it.
    void keepTyped(const char* input, const QString& text);
    void writePatternFile();
    QStringList existingPatternNames() const;
    void leaveEditor();
    void highlightFocusedTable(int tableNo);
    void setFormat(bool separated);

    QString saveFolder;
    QStringList vehicleItemNames, vehicleItemLengths, partItemNames, partItemLengths;
    std::unique_ptr<CEnvSettings> patternFile;
    std::unique_ptr<CEnvSettings> itemCatalogue;
    int focusedTable = 0;
    int lastFocusTable = -1;
};
