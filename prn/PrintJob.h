// The base of every print job: opens its job file, prepares the Qt
// printer and painter, prints, and closes the file.
#pragma once

#include <QPageLayout>
#include <QString>
#include <memory>

class QFile;
class QPainter;
class QPrinter;
class JobFileReader;

class PrintJob {
public:
    enum class PageSize { A4, Custom };

    PrintJob();
    virtual ~PrintJob();

    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Opens the job file read-only. Throws Error 5008.
    void open();
    // Reads the file and prints. Throws Error.
    virtual void run() = 0;
    // Closes the file.
    void close();

    QString fileName() const { return m_fileName; }

protected:
    // Prepares printer, painter, font, metrics and margins from the
    // orientation, page size, characters per line and encoding flag. A list
    // on the continuous form with the direct-path flag is printed there
    // instead, and no Qt printer is opened: the result is then false.
    // Throws Error 5009 when neither can be started.
    bool setupPrinter();

    // Line spacing of the painter's base font in device pixels.
    int lineSpacing() const;
    // Page width and height of the printable area in device pixels.
    int pageWidth() const;
    int pageHeight() const;
    int dpiY() const;

    QString m_documentName;
    std::unique_ptr<JobFileReader> m_stream;
    QString m_fileName;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    QPageLayout::Orientation m_orientation = QPageLayout::Portrait;
    PageSize m_pageSize = PageSize::A4;
    int m_leftMargin = 0;
    int m_topMargin = 0;
    int m_charsPerLine = 100;
    bool m_encodingLine = false;
    // Face and point size of the base font set by setupPrinter.
    QString m_baseFace;
    int m_basePointSize = 9;
};
