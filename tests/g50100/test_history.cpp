// The result list hands the part number of a substitute row to the
// substitute and procurement history G80500 (F6 on the domestic package),
// which searches it at once.
#include "G50100Fixture.h"

#include <QStackedWidget>

namespace {

class G50100History : public G50100Fixture {};

TEST_F(G50100History, TheSubstituteRowOpensItsHistoryNarrowedToTheNewPart)
{
    seedPicks();
    openList();
    // Row 0: 11041-54G10 replaced by 11041-54G11.
    table->setCurrentCell(0, 4);
    fkey(6);
    ASSERT_EQ(current(), QStringLiteral("G80500")) << message().toStdString();
    WindowBase* history = screen("G80500");
    QWidget* form = history->form();
    auto text = [form](const char* name) { return form->findChild<QLineEdit*>(QLatin1String(name))->text(); };
    EXPECT_EQ(text("IN001"), QStringLiteral("11041"));
    EXPECT_EQ(text("IN002"), QStringLiteral("54G10"));
    EXPECT_EQ(text("IN003"), QString());
    // The new part number is in the substitute list: that page, with it.
    EXPECT_EQ(form->findChild<QStackedWidget*>(QStringLiteral("TableStack"))->currentIndex(), 0);
    auto* dai = form->findChild<Table2*>(QStringLiteral("tableDai"));
    ASSERT_EQ(dai->numRows(), 1);
    EXPECT_EQ(dai->text(0, 0), QStringLiteral("11041-54G11"));
    EXPECT_EQ(history->messageText(), messageOf("MG805002"));
    EXPECT_FALSE(form->findChild<QLineEdit*>(QStringLiteral("IN001"))->isEnabled());
    // The hand-over is used up: the next opening starts blank.
    EXPECT_TRUE(CommonData::instance()->historyPartNumber.isEmpty());
    EXPECT_TRUE(CommonData::instance()->historyTargetPartNumber.isEmpty());
}

} // namespace
