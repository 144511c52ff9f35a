/*
 * Chooses family and point size for each kind of text from two cached answers, the package and the
 * screen size. The Windows family names are turned into installed ones through the toolkit's
 * substitute lists and its list of fonts. That list is costly to build, so two threads can prepare
 * it ahead: the first loads the font configuration, the second fills the list after the first has
 * been joined. The program calls loadConfigurationAhead() early, loadDatabaseAhead() once the
 * application object exists, and the first family look-up waits for the rest.
 */
#include "Fonts.h"

#include "ShellEnv.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <thread>

namespace {
// -1 means not asked yet, 0 no and 1 yes; reset() puts both back to -1.
int g_small = -1;     // -1 not computed
int g_domestic = -1;
bool g_substitutes = false;

const QString kGothic = QStringLiteral("ＭＳ ゴシック");
const QString kPGothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString kMincho = QStringLiteral("ＭＳ 明朝");
const QString kPMincho = QStringLiteral("ＭＳ Ｐ明朝");

// The thread that loads the font configuration and the one that fills the
// toolkit's font list; joined at the latest when the program ends.
struct ConfigurationLoad {
    std::thread thread;
    std::thread database;
    // Destroying a std::thread that is still joinable terminates the process, so both are joined
    // here if no wait function did it before.
    ~ConfigurationLoad()
    {
        if (thread.joinable())
            thread.join();
        if (database.joinable())
            database.join();
    }
};
ConfigurationLoad g_configurationLoad;
} // namespace

void Fonts::loadConfigurationAhead()
{
    // A joinable thread means a load is under way or not yet collected; assigning over it would
    // terminate the process.
    if (g_configurationLoad.thread.joinable())
        return;
    g_configurationLoad.thread = std::thread([] { FcInit(); });
}

void Fonts::waitForConfiguration()
{
    if (g_configurationLoad.thread.joinable())
        g_configurationLoad.thread.join();
}

void Fonts::loadDatabaseAhead()
{
    if (g_configurationLoad.database.joinable() || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // The configuration must be complete before the toolkit reads it, otherwise both threads would
    // load it.
    waitForConfiguration();
    // The toolkit's font functions may be called from any thread; a
    // question of the main thread meanwhile waits for the list.
    g_configurationLoad.database = std::thread([] { QFontDatabase::families(); });
}

void Fonts::waitForDatabase()
{
    if (g_configurationLoad.database.joinable())
        g_configurationLoad.database.join();
}

void Fonts::installSubstitutes()
{
    if (g_substitutes)
        return;
    g_substitutes = true;
    // The order within each list is the order of preference, since installedFamily() takes the
    // first name that is installed.
    const QStringList mono = {QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Noto Sans Mono CJK SC"),
                              QStringLiteral("DejaVu Sans Mono")};
    const QStringList gothic = {QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans CJK SC"),
                                QStringLiteral("DejaVu Sans")};
    const QStringList mincho = {QStringLiteral("Noto Serif CJK JP"), QStringLiteral("Noto Serif CJK SC"),
                                QStringLiteral("DejaVu Serif")};
    QFont::insertSubstitutions(kGothic, mono);
    QFont::insertSubstitutions(QStringLiteral("MS Gothic"), mono);
    QFont::insertSubstitutions(kPGothic, gothic);
    QFont::insertSubstitutions(kMincho, mincho);
    QFont::insertSubstitutions(kPMincho, mincho);
    QFont::insertSubstitutions(QStringLiteral("Courier New"),
                               {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"),
                                QStringLiteral("Noto Sans Mono CJK JP")});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                                QStringLiteral("Noto Sans CJK JP")});
}

void Fonts::applyApplicationFamily()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    QFont f = QApplication::font();
    const QString family = installedFamily(defaultFamily());
    // Setting the application font sends a font change to the widgets, so it is skipped when the
    // family is already right.
    if (f.family() == family)
        return;
    f.setFamily(family);
    QApplication::setFont(f);
}

