// Stand-in of a dealer program that the catalogue starts but does not
// deliver (wexmain, ruxsmain, braxmain, binrenew, sysguard, dravik,
// ZNWKAB01). It records how it was called and exits with status 0:
//
//   ../log/<program>.log     one line per call: time, working folder and
//                            the arguments, each in brackets
//   ../log/<program>-<file>  a copy of each file handed over: every
//                            argument that names an existing file, and the
//                            link files in ../WORK/ (INTFACE.FIL,
//                            INTFACE.RMK, RENKEI.FIL, HONYAKU.DAT) and the
//                            parts-dealer file ../rendou/BUPKG.FIL
//
// "../" is taken from the program's own folder, so the records land in the
// installation's log folder whatever the working folder is.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
void copyHanded(const QString& logDir, const QString& program, const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return;
    // The copy is made aside and renamed: whoever waits for the record
    // never finds it there half written.
    const QString target = logDir + QLatin1Char('/') + program + QLatin1Char('-') + info.fileName();
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(info.absoluteFilePath(), part))
        return;
    QFile::remove(target);
    QFile::rename(part, target);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString base = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    const QString logDir = QDir::cleanPath(base + QStringLiteral("/log"));
    QDir().mkpath(logDir);

    QStringList args = QCoreApplication::arguments().mid(1);
    QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")) + QLatin1Char(' ')
                   + QDir::currentPath();
    for (const QString& a : args)
        line += QStringLiteral(" [") + a + QLatin1Char(']');
    // The line is in the log before any copy is there: whoever waits for a
    // copy may read the log at once.
    QFile log(logDir + QLatin1Char('/') + program + QStringLiteral(".log"));
    if (log.open(QIODevice::Append | QIODevice::Text)) {
        log.write(line.toUtf8() + '\n');
        log.close();
    }

    for (const QString& a : args)
        copyHanded(logDir, program, a);
    for (const char* name : {"INTFACE.FIL", "INTFACE.RMK", "RENKEI.FIL", "HONYAKU.DAT"})
        copyHanded(logDir, program, base + QStringLiteral("/WORK/") + QLatin1String(name));
    copyHanded(logDir, program, base + QStringLiteral("/rendou/BUPKG.FIL"));
    return 0;
}
