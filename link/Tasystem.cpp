/*
 * Exchanges files with the dealer programs in both directions. At start, firstScreen reads and
 * removes the vehicle file that fits the start mode, puts its values into CommonData and names the
 * screen to open. Later the write methods turn the link lists of CommonData into files, so those
 * lists must be filled before a call. Failures in the fixed link files are thrown as
 * QEM_Exception, while the pattern export reports its own to the screen and returns false.
 */
#include "Tasystem.h"

#include "LinkRecords.h"

#include "ProgramRunner.h"
#include "ShellEnv.h"
#include "WindowBaseController.h"

#include "CommonData.h"
#include "EnvSettings.h"
#include "MiscUtil.h"
#include "PatternFile.h"
#include "QemException.h"

#include "Clock.h"
#include "Codec.h"
#include "FileGroup.h"
#include "FileWrite.h"
#include "Paths.h"
#include "Runner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kSource = QStringLiteral("link/Tasystem.cpp");
// A vehicle file of a dealer system is one short line; nothing past this is read.
constexpr qint64 kMaxLinkFileBytes = 64 * 1024;

// Never returns, so callers need no else after it. The line is the caller's own, and the path is
// passed unresolved, as the caller wrote it.
[[noreturn]] void fail(int code, int line, const QString& path)
{
    throw QEM_Exception(code, line, kSource, path);
}

// Replaces the file with the encoded text, whole: a dealer program that
// reads it meanwhile sees the old file or the new one. 5023 when it cannot
// be made, 5012 when it could not be written to the end.
void writeLinkFile(const QString& path, const QString& text)
{
    const QString resolved = kaldor::resolvePath(path);
    QDir().mkpath(QFileInfo(resolved).absolutePath());
    kaldor::FileReplacement file(resolved);
    if (file.fd() < 0)
        fail(5023, __LINE__, path);
    // The commit is tried only after the whole text was accepted, so a partly written file does
    // not take the old one's place.
    if (!file.write(kaldor::encode8(text)) || !file.commit())
        fail(5012, __LINE__, path);
}

// One line of the link log in ../log/: what the link unit started.
void logStart(const QString& text)
{
    // The text is an argument and not the format, so a percent sign in a pattern or program name
    // is printed as it is.
    qWarning("%s", qPrintable(text));
    QFile log(kaldor::resolvePath(QStringLiteral("../log/link.log")));
    QDir().mkpath(QFileInfo(log.fileName()).absolutePath());
    // The log is a side record: when it cannot be opened, the start goes on without an error.
    if (log.open(QIODevice::Append))
        log.write(kaldor::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss ")).toUtf8() + text.toUtf8() + "\r\n");
}

// The initialiser is there for its side effect: it registers the hooks during static
// initialisation, with no call needed from elsewhere.
const bool g_hooksInstalled = Tasystem::installLinkHooks();

} // namespace

Tasystem::Tasystem(WindowBaseController* screen) : m_screen(screen) {}

Tasystem::~Tasystem() = default;

bool Tasystem::installLinkHooks()
{
    // Creation and deletion are given as a pair so that new and delete both stay in this unit. The
    // controller passed in becomes the screen of the new object.
    WindowBaseController::setLinkHooks([](WindowBaseController* c) { return new Tasystem(c); },
                                       [](Tasystem* t) { delete t; });
    return true;
}

void Tasystem::report(const QString& messageId, const QString& arg)
{
    // Without a screen, this debug output is the only trace of the message.
    qWarning("%s %s", qPrintable(messageId), qPrintable(arg));
    if (m_screen)
        m_screen->showMessage(messageId, arg);
}

// ---- first screen ------------------------------------------------------------------

QString Tasystem::firstScreen()
{
    // An empty result, for a normal start or an unknown mode, means that no dealer system chose a
    // screen.
    const int mode = MiscUtil::getStartMode();
    qDebug("実行モード:%d", mode);
    switch (mode) {
    case MiscUtil::StartFromKp58:
        qDebug("JQ処理開始");
        return readSyaryo();
    case MiscUtil::StartOverseas:
        qDebug("海外処理開始");
        return readRenkei();
    case MiscUtil::StartNormal:
        qDebug("通常処理開始");
        return QString();
    default:
        return QString();
    }
}

QString Tasystem::readSyaryo()
{
    const QString name = QStringLiteral("../WORK/SYARYO.DAT");
    QFile file(kaldor::resolvePath(name));
    // A file that is absent or cannot be opened is no error here, and the start goes on to G10100.
    // readRenkei is stricter: there a file that exists but cannot be opened raises 5023.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("G10100");
    const QByteArray head = file.read(kMaxLinkFileBytes);
    // Closed and removed before the content is judged, so a bad file fails once and does not come
    // up again at the next start.
    file.close();
    file.remove();   // consumed, whatever it holds
    if (head.isEmpty())
        fail(5026, __LINE__, name);
    const linkfiles::Kp58Vehicle v = linkfiles::parseSyaryo(head);
    if (!v.lookUp)
        return QStringLiteral("G10100");

    CommonData* data = CommonData::instance();
    data->linkModelCodes << v.modelCode;
    // The values are appended, so this is the first code in the list, which is the new one only if
    // the list was empty before.
    data->linkFirstModelCode = data->linkModelCodes.first();
    data->linkFrameNos << v.frameNo;
    data->linkYearMonths << v.yearMonth;
    data->linkColorCodes << v.colourCode;
    data->linkTrimCodes << v.trimCode;
    // The vehicle input takes its search input from its own link lines.
    data->linkModelCodeLines << v.modelCode;
    data->linkFrameSerialLines << v.frameNo;
    data->linkRegistrationLines << v.yearMonth;
    data->linkColourLines << v.colourCode;
    data->linkTrimLines << v.trimCode;
    // Set last, when both sets of lines are complete.
    data->linkDataPending = true;
    return QStringLiteral("G30100");
}

