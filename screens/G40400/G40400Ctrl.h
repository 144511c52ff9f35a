// The LOCAL illustration G40400: the local parts of the figures chosen on
// the LOCAL figure list G40300, one figure at a time, its picture beside a
// table of its parts. The clerk selects parts, sets their quantities and
// confirms with F10: the selection is written to "../TEMP/FW41.csv" and the
// result list G50100 takes over. F7 and F8 step through the figures.
#pragma once

#include "WindowBaseController.h"

#include "qem_src7.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

class G40400;
class QLineEdit;

class G40400Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G40400Ctrl(WindowBase* window);

    enum Column {
        ColKey = 0, ColPartNo, ColName, ColQuantity, ColFrom, ColTo, ColRemarks, ColFigure, ColPicture,
        ColFigureName, ColDuplicate, ColNoA, ColNoB, ColRawName, ColumnCount
    };

    // A four-character year and month of the local parts file as six
    // characters: "20" or "19" before it, six blanks for four blanks.
    static QString fullYearMonth(const QString& yymm);
    // The 122-byte part-number line of a local part.
    static QByteArray partLine(const QString& localPartNo, const QString& from, const QString& to);

    int currentFigure() const { return m_current; }
    const QStringList& figures() const { return m_figures; }
    const QStringList& selectedKeys() const { return m_selectedKeys; }

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void tableLineSelection(QTable& table, int row, bool selected) override;
    void settablelist(int n);
    bool wrcsv();
    void valueChanged(int row, int col, const QString text);
    void valueChanged(int row, int col);
    void tblInputstart(QLineEdit* editor);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void appendRows(const QList<QEM_FigNoListRec>& records);
    void markDuplicates();
    void selectCurrentFigure(bool select);
    bool quantitiesValid();
    void exec();
    static QString pictureFolder();

    QList<QEM_FigNoListRec> m_parts;
    QStringList m_selectedKeys;
    QStringList m_figures;
    int m_current = 0;
    bool m_filling = false;
    G40400* ui = nullptr;
};