bool Fonts::isSmallScreen()
{
    if (g_small < 0) {
        // Without a GUI application or screen this size stands in and counts as not small. The
        // answer is kept, so asking too early fixes it until reset(). A 1280x720 screen is small
        // because 720 is below 768.
        QRect g(0, 0, 1024, 768);
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::primaryScreen())
            g = QGuiApplication::primaryScreen()->geometry();
        // Width and height as last minus first coordinate plus one.
        const int w = g.right() - g.left() + 1;
        const int h = g.bottom() - g.top() + 1;
        g_small = (w < 1024 || h < 768) ? 1 : 0;
    }
    return g_small == 1;
}

bool Fonts::isDomestic()
{
    if (g_domestic < 0)
        g_domestic = ShellEnv::isDomesticPackage() ? 1 : 0;
    return g_domestic == 1;
}

void Fonts::reset()
{
    g_small = -1;
    g_domestic = -1;
}

QString Fonts::defaultFamily() { return isDomestic() ? kGothic : QStringLiteral("Arial"); }

QString Fonts::fixedFamily() { return isDomestic() ? kGothic : QStringLiteral("Courier New"); }

QString Fonts::installedFamily(const QString& family)
{
    // Neither this table nor its use is locked, so the function belongs on one thread.
    static QHash<QString, QString> known;   // the installed fonts do not change during a run
    const auto found = known.constFind(family);
    if (found != known.constEnd())
        return *found;
    // Both steps come before the first question: the substitutes must be registered to be found
    // below, and the list is complete once the database thread is joined.
    installSubstitutes();
    waitForDatabase();
    // The installed families by their names in lower case (the toolkit
    // keeps the substitutes so), with the names as the fonts spell them.
    static const QHash<QString, QString> spelled = [] {
        QHash<QString, QString> names;
        const QStringList families = QFontDatabase::families();
        for (const QString& f : families)
            names.insert(f.toLower(), f);
        return names;
    }();
    QString installed = family;
    // For "MS Gothic" on a system that has only "Noto Sans Mono CJK SC" of its substitutes, the JP
    // name is passed over, the SC name matches in lower case, and its installed spelling is
    // returned.
    if (!spelled.contains(family.toLower())) {
        const QStringList substitutes = QFont::substitutes(family);
        for (const QString& s : substitutes) {
            const auto name = spelled.constFind(s.toLower());
            if (name != spelled.constEnd()) {
                installed = *name;
                break;
            }
        }
    }
    // A name with no installed substitute is remembered as well, so the search is not repeated for
    // it.
    known.insert(family, installed);
    return installed;
}

// Sizes are in points, and the small one applies when isSmallScreen() is true. The family is
// resolved here, so the font carries an installed name wherever one was found.
QFont Fonts::make(const QString& family, int normalSize, int smallSize)
{
    QFont f(installedFamily(family), isSmallScreen() ? smallSize : normalSize, QFont::Normal, false);
    return f;
}

QFont Fonts::defaultFont()
{
    return isDomestic() ? make(defaultFamily(), 12, 8) : make(defaultFamily(), 9, 7);
}

// Weight, slant and other attributes of the widget's font survive; a null widget gives the plain
// default font.
QFont Fonts::defaultFont(const QWidget* widget)
{
    if (!widget)
        return defaultFont();
    QFont f = widget->font();
    const QFont d = defaultFont();
    f.setFamily(d.family());
    f.setPointSize(d.pointSize());
    return f;
}

// Unlike the other fonts of the set it uses the fixed family, which differs from the default one
// only overseas: "Courier New" at 10 points, or 8 on a small screen, instead of "Arial".
QFont Fonts::listFont() { return isDomestic() ? make(fixedFamily(), 12, 8) : make(fixedFamily(), 10, 8); }

QFont Fonts::keyFont() { return isDomestic() ? make(defaultFamily(), 8, 6) : make(defaultFamily(), 9, 7); }

QFont Fonts::labelFont() { return isDomestic() ? make(defaultFamily(), 12, 9) : make(defaultFamily(), 9, 7); }

QFont Fonts::messageFont() { return isDomestic() ? make(defaultFamily(), 14, 10) : make(defaultFamily(), 11, 9); }

QFont Fonts::buttonFont() { return isDomestic() ? make(defaultFamily(), 12, 8) : make(defaultFamily(), 9, 7); }
