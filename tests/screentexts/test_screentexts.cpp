// The screens in English: every step of the tour walked with the screen
// language 01 (the overseas package as it is delivered, the domestic one
// switched to 01 for its own screens), the reception and restore programs
// too; no fixed text that a clerk sees, on the screen or in a message box,
// may still hold Japanese. The same walk in Japanese (02) shows no English
// text of the translation. Texts that come from the catalogue data or the
// clerk's input are known by their widget. And the compiled translations of the build give every text the
// forms and the code hand to the translation: the Japanese one (02)
// unchanged, the English one (01) translated. The walks in both languages
// also look at each package's screens in its own language: every text
// whole in height and width as the program draws it, no widget cut or
// over another (../common/LayoutCheck.h).
#include "../common/LayoutCheck.h"

#include "InstallTour.h"
#include "ProgramTour.h"
#include "Tour.h"

#include "TextGather.h"

#include "AppStyle.h"
#include "Fonts.h"
#include "Codec.h"
#include "ScreenTables.h"
#include "InputGrab.h"
#include "MenuBar.h"
#include "ScreenTexts.h"
#include "PelApplication.h"
#include "ProgramLook.h"
#include "Qt3Table.h"
#include "Table2.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTest>
#include <QSet>
#include <QTranslator>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

using Area = DemoScreens::Area;

// Widgets that show the catalogue's data or what the clerk typed, by
// screen ("*": any) and object name: their texts are the data's own.
struct DataWidget {
    const char* screen;
    const char* name;
};
const DataWidget kDataWidgets[] = {
    {"*", "SoftKeyDlg"}, // the kana keys of the soft keyboard
    // the vehicle's model name
    {"G30100", "LB030_NOBG"}, {"G40100", "LB004_NOBG"}, {"G80200", "LB024_NOBG"}, {"G50100", "LB021_NOBG"},
    // names of figures and sections of the catalogue
    {"G30300", "textLabel2"}, {"G30400", "label2"}, {"G30400", "Label3_NODC"}, {"G30401", "label2"},
    {"G30401", "Label3_NODC"}, {"G30500", "label1"},
    {"G30500", "LB0040_NOBG"}, {"G30500", "LB0041_NOBG"}, {"G30500", "LB0042_NOBG"}, {"G30600", "label1"},
    {"G30600", "label2"},
    // the accessory catalogue: the car and its period, item names, the
    // model list's own column headings, the kana index of the item names
    {"G70110", "LB001_NOBG"}, {"G70110", "table1"}, {"G70200", "LB001_NOBG"}, {"G70300", "LB001_NOBG"},
    {"G70300", "nameLabel"}, {"G70400", "LB001_NOBG"}, {"G70400", "LB005_NOBG"}, {"G70400", "label2"},
    {"G70500", "LB001_NOBG"}, {"G70600", "LB001_NOBG"}, {"G70600", "LB002_NOBG"}, {"G70900", "LB001_NOBG"},
    {"G70300", "BT002"}, {"G70300", "BT003"}, {"G70300", "BT004"}, {"G70300", "BT005"}, {"G70300", "BT006"},
    {"G70300", "BT007"}, {"G70300", "BT008"}, {"G70300", "BT009"}, {"G70300", "BT010"}, {"G70300", "BT011"},
    // the special-vehicle catalogue: vehicle, body builder, period, component
    {"G60200", "LB001_NONE"}, {"G60200", "LB002_NONE"}, {"G60200", "LB003_NOBG"}, {"G60200", "LB005_NOBG"},
    {"G60500", "LB013_NONE"}, {"G60400", "LB001"}, {"G60410", "LB001"},
    // a file path of the settings
    {"G90500", "LB004"},
};

bool isData(const QString& screen, const QWidget* w)
{
    for (; w; w = w->parentWidget())
        for (const DataWidget& d : kDataWidgets)
            if ((d.screen[0] == '*' || screen == QLatin1String(d.screen)) && w->objectName() == QLatin1String(d.name))
                return true;
    return false;
}

// Japanese script a clerk could not read (the ideographic space is blank).
bool unreadable(const QString& text)
{
    QString t = text;
    t.remove(QChar(0x3000));
    return textgather::hasJapanese(t);
}

// A fixed text a window shows, and where.
struct Shown {
    QString where;
    QString text;
};

void menuTexts(const QMenu* menu, const QString& where, QList<Shown>& out)
{
    for (const QAction* a : menu->actions()) {
        out << Shown{where + QStringLiteral(" menu"), a->text()};
        if (a->menu())
            menuTexts(a->menu(), where, out);
    }
}

