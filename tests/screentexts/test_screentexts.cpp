// The screens in English: every step of the tour walked with the screen
// language 01 (the overseas package as it is delivered, the domestic one
// switched to 01 for its own screens), the reception and restore programs
// too; no fixed text that a clerk sees, on the screen or in a message box,
// may still hold Japanese. Texts that come from the catalogue data or the
// clerk's input are known by their widget. And the compiled translations of the build give every text the
// forms and the code hand to the translation: the Japanese one (02)
// unchanged, the English one (01) translated.
#include "ProgramTour.h"
#include "Tour.h"

#include "TextGather.h"

#include "InputGrab.h"
#include "PelApplication.h"
#include "Table2.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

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

void menuTexts(const QMenu* menu, const QString& where, QStringList& out)
{
    for (const QAction* a : menu->actions()) {
        if (unreadable(a->text()))
            out << where + QStringLiteral(" menu: ") + a->text();
        if (a->menu())
            menuTexts(a->menu(), where, out);
    }
}

// The fixed texts in Japanese that the window of a screen shows.
QStringList japaneseTexts(const QString& screen, QWidget* window)
{
    QStringList out;
    auto check = [&](const QWidget* w, const QString& text) {
        if (unreadable(text))
            out << QStringLiteral("%1 (%2): %3").arg(w->objectName(), QLatin1String(w->metaObject()->className()), text);
    };
    if (unreadable(window->windowTitle()))
        out << QStringLiteral("title: ") + window->windowTitle();
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    for (QWidget* w : widgets) {
        if (!w->isVisibleTo(window) || isData(screen, w))
            continue;
        check(w, w->toolTip());
        if (auto* l = qobject_cast<QLabel*>(w))
            check(w, l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            check(w, b->text());
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            check(w, g->title());
        else if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable())
            for (int i = 0; i < c->count(); ++i)
                check(w, c->itemText(i));
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i)
                check(w, t->tabText(i));
        if (auto* t = qobject_cast<QTableWidget*>(w))
            for (int c = 0; c < t->columnCount(); ++c)
                if (!t->isColumnHidden(c) && t->horizontalHeaderItem(c))
                    check(w, t->horizontalHeaderItem(c)->text());
    }
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->menuWidget())
        if (auto* bar = qobject_cast<QMenuBar*>(main->menuWidget()))
            for (const QAction* a : bar->actions()) {
                if (unreadable(a->text()))
                    out << QStringLiteral("menu bar: ") + a->text();
                if (a->menu())
                    menuTexts(a->menu(), QStringLiteral("menu ") + a->text(), out);
            }
    return out;
}

// The package's screens in English: the domestic package switched to 01.
void inEnglish(DemoScreens& demo)
{
    QFile ini(demo.dovo() + QStringLiteral("/DOZIRO.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    QByteArray bytes = ini.readAll();
    ini.close();
    bytes.replace("ScreenLANG=02", "ScreenLANG=01");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(bytes);
}

} // namespace

TEST(ScreenTexts, EveryScreenOfTheTourShowsItsFixedTextsInEnglish)
{
    QStringList faults;
    std::unique_ptr<DemoScreens> demo;
    Area area = Area::JP;
    int reached = 0;
    for (const TourStep& step : tourSteps()) {
        if (!demo || step.area != area) {
            demo.reset();
            area = step.area;
            demo = std::make_unique<DemoScreens>(area, QStringLiteral(KALDOR_DEMO_DIR), QStringLiteral(KALDOR_PROGRAM_DIR));
            inEnglish(*demo);
            ASSERT_NE(demo->start(), nullptr) << step.shot;
            QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
            QTest::qWait(100);
        }
        Tour tour(*demo);
        const qsizetype boxesBefore = demo->boxes.size();
        step.walk(tour);
        // The message boxes of the step speak English too.
        for (qsizetype b = boxesBefore; b < demo->boxes.size(); ++b)
            if (unreadable(demo->boxes.at(b)))
                faults << QLatin1String(step.shot) + QStringLiteral(" box ") + demo->boxes.at(b);
        const QString id = QString::fromLatin1(step.shot).section(QLatin1Char('_'), 0, 0);
        WindowBase* screen = demo->screen(id);
        QWidget* window = tour.picture(id) ? tour.picture(id) : screen ? screen->getWindow() : nullptr;
        if (!window) {
            faults << QLatin1String(step.shot) + QStringLiteral(": not reached");
            continue;
        }
        ++reached;
        for (const QString& t : japaneseTexts(id, window))
            faults << QLatin1String(step.shot) + QStringLiteral(": ") + t;
    }
    demo.reset();
    tourReceptionPrograms(QString(), QStringList(), QStringLiteral("01"), [&](const QString& id, QWidget* window) {
        ++reached;
        for (const QString& t : japaneseTexts(id, window))
            faults << id + QStringLiteral(": ") + t;
        return true;
    });
    EXPECT_GT(reached, 0);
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
