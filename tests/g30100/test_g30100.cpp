// The vehicle input opened from the business menu: keys, menus, fields,
// commit, the year rule and the screens G30140 and G30150.
#include "VehicleInputFixture.h"

#include "CommonData.h"
#include "Clock.h"
#include "FixedFields.h"
#include "MenuBar.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace {

using Area = DemoScreens::Area;

// Gives the action texts in menu order. A null popup leads to an empty list, so the caller sees no
// difference between a menu that is absent and one without actions.
QStringList items(G3010XCtrl* c, int menu)
{
    QStringList out;
    if (QMenu* m = c->getMenuBar()->popup(menu))
        for (QAction* a : m->actions())
            out << a->text();
    return out;
}

} // namespace

// The rows hold what differs between the two packages, and each row gets a fresh VehicleInput. A
// failed ASSERT ends the whole test, so the rows after it are not run, while a failed EXPECT lets
// the remaining checks go on.
TEST(VehicleInputOpen, F2OfTheBusinessMenuOpensTheScreenOfThePackage)
{
    struct Case {
        Area area;
        const char* form;
        const char* focus;
        QStringList functions;   // menu 7
        // For f5, f6 and f7 the loop compares the enabled state of the button; for f11 and f12 it
        // asks whether the button has a text at all.
        bool f5, f6, f7, f11, f12;
        bool plovShown, languagesShown;
    };
    const Case cases[] = {
        {Area::JP, "G30100", "IN001",
         {"クリア(F1)", "カタログ一覧(F2)", "特徴記号一覧(F3)", "型式一覧(F4)", "用品(F5)", "PLOV(F6)", "保存呼出(F8)",
          "設定完了(F10)"},
         true, true, false, false, false, true, false},
        {Area::EU, "G30101", "IN003",
         {"Clear(F1)", "Catalog(F2)", "Charac(F3)", "Model(F4)", "Select(F8)", "Exec(F10)", "VCall(F11)",
          "VSave(F12)"},
         false, false, false, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        VehicleInput v(c.area);
        ASSERT_TRUE(v.open());
        EXPECT_EQ(v.ctrl->form()->objectName(), QLatin1String(c.form));
        EXPECT_EQ(v.ctrl->isDomestic(), c.area == Area::JP);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.focus));
        EXPECT_EQ(items(v.ctrl, G3010XCtrl::FunctionMenu), c.functions);
        // Two booleans are compared: the keyboard menu must be empty for EU and must have entries
        // for JP.
        EXPECT_EQ(items(v.ctrl, G3010XCtrl::KeyboardMenu).isEmpty(), c.area == Area::EU);
        EXPECT_EQ(v.fbutton(5)->isEnabled(), c.f5);
        EXPECT_EQ(v.fbutton(6)->isEnabled(), c.f6);
        EXPECT_EQ(v.fbutton(7)->isEnabled(), c.f7);
        EXPECT_TRUE(v.fbutton(7)->text().isEmpty());
        EXPECT_EQ(!v.fbutton(11)->text().isEmpty(), c.f11);
        EXPECT_EQ(!v.fbutton(12)->text().isEmpty(), c.f12);
        // isVisibleTo() asks whether the widget would show if the form did, so the answer does not
        // depend on the window itself being on the screen.
        EXPECT_EQ(v.w("IN010")->isVisibleTo(v.ctrl->form()), c.plovShown);
        EXPECT_EQ(v.w("LS002")->isVisibleTo(v.ctrl->form()), c.languagesShown);
        // The optional inputs wait for a vehicle; the spin boxes show blank.
        for (const char* n : {"LS003", "LS004", "IN007", "IN008", "LS001"})
            EXPECT_FALSE(v.w(n)->isEnabled()) << n;
        // The value -1 stands for no year. Its text may consist of blanks, hence the trimmed()
        // before the comparison with an empty string.
        EXPECT_EQ(v.w<QSpinBox>("LS003")->value(), -1);
        EXPECT_EQ(v.w<QSpinBox>("LS003")->text().trimmed(), QString());
        EXPECT_EQ(v.message(), VehicleInput::text("MG301000"));
    }
}

