// Direct printing of a list file on the continuous form: the head once,
// then the list line by line, 24 lines a form (21 for the result list),
// with the leading columns that repeat the line above left blank.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class FormPrinter;
class JobFileReader;

class DirectFormPrinter {
public:
    // On the list job's file, read up to its printsize line.
    DirectFormPrinter(JobFileReader& file, FormPrinter& device, int charsPerLine, bool resultList);
    ~DirectFormPrinter();

    DirectFormPrinter(const DirectFormPrinter&) = delete;
    DirectFormPrinter& operator=(const DirectFormPrinter&) = delete;

    // Starts the document on the device with the face at the point size.
    bool open(const QString& documentName, int pointSize, const QString& faceName);
    // 1: blank repeated leading columns; 0: lines unchanged. Any other
    // value: 5503, the mode unchanged.
    int setMode(int mode);
    // Reads and prints the head block. Throws Error (5006, 5007).
    void readHead();
    // Reads and prints the list. Throws Error (5003, 5004).
    void readAndPrintList();
    // Ends the document.
    bool close();

    // Prints one line (as read, with its line end) on the current form.
    bool LPrint(const QByteArray& text);
    // Ends the current form and starts the next.
    bool FormFeed();

    // A device step failed since open.
    bool failed() const { return m_failed; }

    static constexpr int kLinesPerForm = 24;
    static constexpr int kLinesPerResultForm = 21;

private:
    enum class PageChange { Continue, ListEnd };
    PageChange pageChange(int linesPerForm, QByteArray* pending);
    bool readLine(int maxBytes, QByteArray* raw);

    JobFileReader& m_file;
    FormPrinter& m_device;
    int m_charsPerLine;
    bool m_resultList;
    QList<QByteArray> m_headLines;
    int m_page = 1;
    bool bKaipage = false;
    int nNullLine = 0;

    bool m_open = false;
    bool m_failed = false;
    int LpLine = 0;
    int LpFontHeight = 1;
    QByteArray m_previousLine;
    int m_mode = 1;
};
