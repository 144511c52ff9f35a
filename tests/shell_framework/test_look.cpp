// The look: [GUI] colours, background pictures, name suffixes, the font
// set by package and screen size.
#include "FrameworkFixture.h"

#include "ButtonBar.h"
#include "Fonts.h"
#include "MenuBar.h"
#include "WindowBase.h"
#include "WindowDecorator.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QScreen>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>

class LookTest : public FrameworkTest {};

TEST_F(LookTest, GuiColoursOnKeysButtonsAndMessageLine)
{
    startApp();
    WindowBase* menu = app->showStartScreen();
    ASSERT_NE(menu, nullptr);
    QPushButton* f1 = menu->getButtonBar()->getButton(1);
    EXPECT_EQ(f1->palette().color(QPalette::Button), QColor("#000080"));
    EXPECT_EQ(f1->palette().color(QPalette::ButtonText), QColor("#FFFFFF"));
    EXPECT_EQ(menu->getMessageBar()->label()->palette().color(QPalette::Window), QColor("#FFFFC0"));
    EXPECT_EQ(menu->getStatusBar()->palette().color(QPalette::Window), QColor(Qt::white));

    auto* form = static_cast<TestForm*>(menu->getForm());
    EXPECT_EQ(form->button->palette().color(QPalette::Button), QColor("#C0C0C0"));
    EXPECT_EQ(form->button->palette().color(QPalette::ButtonText), QColor("#800000"));
    // ButtonBold makes the form's push buttons bold, not the function keys.
    EXPECT_EQ(form->button->font().weight(), QFont::Bold);
    EXPECT_NE(f1->font().weight(), QFont::Bold);
}

TEST_F(LookTest, MissingColourKeysLeaveTheStyle)
{
    // Covers two ways of having no colour: the key bar colour is present but empty, the message
    // colour has no key at all. Both must come out as an invalid QColor.
    startApp(QStringLiteral("[ENVSET]\nPkgKBN=0\n[GUI]\nButtonBarBackgroundColor=\n"));
    CWindowDecorator* d = CWindowDecorator::instance();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->buttonBarBackground().isValid());
    EXPECT_FALSE(d->messageBackground().isValid());
    EXPECT_FALSE(d->buttonBold());
    WindowBase* menu = app->showStartScreen();
    auto* form = static_cast<TestForm*>(menu->getForm());
    // With no ButtonBold key the form's buttons keep their normal weight.
    EXPECT_NE(form->button->font().weight(), QFont::Bold);
}

TEST_F(LookTest, NameSuffixesSteerFontsAndBackground)
{
    startApp();
    WindowBase* menu = app->showStartScreen();
    auto* form = static_cast<TestForm*>(menu->getForm());
    // LB001_NODC keeps its designed family and size.
    EXPECT_EQ(form->keepFontLabel->font().pointSize(), 20);
    EXPECT_FALSE(CWindowDecorator::takesBackground(form->noBackgroundLabel));
    // A label takes the background unless its name ends in a suffix that rules it out; the table
    // and the line edit of the same form do not take it.
    EXPECT_TRUE(CWindowDecorator::takesBackground(form->plainLabel));
    EXPECT_FALSE(CWindowDecorator::takesBackground(form->table));
    EXPECT_FALSE(CWindowDecorator::takesBackground(form->edit));
    // LB002_NOBG still gets the label font.
    EXPECT_EQ(form->noBackgroundLabel->font().pointSize(), Fonts::labelFont().pointSize());
    EXPECT_EQ(form->plainLabel->font().family(), Fonts::labelFont().family());
    EXPECT_EQ(form->edit->font().pointSize(), Fonts::listFont().pointSize());
    // This label has no parent and is on no form, so the answer can come from the widget and its
    // name alone.
    QLabel none(QStringLiteral("x"));
    none.setObjectName("LB003_NONE");
    EXPECT_FALSE(CWindowDecorator::takesBackground(&none));
}