QString Tasystem::readRenkei()
{
    const QString name = QStringLiteral("../WORK/RENKEI.FIL");
    QFile file(kaldor::resolvePath(name));
    if (!file.exists()) {
        qDebug("連携ファイルなし");
        return QStringLiteral("G10100");
    }
    qDebug("連携ファイル発見");
    if (!file.open(QIODevice::ReadOnly))
        fail(5023, __LINE__, name);
    const QByteArray head = file.read(kMaxLinkFileBytes);
    file.close();
    file.remove();
    const linkfiles::OverseasCall call = linkfiles::parseRenkei(kaldor::decode8(linkfiles::firstLine(head, kMaxLinkFileBytes)));

    CommonData* data = CommonData::instance();
    // Stored before the test, so the kind is kept in CommonData even when the call leads to
    // G10100.
    data->linkCallKind = call.kind;
    if (call.kind != QLatin1String("1") && call.kind != QLatin1String("3"))
        return QStringLiteral("G10100");

    // The two arrays are matched by position with the fields of the call, so their order must not
    // change. A call with three fields fills VIN, model code and frame number in both sets and
    // leaves the other lists alone.
    QStringList* lists[] = {&data->linkVins, &data->linkModelCodes, &data->linkFrameNos,
                            &data->linkYearMonths, &data->linkColorCodes, &data->linkTrimCodes};
    QStringList* inputLines[] = {&data->linkDesignationLines, &data->linkModelCodeLines, &data->linkFrameSerialLines,
                                 &data->linkRegistrationLines, &data->linkColourLines, &data->linkTrimLines};
    for (int i = 0; i < call.vehicleFields.size() && i < 6; ++i) {
        *lists[i] << call.vehicleFields.at(i);
        *inputLines[i] << call.vehicleFields.at(i);
    }
    data->linkPartNameCodes << call.partNameCodes;
    data->linkQuantities << call.quantities;
    data->linkPartNameLines << call.partNameCodes;
    data->linkPartQuantityLines << call.quantities;
    data->linkDataPending = true;
    return QStringLiteral("G30101");
}

// ---- files for the dealer programs -------------------------------------------------------

void Tasystem::writeHonyakuFile(const QString& screenId)
{
    // G10100 gets special treatment: after a kp58 start it writes an empty file, and in other
    // modes it neither writes nor ends the program.
    const bool forMenu = screenId == QLatin1String("G10100");
    if (MiscUtil::getStartMode() != MiscUtil::StartFromKp58 && forMenu)
        return;
    writeLinkFile(QStringLiteral("../WORK/HONYAKU.DAT"),
                  forMenu ? QString() : linkfiles::honyakuText(*CommonData::instance()));
    // Reached only once the file is in place, since a failed write throws. It asks the event loop
    // to end; the caller's remaining code still runs.
    QCoreApplication::exit(0);
}

// The records of INTFACE.FIL, written to the debug channel as they go out.
static QString intfaceFileText(const QString& requestKind)
{
    const QString text = linkfiles::intfaceText(*CommonData::instance(), requestKind);
    qDebug("[WEX連携]書き込み行=%s", qPrintable(text));
    return text;
}

void Tasystem::writeIntfaceFile(const QString& requestKind)
{
    writeLinkFile(QStringLiteral("../WORK/INTFACE.FIL"), intfaceFileText(requestKind));
}

void Tasystem::writeLinkFiles(const QString& screenId)
{
    bool remarks = true;
    // These three screens send no remarks, whatever the setup file says.
    for (const char* id : {"G60400", "G70500", "G70600"})
        if (screenId == QLatin1String(id))
            remarks = false;
    QFile setup(kaldor::resolvePath(QStringLiteral("../SETFIL/SETUP.FIL")));
    if (remarks && setup.open(QIODevice::ReadOnly)) {
        // 669 bytes reach just as far as offset 668. A '0' there turns the remarks off; any other
        // value, a shorter file or a missing one leaves them on.
        const QByteArray b = setup.read(669);
        if (b.size() >= 669 && b.at(668) == '0')
            remarks = false;
    }
    if (!remarks) {
        writeIntfaceFile();
        return;
    }
    // The ordering program reads the two as one hand-over: they replace the
    // old pair together, or the old pair stays.
    const QString text = intfaceFileText(QString());
    const QString fil = QStringLiteral("../WORK/INTFACE.FIL"), rmk = QStringLiteral("../WORK/INTFACE.RMK");
    QDir().mkpath(QFileInfo(kaldor::resolvePath(fil)).absolutePath());
    kaldor::FileGroupReplacement files;
    files.add(kaldor::resolvePath(fil), kaldor::encode8(text));
    files.add(kaldor::resolvePath(rmk), kaldor::encode8(linkfiles::remarksText(*CommonData::instance())));
    if (!files.commit()) {
        qWarning("%s", qPrintable(files.errorText()));
        // The group names the resolved path that failed; it is mapped back to the relative one so
        // that the exception reads like those of writeLinkFile, with the same two codes.
        const QString failed = files.failedTarget() == kaldor::resolvePath(fil) ? fil : rmk;
        fail(files.failedStep() == QLatin1String("create") ? 5023 : 5012, __LINE__, failed);
    }
}

