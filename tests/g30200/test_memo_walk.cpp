// The clerk's memo on its way through a look-up, on both packages: typed
// into the vehicle input or into the result list's memo box (Japanese as an
// input method commits it, other letters as their keyboard sends them),
// saved with the list, printed through qem_prn into a PDF, listed by the
// saved-data recall and recalled into the vehicle input. Every character
// either comes back as typed from each of them or is refused as it is
// typed, and the message names it.
#include "../common/ClerkTyping.h"
#include "RouteFixture.h"

#include "Codec.h"
#include "SavedFiles.h"
#include "SpecialTableHandler.h"

#include <QStringEncoder>

#include <set>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

enum class Field { VehicleInput, ResultList };

struct Memo {
    DemoScreens::Area area;
    const char* ini;        // lines added to DOZIRO.INI
    const char* typed;
    const char* kept;       // what the memo holds once typed
    const char* refused;    // the characters refused, in the order typed
    const char* unprintable;   // "": the print holds the memo; else the character the print question names
};

// The memos of the look-ups, each in the package's usual screen language
// unless the line says otherwise. "〜" is the wave dash a Linux input
// method commits (U+301C); "～" the full-width tilde (U+FF5E).
const Memo kMemos[] = {
    {DemoScreens::Area::JP, "", "10時〜12時 Müller", "10時12時 Mller", "〜ü", ""},
    {DemoScreens::Area::JP, "", "田中様 見積り", "田中様 見積り", "", ""},
    {DemoScreens::Area::JP, "", "～", "～", "", ""},
    {DemoScreens::Area::EU, "", "Müller Straße", "Müller Straße", "", ""},
    {DemoScreens::Area::EU, "", "Łódź 5€", "ód 5", "Łź€", ""},
    {DemoScreens::Area::EU, "", "Señor Núñez", "Señor Núñez", "", ""},
    // An overseas tree with Japanese screens keeps the Western letters; its
    // print is Japanese, which cannot hold them: the clerk is asked first.
    {DemoScreens::Area::EU, "[ENVSET]\r\nScreenLANG=02\r\n", "Señor Núñez", "Señor Núñez", "", "ñ"},
    // A domestic tree with English screens keeps its Japanese memo; qem_prn
    // reads an English print in the Western set.
    {DemoScreens::Area::JP, "[ENVSET]\r\nScreenLANG=01\r\n", "田中様 見積り", "田中様 見積り", "", "田"},
};

bool domestic(const Memo& m) { return m.area == DemoScreens::Area::JP; }

// The memo's bytes in the package's set, filled with blanks to 30.
QByteArray storedBytes(const Memo& m)
{
    QByteArray b = domestic(m) ? kaldor::toSjis(u(m.kept)) : QStringEncoder(QStringEncoder::Latin1).encode(u(m.kept));
    return b + QByteArray(30 - b.size(), ' ');
}

// The message that refuses the character.
QString refusal(const char* id, const QString& c)
{
    return ScreenTexts::current().message(QLatin1String(id)).replace(QStringLiteral("%1"), c);
}

