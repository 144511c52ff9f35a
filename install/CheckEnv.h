// The environment check of the installer, on its own thread: enough free
// space on the target drive, and is the system installed there already?
// Posts exactly one event to the wizard: 12330 (not enough space) or 12331
// (enough space; the install kind is stored in CInstInf).
#pragma once

#include <QThread>
#include <functional>

class CCheckEnv : public QThread {
public:
    enum Event { NotEnoughSpace = 12330, EnvironmentChecked = 12331 };

    explicit CCheckEnv(QObject* wizard);

    // Free bytes of the file system that holds the folder; false when the
    // query fails (which counts as no space). 64-bit throughout.
    static bool freeBytes(const QString& folder, quint64* bytes);
    // Tests: answers the free-space query instead of the file system.
    using FreeSpaceQuery = std::function<bool(const QString& folder, quint64* bytes)>;
    static void setFreeSpaceQuery(FreeSpaceQuery query);

protected:
    void run() override;

private:
    QObject* m_wizard;
};
