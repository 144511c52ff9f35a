// binrefresh: started by kmain on a client whose program version is older
// than the server's. Arguments are ignored.
#include "UpdateDlg.h"
#include "UpdaterApp.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CUpdaterApp updater;
    if (updater.start(QDir::currentPath()) != CUpdaterApp::Start::UpdateDue)
        return 0;
    CUpdateDlg dlg(&updater);
    dlg.exec();
    return 0;
}
