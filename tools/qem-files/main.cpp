// qem-files: prints the master and index files that every data-file id
// resolves to for a DOZIRO.INI, a catalogue and a language, and whether
// they are there. The first thing to look at when a catalogue does not open.
//
//   qem-files [--catalogue CODE] [--language LL] [--component XX]
//             [--stem FRAMESTEM] [PATH/DOZIRO.INI]
//
// The folder of the settings file is taken as the program folder (its
// drives.ini and relative paths such as "../qemdata/" count from there).
// Questions for a data disc are printed on stderr and answered as a box
// without a person would be.
#include "AppSettings.h"
#include "EnvSettings.h"
#include "FileSettings.h"
#include "QemException.h"

#include <Paths.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Prints the master and index path that the look-up table gives for each data-file id, with a mark
// that tells whether it is there. main points the program folder and the current folder at the
// settings file's folder, registers the settings and builds the table on them, and only then
// starts the look-ups. Each answer goes through line(), which resolves the path and gets the mark
// from state(). A QEM_Exception from a look-up ends the run with status 1, after the lines printed
// so far.
bool g_debug = false;

// The system's debug channel shows only with [ENVSET] debug=1.
void messages(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Critical and fatal messages fall through this test and are printed whatever the debug
    // setting is.
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) {
        if (!g_debug)
            return;
    }
    QTextStream(stderr) << text << "\n";
}

QTextStream& out()
{
    // One static stream means one buffer for all callers. Text waits in it until flush(), so main
    // flushes wherever a message on stderr could otherwise overtake it.
    static QTextStream stream(stdout);
    return stream;
}

// "found", "missing", or for a folder "folder".
QString state(const QString& path, bool index)
{
    // Tested before the index flag, so a path ending in a slash never gets a level number
    // appended.
    if (path.endsWith(QLatin1Char('/')))
        return QFileInfo(kaldor::resolvePath(path)).isDir() ? QStringLiteral("folder") : QStringLiteral("no folder");
    // An index path is only the stem of its level files: for "x.idx" the file looked for is
    // "x.idx1". Higher levels are not checked.
    if (index)
        return QFileInfo::exists(kaldor::resolvePath(path + QLatin1Char('1'))) ? QStringLiteral("found (level 1)")
                                                                               : QStringLiteral("missing");
    if (QFileInfo::exists(kaldor::resolvePath(path)))
        return QStringLiteral("found");
    // Second try, with the last three characters replaced: "abc.dat" is looked for as "abc.acd".
    if (path.size() > 4 && QFileInfo::exists(kaldor::resolvePath(path.left(path.size() - 3) + QStringLiteral("acd"))))
        return QStringLiteral("found (.acd)");
    return QStringLiteral("missing");
}