void Tasystem::writeBupkgFile()
{
    // The date is passed in, so the text depends only on its arguments.
    writeLinkFile(QStringLiteral("../rendou/BUPKG.FIL"), linkfiles::bupkgText(*CommonData::instance(), kaldor::today()));
}

// ---- pattern export ----------------------------------------------------------------------

bool Tasystem::exportByPattern()
{
    const QString name = m_screen ? m_screen->getValue(QStringLiteral("Pattern"), QStringLiteral("ENVSET"))
                                  : ShellEnv::value(QStringLiteral("Pattern"), QStringLiteral("ENVSET"));
    if (name.isEmpty())
        return true;   // no active pattern: nothing to write or start
    // The name becomes part of a file path below, so it is checked before it is used there.
    if (!linkfiles::isPlainPatternName(name)) {
        report(QStringLiteral("ME910212"), name);
        return false;
    }
    const std::unique_ptr<CEnvSettings> settings = patternfile::open(QStringLiteral("../SAVE/") + name + QStringLiteral(".pat"));
    linkfiles::Pattern pattern;
    QString badItem;
    if (!linkfiles::readPattern(*settings, &pattern, &badItem)) {
        report(QStringLiteral("ME910213"), name + QLatin1Char(' ') + badItem);
        return false;
    }

    // A pattern without a folder writes no file but can still start its program further down.
    if (!pattern.dir.isEmpty()) {
        // The dealer's program reads the file in the screen language's set:
        // Shift-JIS (the file codec) with Japanese screens or none set, on
        // the overseas package the Western set with any other language. The
        // pattern's separator and a memo character that set cannot hold are
        // named before the file is written.
        const QString language = ShellEnv::value(QStringLiteral("ScreenLANG"), QStringLiteral("ENVSET"));
        const QByteArray codec = ShellEnv::isDomesticPackage() || language.isEmpty() || language == QLatin1String("02")
                                     ? kaldor::fileCodecName()
                                     : QByteArrayLiteral("ISO-8859-1");
        // True only for a "はい". Without a screen nobody can answer, so a character that would be
        // lost stops the export.
        const auto writeAnyway = [this](const char* id, const QString& lost) {
            return m_screen
                   && m_screen->showMessageBox(m_screen->getScreenTitle(), QLatin1String(id),
                                               QCoreApplication::translate("G50100", "はい"),
                                               QCoreApplication::translate("G50100", "いいえ"), QString(), 0, lost)
                          == 0;
        };
        // The separator matters only in the token form; in other forms the empty string skips the
        // question.
        const QString token = pattern.tokenForm() ? kaldor::firstLostCharacter(pattern.token, codec, codec) : QString();
        if (!token.isEmpty() && !writeAnyway("MB910215", token))
            return false;
        // The user is asked once, about the first memo with a character that would be lost. After
        // a "はい" the break leaves the later memos unasked.
        for (const QString& memo : CommonData::instance()->linkMemos) {
            const QString lost = kaldor::firstLostCharacter(memo, codec, codec);
            if (lost.isEmpty())
                continue;
            if (!writeAnyway("MB910214", lost))
                return false;
            break;
        }
        const QString path = pattern.exportPath();
        const QByteArray bytes = kaldor::encodeAs(codec, linkfiles::patternExportText(*CommonData::instance(), pattern));
        // Returns before the program start below, so the program is not run on an export that
        // failed.
        if (!kaldor::replaceFile(kaldor::resolvePath(path), bytes)) {
            report(QStringLiteral("ME910210"), path);
            return false;
        }
    }
    if (!pattern.programName.isEmpty()) {
        logStart(QStringLiteral("pattern %1: start %2").arg(name, pattern.programName));
        // The program name is the program itself, never split into arguments.
        if (m_screen) {
            m_screen->runProgram(ProgramRequest(QStringLiteral("%1"), ProgramRequest::StartAndGoOn, {pattern.programName}));
        } else {
            // Without a screen the program is started detached. A failed start is only logged, and
            // the export still counts as done because its file is already written.
            const kaldor::RunResult r = kaldor::runProgram(pattern.programName, {}, kaldor::RunMode::Detached);
            if (!r.started)
                qWarning("%s", qPrintable(r.error));
        }
    }
    return true;
}
