// The help display G80400: the help text of the screen that opened it, read
// from "../help/<screen id><screen language>.txt", and a line that tells
// the clerk where to ask. The text can be printed and hard-copied; F8 or
// Escape returns to the calling screen.
#pragma once

#include "WindowBaseController.h"

#include <QByteArray>
#include <QString>

class G80400;
class QDate;

class G80400Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G80400Ctrl(WindowBase* window);

    // The help file's name without folder and ".txt" for the calling screen
    // and the screen language; figureNames tells for "G30200" whether the
    // figure-name data of the vehicle exists.
    static QString helpName(const QString& caller, const QString& language, bool figureNames);
    // The head lines of the print job for a title and a date.
    static QByteArray printHead(const QString& title, const QDate& date, bool shiftJis, bool printerOn);

    const QString& helpFileName() const { return m_helpName; }

public slots:
    void escapePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    // Writes "../TEMP/G80400.PRN"; false when it cannot be written.
    bool printText();

private:
    void loadHelp(const QString& enquiry);
    void print();

    QString m_helpName;
    G80400* ui = nullptr;
};
