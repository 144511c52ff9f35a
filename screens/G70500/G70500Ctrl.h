// The accessory part numbers G70500: every part number (dat.csv) of the
// accessories picked on the accessory selection, with name, kind, colour,
// 追工 code, price, fitting time, the component button and the grade
// matrix whose heads come from tag.csv; the grade of the chosen full model
// code is highlighted. The clerk marks rows; F3 makes the order list and
// opens the order memo G70900, F5 hands the marked parts to the WEX
// (G91020) or RUX (G91030) link, "構成" opens the component selection
// G70600, F11 the full model codes G70110.
#pragma once

#include "WindowBaseController.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class CCSVReader;
class ChumonListItem;
class QPushButton;
class Table2;

class G70500Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G70500Ctrl(WindowBase* window);
    ~G70500Ctrl() override;

    Table2* table() const { return m_table; }
    int gradeCount() const { return m_grades; }
    int headLines() const { return m_headLines; }
    QStringList gradeTips() const { return m_tips; }
    ChumonListItem* gradeTooltip() const;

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
    void currentChanged(int row, int col);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void fillRow(int row, const CCSVReader& dat, int line, const QString& tanpin);
    void giveBackRemarksWidth();
    void highlightGrade(const QString& grade);
    void clearAll();
    void orderMemo();
    void dealerLink();
    void components(int row);
    QList<int> markedRows() const;
    // Field col of the dat.csv row shown in the table row ("" past the end).
    QString field(int row, int col) const;

    Table2* m_table = nullptr;
    QString m_datPath, m_tagPath;
    std::unique_ptr<CCSVReader> m_tag;
    std::unique_ptr<CCSVReader> m_dat;
    QString m_gradeKey;
    int m_rows = 0;
    int m_grades = 0;
    int m_headLines = 0;
    int m_remarksColumn = 9;
    QList<int> m_lineCounts;   // the line count of each row as it was built
    // The dat.csv row of each table row: the order lines, the dealer link
    // and the component requests are made from it, never from the texts
    // the cells show wrapped.
    QList<QStringList> m_records;
    QStringList m_tips;
    QPointer<ChumonListItem> m_tooltip;
    int m_systemKind = 0;
};
