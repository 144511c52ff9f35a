/*
 * Selects the program's language. The constructor checks that the compiled translations exist,
 * registers the object in g_switch and gives CMessages the lookup function, so message requests
 * reach translate() of the registered switch. No language is loaded until set() is called. set()
 * depends on its order: it settles the code, converts newer ini files, sets the codec and installs
 * the translators, and after these it rebuilds the screen definitions and loads the message texts.
 */
#include "LanguageSwitch.h"

#include "LanguageFileConverter.h"

#include "Clock.h"
#include "Codec.h"
#include "MiscUtil.h"
#include "MsgTranslator.h"
#include "Paths.h"
#include "ScreensDefinition.h"
#include "ShellEnv.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTranslator>

#include <cstdlib>

namespace {

CLanguageSwitch* g_switch = nullptr;

const char kFolder[] = "translations";
const char kSecondFolder[] = "C:/KALDOR/DOVO/TRANSLATIONS/";

QString folder() { return kaldor::resolvePath(QString::fromLatin1(kFolder)); }

// One line in the program's language log, "../log/language.log".
void writeLanguageLog(const QString& text)
{
    // The warning goes out before the file is tried, so the text is still reported when the log
    // cannot be opened.
    qWarning("CLanguageSwitch::set : %s", qPrintable(text));
    QFile log(kaldor::resolvePath(QStringLiteral("../log/language.log")));
    QDir().mkpath(QFileInfo(log.fileName()).absolutePath());
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    log.write((kaldor::now().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss ")) + QCoreApplication::applicationName()
               + QLatin1Char(' ') + text + QStringLiteral("\r\n"))
                  .toUtf8());
}

QString inFolder(const QString& name)
{
    return kaldor::resolvePath(QString::fromLatin1(kFolder) + QLatin1Char('/') + name);
}

// A plain function, since its address is what CMessages is given; it finds the object through
// g_switch and yields an empty text when no switch exists.
QString lookup(const QString& msgId) { return g_switch ? g_switch->translate(msgId) : QString(); }

} // namespace

CLanguageSwitch::CLanguageSwitch(QApplication* application, const QString& baseName, CheckPlaces places)
    : m_application(application), m_baseName(baseName), m_qtTranslator(new QTranslator),
      m_appTranslator(new QTranslator), m_messages(new CMsgTranslator), m_places(places)
{
    g_switch = this;
    CMessages::setLanguageSwitch(&lookup);
    checkTranslationFiles();
}

CLanguageSwitch::~CLanguageSwitch()
{
    // A switch made later takes over the registration. An older one destroyed after that must
    // leave it in place, hence the comparison.
    if (g_switch == this) {
        g_switch = nullptr;
        CMessages::setLanguageSwitch(nullptr);
    }
    delete m_messages;
    // QTranslator's destructor also takes the object out of the application, so no installed
    // translator is left dangling.
    delete m_appTranslator;
    delete m_qtTranslator;
}

CLanguageSwitch* CLanguageSwitch::instance() { return g_switch; }

QString CLanguageSwitch::fileName(const QString& code) const { return m_baseName + QLatin1Char('_') + code; }

QString CLanguageSwitch::translate(const QString& msgId) const { return m_messages->text(msgId); }

QString CLanguageSwitch::codecName(const QString& code)
{
    if (code == QLatin1String("02"))
        return QStringLiteral("Shift-JIS");
    static const QStringList known = {QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("04"),
                                      QStringLiteral("05")};
    // The list serves just this debug message: known and unknown codes alike give the empty name,
    // at which set() leaves the file codec unchanged.
    if (!known.contains(code))
        qDebug("CLanguageSwitch:set : unknown language : %s", qPrintable(code));
    return QString();
}

QString CLanguageSwitch::clerkTextCodecName(bool domesticPackage)
{
    return domesticPackage ? QStringLiteral("Shift-JIS") : QStringLiteral("ISO-8859-1");
}

QString CLanguageSwitch::missingTranslation() const
{
    // The first gap ends the search. With base name "pelkora", TwoPlaces and "03" absent from both
    // folders, "01" and "02" are passed over and the result is
    // "C:/KALDOR/DOVO/TRANSLATIONS/pelkora_03".
    for (const char* code : {"01", "02", "03", "04", "05"}) {
        const QString name = fileName(QString::fromLatin1(code));
        if (QFileInfo::exists(inFolder(name + QStringLiteral(".qm"))))
            continue;
        if (m_places == TranslationsFolderOnly)
            return QString::fromLatin1(kFolder) + QLatin1Char('/') + name + QStringLiteral(".qm");
        const QString second = QString::fromLatin1(kSecondFolder) + name;
        if (QFileInfo::exists(kaldor::resolvePath(second + QStringLiteral(".qm"))))
            continue;
        return second;
    }
    return QString();
}