void line(const QString& id, const QString& what, const QString& path, bool index)
{
    // leftJustified() pads but does not cut, so an id longer than six characters pushes the rest
    // of its line to the right.
    out() << id.leftJustified(6) << what.leftJustified(7);
    if (path.isEmpty()) {
        out() << "(not available)\n";
        return;
    }
    const QString real = kaldor::resolvePath(path);
    out() << path;
    // The resolved path is added only where it differs, since that is the place state() really
    // tests.
    if (real != path)
        out() << "  ->  " << real;
    out() << "  [" << state(path, index) << "]\n";
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Master and index files of every data-file id."));
    parser.addHelpOption();
    const QCommandLineOption catalogueOpt(QStringLiteral("catalogue"), QStringLiteral("Catalogue code."),
                                          QStringLiteral("code"));
    const QCommandLineOption languageOpt(QStringLiteral("language"),
                                         QStringLiteral("Language code (default: [ENVSET] DataLANG)."),
                                         QStringLiteral("code"));
    const QCommandLineOption componentOpt(QStringLiteral("component"),
                                          QStringLiteral("Data-set component (default A1)."), QStringLiteral("code"));
    const QCommandLineOption stemOpt(QStringLiteral("stem"), QStringLiteral("Frame-number file stem for F072."),
                                     QStringLiteral("stem"));
    parser.addOptions({catalogueOpt, languageOpt, componentOpt, stemOpt});
    parser.addPositionalArgument(QStringLiteral("settings"), QStringLiteral("DOZIRO.INI (default ./DOZIRO.INI)."));
    // process() deals with --help and unknown options itself and ends the program there.
    // showHelp(2) below does not return either; it exits with status 2.
    parser.process(app);
    if (parser.positionalArguments().size() > 1) {
        parser.showHelp(2);
    }

    const QString given = parser.positionalArguments().value(0, QStringLiteral("./DOZIRO.INI"));
    const QFileInfo ini(given);
    if (!ini.isFile()) {
        QTextStream(stderr) << "qem-files: " << given << ": DOZIRO.INI not found\n";
        return 1;
    }
    const QString folder = ini.absolutePath();
    kaldor::setProgramDir(folder);
    QDir::setCurrent(folder);

    CEnvSettings settings(ini.absoluteFilePath());
    // This hands out the address of a local object, so both exits after this point set it back to
    // nullptr before settings goes out of scope. A new return needs the same.
    setAppSettings(&settings);
    // Read before the handler is installed, because messages() depends on it. Only the exact value
    // "1" switches the debug channel on.
    g_debug = settings.getValue(QStringLiteral("debug"), QStringLiteral("ENVSET")) == QLatin1String("1");
    qInstallMessageHandler(messages);
    FileSettings table = FileSettings::on(&settings);

    // An option that was not given yields an empty string here. The defaults named in the help
    // texts are not filled in by main; the empty value goes on to the look-ups.
    const QString catalogue = parser.value(catalogueOpt);
    const QString language = parser.value(languageOpt);
    const QString component = parser.value(componentOpt);
    const QString stem = parser.value(stemOpt);

    out() << "settings  " << ini.absoluteFilePath() << "\n";
    out() << "kind      SystemENV " << settings.getSystemEnv() << ", "
          << (settings.isDomesticPackage() ? "domestic" : "overseas") << " package, area "
          << settings.getCDAreaVer() << ", DataLANG " << settings.getDataLang() << "\n";
    for (const kaldor::Drive& d : kaldor::DriveTable::instance().drives())
        out() << "drive     " << d.letter << ": = " << d.folder << " ("
              << kaldor::DriveTable::kindName(d.kind) << ")\n";
    out() << "catalogue " << (catalogue.isEmpty() ? QStringLiteral("(none)") : catalogue) << "\n\n";
    // Puts the header out before the look-ups start, so that anything they write to stderr comes
    // after it.
    out().flush();

    try {
        for (const QString& id : FileSettings::kinds()) {
            // A catalogue code goes only to the catalogue's own files, as in the look-ups.
            const bool withCatalogue = FileSettings::usesCatalogue(id);
            // Without a code such an id gets this one line and no index line, and the loop goes on
            // with the ids that need no catalogue.
            if (withCatalogue && catalogue.isEmpty()) {
                out() << id.leftJustified(6) << "master (give --catalogue)\n";
                continue;
            }
            const QString code = withCatalogue ? catalogue : QString();
            line(id, QStringLiteral("master"), table.getmstfilename(id, code, component, language), false);
            const QString index = table.getIDXfilename(id, code, component, language);
            // An id without an index simply has no second line, whereas an empty master path is
            // printed as not available.
            if (!index.isEmpty())
                line(id, QStringLiteral("index"), index, true);
            out().flush();
        }
        if (stem.isEmpty()) {
            // Without a stem there is no single file to name, so the look-up is made with F07X and
            // an empty stem. With one, the last argument selects the path: 1 for the master, 2 for
            // the index.
            line(QStringLiteral("F072"), QStringLiteral("folder"),
                 table.frameNoFileName(QStringLiteral("F07X"), QString(), component, 1), false);
        } else {
            line(QStringLiteral("F072"), QStringLiteral("master"),
                 table.frameNoFileName(QStringLiteral("F072"), stem, component, 1), false);
            line(QStringLiteral("F072"), QStringLiteral("index"),
                 table.frameNoFileName(QStringLiteral("F072"), stem, component, 2), true);
        }
    } catch (const QEM_Exception& e) {
        // The ids already listed come out before the error, which shows how far the run got.
        out().flush();
        QTextStream(stderr) << "qem-files: error " << e.code << ": " << e.message << "\n";
        setAppSettings(nullptr);
        return 1;
    }
    out().flush();
    setAppSettings(nullptr);
    return 0;
}
