// The toolkit profile: "profile.ini" in the current directory, its number
// and colour rules, and the colours a view service takes from it.
#include "ToolkitTestSupport.h"
#include "bvg/ZRBvgViewService.h"
#include "framework/ZRProfile.h"

#include <gtest/gtest.h>

#include <QDir>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs with a profile of the given text in a temporary current directory.
class ProfileDir {
public:
    explicit ProfileDir(const QByteArray& text, const QString& name = "profile.ini")
        : m_previous(QDir::currentPath())
    {
        QFile f(m_dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(text);
        f.close();
        QDir::setCurrent(m_dir.path());
    }
    ~ProfileDir()
    {
        QDir::setCurrent(m_previous);
        ZRLoadToolkitSettings();
    }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

} // namespace

TEST(ToolkitProfile, NumbersAndColours)
{
    struct Case {
        const char* value;
        std::int32_t expected;
    } cases[] = {
        {"", 42},                 // empty: the default
        {"   ", 42},
        {"700", 700},
        {"  12  ", 12},
        {"65535", 0x00FFFF},      // decimal colours are raw values
        {"255", 0x0000FF},
        {"-3", -3},
        {"12abc", 12},
        {"abc", 0},
        {"0x00FF00", 0x00FF00},   // red, green, blue: green
        {"0x0000FF", 0xFF0000},   // blue
        {"0xFF0000", 0x0000FF},   // red
        {"0xFFFF00", 0x00FFFF},   // yellow
        {"0xF", 0},               // no whole pair
        {"0xFF", 0xFF},
        {"0xFF8", 0xFF},          // the second pair needs two characters
        {"0xzz00ff", 0xFF0000},   // an unreadable pair counts 0
        {"0XFF0000", 0},          // a capital X: decimal
        {"9999999999", 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZRParseProfileNumber(c.value, 42), c.expected) << "\"" << c.value << "\"";
}

TEST(ToolkitProfile, DefaultsWithoutAFile)
{
    ProfileDir none("", "other.ini");
    ZRLoadToolkitSettings();
    const ZRToolkitSettings& s = ZRSettings();
    EXPECT_EQ(s.textFontName, "");
    EXPECT_EQ(s.textWeight, 400);
    EXPECT_EQ(s.textPitch, "variable");
    EXPECT_EQ(s.selectableFontName, "");
    EXPECT_EQ(s.selectableWeight, 400);
    EXPECT_EQ(s.selectablePitch, "");
    EXPECT_EQ(s.marginWidth, 5);
    EXPECT_EQ(s.rectSize, 6);

    tk::ViewFixture f(tk::header().end().data());
    const ZRViewLook& look = ZRGetViewService(f.view)->GetLook();
    EXPECT_EQ(look.highlightTextColor, 0x000000u);
    EXPECT_EQ(look.highlightTextBackgroundColor, 0x00FFFFu);
    EXPECT_EQ(look.highlightPathColor, 0x00FFFFu);
    EXPECT_EQ(look.highlightFillColor, 0x00FFFFu);
    EXPECT_EQ(look.reverseTextColor, 0xFFFFFFu);
    EXPECT_EQ(look.reverseTextBackgroundColor, 0x000000u);
}

TEST(ToolkitProfile, SettingsAndViewColoursFromTheFile)
{
    ProfileDir dir("; look of the illustrations\r\n"
                   "[Text]\r\n"
                   "font_name =  Noto Sans CJK JP  \r\n"
                   "weight=700\r\n"
                   "pitch=fixed\r\n"
                   "[selectable_text]\r\n"
                   "weight=400\r\n"
                   "pitch=\t\r\n"
                   "[intersect]\r\n"
                   "MARGIN_WIDTH = 8 \r\n"
                   "[pick]\r\n"
                   "rect_size=x\r\n"
                   "[highlight]\r\n"
                   "text_back_color=0x00FF00\r\n"
                   "path_color=255\r\n"
                   "[reverse]\r\n"
                   "text_fore_color=0x0000FF\r\n",
                   "PROFILE.INI");
    ZRLoadToolkitSettings();
    const ZRToolkitSettings& s = ZRSettings();
    EXPECT_EQ(s.textFontName, "Noto Sans CJK JP") << "sections and keys in any case, blanks trimmed";
    EXPECT_EQ(s.textWeight, 700);
    EXPECT_EQ(s.textPitch, "fixed");
    EXPECT_EQ(s.selectableWeight, 400) << "400 leaves the [text] weight in force";
    EXPECT_EQ(s.selectablePitch, "\t") << "only spaces are trimmed";
    EXPECT_EQ(s.marginWidth, 8);
    EXPECT_EQ(s.rectSize, 0) << "not a number reads as 0";

    // Colours the options do not give come from the profile.
    ZRViewServiceOptions options{};
    options.size = sizeof options;
    options.flags = ZR_OPTION_HIGHLIGHT_PATH_COLOR;
    options.highlightPathColor = 0x123456;
    tk::ViewFixture f(tk::header().end().data(), QSize(100, 100), &options);
    const ZRViewLook& look = ZRGetViewService(f.view)->GetLook();
    EXPECT_EQ(look.highlightTextBackgroundColor, 0x00FF00u);
    EXPECT_EQ(look.highlightPathColor, 0x123456u);
    EXPECT_EQ(look.reverseTextColor, 0xFF0000u);
    EXPECT_EQ(look.highlightTextColor, 0x000000u);
}

// The search for the profile under another spelling is kept while the
// folder stays as it was: a profile that appears later is found by the next
// view, and one that goes is no longer read.
TEST(ToolkitProfile, ALaterProfileIsFoundInAFolderSearchedBefore)
{
    ProfileDir dir("", "other.ini");
    // A folder changed long ago, so that its search is kept.
    const auto age = [] {
        const timespec times[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, ".", times, 0), 0);
    };
    age();
    const auto colour = [] {
        tk::ViewFixture f(tk::header().end().data());
        return ZRGetViewService(f.view)->GetLook().highlightPathColor;
    };
    EXPECT_EQ(colour(), 0x00FFFFu) << "no profile";
    EXPECT_EQ(colour(), 0x00FFFFu) << "no profile, the search kept";
    QFile f("Profile.Ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[highlight]\npath_color=0x102030\n");
    f.close();
    EXPECT_EQ(colour(), 0x302010u) << "the new file is found";
    age();
    EXPECT_EQ(colour(), 0x302010u);
    ASSERT_TRUE(QFile::rename("Profile.Ini", "old.ini"));
    EXPECT_EQ(colour(), 0x00FFFFu) << "the renamed file is no longer read";

    // A link to a file that is not there yet: the folder stays as it is
    // when the file comes.
    ASSERT_TRUE(QDir().mkdir("sub"));
    ASSERT_EQ(::symlink("sub/target.ini", "PROFILE.ini"), 0);
    age();
    EXPECT_EQ(colour(), 0x00FFFFu) << "a link to nothing";
    EXPECT_EQ(colour(), 0x00FFFFu);
    QFile target("sub/target.ini");
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("[highlight]\npath_color=0x405060\n");
    target.close();
    EXPECT_EQ(colour(), 0x605040u) << "the file the link names is read";
}

TEST(ToolkitProfile, PrivateProfileReader)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.ini");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("[a]\nk=1\n[b]\nk=2\nk=3\nempty=\n");
    f.close();
    const std::string file = QFile::encodeName(path).toStdString();
    EXPECT_EQ(ZRGetPrivateProfileString("b", "k", "d", file), "2") << "the first match";
    EXPECT_EQ(ZRGetPrivateProfileString("B", "K", "d", file), "2");
    EXPECT_EQ(ZRGetPrivateProfileString("b", "empty", "d", file), "");
    EXPECT_EQ(ZRGetPrivateProfileString("b", "none", "d", file), "d");
    EXPECT_EQ(ZRGetPrivateProfileString("c", "k", "d", file), "d");
    EXPECT_EQ(ZRGetPrivateProfileString("a", "k", "d", file + "-missing"), "d");
}
