// The memo box of the result list on the overseas package: a memo that the
// screen filled in from elsewhere with a character outside the package's
// set is not saved, and a file for another program that cannot hold the
// memo is written only after the clerk was asked, the character named.
// (The memo typed on both packages, saved, printed and recalled: the look-up
// walk of tests/g30200.)
#include "G50100Fixture.h"

#include "SavedFiles.h"

namespace {

class G50100Memo : public G50100OverseasFixture {
protected:
    QString save(const QString& name) const { return fx.path(QStringLiteral("kaldor/SAVE/") + name); }
    static QString named(const char* id, const QString& c)
    {
        return ScreenTexts::current().message(QLatin1String(id)).replace(QStringLiteral("%1"), c);
    }
    // Japanese screens and the active link pattern DEALER of these bytes,
    // exporting into "out/export.csv".
    void japaneseWithPattern(const QByteArray& bytes)
    {
        screenLanguage = QStringLiteral("02");
        QFile ini(fx.dovo() + QStringLiteral("/DOZIRO.INI"));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write("\r\n[ENVSET]\r\nScreenLANG=02\r\nPattern=DEALER\r\n");
        ini.close();
        QDir().mkpath(fx.path(QStringLiteral("out")));
        QDir().mkpath(save(QString()));
        QFile pattern(save(QStringLiteral("DEALER.pat")));
        ASSERT_TRUE(pattern.open(QIODevice::WriteOnly));
        pattern.write(bytes);
    }
};

TEST_F(G50100Memo, AMemoFilledInWithACharacterOutsideTheSetIsNotSaved)
{
    seedFrontBrake();
    // A look-up that came with a Japanese memo (one saved with the set of
    // another package).
    const auto seed = mutateSeed;
    mutateSeed = [seed] {
        seed();
        CommonData::instance()->memoList = QStringList{QString::fromUtf8("田中 Müller")};
    };
    openList();
    auto* memo = widget<QLineEdit>("IN007");
    EXPECT_EQ(memo->text(), QString::fromUtf8("田中 Müller"));
    clickRow(rowOf(QStringLiteral("43512")));
    boxes.clear();
    menu(28);
    EXPECT_EQ(message(), named("ME501008", QString::fromUtf8("田")));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(',').toStdString();
    EXPECT_FALSE(QFile::exists(save(QStringLiteral("SAVEINF.WRK"))));
    EXPECT_TRUE(QDir(fx.path("kaldor/HOZON")).entryList(QDir::Files).isEmpty());
}

// Japanese screens on the overseas package: the dealer's program reads the
// pattern export in Shift-JIS, which has no "ü".
TEST_F(G50100Memo, ThePatternExportAsksBeforeItWritesWhatItsSetCannotHold)
{
    seedFrontBrake();
    ASSERT_NO_FATAL_FAILURE(japaneseWithPattern(
        "[HEADER]\r\nDir=C:\\out\\\r\nFileName=export.csv\r\nFKBN=2\r\nTOKEN=,\r\n"
        "[01]\r\nID=S09\r\nLEN=30\r\n[02]\r\nID=H02\r\nLEN=12\r\n[03]\r\nID=H07\r\nLEN=2\r\n"));
    openList();
    clickRow(rowOf(QStringLiteral("43512")));
    auto* memo = widget<QLineEdit>("IN007");
    QTest::mouseClick(memo, Qt::LeftButton, Qt::NoModifier, QPoint(4, memo->height() / 2));
    ASSERT_EQ(QApplication::focusWidget(), memo);
    // The keys of a German keyboard: "ü" is the key of its Latin-1 code.
    for (const QChar c : QStringLiteral("Müller"))
        QTest::sendKeyEvent(QTest::Click, memo, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
    ASSERT_EQ(memo->text(), QStringLiteral("Müller"));

    const QString exported = fx.path(QStringLiteral("out/export.csv"));
    for (auto a : {kaldor::Dialogs::Answer::No, kaldor::Dialogs::Answer::Yes}) {
        answer = a;
        boxes.clear();
        fkey(6);
        EXPECT_EQ(boxes, QStringList{QStringLiteral("MB910214")});
        QFile f(exported);
        if (a == kaldor::Dialogs::Answer::No) {
            EXPECT_FALSE(f.exists());
        } else {
            // Written as the clerk agreed, the letter as Shift-JIS has it.
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll().startsWith("\"M?ller\",43512"));
        }
    }
}

// The same export with a separator that Shift-JIS has no form of ("¦", as
// the overseas settings program writes it in a pattern of the Western set):
// the clerk is asked first, the separator named.
TEST_F(G50100Memo, ThePatternExportAsksBeforeItWritesASeparatorItsSetCannotHold)
{
    seedFrontBrake();
    ASSERT_NO_FATAL_FAILURE(japaneseWithPattern("[HEADER]\nPGName=\nDir=C:\\out\\\nFileName=export.csv\nFKBN=2\nTOKEN=\xa6\n"
                                                "Codec=ISO-8859-1\n[01]\nID=H02\nLEN=12\n[02]\nID=H07\nLEN=2\n"));
    openList();
    clickRow(rowOf(QStringLiteral("43512")));
    const QString exported = fx.path(QStringLiteral("out/export.csv"));
    for (auto a : {kaldor::Dialogs::Answer::No, kaldor::Dialogs::Answer::Yes}) {
        answer = a;
        boxes.clear();
        fkey(6);
        EXPECT_EQ(boxes, QStringList{QStringLiteral("MB910215")});
        EXPECT_EQ(QFile::exists(exported), a == kaldor::Dialogs::Answer::Yes);
    }
    EXPECT_TRUE(boxTexts.contains(named("MB910215", QString::fromUtf8("¦")))) << boxTexts.join('\n').toStdString();
}

} // namespace
