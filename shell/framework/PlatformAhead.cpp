#include "PlatformAhead.h"

#include "NativeSplash.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QString>

#include <dlfcn.h>

#include <cstdlib>
#include <thread>

namespace {

// The loading thread, joined by finish() or at the latest when the program
// ends (a start that ends before its application object exists).
struct AheadLoad {
    std::thread thread;
    void* handle = nullptr;
    ~AheadLoad()
    {
        if (thread.joinable())
            thread.join();
    }
};
AheadLoad g_load;

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

// The plugin file the application object will load; empty when that is not
// certain: another platform, or plugin folders named by the environment.
QByteArray pluginFile()
{
    if (!nativeSplash::onXDisplay())
        return QByteArray();
    // Of the platform names that begin with "xcb": "xcb" itself, with its
    // arguments ("xcb:...") or before other platforms to fall back on
    // ("xcb;...").
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && platform[0] && platform[3] && platform[3] != ':' && platform[3] != ';')
        return QByteArray();
    if (isSet("QT_PLUGIN_PATH") || isSet("QT_QPA_PLATFORM_PLUGIN_PATH"))
        return QByteArray();
    const QString file = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqxcb.so");
    return QFileInfo(file).isFile() ? QFile::encodeName(file) : QByteArray();
}

} // namespace

void PlatformAhead::start()
{
    if (g_load.thread.joinable() || g_load.handle)
        return;
    const QByteArray file = pluginFile();
    if (file.isEmpty())
        return;
    // The flags the toolkit loads its plugins with: its own load then takes
    // this one as it stands.
    g_load.thread = std::thread([file] { g_load.handle = dlopen(file.constData(), RTLD_LAZY | RTLD_LOCAL); });
}

void PlatformAhead::finish()
{
    if (g_load.thread.joinable())
        g_load.thread.join();
    if (g_load.handle) {
        dlclose(g_load.handle);
        g_load.handle = nullptr;
    }
}