TEST_F(LookTest, FontSetByPackageAndScreen)
{
    struct Case {
        bool domestic;
        int list, message, key, label;
        const char* family;
        const char* fixed;
    };
    const bool small = Fonts::isSmallScreen();
    // applyApplicationFamily changes the font of the whole process, so the present one is kept for
    // the end of the test.
    const QFont appFont = QApplication::font();
    // One run covers two of the four size sets, as the screen stays the same throughout. The
    // domestic list font, for instance, is 8 points on a small screen and 12 on a full-size one.
    const Case cases[] = {
        small ? Case{true, 8, 10, 6, 9, "ＭＳ ゴシック", "ＭＳ ゴシック"}
              : Case{true, 12, 14, 8, 12, "ＭＳ ゴシック", "ＭＳ ゴシック"},
        small ? Case{false, 8, 9, 7, 7, "Arial", "Courier New"} : Case{false, 10, 11, 9, 9, "Arial", "Courier New"},
    };
    for (const Case& c : cases) {
        // The application is stopped before the file is rewritten and started after it, so that
        // the new run reads the new PkgKBN: 0 is the domestic package, 1 is not.
        stopApp();
        writeFile("DOZIRO.INI", c.domestic ? "[ENVSET]\nPkgKBN=0\n" : "[ENVSET]\nPkgKBN=1\n");
        startApp();
        // The second case expects other sizes and families than the first, so no font set may
        // carry over between them.
        Fonts::reset();
        EXPECT_EQ(Fonts::isDomestic(), c.domestic);
        EXPECT_EQ(Fonts::listFont().pointSize(), c.list) << c.domestic;
        EXPECT_EQ(Fonts::messageFont().pointSize(), c.message) << c.domestic;
        EXPECT_EQ(Fonts::keyFont().pointSize(), c.key) << c.domestic;
        EXPECT_EQ(Fonts::labelFont().pointSize(), c.label) << c.domestic;
        // The fonts carry an installed family that shows what the Windows
        // family of the set shows.
        const QString family = QString::fromUtf8(c.family), fixed = QString::fromUtf8(c.fixed);
        // QFontInfo tells the family that was really matched, not the one asked for. Comparing
        // matches on both sides lets the test hold on a machine without the Windows fonts.
        auto face = [](const QFont& f) { return QFontInfo(f).family(); };
        EXPECT_TRUE(QFontDatabase::hasFamily(Fonts::defaultFont().family())) << qPrintable(Fonts::defaultFont().family());
        EXPECT_EQ(face(Fonts::defaultFont()), face(QFont(family, c.label)));
        EXPECT_TRUE(QFontDatabase::hasFamily(Fonts::listFont().family())) << qPrintable(Fonts::listFont().family());
        EXPECT_EQ(face(Fonts::listFont()), face(QFont(fixed, c.list)));
        // The family names stay those of the set even where the fonts themselves carry an
        // installed replacement.
        EXPECT_EQ(Fonts::defaultFamily(), family);
        EXPECT_EQ(Fonts::fixedFamily(), fixed);
        EXPECT_EQ(Fonts::defaultFont().weight(), QFont::Normal);
        EXPECT_FALSE(Fonts::defaultFont().italic());
        // The application font takes the default family and keeps its size,
        // so that widgets made in code (the menu bar) and forms that name no
        // family match the same family as the font set.
        const int appSize = QApplication::font().pointSize();
        Fonts::applyApplicationFamily();
        EXPECT_EQ(QApplication::font().family(), Fonts::defaultFont().family());
        EXPECT_EQ(QApplication::font().pointSize(), appSize);
        QMenuBar bar;
        EXPECT_EQ(bar.font().family(), Fonts::defaultFont().family());
    }
    // Reached even when a check fails, because the loop uses EXPECT throughout; an ASSERT in it
    // would return early and leave the changed font to later tests.
    QApplication::setFont(appFont);
}

