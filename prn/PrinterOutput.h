// Where a print job goes: the system's default printer, or, with
// KALDOR_PRINT_TO_PDF=<folder>, a PDF file in that folder.
#pragma once

#include <QString>

class QPrinter;

// The folder of KALDOR_PRINT_TO_PDF, "" when the variable is not set.
QString pdfOutputFolder();

// A file name in the folder for the document that no file holds yet:
// "<document>.pdf", then "<document>-2.pdf", "<document>-3.pdf" ...
QString nextPdfFileName(const QString& folder, const QString& documentName);

// Points the printer at the PDF folder, or at the default printer. False
// when neither is available (no PDF folder can be made, no printer is set up,
// the printer's queue is stopped).
bool selectPrinterOutput(QPrinter& printer, const QString& documentName);