// The fixed texts that the window of a screen shows: its title, the texts
// of its visible labels, buttons, group boxes, lists, tabs, column headers
// and tooltips (but those of the data widgets), its menus.
QList<Shown> fixedTexts(const QString& screen, QWidget* window)
{
    QList<Shown> out;
    auto add = [&](const QWidget* w, const QString& text) {
        if (!text.isEmpty())
            out << Shown{QStringLiteral("%1 (%2)").arg(w->objectName(), QLatin1String(w->metaObject()->className())),
                         text};
    };
    out << Shown{QStringLiteral("title"), window->windowTitle()};
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(window) || isData(screen, w))
            continue;
        add(w, w->toolTip());
        if (auto* l = qobject_cast<QLabel*>(w))
            add(w, l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            add(w, b->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            add(w, g->title());
        else if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable())
            for (int i = 0; i < c->count(); ++i)
                add(w, c->itemText(i));
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                add(w, t->tabText(i));
        if (auto* t = qobject_cast<QTableWidget*>(w))
            for (int c = 0; c < t->columnCount(); ++c)
                if (!t->isColumnHidden(c) && t->horizontalHeaderItem(c))
                    add(w, t->horizontalHeaderItem(c)->text());
    }
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->menuWidget())
        if (auto* bar = qobject_cast<QMenuBar*>(main->menuWidget()))
            for (const QAction* a : bar->actions()) {
                out << Shown{QStringLiteral("menu bar"), a->text()};
                if (a->menu())
                    menuTexts(a->menu(), QStringLiteral("menu ") + a->text(), out);
            }
    return out;
}

// The fixed texts of a window that do not fit their widget in its font:
// a label or button narrower than its text, a column narrower than its
// heading (each line measured by itself).
QStringList cutTexts(const QString& screen, QWidget* window)
{
    QStringList out;
    // The widest line of the text when it is wider than room, else 0.
    auto wider = [](const QFontMetrics& fm, const QString& text, int room) {
        int widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, fm.horizontalAdvance(line.trimmed()));
        return widest > room ? widest : 0;
    };
    auto check = [&](const QWidget* w, const QFontMetrics& fm, const QString& text, int room, const QString& what) {
        if (text.trimmed().isEmpty())
            return;
        if (const int width = wider(fm, text, room))
            out << QStringLiteral("%1 (%2): %3%4 (%5 pixels in %6)")
                       .arg(w->objectName(), QLatin1String(w->metaObject()->className()), what, text)
                       .arg(width)
                       .arg(room);
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || isData(screen, w) || w->width() <= 0)
            continue;
        const QFontMetrics fm(w->font());
        if (auto* bar = dynamic_cast<MessageBar*>(w)) {
            // The message line shows the whole message in its bar.
            if (const QLabel* l = bar->findChild<QLabel*>())
                check(w, QFontMetrics(l->font()), bar->messageText(), bar->width(), QStringLiteral("message: "));
            continue;
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->wordWrap() && !Qt::mightBeRichText(l->text()) && l->pixmap().isNull())
                check(w, fm, l->text(), l->contentsRect().width(), QString());
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            check(w, fm, QString(b->text()).remove(QLatin1Char('&')), b->width() - 4, QString());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            // A check or radio box: the text beside its indicator.
            check(w, fm, QString(b->text()).remove(QLatin1Char('&')), b->width() - 16, QString());
        }
        if (auto* t = qobject_cast<QTableWidget*>(w); t && t->horizontalHeader()->isVisibleTo(window)) {
            // A heading as its header lays it out: the header's font and
            // the style's margins.
            for (int c = 0; c < t->columnCount(); ++c) {
                if (t->isColumnHidden(c) || t->columnWidth(c) <= 0 || !t->horizontalHeaderItem(c))
                    continue;
                const int need = Qt3Table::headingWidth(t->horizontalHeader(), c);
                if (need > t->columnWidth(c))
                    out << QStringLiteral("%1 (%2): column %3: %4 (%5 pixels in %6)")
                               .arg(w->objectName(), QLatin1String(w->metaObject()->className()))
                               .arg(c)
                               .arg(t->horizontalHeaderItem(c)->text())
                               .arg(need)
                               .arg(t->columnWidth(c));
            }
        }
    }
    return out;
}