void CLanguageSwitch::checkTranslationFiles()
{
    const QString missing = missingTranslation();
    if (missing.isEmpty())
        return;
    const QString text = m_places == TranslationsFolderOnly ? QStringLiteral("File %1 not found. Aborting.")
                                                            : QStringLiteral("File %1 not found. Aborting . ");
    MiscUtil::messageBox(QMessageBox::Critical, QStringLiteral("Error"), text.arg(missing));
    // exit() does not unwind the stack, so destructors of the caller's local objects do not run.
    std::exit(1);
}

bool CLanguageSwitch::iniLanguageFileChanged(const QString& code) const
{
    const QFileInfo trans(inFolder(QStringLiteral("trans") + code + QStringLiteral(".ini")));
    const QFileInfo source(inFolder(QStringLiteral("src") + code + QStringLiteral("-sjis.ini")));
    const QFileInfo qm(inFolder(fileName(code) + QStringLiteral(".qm")));
    if (!trans.exists() || !source.exists() || !qm.exists())
        return false;
    const QDateTime compiled = qm.lastModified();
    // Strictly later: an ini file with the same time stamp as the .qm counts as compiled. With a
    // .qm of 10:00:00, a trans file of 10:00:05 asks for a conversion.
    return trans.lastModified() > compiled || source.lastModified() > compiled;
}

bool CLanguageSwitch::convertIniLanguageFile(const QString& code)
{
    if (!iniLanguageFileChanged(code))
        return false;
    qDebug("converting .ini language file");
    Ini2TsConverter converter(inFolder(QStringLiteral("src") + code + QStringLiteral("-sjis.ini")), "UTF-8",
                              inFolder(QStringLiteral("trans") + code + QStringLiteral(".ini")), "UTF-8");
    // A translation that cannot be compiled whole or written leaves the
    // previous one in place (it is tried again at the next start).
    if (!converter.writeTs(inFolder(QStringLiteral("pelkora_") + code + QStringLiteral(".ts"))))
        writeLanguageLog(QStringLiteral("%1.qm could not be compiled anew from trans%2.ini and src%2-sjis.ini; the "
                                        "previous translation is used")
                             .arg(fileName(code), code));
    return false;
}

bool CLanguageSwitch::loadable(const QString& code) const
{
    // The load is tried on a throwaway translator, so the installed ones stay untouched.
    // QTranslator::load also tries names shortened at "_" and ".", so a file named after the base
    // name alone can satisfy it.
    QTranslator probe;
    return probe.load(fileName(code), folder());
}

void CLanguageSwitch::set(const QString& requested)
{
    // A language whose files cannot be loaded (left by an earlier version,
    // brought in by a reflect) would show bare message ids: the package's
    // own language is taken instead, and the log says so.
    QString code = requested;
    if (!loadable(requested)) {
        code = ShellEnv::isDomesticPackage() ? QStringLiteral("02") : QStringLiteral("01");
        writeLanguageLog(QStringLiteral("ScreenLANG=%1: %2 cannot be loaded; the screens are shown in %3")
                             .arg(requested, fileName(requested), code));
    }
    // Comes before the program's translator is loaded below, so that a freshly compiled .qm is the
    // one read.
    convertIniLanguageFile(code);

    const QString codec = codecName(code);
    if (!codec.isEmpty())
        kaldor::setFileCodec(codec.toLatin1());

    const QString dir = folder();
    if (code != QLatin1String("01")) {
        if (!m_qtTranslator->load(QStringLiteral("qt_") + code, dir))
            qDebug("CLanguageSwitch::set : qt_%s file not found in directory %s", qPrintable(code), kFolder);
        // Removing first keeps the translator from standing in the application's list twice when
        // set() is called again.
        QCoreApplication::removeTranslator(m_qtTranslator);
        QCoreApplication::installTranslator(m_qtTranslator);
    }

    QCoreApplication::removeTranslator(m_appTranslator);
    delete m_appTranslator;
    m_appTranslator = new QTranslator;
    if (!m_appTranslator->load(fileName(code), dir))
        qDebug("CLanguageSwitch::set : %s file not found in directory %s", qPrintable(fileName(code)), kFolder);
    // Installed after Qt's translator because Qt asks the latest installed one first; the
    // program's own texts thus win.
    QCoreApplication::installTranslator(m_appTranslator);

    // Rebuilt once the translators are in place, so that loadAll() meets the new language.
    // Pointers to the old instance are invalid afterwards; when none exists, none is made here.
    if (CScreensDefinition::exists()) {
        CScreensDefinition::deleteInstance();
        CScreensDefinition::instance()->loadAll();
    }
    m_messages->load(code);
    m_language = code;
    Q_UNUSED(m_application);
}
