// qem_src0's exports: the error record, the data-file table's look-ups,
// close-all and settings reload.
#include "qem_src0.h"
#include "QemLookup.h"

#include "EnvSettings.h"
#include "FileSettings.h"
#include "QemException.h"
#include "qem_dbl.h"

#include <KeptPaths.h>
#include <Paths.h>

#include <QFileInfo>

namespace {

QEM_ErrorStatus g_status;

// This library's settings object of ./DOZIRO.INI, made by the first look-up
// that needs it and kept for the life of the process.
CEnvSettings* g_settings = nullptr;

CEnvSettings* librarySettings()
{
    if (!g_settings) {
        const QString path = QStringLiteral("./DOZIRO.INI");
        if (!QFileInfo::exists(kaldor::resolvePath(path)))
            return nullptr;   // FileSettings throws QEM_Exception 555
        g_settings = new CEnvSettings(path);
    }
    return g_settings;
}

FileSettings& fileSettings()
{
    // Never destroyed: still there for a call from an exit handler.
    static FileSettings& settings = *new FileSettings(librarySettings);
    return settings;
}

} // namespace

namespace qem {

void resetLibraryState()
{
    delete g_settings;
    g_settings = nullptr;
    FileSettings::resetServerCache();
    kaldor::forgetResolvedPaths();
    g_status = QEM_ErrorStatus();
}

} // namespace qem

extern "C" {

int q2memLen = 0;
int q2memI = 0;
int memTQSTRPBuf = 0;

int QEM_GetErrorStatus(int* detail, QString* source, QString* text)
{
    const int code = g_status.code;
    if (detail)
        *detail = g_status.detail;
    if (source)
        *source = QStringLiteral(".\\srch001");
    if (text)
        *text = g_status.text;
    g_status.code = 0;
    g_status.detail = 0;
    g_status.text = QString();
    return code;
}

void QEM_SetErrorStatus(int code, int detail, QString text)
{
    g_status.code = code;
    g_status.detail = detail;
    g_status.text = text;
}

void QEM_AllCloseHandle()
{
    Cd_AllCloseHandle();
}

void QEM_ReloadEnvSettings()
{
    // Called after another program of the system has run: it may have set
    // up, received or removed data.
    kaldor::forgetResolvedPaths();
    if (g_settings)
        g_settings->reload();
}

void file_settings_getmstfilename(QString* result, QString kind, QString catalogue, QString component)
{
    const QString name = fileSettings().getmstfilename(kind, catalogue, component, QString());
    if (result)
        *result = name;
}

void file_settings_getIDXfilename(QString* result, QString kind, QString catalogue, QString component)
{
    const QString name = fileSettings().getIDXfilename(kind, catalogue, component, QString());
    if (result)
        *result = name;
}

void file_settings_getmstfilename2(QString* result, QString kind, QString catalogue, QString component,
                                   QString language)
{
    const QString name = fileSettings().getmstfilename(kind, catalogue, component, language);
    if (result)
        *result = name;
}

void file_settings_getIDXfilename2(QString* result, QString kind, QString catalogue, QString component,
                                   QString language)
{
    const QString name = fileSettings().getIDXfilename(kind, catalogue, component, language);
    if (result)
        *result = name;
}

void file_settings_getFCDmstfilename(QString* result, QString kind, QString stem, QString component)
{
    const QString name = fileSettings().frameNoFileName(kind, stem, component, 1);
    if (result)
        *result = name;
}

void file_settings_getFCDIDXmstfilename(QString* result, QString kind, QString stem, QString component)
{
    const QString name = fileSettings().frameNoFileName(kind, stem, component, 2);
    if (result)
        *result = name;
}

void file_settings_getArea(QString* message, QString* areaFolder)
{
    fileSettings().cdRequestMessage(message, areaFolder);
}

} // extern "C"
