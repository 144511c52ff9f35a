#include "PrintProgram.h"

#include <QApplication>
#include <QDebug>
#include <QIcon>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTranslator>
#include <exception>

#include "AppSettings.h"
#include "Codec.h"
#include "Dialogs.h"
#include "EnvSettings.h"
#include "FigurePrintJob.h"
#include "HardCopyPrintJob.h"
#include "ListPrintJob.h"
#include "MsgTranslator.h"
#include "Paths.h"
#include "PrintError.h"
#include "PrintGlobals.h"
#include "SystemProperties.h"

namespace {

// The message texts of the run's language.
CMsgTranslator& messages()
{
    static CMsgTranslator translator;
    return translator;
}

QString messageText(const QString& id)
{
    return messages().text(id);
}

// A screen id names a file in "../TEMP/": letters and digits only.
bool isScreenId(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]+$"));
    return pattern.match(text).hasMatch();
}

const char* const kIcon[] = {
    "16 16 5 1",
    ". c None",
    "# c #000000",
    "g c #808080",
    "w c #FFFFFF",
    "r c #FF0000",
    "....########....",
    "....#wwwwww#....",
    "....#w####w#....",
    "....#wwwwww#....",
    "....#w####w#....",
    ".##############.",
    "#gggggggggggggg#",
    "#gggggggggggrrg#",
    "#gggggggggggggg#",
    "#gggggggggggggg#",
    "################",
    "#gg#wwwwwwww#gg#",
    "####w######w####",
    "....wwwwwwww....",
    "....w######w....",
    "....wwwwwwww....",
};

} // namespace

QPixmap printJobIcon()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QPixmap();
    return QPixmap(kIcon);
}

void readPrintSettings()
{
    CEnvSettings& settings = appSettings();
    g_qsScreenLang = settings.getValue(QStringLiteral("ScreenLANG"), QStringLiteral("ENVSET"));
    g_bDirectPrint = settings.getValue(QStringLiteral("PrtMode"), QStringLiteral("ENVSET")) == QLatin1String("0");
    if (settings.getValue(QStringLiteral("debug"), QStringLiteral("ENVSET")) != QLatin1String("1"))
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
}

std::unique_ptr<PrintJob> createPrintJob(const QStringList& arguments)
{
    const QString mode = arguments.value(1);
    if (arguments.size() < 2 || mode.size() > 1 || (mode != QLatin1String("3") && arguments.size() < 3))
        throw Error(PrnBadArguments, QStringLiteral("MBPrint04"));
    const QString screenId = arguments.value(2);
    g_bResultList = mode == QLatin1String("1") && arguments.size() >= 3
        && screenId.left(6) == QLatin1String("G50100");

    const QChar kind = mode.isEmpty() ? QChar() : mode.at(0);
    if (kind == QLatin1Char('3'))
        return std::make_unique<HardCopyPrintJob>();
    if (kind != QLatin1Char('1') && kind != QLatin1Char('2'))
        throw Error(PrnBadMode, QStringLiteral("MBPrint02"));
    if (!isScreenId(screenId))
        throw Error(PrnBadArguments, QStringLiteral("MBPrint04"));
    if (kind == QLatin1Char('1'))
        return std::make_unique<ListPrintJob>(screenId);
    return std::make_unique<FigurePrintJob>(screenId);
}

QString printErrorText(const Error& error, QString* messageId)
{
    const QString id = error.code == PrnNoPrinter ? QStringLiteral("MBPrint08") : QStringLiteral("MBPrint12");
    if (messageId)
        *messageId = id;
    return QStringLiteral("<b>code</b>=%1<br>").arg(error.code) + messageText(id);
}

void PrintErrorBox(const Error* error)
{
    QString id = QStringLiteral("MBPrint02");
    QString text;
    if (error) {
        qDebug().noquote() << "print error" << error->code << error->detail;
        text = printErrorText(*error, &id);
    } else {
        text = messageText(id);
    }
    kaldor::Dialogs::critical(nullptr, id, SystemProperties::getApplicationTitle(), text);
}

int runPrintProgram(const QStringList& arguments)
{
    try {
        readPrintSettings();
        const QString language = g_qsScreenLang.isEmpty() ? QStringLiteral("02") : g_qsScreenLang;
        if (language == QLatin1String("02"))
            kaldor::setFileCodec("Shift-JIS");
        messages().load(language);
        // The program's translation (the application title of the box).
        static QTranslator translation;
        if (translation.load(QStringLiteral("pelkora_") + language, kaldor::resolvePath(QStringLiteral("translations"))))
            QCoreApplication::installTranslator(&translation);
        QApplication::setWindowIcon(QIcon(printJobIcon()));

        std::unique_ptr<PrintJob> job = createPrintJob(arguments);
        job->open();
        job->run();
        job->close();
        return 0;
    } catch (const Error& error) {
        PrintErrorBox(&error);
    } catch (const std::exception& e) {
        qDebug() << "print failure" << e.what();
        PrintErrorBox(nullptr);
    } catch (...) {
        PrintErrorBox(nullptr);
    }
    return 1;
}
