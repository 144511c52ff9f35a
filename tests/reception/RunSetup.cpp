/*
 * Supplies an old data state, two generations to deliver on top of it, and the state expected
 * afterwards. writeOldState() puts files on disk and returns them as a map shaped like
 * MboxInstall::snapshot(), and applied() folds a generation into such a map, so a test can compare
 * expectation and disk directly. writeInfoZipGeneration() packs a generation with the external zip
 * program in two runs: the data files into data.zip, then that archive with the info file and the
 * send list into the outer one.
 */
#include "RunSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace kaldor::delivery;

namespace runsetup {

QMap<QString, QByteArray> writeOldState(const MboxInstall& inst)
{
    inst.writeInfo(3, 3, "20260101");
    const QMap<QString, QByteArray> files = {
        {"FL/A.DAT", "A generation 0"}, {"JP/image/x.ia0", "x generation 0"}, {"KEEP.DAT", "untouched"}};
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        inst.write(inst.data() + "/" + it.key(), it.value());
    QMap<QString, QByteArray> state = files;
    // Read back from disk rather than spelled out again, so the map holds the exact bytes
    // writeInfo() produced.
    state.insert("info.ini", inst.read(inst.data() + "/info.ini"));
    return state;
}

Generation generation1()
{
    Generation g;
    g.folder = "001";
    g.number = 1;
    g.date = "20260201";
    g.files = {{"/frame/A.DAT", "A generation 1"},
               {"\\image\\x.ia0", "x generation 1"},
               {"/NEW.DAT", "new in 1"},
               {"/youhin/MODEL.CSV", "model list"}};
    return g;
}

Generation generation2()
{
    Generation g;
    g.folder = "002";
    g.number = 2;
    g.date = "20260301";
    g.files = {{"/frame/A.DAT", "A generation 2"}, {"/frame/B.DAT", "B new in 2"}};
    return g;
}

QMap<QString, QByteArray> applied(QMap<QString, QByteArray> state, const Generation& g)
{
    // insert() replaces the value of an existing key. After generations 1 and 2 in turn, FL/A.DAT
    // holds "A generation 2" while JP/image/x.ia0 keeps "x generation 1".
    for (const DeliveredFile& f : g.files)
        state.insert(dataEntryName(f.sendPath), f.content);
    state.insert("info.ini", infoFile(g));
    return state;
}

namespace {

bool put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// zip run in folder: "" when it made the archive.
QString zipInto(const QString& program, const QString& folder, const QStringList& options, const QString& archive,
                const QStringList& names)
{
    QProcess zip;
    zip.setWorkingDirectory(folder);
    // Entry names are relative to the working folder, so the archive records no temporary path. -X
    // leaves out extra file attributes.
    zip.start(program, QStringList{"-q", "-X"} + options + QStringList{archive} + names);
    if (!zip.waitForFinished(60000) || zip.exitStatus() != QProcess::NormalExit || zip.exitCode() != 0)
        return "zip " + options.join(' ') + ": " + QString::fromLocal8Bit(zip.readAllStandardError());
    return QString();
}

} // namespace

QString writeInfoZipGeneration(const QString& path, const Generation& g, const QStringList& innerOptions,
                               const QStringList& outerOptions)
{
    const QString program = QStandardPaths::findExecutable("zip");
    if (program.isEmpty())
        return "no zip";
    QTemporaryDir tmp;
    const QString data = tmp.path() + "/data", outer = tmp.path() + "/outer";
    const QString members = outer + "/" + g.folder;
    QStringList names;
    QByteArray list;
    for (const DeliveredFile& f : g.files) {
        const QString name = dataEntryName(f.sendPath);
        if (!put(data + "/" + name, f.content))
            return "cannot write " + name;
        names << name;
        // The list keeps the send path while the archive entry has the translated name, so both
        // must come from the same f.
        list += sendListRecord(f.sendPath, f.content.size());
    }
    QDir().mkpath(members);
    QString why = zipInto(program, data, innerOptions, members + "/data.zip", names);
    if (!why.isEmpty())
        return why;
    if (!put(members + "/" + g.infoName, infoFile(g)) || !put(members + "/templist.dat", list))
        return "cannot write the members";
    // zip adds to an archive that already exists, so entries of an older file at this path would
    // otherwise survive.
    QFile::remove(path);
    const QString prefix = g.folder + "/";
    return zipInto(program, outer, outerOptions, path,
                   {prefix + g.infoName, prefix + "templist.dat", prefix + "data.zip"});
}

} // namespace runsetup