// The package's screens in the language given: the domestic package's
// ScreenLANG 02 switched to 01, or the overseas package's 01 to 02.
void inLanguage(DemoScreens& demo, const char* language)
{
    QFile ini(demo.dovo() + QStringLiteral("/DOZIRO.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    QByteArray bytes = ini.readAll();
    ini.close();
    const bool english = qstrcmp(language, "01") == 0;
    bytes.replace(english ? "ScreenLANG=02" : "ScreenLANG=01", QByteArray("ScreenLANG=") + language);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(bytes);
}

// Every step of the tour walked with the screen language given, then the
// reception and restore programs, then the installer's splash window and
// wizard pages and the updater's dialog of the package that speaks that
// language (the overseas one for 01, the domestic one for 02): visit gets
// each screen reached (its id, its window, the texts of the message boxes
// its step brought, whether its package speaks that language as it is
// delivered); a step whose screen is not reached is a fault.
void walkEveryScreen(const char* language,
                     const std::function<void(const QString& shot, const QString& id, QWidget* window,
                                              const QStringList& boxes, bool ownLanguage)>& visit,
                     QStringList& faults)
{
    const bool domesticLanguage = qstrcmp(language, "02") == 0;
    // The screens are looked at as they stand once reached: the tour's short
    // settling, as in its own run over every screen.
    const bool quick = Tour::quick();
    Tour::setQuick(true);
    std::unique_ptr<DemoScreens> demo;
    Area area = Area::JP;
    int reached = 0;
    for (const TourStep& step : tourSteps()) {
        if (!demo || step.area != area) {
            demo.reset();
            area = step.area;
            demo = std::make_unique<DemoScreens>(area, QStringLiteral(KALDOR_DEMO_DIR), QStringLiteral(KALDOR_PROGRAM_DIR));
            inLanguage(*demo, language);
            ASSERT_NE(demo->start(), nullptr) << step.shot;
            QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
            QTest::qWait(100);
        }
        Tour tour(*demo);
        const qsizetype boxesBefore = demo->boxes.size();
        step.walk(tour);
        const QString id = QString::fromLatin1(step.shot).section(QLatin1Char('_'), 0, 0);
        WindowBase* screen = demo->screen(id);
        QWidget* window = tour.picture(id) ? tour.picture(id) : screen ? screen->getWindow() : nullptr;
        if (!window) {
            faults << QLatin1String(step.shot) + QStringLiteral(": not reached");
            continue;
        }
        ++reached;
        const bool domesticArea = step.area == Area::JP || step.area == Area::SetupJP;
        visit(QLatin1String(step.shot), id, window, demo->boxes.mid(boxesBefore), domesticArea == domesticLanguage);
    }
    demo.reset();
    tourReceptionPrograms(QString(), QStringList(), QLatin1String(language), [&](const QString& id, QWidget* window) {
        ++reached;
        visit(id, id, window, QStringList(), true);
        return true;
    });
    const int missed = tourInstallerAndUpdater(QString(), domesticLanguage, {}, [&](const QString& id, QWidget* window) {
        ++reached;
        visit(id, id, window, QStringList(), true);
        return true;
    });
    Tour::setQuick(quick);
    if (missed)
        faults << QStringLiteral("qeminstall/binrefresh (%1 package): %2 not reached")
                      .arg(QLatin1String(domesticLanguage ? "domestic" : "overseas"))
                      .arg(missed);
    EXPECT_GT(reached, 0);
}

// What a walk in one screen language saw of a screen it reached.
struct SeenScreen {
    QString shot;
    QList<Shown> texts;   // the fixed texts it shows
    QStringList boxes;    // the message boxes its step brought
    QStringList cut;      // its fixed texts wider than their widgets
    QStringList layout;   // where its package speaks the language: its texts not whole, its widgets over another
};

struct Walk {
    QList<SeenScreen> screens;
    QStringList faults;   // the steps whose screen was not reached
};

// The walk in a screen language, once in the test program: the tests of
// what the screens show look at the same walk.
const Walk& walked(const char* language)
{
    static std::map<std::string, Walk> walks;
    if (const auto found = walks.find(language); found != walks.end())
        return found->second;
    Walk& walk = walks[language];
    walkEveryScreen(language, [&](const QString& shot, const QString& id, QWidget* window, const QStringList& boxes,
                                  bool ownLanguage) {
        walk.screens << SeenScreen{shot, fixedTexts(id, window), boxes, cutTexts(id, window),
                                   ownLanguage ? layoutcheck::faults(window) : QStringList()};
    }, walk.faults);
    return walk;
}

} // namespace

TEST(ScreenTexts, EveryScreenOfTheTourShowsItsFixedTextsInEnglish)
{
    const Walk& walk = walked("01");
    QStringList faults = walk.faults;
    for (const SeenScreen& s : walk.screens) {
        // The message boxes of the step speak English too.
        for (const QString& b : s.boxes)
            if (unreadable(b))
                faults << s.shot + QStringLiteral(" box ") + b;
        for (const Shown& t : s.texts)
            if (unreadable(t.text))
                faults << s.shot + QStringLiteral(": ") + t.where + QStringLiteral(": ") + t.text;
        // Every English text shows whole.
        for (const QString& t : s.cut)
            faults << s.shot + QStringLiteral(" cut: ") + t;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// Every screen of each package in its own language (the domestic one in
// 02, the overseas one in 01), as the screen of the test program gives
// its size (a clerk's 1024 x 768 or 800 x 600): each label, button,
// function-key caption, input, heading, tab and menu title draws its
// glyphs inside the part of it that shows, in height and in width, and no
// widget lies over another unless it holds it.
TEST(ScreenTexts, EveryScreenShowsItsTextsWholeAndNoWidgetOverAnother)
{
    QStringList faults;
    for (const char* language : {"02", "01"}) {
        const Walk& walk = walked(language);
        faults << walk.faults;
        for (const SeenScreen& s : walk.screens)
            for (const QString& f : s.layout)
                faults << s.shot + QStringLiteral(": ") + f;
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults:\n" << faults.join(QLatin1Char('\n')).toStdString();
}

// The same walk in Japanese (02): the screens show the Japanese texts of
// their forms and code as before; no English text of the translation
// reaches them in place of a Japanese one.
TEST(ScreenTexts, EveryScreenOfTheTourKeepsItsJapaneseTextsIn02)
{
    const textgather::Gathered gathered =
        textgather::gatherTree(QStringLiteral(KALDOR_SOURCE_DIR), textgather::programFolders());
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral("pelkora_01"), QStringLiteral(KALDOR_PROGRAM_DIR "/translations")));
    // The English texts that stand for a Japanese one, and the texts the
    // programs are written with (which a Japanese screen may show).
    QSet<QString> sources;
    QHash<QString, QString> englishOf;
    for (const textgather::Message& m : gathered.messages) {
        sources << m.source;
        if (!textgather::hasJapanese(m.source))
            continue;
        const QByteArray context = m.context.toUtf8(), source = m.source.toUtf8(), comment = m.comment.toUtf8();
        const QString en =
            english.translate(context.constData(), source.constData(), m.hasComment ? comment.constData() : nullptr);
        if (!en.isEmpty())
            englishOf.insert(en, m.source);
    }
    // The installer's English, and the updater's English messages whole.
    QTranslator installEnglish;
    ASSERT_TRUE(installEnglish.load(QStringLiteral("install_01"), QStringLiteral(KALDOR_PROGRAM_DIR)));
    for (const textgather::Message& m :
         textgather::gatherTree(QStringLiteral(KALDOR_SOURCE_DIR), {QStringLiteral("install")}).messages) {
        sources << m.source;
        if (!textgather::hasJapanese(m.source))
            continue;
        const QByteArray context = m.context.toUtf8(), source = m.source.toUtf8();
        const QString en = installEnglish.translate(context.constData(), source.constData());
        if (!en.isEmpty())
            englishOf.insert(en, m.source);
    }
    QFile updater(QStringLiteral(KALDOR_PROGRAM_DIR "/translations/binrefr_01.ini"));
    ASSERT_TRUE(updater.open(QIODevice::ReadOnly));
    for (const QByteArray& line : updater.readAll().split('\n')) {
        const QString value = QString::fromLatin1(line.mid(line.indexOf('=') + 1)).trimmed();
        if (line.contains('=') && value.size() > 3 && !value.contains(QLatin1Char('%')))
            englishOf.insert(value, QString::fromLatin1(line.left(line.indexOf('='))));
    }
    for (const QString& s : std::as_const(sources))
        englishOf.remove(s);
    ASSERT_GT(englishOf.size(), 300);

    const Walk& walk = walked("02");
    QStringList faults = walk.faults;
    int japanese = 0;
    for (const SeenScreen& s : walk.screens)
        for (const Shown& t : s.texts) {
            if (unreadable(t.text))
                ++japanese;
            const auto it = englishOf.constFind(t.text);
            if (it != englishOf.constEnd())
                faults << s.shot + QStringLiteral(": ") + t.where + QStringLiteral(": ") + t.text + QStringLiteral(" for ")
                              + it.value();
        }
    EXPECT_GT(japanese, 500);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(ScreenTexts, CompiledTranslationsKeepTheJapaneseAndGiveTheEnglishOfEveryGatheredText)
{
    const textgather::Gathered gathered =
        textgather::gatherTree(QStringLiteral(KALDOR_SOURCE_DIR), textgather::programFolders());
    ASSERT_GT(gathered.messages.size(), 500);
    const QString folder = QStringLiteral(KALDOR_PROGRAM_DIR "/translations");
    QTranslator japanese, english;
    ASSERT_TRUE(japanese.load(QStringLiteral("pelkora_02"), folder));
    ASSERT_TRUE(english.load(QStringLiteral("pelkora_01"), folder));
    QStringList faults;
    for (const textgather::Message& m : gathered.messages) {
        const QByteArray context = m.context.toUtf8(), source = m.source.toUtf8(), comment = m.comment.toUtf8();
        const char* disambiguation = m.hasComment ? comment.constData() : nullptr;
        const QString ja = japanese.translate(context.constData(), source.constData(), disambiguation);
        if (!ja.isEmpty() && ja != m.source)
            faults << QStringLiteral("02 %1 / %2 -> %3").arg(m.context, m.source, ja);
        if (textgather::hasJapanese(m.source)
            && english.translate(context.constData(), source.constData(), disambiguation).isEmpty())
            faults << QStringLiteral("01 %1 / %2 (%3)").arg(m.context, m.source, m.where);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The installer keeps translations of its own, chosen by package: the
// English one gives every Japanese text of its code.
TEST(ScreenTexts, InstallersEnglishTranslationGivesEveryTextOfItsCode)
{
    const textgather::Gathered gathered =
        textgather::gatherTree(QStringLiteral(KALDOR_SOURCE_DIR), {QStringLiteral("install")});
    ASSERT_GT(gathered.messages.size(), 10);
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral("install_01"), QStringLiteral(KALDOR_PROGRAM_DIR)));
    QStringList faults;
    for (const textgather::Message& m : gathered.messages) {
        const QByteArray context = m.context.toUtf8(), source = m.source.toUtf8();
        if (textgather::hasJapanese(m.source) && english.translate(context.constData(), source.constData()).isEmpty())
            faults << QStringLiteral("%1 / %2 (%3)").arg(m.context, m.source, m.where);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

namespace {

void settled()
{
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
    QTest::qWait(100);
}

} // namespace

// The screen-text set-up of an overseas package lists the texts of a form
// under its screen's title; a text replaced there shows on that screen of
// kmain once kmain loads the new translation.
TEST(ScreenTexts, AFormTextEditedInTheScreenTextSetUpShowsOnTheScreen)
{
    QTemporaryDir programs;
    {
        DemoScreens setup(Area::SetupEU, QStringLiteral(KALDOR_DEMO_DIR), QStringLiteral(KALDOR_PROGRAM_DIR));
        ASSERT_NE(setup.start(), nullptr);
        setup.controller(QStringLiteral("G90100"))->gotoscreen(QStringLiteral("G90900"), 1, 0);
        settled();
        auto* combo = qobject_cast<QComboBox*>(setup.widget(QStringLiteral("G90900"), "CB001"));
        auto* table = qobject_cast<Table2*>(setup.widget(QStringLiteral("G90900"), "table1"));
        ASSERT_TRUE(combo && table);
        // The vehicle input of the overseas package, by its title.
        combo->setFocus();
        while (combo->currentText() != QLatin1String("Vehicle Input") && combo->currentIndex() + 1 < combo->count())
            QTest::keyClick(combo, Qt::Key_Down);
        settled();
        ASSERT_EQ(combo->currentText(), QStringLiteral("Vehicle Input"));
        int row = -1;
        for (int r = 0; r < table->numRows(); ++r)
            if (table->text(r, 1) == QLatin1String("Frame No."))
                row = r;
        ASSERT_GE(row, 0) << "the form's caption is not listed";

        table->setFocus();
        table->setCurrentCell(row, 1);
        QTest::keyClick(table, Qt::Key_Return);
        settled();
        auto* edit = qobject_cast<QLineEdit*>(setup.widget(QStringLiteral("G90910"), "IN001"));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("Chassis No."));
        setup.controller(QStringLiteral("G90910"))->fkeyEvent(8);
        settled();
        setup.controller(QStringLiteral("G90900"))->fkeyEvent(10);
        settled();

        // The program folder of kmain with the translations F10 wrote.
        const QDir written(setup.path(QStringLiteral("translations")));
        QDir().mkpath(programs.path() + QStringLiteral("/translations"));
        for (const QString& name : written.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(written.filePath(name), programs.path() + QStringLiteral("/translations/") + name));
    }
    DemoScreens kmain(Area::EU, QStringLiteral(KALDOR_DEMO_DIR), programs.path());
    ASSERT_NE(kmain.start(), nullptr);
    settled();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : kmain.mainWindow(), Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return kmain.widget(QStringLiteral("G30101"), "LB009") != nullptr; }, 5000));
    auto* frame = qobject_cast<QGroupBox*>(kmain.widget(QStringLiteral("G30101"), "LB009"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title(), QStringLiteral("Chassis No."));
}

namespace {

// The message label of a program's window, as it shows.
QLabel* messageLabel(QWidget* window)
{
    if (!window)
        return nullptr;
    window->show();
    QCoreApplication::processEvents();
    auto* bar = window->findChild<MessageBar*>();
    return bar ? bar->label() : nullptr;
}

// The guidance and error ids of a message file (its boxes, "MB...", wrap
// their texts and are left out).
QStringList barMessageIds(const QString& file)
{
    QStringList ids;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return ids;
    for (const QByteArray& line : f.readAll().split('\n'))
        if ((line.startsWith("MG") || line.startsWith("ME")) && line.contains('='))
            ids << QString::fromLatin1(line.left(line.indexOf('=')));
    return ids;
}

// A help text as the build writes it beside the program folder: its lines.
QStringList helpLines(const QString& name)
{
    QFile f(QStringLiteral(KALDOR_PROGRAM_DIR "/../help/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    const QString text = name.endsWith(QLatin1String("02.txt")) ? kaldor::fromSjis(bytes) : QString::fromLatin1(bytes);
    return text.split(QLatin1Char('\n'));
}

// The function keys a help text names: those of its key list ("  F10
// Done") and those its other lines name ("On the overseas package F9 is
// Area/Lang"), each set by key number.
struct NamedKeys {
    QSet<int> listed, elsewhere;
};
NamedKeys namedKeys(const QStringList& lines)
{
    static const QRegularExpression listLine(QStringLiteral("^  F(\\d+)\\s+\\S"));
    static const QRegularExpression named(QStringLiteral("(?<![A-Za-z0-9])F(\\d+)(?!\\d)"));
    NamedKeys keys;
    for (const QString& line : lines) {
        if (const QRegularExpressionMatch m = listLine.match(line); m.hasMatch()) {
            keys.listed.insert(m.captured(1).toInt());
            continue;
        }
        for (auto it = named.globalMatch(line); it.hasNext();)
            keys.elsewhere.insert(it.next().captured(1).toInt());
    }
    return keys;
}

} // namespace

// Each guidance and error text of one line fits the message bar of the
// program that shows it, in the message font of its package: the
// settings program's ids begin with 90, those of the reception and
// restore programs with 91, all the others are kmain's. A placeholder is
// counted as nothing: at least the fixed text must show whole.
TEST(ScreenTexts, EveryOneLineMessageFitsTheBarOfItsProgram)
{
    struct Package {
        const char* file;
        Area viewer, setup;
        const char* language;
    };
    const Package packages[] = {{"pelkora_01.ini", Area::EU, Area::SetupEU, "01"},
                                {"pelkora_02.ini", Area::JP, Area::SetupJP, "02"}};
    QStringList faults;
    for (const Package& p : packages) {
        SCOPED_TRACE(p.file);
        const QStringList ids = barMessageIds(QStringLiteral(KALDOR_PROGRAM_DIR "/translations/") + QLatin1String(p.file));
        ASSERT_GT(ids.size(), 100);
        // The bar of each program: its width, and the package's font.
        int setupRoom = 0, receptionRoom = 0;
        {
            DemoScreens setup(p.setup, QStringLiteral(KALDOR_DEMO_DIR), QStringLiteral(KALDOR_PROGRAM_DIR));
            WindowBase* w = setup.start();
            ASSERT_NE(w, nullptr);
            QLabel* label = messageLabel(w->getWindow());
            ASSERT_NE(label, nullptr);
            setupRoom = label->contentsRect().width();
        }
        tourReceptionPrograms(QString(), {QStringLiteral("G91210"), QStringLiteral("G91400")}, QLatin1String(p.language),
                              [&](const QString&, QWidget* window) {
                                  if (QLabel* label = messageLabel(window))
                                      receptionRoom = receptionRoom ? std::min(receptionRoom, label->contentsRect().width())
                                                                    : label->contentsRect().width();
                                  return true;
                              });
        ASSERT_GT(receptionRoom, 0);
        DemoScreens kmain(p.viewer, QStringLiteral(KALDOR_DEMO_DIR), QStringLiteral(KALDOR_PROGRAM_DIR));
        WindowBase* first = kmain.start();
        ASSERT_NE(first, nullptr);
        QLabel* label = messageLabel(first->getWindow());
        ASSERT_NE(label, nullptr);
        const QFontMetrics fm(label->font());
        const int kmainRoom = label->contentsRect().width();
        ASSERT_GT(kmainRoom, 500);
        for (const QString& id : ids) {
            QString text = ScreenTexts::current().message(id);
            if (text.contains(QLatin1Char('\n')) || text.contains(QLatin1String("\\n")))
                continue;
            text.remove(QRegularExpression(QStringLiteral("%\\d")));
            const int room = id.mid(2, 2) == QLatin1String("90")   ? setupRoom
                             : id.mid(2, 2) == QLatin1String("91") ? receptionRoom
                                                                   : kmainRoom;
            const int width = fm.horizontalAdvance(text.trimmed());
            if (width > room)
                faults << QStringLiteral("%1 %2: %3 pixels in %4: %5").arg(QLatin1String(p.file), id).arg(width).arg(room).arg(text);
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// Every English help text (../help/<help name>01.txt) opens with the title
// the English screen shows, says in a line of its own what the screen is
// for, and names the same function keys as its Japanese text (02), in the
// same place: in the key list, or in the lines that say on which package
// or way of opening a key shows. Whether those keys are the ones the bar
// shows, with its captions, the keyboard walk finds out on each screen as
// it stands.
TEST(ScreenTexts, EachEnglishHelpGivesTheTitleAndTheKeysOfItsJapaneseHelp)
{
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral("pelkora_01"), QStringLiteral(KALDOR_PROGRAM_DIR "/translations")));
    auto inEnglish = [&](const char* context, const char* source, const char* comment) {
        const QString en = english.translate(context, source, *comment ? comment : nullptr);
        return en.isEmpty() ? QString::fromUtf8(source) : en;
    };
    const QDir help(QStringLiteral(KALDOR_PROGRAM_DIR "/../help"));
    const QStringList japaneseFiles = help.entryList({QStringLiteral("G*02.txt")}, QDir::Files, QDir::Name);
    ASSERT_GT(japaneseFiles.size(), 60);
    EXPECT_EQ(help.entryList({QStringLiteral("G*01.txt")}, QDir::Files).size(), japaneseFiles.size());

    QStringList faults;
    for (const QString& japaneseName : japaneseFiles) {
        // G30200's two texts (with and without section search) are
        // G302000.. and G302001..; every other name is the screen id.
        const QString screen = japaneseName.left(6);
        const QString englishName = japaneseName.left(japaneseName.size() - 6) + QStringLiteral("01.txt");
        const QStringList ja = helpLines(japaneseName), en = helpLines(englishName);
        if (en.isEmpty() || en.first().isEmpty()) {
            faults << englishName + QStringLiteral(": missing");
            continue;
        }
        // The title the screen shows (G30401 shows G30400's).
        const QString jaTitle = ja.value(0).mid(1, ja.value(0).size() - 2);
        QString title;
        for (int i = 0; i < screentables::titleCount && title.isEmpty(); ++i) {
            const screentables::Title& t = screentables::titles[i];
            if (screen == QLatin1String(t.key) && jaTitle == QString::fromUtf8(t.text))
                title = inEnglish("CTitles", t.text, t.comment);
        }
        if (title.isEmpty())
            faults << japaneseName + QStringLiteral(": no screen title ") + jaTitle;
        else if (en.first() != QLatin1Char('[') + title + QLatin1Char(']'))
            faults << englishName + QStringLiteral(": title ") + en.first() + QStringLiteral(", not [") + title
                          + QLatin1Char(']');
        if (en.value(2).trimmed().isEmpty() || en.value(2) == QLatin1String("Keys"))
            faults << englishName + QStringLiteral(": says nothing of the screen");

        const NamedKeys jaKeys = namedKeys(ja), enKeys = namedKeys(en);
        const auto list = [](QSet<int> keys) {
            QList<int> sorted(keys.cbegin(), keys.cend());
            std::sort(sorted.begin(), sorted.end());
            QStringList out;
            for (int k : sorted)
                out << QStringLiteral("F%1").arg(k);
            return out.join(QLatin1Char(' '));
        };
        if (jaKeys.listed != enKeys.listed)
            faults << englishName + QStringLiteral(": key list ") + list(enKeys.listed) + QStringLiteral(", the Japanese ")
                          + list(jaKeys.listed);
        if (jaKeys.elsewhere != enKeys.elsewhere)
            faults << englishName + QStringLiteral(": names ") + list(enKeys.elsewhere)
                          + QStringLiteral(" beside the key list, the Japanese ") + list(jaKeys.elsewhere);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The where-used list of each package in its own language, reached as the
// clerk does (F3 on the business menu, a part number, Enter, F10): its
// headings, labels and buttons show whole with the rows of a search in
// them, in the program's style and the package's fonts.
TEST(ScreenTexts, TheWhereUsedListShowsItsTextsWholeAfterASearch)
{
    const struct {
        Area area;
        const char* partNumber;
    } cases[] = {{Area::EU, "435120K010"}, {Area::JP, "1104154G10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.partNumber);
        DemoScreens demo(c.area, QStringLiteral(KALDOR_DEMO_DIR), QStringLiteral(KALDOR_PROGRAM_DIR));
        ASSERT_NE(demo.start(), nullptr);
        QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
        Tour t(demo);
        t.settle(100);
        t.key(Qt::Key_F3);
        const QString n = QLatin1String(c.partNumber);
        t.type(QStringLiteral("G20100"), "IN001", n.left(5));
        t.type(QStringLiteral("G20100"), "IN002", n.mid(5));
        t.key(Qt::Key_Return);
        t.key(Qt::Key_F10);
        t.settle(100);
        WindowBase* screen = demo.screen(QStringLiteral("G20100"));
        ASSERT_NE(screen, nullptr);
        auto* table = qobject_cast<QTableWidget*>(demo.widget(QStringLiteral("G20100"), "table2"));
        ASSERT_NE(table, nullptr);
        ASSERT_GT(table->rowCount(), 0) << screen->messageText().toStdString();
        const QStringList cut = cutTexts(QStringLiteral("G20100"), screen->getWindow());
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
    }
}

// Each program draws in its own look however the process walked before:
// kmain in its style, the settings program in the toolkit's, each with
// the font set of the package it opened (overseas after domestic and back).
TEST(ScreenTexts, EachProgramDrawsInItsOwnLookWhateverCameBefore)
{
    const struct {
        Area area;
        ProgramLook::Style style;
        bool domestic;
    } cases[] = {{Area::EU, ProgramLook::Style::Viewer, false}, {Area::SetupJP, ProgramLook::Style::Toolkit, true},
                 {Area::JP, ProgramLook::Style::Viewer, true},  {Area::SetupEU, ProgramLook::Style::Toolkit, false},
                 {Area::EU, ProgramLook::Style::Viewer, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.area));
        DemoScreens demo(c.area, QStringLiteral(KALDOR_DEMO_DIR), QStringLiteral(KALDOR_PROGRAM_DIR));
        WindowBase* first = demo.start();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(ProgramLook::currentStyle(), c.style);
        EXPECT_EQ(dynamic_cast<const AppStyle*>(QApplication::style()) != nullptr, c.style == ProgramLook::Style::Viewer);
        EXPECT_EQ(Fonts::isDomestic(), c.domestic);
        QLabel* label = messageLabel(first->getWindow());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->font().family(), Fonts::messageFont().family());
        EXPECT_EQ(label->font().pointSize(), Fonts::messageFont().pointSize());
    }
}

// The tour's pictures of the programs that run beside kmain are drawn as
// those programs draw, whatever the process showed before them (kmain on
// the domestic package first, as in the tour): the reception and the
// restore program on the package of their language, with its fonts and
// its enquiry line under the help; the installer and the updater in the
// toolkit's style and the platform's font.
TEST(ScreenTexts, TheTourDrawsTheOtherProgramsAsTheyDrawThemselves)
{
    {
        DemoScreens kmain(Area::JP, QStringLiteral(KALDOR_DEMO_DIR), QStringLiteral(KALDOR_PROGRAM_DIR));
        ASSERT_NE(kmain.start(), nullptr);
    }
    const struct {
        const char* language;
        bool domestic;
        const char* enquiry;
    } cases[] = {{"02", true, "にお問い合わせください。"}, {"01", false, "For help, please contact your distributor."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        int helps = 0;
        tourReceptionPrograms(QString(), QStringList(), QLatin1String(c.language), [&](const QString& id, QWidget* window) {
            EXPECT_EQ(Fonts::isDomestic(), c.domestic) << id.toStdString();
            if (id == QLatin1String("G80400"))
                if (auto* view = window->findChild<QTextEdit*>(QStringLiteral("LB001_NOBG"))) {
                    ++helps;
                    EXPECT_TRUE(view->toPlainText().trimmed().endsWith(QString::fromUtf8(c.enquiry)))
                        << view->toPlainText().toStdString();
                }
            return true;
        });
        EXPECT_EQ(helps, 2);
    }
    const QString platformFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    for (const bool domestic : {true, false}) {
        SCOPED_TRACE(domestic ? "domestic" : "overseas");
        int windows = 0;
        EXPECT_EQ(tourInstallerAndUpdater(QString(), domestic, {}, [&](const QString& id, QWidget* window) {
                      ++windows;
                      EXPECT_EQ(window->font().family().toStdString(), platformFont.toStdString()) << id.toStdString();
                      EXPECT_EQ(ProgramLook::currentStyle(), ProgramLook::Style::Toolkit) << id.toStdString();
                      return true;
                  }),
                  0);
        EXPECT_GT(windows, 5);
    }
}
