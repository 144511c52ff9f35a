// The substitute and procurement history G80500: for one part number the
// chain of part numbers that replaced it and the part numbers under which
// it is procured, on two pages that F6 switches. The result list hands a
// part number over and the search runs at once.
#pragma once

#include "WindowBaseController.h"

#include <QSet>
#include <QString>

class G80500;
struct QEM_DaihinRec;

class G80500Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G80500Ctrl(WindowBase* window);
    ~G80500Ctrl() override;

    // "12345-67890" or "12345-67890-12".
    static QString hyphenated(const QString& partNo);
    // yyyyMMdd (blanks removed) as "yyyy/MM/dd", anything else ten blanks.
    static QString formatDate(const QString& date);

    int page() const { return currentPage; }
    int match() const { return matchState; }

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    void buttonClicked(QPushButton& button) override;
    void EditChanged1(const QString& text);
    void EditChanged2(const QString& text);
    void EditChanged3(const QString& text);
    void fncTimeToMsgBox();

private:
    void clearInput();
    void setControlsEnabled(bool enabled);
    void searchHistory();
    // The substitute chain from the outermost look-up (the cycle guard
    // starts afresh).
    int substituteHistory(const QString& partNo, const QString& target);
    int searchSubstitutes(const QString& partNo, const QString& target, int row);
    int searchProcurement(const QString& partNo, const QString& target, int row);
    void showSubstitute(const QEM_DaihinRec& element, int row);
    QString colourOf(const QString& partNo);
    void successEnd();
    void resultEnd();
    void failureEnd();
    void stopEnd(bool deferred);

    QString previousScreen;
    int currentPage = 1;      // 0 substitutes, 1 procurement, -1 a handed-over search
    int matchState = -1;      // 1/2 procurement holds the target or not, 3/4 the substitutes
    QString hanbaiCode;
    QSet<QString> chainParts; // the part numbers on the chain being followed
    G80500* ui = nullptr;
};
