/*
 * Hands out one settings object per process, guarded by a mutex; selfMade records whether it was
 * made here and so must be deleted here when replaced.
 */
#include "AppSettings.h"

#include "EnvSettings.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

struct AppSettingsHolder {
    QMutex mutex;
    CEnvSettings* current = nullptr;
    bool selfMade = false;
};

AppSettingsHolder& holder()
{
    // Never destroyed: still there for a call from an exit handler.
    static AppSettingsHolder& h = *new AppSettingsHolder;
    return h;
}

} // namespace

CEnvSettings& appSettings()
{
    AppSettingsHolder& h = holder();
    QMutexLocker lock(&h.mutex);
    if (!h.current) {
        h.current = new CEnvSettings(QStringLiteral("./DOZIRO.INI"), true, 0, QString());
        h.selfMade = true;
    }
    // The lock covers the pointer only: a reference to a self-made object dangles once
    // setAppSettings() replaces it.
    return *h.current;
}

void setAppSettings(CEnvSettings* settings)
{
    AppSettingsHolder& h = holder();
    QMutexLocker lock(&h.mutex);
    // Setting the self-made object itself must not delete it; ownership then passes to the caller.
    if (h.selfMade && h.current != settings)
        delete h.current;
    h.current = settings;
    h.selfMade = false;
}

bool hasAppSettings()
{
    AppSettingsHolder& h = holder();
    QMutexLocker lock(&h.mutex);
    return h.current != nullptr;
}
