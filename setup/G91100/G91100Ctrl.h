// The log display G91100: shows the system log "../log/syslog.txt",
// prints it through the print program (list file "../TEMP/G91100.PRN",
// "qem_prn.exe 1 G91100") and hands it with DOZIRO.INI to the PC's mail
// program. The mail goes through the desktop's "xdg-email" (started
// through the program runner), which opens the user's mail program with
// both files attached; the user fills in recipients, subject and text.
#pragma once

#include "SetupScreenCtrl.h"

class QTextEdit;

class G91100Ctrl : public SetupScreenCtrl {
    Q_OBJECT
public:
    explicit G91100Ctrl(WindowBase* window);

    // The print-job file's content for the log text: the encoding line
    // (when a language is "02"), the page size, the head line of the title
    // and the date, and the log wrapped at 98 bytes.
    QByteArray printFile(const QString& logText);
    // The arguments of the mail program for the two attachments.
    static QStringList mailArguments(const QString& logPath, const QString& environmentPath);

public slots:
    void fkeyEvent(int key) override;
    void menuEvent(int itemId) override;
    void escapePressed() override;

private:
    QTextEdit* text() const;
    void print();
    void mail();

    QString logPath;
};
