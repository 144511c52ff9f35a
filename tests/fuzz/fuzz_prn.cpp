// qem_prn's job files on any content: the same file printed as a list (a
// screen's list and the result list), a figure and a screen hard copy, each
// into a PDF file as the program does with KALDOR_PRINT_TO_PDF.
#include "FuzzSupport.h"

#include "PrintError.h"
#include "PrintJob.h"
#include "PrintProgram.h"

#include <QApplication>
#include <QImage>

#include <exception>

// Feeds the same input to four print jobs in turn. The first call in the process also sets up the
// application, the print settings and two pictures, which later calls reuse. Each run then
// rewrites its job file, empties the PDF folder and takes a new job through open, run and close.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "qem_prn";
    static char* argv[] = {name, nullptr};
    static QApplication* app = nullptr;
    const QString prog = fuzz::programFolder();
    const QString temp = prog + QStringLiteral("/../TEMP/");
    const QString pdf = prog + QStringLiteral("/../pdf");
    if (!app) {
        qputenv("KALDOR_PRINT_TO_PDF", pdf.toUtf8());
        app = new QApplication(argc, argv);
        fuzz::put(prog + QStringLiteral("/DOZIRO.INI"), QByteArray("[ENVSET]\nScreenLANG=02\nPrtMode=1\n"));
        readPrintSettings();
        QImage picture(48, 32, QImage::Format_RGB32);
        picture.fill(Qt::white);
        picture.save(temp + QStringLiteral("G30400.bmp"), "BMP");
        picture.save(temp + QStringLiteral("hardcopy.jpeg"), "JPEG");
    }
    const QByteArray input = fuzz::bytes(data, size);
    const QStringList runs[] = {
        {QStringLiteral("qem_prn"), QStringLiteral("1"), QStringLiteral("G20100")},
        {QStringLiteral("qem_prn"), QStringLiteral("1"), QStringLiteral("G50100")},
        {QStringLiteral("qem_prn"), QStringLiteral("2"), QStringLiteral("G30400")},
        {QStringLiteral("qem_prn"), QStringLiteral("3")},
    };
    for (const QStringList& arguments : runs) {
        // The last run has two arguments, so its input goes to HARDCOPY.PRN; the first goes to
        // G20100.PRN.
        const QString screen = arguments.size() > 2 ? arguments.at(2) : QStringLiteral("HARDCOPY");
        fuzz::put(temp + screen + QStringLiteral(".PRN"), input);
        // Emptied before each run, so PDF files do not pile up or carry over into the next job.
        QDir(pdf).removeRecursively();
        QDir().mkpath(pdf);
        try {
            std::unique_ptr<PrintJob> job = createPrintJob(arguments);
            job->open();
            job->run();
            // Skipped when open or run throws; the unique_ptr still destroys the job, and the next
            // run follows.
            job->close();
        } catch (const Error&) {
        } catch (const std::exception&) {
        }
    }
    return 0;
}
