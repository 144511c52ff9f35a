#include "ProgramTour.h"
#include "Tour.h"

#include "BackScreens.h"
#include "MboxScreens.h"
#include "ReceptionTables.h"

#include "AppController.h"
#include "InputGrab.h"
#include "LanguageSwitch.h"
#include "ScreenTexts.h"
#include "ScreensDefinition.h"
#include "ShellEnv.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include "SystemProperties.h"

#include "Dialogs.h"
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cstdio>

void putTourFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

namespace {

// A program folder with its settings, message files, a data drive D:, the
// CD drive E: and a source drive F: for the restore. The settings are those
// of the package whose language the programs run in: the domestic package
// for Japanese, the overseas package (its own fonts and enquiry line) for
// every other language.
QString install(const QString& root, const QString& language)
{
    const bool domestic = language == QLatin1String("02");
    const QString prog = root + QStringLiteral("/kaldor/dovo");
    const QString from = QStringLiteral(KALDOR_PROGRAM_DIR) + QStringLiteral("/translations/");
    QDir().mkpath(prog + QStringLiteral("/translations"));
    for (const char* n : {"pelkora_01.ini", "pelkora_02.ini"})
        QFile::copy(from + QLatin1String(n), prog + QStringLiteral("/translations/") + QLatin1String(n));
    // The compiled screen texts of the build (an empty one where it has none).
    for (const char* code : {"01", "02", "03", "04", "05"}) {
        const QString qm = QStringLiteral("pelkora_%1.qm").arg(QLatin1String(code));
        if (!QFile::copy(from + qm, prog + QStringLiteral("/translations/") + qm))
            putTourFile(prog + QStringLiteral("/translations/") + qm, QByteArray());
    }
    putTourFile(prog + QStringLiteral("/VERSION.INI"), "5 20 01\r\n");
    // The receiver box is read from the area-4 entry by the automatic
    // reception, from the set-up area's entry by the manual one.
    const QByteArray receiver = "QZ=\\\\qzbox\\share,D,X,20260101\r\n";
    putTourFile(prog + QStringLiteral("/DOZIRO.INI"),
                "[ENVSET]\r\nScreenLANG=" + language.toLatin1() + (domestic ? "\r\nPkgKBN=0" : "\r\nPkgKBN=1")
                    + "\r\nSystemENV=1\r\nCDAreaVer=" + (domestic ? "04" : "01") + "\r\n[DatasetSA04]\r\n" + receiver
                    + (domestic ? QByteArray() : "[DatasetSA01]\r\n" + receiver));
    putTourFile(prog + QStringLiteral("/drives.ini"),
        (QStringLiteral("[Drives]\nC=%1\nD=%1/ddrive\nE=%1/cdrom\nEType=cdrom\nF=%1/fdrive\n").arg(root)).toUtf8());
    QDir().mkpath(root + (domestic ? QStringLiteral("/ddrive/kaldor/qemdata") : QStringLiteral("/ddrive/VEDAZUV3/qemdata")));
    QDir().mkpath(root + QStringLiteral("/cdrom"));
    QDir().mkpath(root + QStringLiteral("/kaldor/log"));
    // The help texts of the build beside the program folder, where the
    // help display reads them.
    const QString help = QStringLiteral(KALDOR_PROGRAM_DIR) + QStringLiteral("/../help");
    if (QFileInfo::exists(help))
        kaldor::copyTree(help, root + QStringLiteral("/kaldor/help"));
    return prog;
}

using Visit = std::function<bool(const QString&, QWidget*)>;

// The help item of the screens' help menu.
constexpr int kHelpItem = 94;

template <class Factory>
int shoot(const QString& out, const char* program, const QStringList& ids, void (*tables)(), const QString& code,
          const Visit& visit, const QString& suffix, const Reached& reached)
{
    QTemporaryDir tmp;
    const QString root = QFileInfo(tmp.path()).canonicalFilePath();
    const QString prog = install(root, code);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(prog);
    kaldor::setProgramDir(prog);
    SystemProperties::setStartFolderOnly(true);
    CScreensDefinition::deleteInstance();
    tables();
    kaldor::Dialogs::setHandler([](const kaldor::Dialogs::Request&) { return kaldor::Dialogs::Reply(); });
    int failures = 0;
    {
        auto* controller = new AppController<Factory>(QStringLiteral("G91210"));
        auto* language = new CLanguageSwitch(qApp, QStringLiteral("pelkora"), CLanguageSwitch::TranslationsFolderOnly);
        language->set(code);
        ScreenTexts::current().loadAll();
        WindowBase* previous = nullptr;
        for (const QString& id : ids) {
            const bool help = id == QLatin1String("G80400") && previous && previous->getController();
            WindowBase* w = nullptr;
            if (help)
                previous->getController()->menuEvent(kHelpItem);
            else
                previous = w = controller->showScreen(id, 1);
            (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
            QTest::qWait(Tour::quick() ? 50 : 300);
            if (help)
                w = controller->getScreen(id);
            // Every program has a help display: its picture names the program.
            const QString name = id == QLatin1String("G80400") ? id + QLatin1Char('_') + QLatin1String(program) : id;
            const QString file = out + QLatin1Char('/') + name + suffix + QStringLiteral(".png");
            QWidget* window = w ? static_cast<QWidget*>(w->getWindow()) : nullptr;
            if (window && visit) {
                if (!visit(id, window))
                    ++failures;
                continue;
            }
            if (!window || !window->grab().save(file, "PNG")) {
                std::fprintf(stderr, "tour: %s %s was not reached\n", program, qPrintable(id));
                ++failures;
                continue;
            }
            std::printf("%s\n", qPrintable(file));
            if (reached)
                reached(QLatin1String(program), id);
        }
        delete language;
        delete controller;
        ShellEnv::setSettings(nullptr);
    }
    kaldor::Dialogs::clearHandler();
    CScreensDefinition::deleteInstance();
    CScreensDefinition::setTableBuilder(nullptr);
    SystemProperties::setStartFolderOnly(false);
    QDir::setCurrent(previous);
    kaldor::setProgramDir(QString());
    return failures;
}

QStringList chosen(const QStringList& ids, const QStringList& wanted)
{
    QStringList out;
    for (const QString& id : ids)
        if (wanted.isEmpty() || wanted.contains(id))
            out << id;
    return out;
}

} // namespace

int tourReceptionPrograms(const QString& out, const QStringList& wanted, const QString& language,
                          const std::function<bool(const QString& id, QWidget* window)>& visit, const QString& suffix,
                          const Reached& reached)
{
    int failures = 0;
    // The automatic reception runs two seconds after it opens and ends the
    // program: its picture is taken last, long before that.
    const QStringList mbox = chosen({QStringLiteral("G91210"), QStringLiteral("G80400"), QStringLiteral("G91220"),
                                     QStringLiteral("G91200")},
                                    wanted);
    if (!mbox.isEmpty())
        failures += shoot<WindowFactoryQem_mbox>(out, "qem_mbox", mbox, &ReceptionTables::installMbox, language, visit,
                                                 suffix, reached);
    const QStringList back = chosen({QStringLiteral("G91400"), QStringLiteral("G80400")}, wanted);
    if (!back.isEmpty())
        failures += shoot<WindowFactoryQem_back>(out, "qem_back", back, &ReceptionTables::installBack, language, visit,
                                                 suffix, reached);
    return failures;
}