// Takes two other routes to the vehicle input within one session. The second part builds on the
// first, because Escape has to be pressed while G30100 is open.
TEST(VehicleInputOpen, TheButtonAndTheMenuItemOfTheBusinessMenuLeadThereToo)
{
    VehicleInput v(Area::JP);
    // The demonstration is started without v.open(), so the test stands on the business menu and
    // makes the step to G30100 itself.
    ASSERT_TRUE(v.demo.start());
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
    // The business menu takes the focus on its first button at once.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("BT001"));
    // The result of the waits around the click is dropped. A grab that outlasts the 5000 ms
    // therefore shows up in the checks that follow, not here.
    QTest::mouseClick(v.demo.widget(QStringLiteral("G10100"), "BT001"), Qt::LeftButton);
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
    ASSERT_NE(v.demo.controller(QStringLiteral("G30100")), nullptr);
    EXPECT_TRUE(v.demo.screen(QStringLiteral("G30100"))->form()->isVisible());

    // Escape empties the look-up and goes back; the menu item reopens it.
    CommonData::instance()->designationList = QStringList(QStringLiteral("X"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
    EXPECT_TRUE(CommonData::instance()->designationList.isEmpty());
    EXPECT_TRUE(v.demo.screen(QStringLiteral("G10100"))->form()->isVisible());
    // The event number is passed straight to the controller. This covers the action behind the
    // menu item, not the popup or its text.
    v.demo.controller(QStringLiteral("G10100"))->menuEvent(14);
    EXPECT_TRUE(v.demo.screen(QStringLiteral("G30100"))->form()->isVisible());
}

TEST(VehicleInputFields, CodesAreUpperCasedAndTheMemoIsCutInBytes)
{
    VehicleInput v(Area::JP);
    ASSERT_TRUE(v.open());
    QLineEdit* code = v.edit("IN004");
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("abc"));
    QTest::keyClick(code, Qt::Key_Left);
    QTest::keyClicks(code, QStringLiteral("d"));
    EXPECT_EQ(code->text(), QStringLiteral("ABDC"));
    // The d goes in between B and C: ABC with the cursor at 2 becomes ABDC with the cursor at 3.
    // Changing the case must not move the cursor; a plain setText() of the new text would leave it
    // at the end, at 4.
    EXPECT_EQ(code->cursorPosition(), 3);

    QLineEdit* memo = v.edit("IN009");
    memo->setFocus();
    // The same letters that IN004 turns into capitals stay as typed in the memo.
    QTest::keyClicks(memo, QStringLiteral("abc"));
    EXPECT_EQ(memo->text(), QStringLiteral("abc"));
    memo->clear();
    // The limit counts bytes, not characters. Each of these characters counts as two, so fifteen
    // make 30 bytes and the sixteenth no longer fits. The cut also applies to text set by the
    // program, not just to typed keys.
    memo->setText(QString(16, QChar(0x3042)));   // 32 bytes
    EXPECT_EQ(memo->text(), QString(15, QChar(0x3042)));

    // Frame models take letters, digits, "-" and "@" only.
    QLineEdit* frame = v.edit("IN001");
    frame->setFocus();
    // The slash, the point and the space are dropped one by one while the typing goes on, and the
    // letters become capitals, which leaves KA10.
    QTest::keyClicks(frame, QStringLiteral("k/a.1 0"));
    EXPECT_EQ(frame->text(), QStringLiteral("KA10"));
    QLineEdit* serial = v.edit("IN002");
    serial->setFocus();
    // The serial number drops the hyphen, so 10-04 becomes 1004.
    QTest::keyClicks(serial, QStringLiteral("10-04"));
    EXPECT_EQ(serial->text(), QStringLiteral("1004"));
}

// The sections share one screen and the same boxes, so each of them sets the value and the focus
// it starts from.
TEST(VehicleInputFields, YearAndMonthBoxes)
{
    VehicleInput v(Area::JP);
    ASSERT_TRUE(v.open());
    auto* year = v.w<QSpinBox>("LS003");
    auto* month = v.w<QSpinBox>("LS004");
    // A disabled widget takes no focus. IN007 is enabled along with the two boxes because it is
    // the target of the month; while it is disabled the focus passes over it.
    for (const char* n : {"LS003", "LS004", "IN007"})
        v.w(n)->setEnabled(true);

    // Typing four digits hands on to the month; stepping does not.
    year->setFocus();
    QTest::keyClicks(year, QStringLiteral("2005"));
    EXPECT_EQ(QApplication::focusWidget(), month);
    EXPECT_EQ(year->value(), 2005);
    // The fourth digit has moved the focus away, so it is put back. A step also yields a complete
    // four-digit year, 2006, but must leave the focus where it is.
    year->setFocus();
    QTest::keyClick(year, Qt::Key_Up);
    EXPECT_EQ(year->value(), 2006);
    EXPECT_EQ(QApplication::focusWidget(), year);

    // Typed digits are typed, never a step: "05" is month 5 and goes on to
    // the colour code, "13" and "00" empty the box; so do they pasted.
    struct Typed {
        const char* keys;
        int value;   // -1: no month
        const char* shown;
        bool toColour;
    } typed[] = {{"05", 5, "5", true},
                 {"13", -1, "", false},
                 {"00", -1, "", false},
                 {"0", -1, "0", false},   // the first digit of "05", no step to this month
                 {"7", 7, "7", false}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.keys);
        // Blanking the box removes what the row before left in it. The focus is set anew because a
        // valid month such as 05 has moved it to IN007.
        month->setValue(-1);
        month->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QLatin1String(t.keys));
        // A value below 1 is no month, so 0 and -1 are both taken as the -1 of the table. The
        // visible text is compared separately, because a single 0 has no month yet but still shows
        // its digit.
        EXPECT_EQ(month->value() < 1 ? -1 : month->value(), t.value);
        EXPECT_EQ(month->text().trimmed(), QLatin1String(t.shown));
        // The focus moves on after a valid month of two digits: 05 goes to IN007, while a single 7
        // stays in the box, as do 13 and 00.
        EXPECT_EQ(QApplication::focusWidget() == v.w("IN007"), t.toColour);
    }
    struct Case {
        const char* pasted;
        const char* shown;
        bool toColour;
    } cases[] = {{"13", "", false}, {"00", "", false}, {"05", "5", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        month->setFocus();
        // The text is put into the line edit inside the spin box, because setValue() would bypass
        // the handling of entered text. The edit is cleared first, so that setText() is a change
        // even if the same text was there.
        QLineEdit* inner = month->findChild<QLineEdit*>();
        inner->clear();
        inner->setText(QLatin1String(c.pasted));
        EXPECT_EQ(inner->text(), QLatin1String(c.shown));
        EXPECT_EQ(QApplication::focusWidget() == v.w("IN007"), c.toColour);
    }

    // A step up from blank shows the current year or month; a step down
    // from 1 stays at 1.
    v.w("IN007")->setFocus();
    // F1 clears the form and the year is back at -1. The boxes are enabled again afterwards, so
    // the steps below do not depend on the state F1 leaves them in.
    v.fkey(1);
    EXPECT_EQ(year->value(), -1);
    year->setEnabled(true);
    year->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    // The expected year and month come from the program's own clock, so the check holds on
    // whatever day the test runs.
    EXPECT_EQ(year->value(), kaldor::today().year());
    year->setValue(1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(year->value(), 1);
    month->setEnabled(true);
    month->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(month->value(), kaldor::today().month());
}

// isFixedInput() is static, so a bare line edit without a screen will do. Fixed means closed to
// the user, by read-only or by disabling, and holding more than blanks: KA10 counts once it is
// read-only, three blanks do not even then, and a null pointer is simply not fixed.
TEST(VehicleInputFields, FixedInputs)
{
    QLineEdit e;
    e.setText(QStringLiteral("KA10"));
    EXPECT_FALSE(G3010XCtrl::isFixedInput(&e));
    e.setReadOnly(true);
    EXPECT_TRUE(G3010XCtrl::isFixedInput(&e));
    e.setText(QStringLiteral("   "));
    EXPECT_FALSE(G3010XCtrl::isFixedInput(&e));
    e.setReadOnly(false);
    e.setText(QStringLiteral("X"));
    e.setEnabled(false);
    EXPECT_TRUE(G3010XCtrl::isFixedInput(&e));
    EXPECT_FALSE(G3010XCtrl::isFixedInput(nullptr));
}

TEST(VehicleInputFields, RegistrationYearIsCheckedBeforeTheSearches)
{
    VehicleInput v(Area::JP);
    ASSERT_TRUE(v.open());
    auto* year = v.w<QSpinBox>("LS003");
    year->setEnabled(true);
    // Two conditions fail at this point: 65 is no acceptable year, and no key input is fixed
    // either. That ME301004 appears, with the focus on the year, proves that the year is checked
    // first.
    year->setValue(65);
    v.fkey(10);
    EXPECT_EQ(v.message(), VehicleInput::text("ME301004"));
    EXPECT_EQ(QApplication::focusWidget(), year);

    // Nothing fixed: F10 asks for a key input first.
    year->setValue(2020);
    v.fkey(10);
    EXPECT_EQ(v.message(), VehicleInput::text("ME301002"));
}

// The inputs are filled by hand, without a search, and committed twice. Between the two commits
// nothing changes but the row of the language list, so the second commit shows the effect of that
// choice.
TEST(VehicleInputCommit, FixedValuesGoIntoTheCommonData)
{
    VehicleInput v(Area::EU);
    ASSERT_TRUE(v.open());
    CommonData* data = CommonData::instance();
    struct Fixed {
        const char* name;
        const char* text;
    } fixed[] = {{"IN001", "KE30"}, {"IN002", "30012"}, {"IN003", "VIN1"}, {"IN004", "EUA001"}, {"IN006", "M1"}};
    // The text has to be in the field before it is locked, since a locked field counts as fixed
    // when it holds a value. IN008 and IN009 further down are left unlocked, and their values are
    // committed all the same.
    for (const Fixed& f : fixed) {
        v.edit(f.name)->setText(QLatin1String(f.text));
        v.ctrl->setInputEditable(v.edit(f.name), false);
    }
    // A year without a month is committed as the year alone, here 2021, with nothing in the place
    // of the month.
    v.w<QSpinBox>("LS003")->setValue(2021);
    v.w<QSpinBox>("LS004")->setValue(-1);
    // A colour of 000 counts as none. The list is then expected to be empty, unlike that of the
    // short serial, which holds one empty string.
    v.edit("IN007")->setText(QStringLiteral("000"));
    v.edit("IN008")->setText(QStringLiteral("AB12"));
    v.edit("IN009")->setText(QStringLiteral("memo"));
    // Three symbols go in and 23 slots come out. A symbol that is set is padded with blanks to the
    // width of its slot, ENG1 to ten characters and BODY to five, whereas an unset one stays an
    // empty string without padding.
    v.ctrl->showFeatureSymbols({QStringLiteral("ENG1"), QString(), QStringLiteral("BODY")});
    data->modelCandidates = {QEM_ShakataJohoRec()};
    // Row -1 takes the selection away, so that the first commit runs without a report language.
    v.w<QListWidget>("LS002")->setCurrentRow(-1);

    v.ctrl->commitInputs(false);
    EXPECT_TRUE(v.ctrl->commitSucceeded);
    EXPECT_EQ(data->frameModelList, QStringList{"KE30"});
    // 30012 has five digits, one too few. The list keeps its one entry, but that entry is empty.
    EXPECT_EQ(data->frameSerialList, QStringList{""});   // shorter than 6
    EXPECT_EQ(data->designationList, QStringList{"VIN1"});
    EXPECT_EQ(data->catalogCodeList, QStringList{"EUA001"});
    EXPECT_EQ(data->modelCodeList, QStringList{"M1"});
    EXPECT_EQ(data->productionDateList, QStringList{"2021"});
    EXPECT_TRUE(data->colourCodeList.isEmpty());
    EXPECT_EQ(data->trimCodeList, QStringList{"AB12"});
    EXPECT_EQ(data->memoList, QStringList{"memo"});
    ASSERT_EQ(data->featureCodeList.size(), 23);
    EXPECT_EQ(data->featureCodeList.at(0), QStringLiteral("ENG1      "));
    EXPECT_EQ(data->featureCodeList.at(1), QString());
    EXPECT_EQ(data->featureCodeList.at(2), QStringLiteral("BODY "));
    // The list for the link must equal the committed one slot by slot, padding included.
    EXPECT_EQ(v.ctrl->linkFeatureList, data->featureCodeList);
    EXPECT_EQ(data->periodToList, QStringList{"999999"});
    // No report language chosen: empty, the data language applies.
    EXPECT_EQ(data->reportLanguage, QString());
    ASSERT_GT(v.w<QListWidget>("LS002")->count(), 0);
    v.w<QListWidget>("LS002")->setCurrentRow(0);
    v.ctrl->commitInputs(false);
    // The language is the first two characters of the entry that belongs to the chosen row. The
    // rows of the widget and languageKindList must therefore stay in the same order.
    EXPECT_EQ(data->reportLanguage, v.ctrl->languageKindList.at(0).left(2));
    EXPECT_EQ(v.ctrl->linkRegistrationDate, QStringLiteral("2021"));
}

TEST(VehicleInputCommit, CatalogueHelpersKeepTheNineLists)
{
    VehicleInput v(Area::JP);
    ASSERT_TRUE(v.open());
    const CShamei rec(QString(), QStringLiteral("CAR"), QStringLiteral("JPA001"), QStringLiteral("REP"),
                      QStringLiteral("202001"), QStringLiteral("202312"), QStringLiteral("A1"), QStringLiteral("202001"),
                      QStringLiteral("0"), QStringLiteral("0"));
    v.ctrl->showCatalog(rec);
    EXPECT_EQ(v.edit("IN004")->text(), QStringLiteral("JPA001"));
    EXPECT_EQ(v.w<QLabel>("LB030_NOBG")->text(), QStringLiteral("CAR"));
    // The highlight is set through the style sheet. Searching for the colour alone lets the rest
    // of the sheet change without breaking the test.
    EXPECT_TRUE(v.w("LB030_NOBG")->styleSheet().contains(QStringLiteral("#ffff00")));
    // The record starts empty, so the fields that match rec afterwards can only come from what
    // showCatalog() kept. leadCode is expected to stay empty.
    CShamei back;
    v.ctrl->takeCatalogFromList(back);
    EXPECT_EQ(back.catalogCode, rec.catalogCode);
    EXPECT_EQ(back.cdNumber, rec.cdNumber);
    EXPECT_EQ(back.narrowingClass, rec.narrowingClass);
    EXPECT_EQ(back.leadCode, QString());
    // Without an illustration index for the catalogue there is none.
    EXPECT_FALSE(v.ctrl->hasFigureIndexData() && CommonData::instance()->catalogCodeList.isEmpty());
}

TEST(VehicleInputRecords, FixedFieldConversions)
{
    // The rows cover three ways a fixed field can end: trailing blanks are part of the text, a
    // zero byte ends it early (AB out of five bytes), and without a zero the length n does (ABC
    // out of six).
    struct Case {
        QByteArray bytes;
        int n;
        const char* text;
    } cases[] = {{QByteArray("ABC   ", 6), 6, "ABC   "}, {QByteArray("AB\0CD", 5), 5, "AB"}, {QByteArray("ABCDEF", 6), 3, "ABC"}};
    for (const Case& c : cases) {
        QString out;
        fixedToQString(c.bytes.constData(), c.n, &out);
        EXPECT_EQ(out, QLatin1String(c.text));
    }
    char buffer[8];
    // The filling of x tells the bytes that are not written from the zeros that are.
    memset(buffer, 'x', sizeof buffer);
    const QString code = QStringLiteral("KA") + QChar(0x3042);
    qstringToFixed(&code, buffer, 5);
    // The third character does not fit into one byte and comes out as zero. With a width of 5 the
    // rest is filled with zeros, and the sixth byte is still x, so nothing is written beyond the
    // width.
    EXPECT_EQ(QByteArray(buffer, 6), QByteArray("KA\0\0\0x", 6));
    qstringToFixed(&code, buffer, 0);   // the whole text, no terminator
    // The buffer is not refilled between the two calls, so its fourth byte was already zero before
    // this one.
    EXPECT_EQ(QByteArray(buffer, 4), QByteArray("KA\0\0", 4));
}

// The text an identified vehicle shows in IN003, whichever search found it.
TEST(VehicleInputRecords, DesignationWithItsSerialIsSeventeenCharacters)
{
    // The designation is trimmed and stands at the left, the serial at the right, with blanks
    // between them up to seventeen characters. Six and seven characters leave four blanks, six and
    // six leave five, and ten and seven leave none.
    struct Case {
        const char* designation;
        const char* serial;
        const char* text;
    } cases[] = {{"WK1KE30EA", "3001234", "WK1KE30EA 3001234"},
                 {" KE30EA  ", "3001234", "KE30EA    3001234"},
                 {"KE30EA", "123456", "KE30EA     123456"},
                 {"JK1KB20LPX", "3001234", "JK1KB20LPX3001234"}};
    for (const Case& c : cases)
        EXPECT_EQ(G3010XCtrl::designationWithSerial(QLatin1String(c.designation), QLatin1String(c.serial)),
                  QLatin1String(c.text))
            << c.designation;
}

TEST(EmptyScreens, G30140AndG30150ShowAnEmptyFormAndIgnoreKeys)
{
    VehicleInput v(Area::JP);
    ASSERT_TRUE(v.open());
    for (const char* id : {"G30140", "G30150"}) {
        SCOPED_TRACE(id);
        // Nothing goes back between the two rounds: G30150 is called from the vehicle input's
        // controller after G30140 has been opened.
        v.ctrl->gotoscreen(QLatin1String(id), 1, 0);
        WindowBase* screen = v.demo.screen(QLatin1String(id));
        ASSERT_NE(screen, nullptr);
        QWidget* form = screen->getController()->form();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Form1"));
        // One child is accepted because children() counts every child object, which includes
        // non-widgets such as a layout.
        EXPECT_TRUE(form->children().size() <= 1) << form->children().size();
        for (Qt::Key k : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_F1, Qt::Key_F10}) {
            resetKeyTimer();
            QTest::keyClick(form, k);
        }
        // Escape and Return have been sent along with the function keys by now, so a form that is
        // still visible shows that none of them left the screen.
        EXPECT_TRUE(screen->form()->isVisible());
    }

}

