// The start of the print program qem_prn:
//     qem_prn 1 <screen id>   list        ../TEMP/<screen id>.PRN
//     qem_prn 2 <screen id>   figure      ../TEMP/<screen id>.PRN and .bmp
//     qem_prn 3               hard copy   ../TEMP/HARDCOPY.PRN and ../temp/hardcopy.jpeg
// Prints without a dialog and ends with 0, or with 1 after its error box.
#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <memory>

class PrintJob;
struct Error;

// Reads [ENVSET] ScreenLANG and PrtMode of DOZIRO.INI in the working folder
// into the run's flags, and whether debug output is shown.
void readPrintSettings();

// Checks the arguments (program name first) and makes the job they ask
// for; sets the result-list flag. Throws Error 5001, 5002.
std::unique_ptr<PrintJob> createPrintJob(const QStringList& arguments);

// The text of the error box for an Error, and its message id.
QString printErrorText(const Error& error, QString* messageId = nullptr);

// Shows the error box: the code and the text for an Error, the general
// failure text without one.
void PrintErrorBox(const Error* error);

// The 16 x 16 picture of the program's boxes.
QPixmap printJobIcon();

// The whole run after the application object exists; the exit status.
int runPrintProgram(const QStringList& arguments);
