// The LOCAL figure-number list G40300: the figures of locally supplied parts
// for the catalogue of the chosen vehicle. The clerk selects figures and
// goes on to the LOCAL illustration G40400 with them. Without figures it
// returns at once with a count of 0, which the caller reports.
#pragma once

#include "WindowBaseController.h"

#include "qem_src7.h"

#include <QList>

class G40300;

class G40300Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G40300Ctrl(WindowBase* window);

    // "1A02" shown as "1A-02", and back.
    static QString shownFigureNo(const QString& figureNo);
    static QString figureNoOfRow(const QString& shown);

    // The figure records as the library delivered them.
    const QList<QEM_FigNoListRec>& figures() const { return m_figures; }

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void exec();

    QList<QEM_FigNoListRec> m_figures;
    G40300* ui = nullptr;
};
