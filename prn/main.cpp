#include <QApplication>

#include "PrintProgram.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return runPrintProgram(QCoreApplication::arguments());
}
