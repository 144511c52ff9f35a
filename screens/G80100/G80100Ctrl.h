// The abbreviation search G80100: explains the "*"-marked abbreviations of
// a remarks text handed over by a list screen, and looks up abbreviations
// typed by hand, one row each, up to 99 rows.
#pragma once

#include "WindowBaseController.h"

#include <QString>
#include <QVector>

class G80100;
class QFont;
class QTable;

struct AbbreviationEntry {
    QString abbreviation;   // without the "*"
    QString meaning;
};

class G80100Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G80100Ctrl(WindowBase* window);
    ~G80100Ctrl() override;

    static constexpr int maxRows = 99;

    // Full-width ASCII (U+FF01 ... U+FF5E) and the full-width blanks made
    // half-width.
    static QString toHalfWidth(const QString& text);
    // The first key of the longest run of keys sharing the candidate's
    // beginning; empty when no key shares its first character.
    static QString narrowByPrefix(const QString& candidate, const QVector<QString>& keys);
    // The meaning with ";" as line breaks, broken where a line grows wider
    // than width pixels in the font (scaleSmall: widths x 0.78125) or longer
    // than byteLimit bytes; breakAtBlank prefers the last blank.
    static QString wrapMeaning(const QString& meaning, int byteLimit, int width, const QFont& font, bool breakAtBlank,
                               bool scaleSmall = false);

    const QVector<AbbreviationEntry>& found() const { return foundAbbreviations; }
    const QVector<QString>& keys() const { return abbreviationKeys; }
    // The remarks handed over by the screen that opened this one.
    const QString& handedOverText() const { return handOverText; }

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void forceIN001Focus();
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadAbbreviationKeys();
    void findAbbreviations(const QString& text, QVector<AbbreviationEntry>& out);
    void listAbbreviations();
    void searchAbbreviation();
    void appendRow(const QString& abbreviation, const QString& meaning);
    void clear();

    QString handOverText;
    QVector<AbbreviationEntry> foundAbbreviations;
    QVector<QString> abbreviationKeys;
    G80100* ui = nullptr;
};