TEST_F(LookTest, GothicFullWidthGlyphIsTwiceTheHalfWidthOne)
{
    // No application is started in this test, so the substitutes have to be installed before the
    // font is looked up.
    Fonts::installSubstitutes();
    QFont gothic(QStringLiteral("ＭＳ ゴシック"), 12);
    QFontMetrics m(gothic);
    EXPECT_EQ(m.horizontalAdvance(QStringLiteral("あ")), 2 * m.horizontalAdvance(QStringLiteral("A")));
    // Equal widths for W and i rule out a proportional face, which could still meet the two-to-one
    // check by chance.
    EXPECT_EQ(m.horizontalAdvance(QStringLiteral("W")), m.horizontalAdvance(QStringLiteral("i")));
}

TEST_F(LookTest, BackgroundPictureFromTheScreenKeyOrTheDefault)
{
    // At 64 by 48 the picture is far smaller than the screen, so the bottom right pixel tells
    // whether it was scaled.
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(QColor("#336699"));
    ASSERT_TRUE(image.save(dir.filePath("menu.png")));
    ASSERT_TRUE(image.save(dir.filePath("page.png")));
    writeFile("DOZIRO.INI", "[ENVSET]\nPkgKBN=0\n[GUI]\nG10100Bgnd=menu.png\ndefaultBgnd=page.png\n");
    startApp();
    WindowBase* menu = app->showStartScreen();
    EXPECT_EQ(menu->getBackgroundName(), "menu.png");
    // The flag is true for a picture found under the screen's own key and false for one taken from
    // defaultBgnd, as for G30100 below.
    EXPECT_TRUE(menu->getBackgroundFlag());
    EXPECT_TRUE(CWindowDecorator::hasBackgroundPicture(menu->getForm()));
    WindowBase* page = go("G30100");
    EXPECT_EQ(page->getBackgroundName(), "page.png");
    EXPECT_FALSE(page->getBackgroundFlag());
    const QPixmap picture = CWindowDecorator::instance()->backgroundPicture("page.png");
    ASSERT_FALSE(picture.isNull());
    // The pixmap has the size of the screen and not that of the file.
    EXPECT_EQ(picture.size(), QGuiApplication::primaryScreen()->geometry().size());
    const QImage shown = picture.toImage();
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor("#336699"));
    // On a full-size screen the picture lies on white at the top left; on
    // a small screen it is first scaled to the whole screen.
    EXPECT_EQ(QColor(shown.pixel(picture.width() - 1, picture.height() - 1)),
              Fonts::isSmallScreen() ? QColor("#336699") : QColor(Qt::white));
    // A file that does not exist gives a null pixmap.
    EXPECT_TRUE(CWindowDecorator::instance()->backgroundPicture("missing.png").isNull());
}

TEST_F(LookTest, DataVersionTextEndsTheCaption)
{
    // CDAreaVer picks both the section and the prefix: 1 reads DatasetSA01 and gives EU, 2 reads
    // DatasetSA02 and gives GE. The version is the fourth comma-separated field of A1; with three
    // fields the prefix is dropped as well and the caption ends after "] ".
    struct Case {
        const char* ini;
        const char* tail;
    } cases[] = {
        {"[ENVSET]\nPkgKBN=1\nSystemENV=1\nCDAreaVer=1\n[DatasetSA01]\nA1=D,C,HD,20240315\n", "] EU:20240315"},
        {"[ENVSET]\nPkgKBN=1\nSystemENV=1\nCDAreaVer=2\n[DatasetSA02]\nA1=D,C,HD,20231101\n", "] GE:20231101"},
        {"[ENVSET]\nPkgKBN=1\nSystemENV=1\nCDAreaVer=1\n[DatasetSA01]\nA1=D,C,HD\n", "] "},
    };
    for (const Case& c : cases) {
        stopApp();
        writeFile("DOZIRO.INI", c.ini);
        startApp();
        const QString caption = WindowBase::buildCaption("G10100");
        EXPECT_TRUE(caption.endsWith(QLatin1String(c.tail))) << qPrintable(caption);
    }
}
