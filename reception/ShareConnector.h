// The receiver box's network share.
//
// The share is a folder that the system administrator mounts; the drive
// table's [Shares] section maps its UNC name ("\\box\share") to that
// folder. The connector layer answers as the Windows networking calls do,
// with their result codes, so that the reception shows the same texts. The
// account of the box is handed to the connector and goes no further: it is
// never put on a command line or into a log.
#pragma once

#include <QString>

class ShareConnector {
public:
    virtual ~ShareConnector();
    // 0 connected, 85 already connected, otherwise a Windows error code
    // (5 access denied, 67 unknown share, 1203 share not reachable, ...).
    virtual int addConnection(const QString& remoteName, const QString& user, const QString& password) = 0;
    // 0 when the connection was dropped.
    virtual int cancelConnection(const QString& name) = 0;

    // The connector of the process (a MountedShareConnector unless one was
    // installed). install() takes ownership; null returns to the default.
    static ShareConnector& current();
    static void install(ShareConnector* connector);
};

// Connects a share by checking the mounted folder the drive table names.
class MountedShareConnector : public ShareConnector {
public:
    int addConnection(const QString& remoteName, const QString& user, const QString& password) override;
    int cancelConnection(const QString& name) override;

private:
    QString m_connected;   // lower-case "box/share" while connected
};

// The text shown for a result code; "" for codes that show no box.
QString shareErrorText(int code);

// Connects the share with the account; 0 and 85 are true. One of the codes
// with a text shows it in a critical box; every other code is false
// without a box.
bool connectShare(const QString& share, const QString& user, const QString& password);
// Drops the connection; true when the connector answered 0.
bool disconnectShare(const QString& name);
