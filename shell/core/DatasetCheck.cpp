// The data availability tests of the environment settings: whether data
// that a screen is about to offer is really there. They ask the data-file
// table for names and folders and work on the settings object they are
// called on. None of them throws.
#include "EnvSettings.h"

#include "FileSettings.h"

#include <Paths.h>

#include <QFileInfo>

namespace {

bool existsPath(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(kaldor::resolvePath(path));
}

QString fieldOf(const QStringList& fields, int n)
{
    return n < fields.size() ? fields.at(n).trimmed() : QString();
}

} // namespace

bool CEnvSettings::hasBraxPartsFile() const
{
    if (!isDomesticPackage())
        return false;
    FileSettings table = FileSettings::on(this);
    return existsPath(table.getmstfilename(QStringLiteral("FL31"), QString(), QStringLiteral("A1")));
}

bool CEnvSettings::hasFigureNameFile(const QString& catalogue, const QString& component, short* status) const
{
    FileSettings table = FileSettings::on(this);
    const QString path = table.getmstfilename(QStringLiteral("F081"), catalogue, component);
    if (path.isEmpty()) {
        if (status)
            *status = -1;
        return false;
    }
    if (status)
        *status = 0;
    return existsPath(path);
}

bool CEnvSettings::getDatasetCheck(const QString& component) const
{
    if (hasQZDataset())
        return false;
    const QStringList f = getDatasetValue(component, -1, true).split(QLatin1Char(','));
    const QString kind = fieldOf(f, 2);
    if (kind == QLatin1String("CD"))
        return true;

    FileSettings table = FileSettings::on(this);
    QString areaMessage, areaFolder;
    table.cdRequestMessage(&areaMessage, &areaFolder);
    bool found = false;
    if (kind == QLatin1String("SV") && getSystemEnv() == 3) {
        QString comp = component;
        bool onHardDisk = false;
        const QString folder = table.serverDataFolder(&comp, fieldOf(f, 0), &onHardDisk);
        found = !folder.isEmpty() && table.checkDataMedium(folder, comp, areaMessage);
    } else {
        const QString folder = table.datasetFolder(kind, fieldOf(f, 0), fieldOf(f, 1), QString(), areaFolder);
        found = !folder.isEmpty() && table.checkDataMedium(folder + component, component, areaMessage);
    }
    return !found;
}
