// The system environment screen G90220: the kind of installation
// ([ENVSET] SystemENV: stand-alone 1, server 2, client 3) and, for a
// client, the network drive that holds the server's installation
// ([ENVSET] ServerDrive). A client is accepted only when the server's
// DOZIRO.INI is found on that drive. It is opened from the data
// environment G90210 and tells it through the common data whether the
// visit ended with a save.
#pragma once

#include "SetupScreenCtrl.h"

#include <QStringList>

class G90220Ctrl : public SetupChoiceCtrl {
    Q_OBJECT
public:
    explicit G90220Ctrl(WindowBase* window);

    // The network drives of the system, "X:" in upper case, in the drive
    // table's order.
    static QStringList setDriveList();
    // The index of the first entry whose first character is value; -1 when none.
    static int DrvListFind(const QStringList& list, const QString& value);
    // The server's DOZIRO.INI on a drive ("M:" or "M").
    static QString serverIniPath(const QString& drive, bool domestic);

protected:
    void complete() override;
    void back() override;

private:
    void kindChosen();
    void saveSystemEnvironment();
    void cancelSystemEnvironment();
};