TEST(ProgramStart, AProgramThatCannotStartIsNamedAndTheScreenStays)
{
    // The data set-up key of the business menu starts qemsetup, which this
    // installation does not have.
    VehicleInput v(Area::JP);
    ASSERT_TRUE(v.demo.start());
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
    VehicleInput::pressKey(Qt::Key_F8);
    ASSERT_FALSE(v.demo.boxes.isEmpty());
    // The message number and the program name are checked and the wording between them is not, so
    // the text can be changed without touching this test.
    EXPECT_TRUE(v.demo.boxes.last().startsWith(QStringLiteral("ME000100:"))) << qPrintable(v.demo.boxes.last());
    EXPECT_TRUE(v.demo.boxes.last().contains(QStringLiteral("qemsetup"))) << qPrintable(v.demo.boxes.last());
    // The form must accept input again after the failed start; a form left disabled would leave
    // the user stuck on the business menu.
    EXPECT_TRUE(v.demo.screen(QStringLiteral("G10100"))->form()->isEnabled());
    EXPECT_TRUE(v.demo.screen(QStringLiteral("G10100"))->form()->isVisible());
}

// An input locked with a value is stepped over. For JP the walk down goes from IN001 to IN003,
// IN004 and IN006; for EU it starts at IN003 and goes on to IN001, IN004 and IN006. If IN001 is
// locked on the way up, IN002 takes its place.
TEST(VehicleInputKeys, UpAndDownWalkTheSearchFieldsOfThePackage)
{
    struct Case {
        Area area;
        const char* from;
        Qt::Key key;
        QStringList readOnly;   // inputs locked with a value first
        const char* to;
    };
    const Case cases[] = {
        {Area::JP, "IN001", Qt::Key_Down, {}, "IN003"},
        {Area::JP, "IN001", Qt::Key_Down, {"IN003", "IN004"}, "IN006"},
        {Area::JP, "IN002", Qt::Key_Down, {"IN003", "IN004", "IN006"}, "LS003"},
        {Area::JP, "IN006", Qt::Key_Up, {"IN004"}, "IN003"},
        {Area::JP, "IN004", Qt::Key_Up, {"IN003", "IN001"}, "IN002"},
        {Area::JP, "IN006", Qt::Key_Down, {}, "IN010"},   // the PLOV model code of the data set T1
        {Area::EU, "IN003", Qt::Key_Down, {}, "IN001"},
        {Area::EU, "IN001", Qt::Key_Up, {}, "IN003"},
        {Area::EU, "IN006", Qt::Key_Up, {"IN004"}, "IN001"},
        {Area::EU, "IN002", Qt::Key_Down, {"IN004", "IN006"}, "LS003"},
    };
    // Consecutive rows of the same area share one screen. The pointer is null at first, so the
    // first row opens its own screen whatever value the variable open starts with.
    std::unique_ptr<VehicleInput> v;
    Area open = Area::EU;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 -> %3").arg(QLatin1String(c.from)).arg(c.key == Qt::Key_Up ? "Up" : "Down").arg(QLatin1String(c.to)).toStdString());
        if (!v || open != c.area) {
            // The old demonstration is destroyed before the next one is built. The assignment
            // alone would construct the new one while the old one still existed.
            v.reset();
            v = std::make_unique<VehicleInput>(c.area);
            ASSERT_TRUE(v->open());
            open = c.area;
        }
        // F1 unlocks what the row before has locked. Without it the fourth row could not stop at
        // IN003, which the third row closed.
        v->fkey(1);
        for (const QString& name : c.readOnly) {
            // The X is needed because a locked input without a value does not count as fixed.
            v->edit(qPrintable(name))->setText(QStringLiteral("X"));
            v->ctrl->setInputEditable(v->edit(qPrintable(name)), false);
        }
        // The year is the last stop of the walk and is disabled until there is a vehicle, so it
        // has to be enabled to receive the focus.
        v->w("LS003")->setEnabled(true);
        v->w(c.from)->setFocus();
        QTest::keyClick(v->w(c.from), c.key);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(c.to));
    }
}

TEST(VehicleInputKeys, EnterMovesThroughTheOptionalInputs)
{
    VehicleInput v(Area::JP);
    ASSERT_TRUE(v.open());
    for (const char* n : {"LS003", "LS004", "IN008"})
        v.w(n)->setEnabled(true);
    // IN007 stays disabled: the month hands on to the trim code.
    const struct {
        const char* from;
        const char* to;
    } steps[] = {{"IN001", "IN002"}, {"LS003", "LS004"}, {"LS004", "IN008"}, {"IN008", "IN009"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.from);
        v.w(s.from)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String(s.to));
    }
}