class MemoWalk : public ::testing::TestWithParam<std::tuple<Memo, Field>> {
protected:
    // The memo typed into the focused field, segment by segment: on the
    // domestic package a run of Japanese as the input method commits it
    // (preedit, then the commit), every other character as a key. After a
    // segment with a refused character the message names the last one.
    void typeMemo(Route& v, const Memo& m, const char* messageId, WindowBase* screen)
    {
        const QString refused = u(m.refused);
        QWidget* field = QApplication::focusWidget();
        ASSERT_NE(field, nullptr);
        const QString name = field->objectName();
        clerktyping::type(u(m.typed), domestic(m), [&](const QString& segment) {
            (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
            EXPECT_EQ(Route::focusName(), name) << qPrintable(segment);
            QString last;
            for (QChar c : segment)
                if (refused.contains(c))
                    last = c;
            if (!last.isEmpty()) {
                EXPECT_EQ(screen->messageText(), refusal(messageId, last)) << qPrintable(segment);
            }
        });
        (void)v;
    }
};

TEST_P(MemoWalk, TheMemoComesBackAsTypedOrIsRefusedAsTyped)
{
    const Memo& m = std::get<0>(GetParam());
    const Field field = std::get<1>(GetParam());
    const QString kept = u(m.kept);
    Route v(m.area, QByteArray(m.ini));
    PdfPrinter printer(v);
    ASSERT_TRUE(printer.ok);
    ASSERT_TRUE(v.open());
    ASSERT_TRUE(v.activate());
    QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
    QCoreApplication::sendPostedEvents(qApp, PelApplication::DeferredLoadEvent);
    const QString input = v.id;

    // The frame number typed, Enter: the vehicle is found.
    auto typeInto = [&](const char* name, const QString& keys) {
        QLineEdit* e = v.edit(name);
        QTest::mouseClick(e, Qt::LeftButton, Qt::NoModifier, QPoint(4, e->height() / 2));
        ASSERT_EQ(Route::focusName(), QLatin1String(name));
        Route::type(keys);
    };
    ASSERT_NO_FATAL_FAILURE(typeInto("IN001", domestic(m) ? u("KA10") : u("KE30")));
    Route::pressKey(Qt::Key_Return);
    ASSERT_EQ(Route::focusName(), QStringLiteral("IN002"));
    Route::type(domestic(m) ? u("1004567") : u("3001234"));
    Route::pressKey(Qt::Key_Return);
    ASSERT_TRUE(G3010XCtrl::isFixedInput(v.edit("IN003"))) << qPrintable(v.message());
    if (field == Field::VehicleInput) {
        QLineEdit* memo = v.edit("IN009");
        QTest::mouseClick(memo, Qt::LeftButton, Qt::NoModifier, QPoint(4, memo->height() / 2));
        ASSERT_EQ(Route::focusName(), QStringLiteral("IN009"));
        ASSERT_NO_FATAL_FAILURE(typeMemo(v, m, "ME301023", v.ctrl->getWindowBase()));
        EXPECT_EQ(memo->text(), kept);
    }

    // F10: the search route; a part-name code typed there, F10: the result
    // list, with the memo in its box.
    v.fkey(10);
    ASSERT_TRUE(reached(v, "G30200"));
    auto* route = qobject_cast<G30200Ctrl*>(v.demo.controller(QStringLiteral("G30200")));
    ASSERT_NE(route, nullptr);
    v.route = route;
    v.typeInto("IN003", domestic(m) ? "11101" : "43512");
    v.fkey(10);
    ASSERT_TRUE(reached(v, "G50100"));
    WindowBase* list = v.demo.screen(QStringLiteral("G50100"));
    auto* table = qobject_cast<Table2*>(v.demo.widget(QStringLiteral("G50100"), "table1"));
    ASSERT_NE(table, nullptr);
    const int row = rowStarting(table, 4, domestic(m) ? u("11101-54G00") : u("43512-0K010"));
    ASSERT_GE(row, 0);
    clickCell(table, row, 4);
    auto* box = qobject_cast<QLineEdit*>(v.demo.widget(QStringLiteral("G50100"), "IN007"));
    ASSERT_NE(box, nullptr);
    if (field == Field::ResultList) {
        EXPECT_TRUE(box->text().isEmpty());
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
        ASSERT_EQ(Route::focusName(), QStringLiteral("IN007"));
        ASSERT_NO_FATAL_FAILURE(typeMemo(v, m, "ME501008", list));
    }
    EXPECT_EQ(box->text(), kept);

    // Functions > Save: the management line and the saved vehicle hold the
    // memo in the package's set.
    const QString kanri = v.demo.path(QStringLiteral("../SAVE/SAVEINF.WRK"));
    v.demo.boxes.clear();
    v.chooseMenuItem("G50100", 0, 28);
    ASSERT_EQ(v.demo.boxes.size(), 1);
    EXPECT_TRUE(v.demo.boxes.first().startsWith(QStringLiteral("MB501004:"))) << qPrintable(v.demo.boxes.first());
    const QList<QByteArray> lines = savedfiles::readKanri(kanri);
    ASSERT_EQ(lines.size(), 1);
    const QByteArray line = lines.first();
    EXPECT_EQ(line.mid(savedfiles::KanriMemoOffset, savedfiles::KanriMemoBytes), storedBytes(m));
    const QString id = QString::fromLatin1(line.left(savedfiles::KanriIdBytes));
    QFile swk(v.demo.path(QStringLiteral("../SAVE/") + id + QStringLiteral("_01.swk")));
    ASSERT_TRUE(swk.open(QIODevice::ReadOnly));
    const QByteArray saved = swk.readAll();
    EXPECT_TRUE(saved.contains("\nMemo=" + storedBytes(m).trimmed() + "\n")) << saved.constData();
    EXPECT_FALSE(line.contains('?'));
    EXPECT_FALSE(saved.contains('?'));

    // F1: the print goes through qem_prn into a PDF with the memo; or, when
    // the print's language cannot hold the memo, the clerk is asked first
    // ("いいえ" here), naming the character, and nothing is written.
    v.demo.boxes.clear();
    if (!*m.unprintable) {
        pressOn(v, "G50100", 1);
        EXPECT_EQ(v.demo.boxes.size(), 1);
        QFile job(v.demo.path(QStringLiteral("../TEMP/G50100.PRN")));
        ASSERT_TRUE(job.open(QIODevice::ReadOnly));
        EXPECT_TRUE(job.readAll().contains(storedBytes(m).trimmed() + '\n'));
        printer.text({kept});
    } else {
        v.demo.answer = [](const kaldor::Dialogs::Request& r) {
            kaldor::Dialogs::Reply reply;
            reply.answer = r.kind == kaldor::Dialogs::Kind::Question ? kaldor::Dialogs::Answer::No
                                                                      : kaldor::Dialogs::Answer::Ok;
            return reply;
        };
        pressOn(v, "G50100", 1);
        v.demo.answer = {};
        ASSERT_EQ(v.demo.boxes.size(), 1);
        EXPECT_EQ(v.demo.boxes.first(),
                  QStringLiteral("MB501009:") + refusal("MB501009", u(m.unprintable))) << qPrintable(v.demo.boxes.first());
        EXPECT_FALSE(QFile::exists(v.demo.path(QStringLiteral("../TEMP/G50100.PRN"))));
    }

    // The business menu, F2 and F8: the saved-data recall lists the memo;
    // F10 recalls it into the vehicle input.
    v.chooseMenuItem("G50100", 1, 35);
    ASSERT_TRUE(reached(v, "G10100"));
    pressOn(v, "G10100", 2);
    ASSERT_TRUE(reached(v, input.toLatin1().constData()));
    pressOn(v, input.toLatin1().constData(), 8);
    ASSERT_TRUE(reached(v, "G20500"));
    auto* recall = qobject_cast<Table2*>(v.demo.widget(QStringLiteral("G20500"), "table1"));
    ASSERT_NE(recall, nullptr);
    ASSERT_EQ(recall->numRows(), 1);
    EXPECT_EQ(recall->text(0, 1), id);
    EXPECT_EQ(recall->text(0, 7), kept);
    clickCell(recall, 0, 1);
    pressOn(v, "G20500", 10);
    ASSERT_TRUE(reached(v, input.toLatin1().constData()));
    v.ctrl = qobject_cast<G3010XCtrl*>(v.demo.controller(input));
    ASSERT_NE(v.ctrl, nullptr);
    EXPECT_EQ(v.edit("IN009")->text(), kept);
}

std::string memoName(const ::testing::TestParamInfo<std::tuple<Memo, Field>>& info)
{
    const Memo& m = std::get<0>(info.param);
    std::string name = domestic(m) ? "Domestic" : "Overseas";
    name += *m.ini ? (domestic(m) ? "English" : "Japanese") : "";
    name += std::to_string(info.index / 2);
    name += std::get<1>(info.param) == Field::VehicleInput ? "VehicleInput" : "ResultList";
    return name;
}

INSTANTIATE_TEST_SUITE_P(Memos, MemoWalk,
                         ::testing::Combine(::testing::ValuesIn(kMemos),
                                            ::testing::Values(Field::VehicleInput, Field::ResultList)),
                         memoName);

} // namespace
