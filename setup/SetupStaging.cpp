#include "SetupStaging.h"

#include "ShellEnv.h"

#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

const QString kHoldSuffix = QStringLiteral(".qemsetup-hold");

QString withoutSlash(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

bool present(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

bool renamePath(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// A name that the set-up gave to old data it set aside.
bool isHoldingName(const QString& name) { return name.startsWith(QLatin1Char('.')) && name.contains(kHoldSuffix); }

QStringList entriesOf(const QString& folder, QDir::Filters filters)
{
    return QDir(folder).entryList(filters | QDir::NoDotAndDotDot, QDir::Name);
}

// The other entries of the folder that holds path whose names differ from
// its name in case only.
QStringList caseVariants(const QString& path)
{
    const QFileInfo info(withoutSlash(path));
    QStringList out;
    for (const QString& name : entriesOf(info.path(), QDir::AllEntries | QDir::Hidden | QDir::System))
        if (name != info.fileName() && name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            out << name;
    return out;
}

// Removes path and the entries beside it that differ from its name in case
// only (a copy writes the name as the CD has it), except those in keep.
void removeWithVariants(const QString& path, const QStringList& keep)
{
    const QFileInfo info(withoutSlash(path));
    kaldor::removeTree(info.filePath());
    for (const QString& name : caseVariants(info.filePath()))
        if (!keep.contains(name))
            kaldor::removeTree(info.path() + QLatin1Char('/') + name);
}

} // namespace

QString SetupStaging::canonicalOf(const QString& path)
{
    const QFileInfo info(withoutSlash(path));
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool SetupStaging::isHeld(const QString& canonical) const { return m_canonical.contains(canonical); }

QString SetupStaging::freeHoldingPath(const QString& path)
{
    const QFileInfo info(withoutSlash(path));
    const QString base = info.path() + QStringLiteral("/.") + info.fileName() + kHoldSuffix;
    QString holding = base;
    for (int n = 2; present(holding); ++n)
        holding = base + QLatin1Char('-') + QString::number(n);
    return holding;
}

void SetupStaging::willMake(const QString& path)
{
    const QString canonical = canonicalOf(path);
    if (isHeld(canonical))
        return;
    m_steps.append(Step{Kind::Made, withoutSlash(path), QString(), caseVariants(path), QString(), QString(), QString()});
    m_canonical << canonical;
}

bool SetupStaging::holdEntry(const QString& path)
{
    const QString canonical = canonicalOf(path);
    if (isHeld(canonical))
        return true;
    const QString original = withoutSlash(path);
    if (!present(original)) {
        willMake(original);
        return true;
    }
    const Step step{Kind::Entry, original, freeHoldingPath(original), caseVariants(original), QString(), QString(),
                    QString()};
    if (!renamePath(step.path, step.holding))
        return false;
    m_steps.append(step);
    m_canonical << canonical;
    return true;
}

bool SetupStaging::holdContents(const QString& folder)
{
    const QString canonical = canonicalOf(folder);
    if (isHeld(canonical))
        return true;
    const QString original = withoutSlash(folder);
    if (!QFileInfo(original).isDir()) {
        willMake(original);
        return true;
    }
    // Old data an earlier set-up set aside here stays where it is.
    QStringList names;
    for (const QString& name : entriesOf(original, QDir::AllEntries | QDir::Hidden | QDir::System))
        if (!isHoldingName(name))
            names << name;
    const Step step{Kind::Contents, original, freeHoldingPath(original), names, QString(), QString(), QString()};
    if (!QDir().mkdir(step.holding))
        return false;
    m_steps.append(step);
    m_canonical << canonical;
    for (const QString& name : names) {
        const QString from = original + QLatin1Char('/') + name;
        const Step entry{Kind::Entry, from, step.holding + QLatin1Char('/') + name, {}, QString(), QString(), QString()};
        if (!renamePath(entry.path, entry.holding))
            return false;
        m_steps.append(entry);
        m_canonical << canonicalOf(from);
    }
    return true;
}

bool SetupStaging::holdReplacedFiles(const QString& source, const QString& target)
{
    const QString into = withoutSlash(target);
    if (!present(into)) {
        willMake(into);
        return true;
    }
    if (!QFileInfo(into).isDir())
        return true;   // the copy fails on it, changing nothing
    const QString from = withoutSlash(source);
    // As the copy walks: folders and files, hidden entries and links left out.
    for (const QString& name : entriesOf(from, QDir::Dirs | QDir::Files | QDir::NoSymLinks)) {
        const QFileInfo in(from + QLatin1Char('/') + name);
        const QString to = into + QLatin1Char('/') + name;
        const QFileInfo out(to);
        if (in.isDir()) {
            if (!holdReplacedFiles(in.filePath(), to))
                return false;
        } else if (!out.isDir() && !holdEntry(to)) {
            return false;
        }
    }
    return true;
}

int SetupStaging::setValue(const QString& key, const QString& value, const QString& section)
{
    m_steps.append(Step{Kind::Setting, QString(), QString(), {}, section, key, ShellEnv::value(key, section)});
    return ShellEnv::setValue(key, value, section, 0);
}

void SetupStaging::commit()
{
    for (const Step& step : m_steps)
        if ((step.kind == Kind::Entry || step.kind == Kind::Contents) && !step.holding.isEmpty())
            kaldor::removeTree(step.holding);
    m_steps.clear();
    m_canonical.clear();
}

bool SetupStaging::undo(const Step& step)
{
    switch (step.kind) {
    case Kind::Made:
        removeWithVariants(step.path, step.names);
        return !present(step.path);
    case Kind::Entry:
        // Only while the old data is still aside: what lies in its place
        // then is new.
        if (!present(step.holding))
            return true;
        removeWithVariants(step.path, step.names);
        return renamePath(step.holding, step.path);
    case Kind::Contents: {
        // The entries held came back already; what else is there is new.
        if (QFileInfo(step.path).isDir())
            for (const QString& name : entriesOf(step.path, QDir::AllEntries | QDir::Hidden | QDir::System))
                if (!step.names.contains(name) && !isHoldingName(name))
                    kaldor::removeTree(step.path + QLatin1Char('/') + name);
        QDir().rmdir(step.holding);
        return !present(step.holding);
    }
    case Kind::Setting:
        return ShellEnv::setValue(step.key, step.oldValue, step.section, 0) >= 0;
    }
    return false;
}

bool SetupStaging::rollBack()
{
    bool all = true;
    for (int i = int(m_steps.size()) - 1; i >= 0; --i)
        if (!undo(m_steps.at(i)))
            all = false;
    m_steps.clear();
    m_canonical.clear();
    return all;
}
