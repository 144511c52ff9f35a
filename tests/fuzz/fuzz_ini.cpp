// The ini reader and writer (CEnvSettings) on any file: read in each of the
// text forms, the environment and data-set accessors asked, then values
// written back and read again. A value written must read back as written
// (the writer reports 0 only when it changed the file).
#include "FuzzSupport.h"

#include "EnvSettings.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// Feeds arbitrary bytes to the ini reader and asks its accessors, whose answers are ignored; there
// only a crash counts. The second half checks a property as well: a value reported as written must
// be found by a new reader of the same file, or the process aborts. The write checks share one
// file, so each starts from what the previous one left.
void ask(const CEnvSettings& s)
{
    s.getSystemKbn();
    s.getSystemEnv();
    s.getServerDrive();
    s.getCDAreaVer();
    s.getDestKbn();
    s.getScreenLang();
    s.getHanbaiCode();
    s.getDatasetValue(QStringLiteral("A1"), -1, false);
    s.getFDatasetValue(QStringLiteral("F1"), -1, false);
    s.getDatasetSetupDate(QStringLiteral("A1"));
    s.getDatasetList(true, -1, true);
    s.getFDatasetList(true, -1, true);
    s.getDatasetComponents(true);
    s.partsDatasetsAvailable();
    s.hasFrameDatasets();
    int flags[3];
    s.getAccessoryDatasets(flags);
    s.getTechDatasets(flags);
    s.hasQZDataset();
    s.priceFileKind();
    s.getGroupFolder();
}

void writeAndReadBack(const QString& path, const QString& key, const QString& value, const QString& section)
{
    CEnvSettings s(path);
    // A result other than 0 means the file was not changed, so there is nothing to compare.
    if (s.setValue(key, value, section) != 0)
        return;
    // A second object has to load the file itself, so the comparison tests what was stored and not
    // what the first object holds in memory.
    CEnvSettings again(path);
    // The expected value is trimmed, so blanks around a value are not required to survive the
    // round trip.
    if (again.getValue(key, section) != value.trimmed()) {
        std::fprintf(stderr, "written [%s] %s=%s, read back %s\n", qPrintable(section), qPrintable(key),
                     qPrintable(value), qPrintable(again.getValue(key, section)));
        // The abort is what makes the fuzzer record the input as a failure, so the message has to
        // be printed before it.
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_ini";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    const QString prog = fuzz::programFolder();
    const QString path = prog + QStringLiteral("/FUZZ.INI");
    const QByteArray input = fuzz::bytes(data, size);

    for (int encoding : {CEnvSettings::NoEncoding, CEnvSettings::Latin1, CEnvSettings::Unicode,
                         CEnvSettings::UnicodeUTF8}) {
        // Written again for each encoding, so every form starts from the same bytes.
        fuzz::put(path, input);
        CEnvSettings s(path, true, encoding);
        ask(s);
        s.reload();
        s.getValue(QStringLiteral("Pattern"), QStringLiteral("ENVSET"));
    }
    // The stop key ends the reading early.
    {
        fuzz::put(path, input);
        CEnvSettings s(path, true, 0, QStringLiteral("SystemKBN"));
        ask(s);
    }
    // Restores the raw input once; from here on the changes add up.
    fuzz::put(path, input);
    writeAndReadBack(path, QStringLiteral("SystemKBN"), QStringLiteral("2"), QStringLiteral("ENVSET"));
    writeAndReadBack(path, QStringLiteral("HanbaiCode"), QStringLiteral("12345"), QStringLiteral("ENVSET"));
    writeAndReadBack(path, QStringLiteral("DaiChoSearch"), QStringLiteral("1"), QStringLiteral("ENVSET"));
    writeAndReadBack(path, QStringLiteral("New"), QStringLiteral("value"), QStringLiteral("FUZZ"));
    writeAndReadBack(path, QStringLiteral("Top"), QStringLiteral("x"), QString());
    {
        CEnvSettings s(path);
        s.setHanbaiCode(QStringLiteral("54321"), false);
        s.setListMode(QStringLiteral("1"), false);
        s.setServerDrive(QStringLiteral("D"), false);
        s.setSystemEnv(3, false);
        // Asked on the same object, so the accessors run on the state the four setters left.
        ask(s);
    }
    // Removed so that the next input in this process does not find the file.
    QFile::remove(path);
    return 0;
}
