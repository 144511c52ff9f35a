// The part-name input G30700: the clerk names the parts wanted by part-name
// code (a trailing "*" as wildcard) or by part name, each with a quantity.
// A search opens the part-name code list G30710, whose choice comes back as
// typed rows; parts picked on the exploded diagram (or the codes of a group,
// G40200) arrive pre-filled. F12 hands the rows to the exploded diagrams
// that show them, F10 to the result list.
//
// The table shows first the diagram rows, then the typed rows. Diagram
// records whose shown code repeats share one row: every record keeps the
// number of the row that shows it, so that quantities are always read
// from the row a record is shown in.
#pragma once

#include "WindowBaseController.h"

#include "PartNameRecords.h"

#include <QList>
#include <QPointer>
#include <QString>

class G30700;
class QLineEdit;
class SpecialTableHandler;

class G30700Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G30700Ctrl(WindowBase* window);
    ~G30700Ctrl() override;

    // A part-name code entry the search takes: more than four characters,
    // or four ending in the only "*".
    static bool isAcceptedCode(const QString& code);

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void screenRestored(QString from) override;
    void exec();
    void forceFocusTimeout();
    void forceFocus(QWidget* widget);
    void IN002_textChanged(const QString& text);
    void valueChanged(int row, int col);
    void tblInputstart(QLineEdit* editor);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checkCodeInput();
    bool checkQuantityInput();
    bool checkTableQuantities();
    void addPickedRows();
    void searchFigures();
    void translate();
    void prefillFromGroup();
    void prefillFromDiagram();
    void clearAll();
    void deleteRow();
    void goHome();
    void emptyHandOver();
    bool groupDataPresent();
    QString quantityAt(int row) const;
    void setQuantity(int row, const QString& text);
    void setRow(int row, const QString& code, const QString& name, const QString& quantity);
    void renumber();
    void closeEditor();
    void editQuantity(int row, const QString& text);
    int typedRow(int k) const { return diagramShown + k; }

    QString caller;
    QList<LCG307001> typedRows;
    QList<DiagramSelectionRow> diagramRows;
    QList<int> diagramRowOf;        // the table row that shows each diagram record
    int diagramShown = 0;
    int diagramHeld = 0;
    int errorRow = -1;
    bool navigating = false;
    bool deleting = false;
    bool filling = false;
    QPointer<QWidget> focusTarget;
    G30700* ui = nullptr;
    SpecialTableHandler* handler = nullptr;
};
