/*
 * Shows the accessories listed in CommonData's selectedAccessories as a picture table beside a
 * large picture and the details of one of them. The constructor wires the table's signals, fills
 * the table from the list and makes the first entry current. From then on the table asks for
 * pictures through imgNeeded and reports clicks through cellClicked, which finds the entry in the
 * shared list again and hands its index to showAccessory. Enter and the menu item lead to the same
 * step as F10 in fkeyEvent.
 */
#include "G70400Ctrl.h"

#include "G70400.h"

#include "AccessoryScreens.h"
#include "BitmapImgCell.h"
#include "CellImageDef.h"
#include "Fonts.h"
#include "ImgTableWidget.h"
#include "KmainScreens.h"
#include "WindowBase.h"
#include "YouhinTable.h"

#include "CommonData.h"

#include "Paths.h"

#include <QGridLayout>
#include <QKeyEvent>

KALDOR_KMAIN_SCREEN(G70400, G70400, G70400Ctrl)

namespace {

enum ItemId { ItemConfirm = 14 };

const QString kNoImage = QStringLiteral("<No image>");

} // namespace

G70400Ctrl::G70400Ctrl(WindowBase* window) : WindowBaseController(window)
{
    using namespace accessory;
    addMenus(this, {{"MN101", ItemConfirm}});
    showMessage(QStringLiteral("MG704000"));
    // Without the form no table is made and m_table stays null, which eventFilter allows for.
    auto* f = qobject_cast<G70400*>(form());
    if (!f)
        return;
    f->LB001_NOBG->setText(carTitle());

    const QList<CYouhinImageDef*>& selected = CommonData::instance()->selectedAccessories;
    m_count = int(selected.size());
    auto* grid = new QGridLayout(f->dummy2_NOBG);
    grid->setContentsMargins(2, 2, 2, 2);
    m_table = new ImgTableWidget(4, 1, 2, f->dummy2_NOBG, "imgTable");
    grid->addWidget(m_table, 0, 0);
    m_table->setCellSize(200, 140);
    m_table->setSingleSelect(true);
    // Connected before the first image is added, so that no request for a picture raised while the
    // table fills is missed.
    connect(m_table, &ImgTableWidget::imageNeeded, this, &G70400Ctrl::imgNeeded);
    connect(m_table, &ImgTableWidget::clicked, this, &G70400Ctrl::cellClicked);
    connect(m_table, &ImgTableWidget::escapePressed, this, &G70400Ctrl::escapePressed);
    connect(m_table, &ImgTableWidget::fkeyEvent, this, &G70400Ctrl::fkeyEvent);
    m_table->setExpectedCount(m_count);
    // Added in list order, so that image i of the table is entry i of the list; the calls with
    // index 0 below rely on this.
    for (const CYouhinImageDef* e : selected)
        m_table->addImage(e->imgfname, e->no, e->name);
    m_table->showPage(0);
    m_table->focusFirstCell();
    // The first entry is shown at once, without a click. With an empty list the labels stay as the
    // form has them.
    if (m_count > 0) {
        m_table->focusImage(0);
        m_table->selectImage(0);
        showAccessory(0);
    }
    // The cells come after the form was wired: they get the screen's key
    // handling (Enter, Escape) here, and the Home filter on top of it.
    m_table->installEventFilter(this);
    for (ImgCellBase* c : m_table->cells()) {
        prepareWidget(c);
        c->installEventFilter(this);
    }
}

G70400Ctrl::~G70400Ctrl() = default;

// An index outside the list is ignored, and the large picture and labels then keep the entry shown
// before.
void G70400Ctrl::showAccessory(int index)
{
    const QList<CYouhinImageDef*>& selected = CommonData::instance()->selectedAccessories;
    auto* f = qobject_cast<G70400*>(form());
    if (!f || index < 0 || index >= selected.size())
        return;
    const CYouhinImageDef* e = selected.at(index);
    qDebug("イメージファイル名=%s", qPrintable(e->imgfname));
    centralImgDisplay(e->imgfname);
    f->LB003_NOBG->setText(e->no);
    f->LB005_NOBG->setText(e->name);
    f->LB007_NOBG->setText(e->code);
    f->LB009_NOBG->setText(e->price);
    f->LB011_NOBG->setText(e->time);
}

void G70400Ctrl::imgNeeded(ImgCellBase* cell, CCellImageDef* def)
{
    auto* c = qobject_cast<BitmapImgCell*>(cell);
    if (!c || !def)
        return;
    if (def->imageKey.isEmpty()) {
        c->setText(QString());
        return;
    }
    QImage image;
    if (!image.load(kaldor::resolvePath(def->imageKey))) {
        c->setText(kNoImage);
        return;
    }
    // Scaled up as well as down, with the proportions kept: a picture of 340 x 340 becomes 115 x
    // 115 in the box of 170 x 115.
    const QSize box = Fonts::isSmallScreen() ? QSize(100, 85) : QSize(170, 115);
    c->setPixmap(image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void G70400Ctrl::cellClicked(CCellImageDef* def)
{
    if (!def)
        return;
    // The entry is looked up by picture file and name together, so one file shared by accessories
    // of different names still leads to the right details.
    const QList<CYouhinImageDef*>& selected = CommonData::instance()->selectedAccessories;
    // Every match is shown in turn: the last of equal pictures stays.
    for (int i = 0; i < selected.size(); ++i)
        if (selected.at(i)->imgfname == def->imageKey && selected.at(i)->name == def->text2)
            showAccessory(i);
}

void G70400Ctrl::centralImgDisplay(QString path)
{
    auto* f = qobject_cast<G70400*>(form());
    if (!f)
        return;
    QLabel* view = f->IM001_NOBG;
    if (path.isEmpty()) {
        view->clear();
        return;
    }
    QImage image;
    if (!image.load(kaldor::resolvePath(path))) {
        view->setText(kNoImage);
        return;
    }
    const bool small = Fonts::isSmallScreen();
    const QSize box = small ? QSize(465, 345) : QSize(635, 480);
    // Only a picture larger than the box is scaled: 1270 x 480 becomes 635 x 240, while 400 x 300
    // keeps its size.
    if (image.width() > box.width() || image.height() > box.height())
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // On the large screen the label takes the size of the picture; on the small one it keeps its
    // own.
    if (!small)
        view->setFixedSize(image.size());
    view->setPixmap(QPixmap::fromImage(image));
}

// Keys other than 10 do nothing here.
void G70400Ctrl::fkeyEvent(int key)
{
    if (key == 10)
        openKmainScreen(this, QStringLiteral("G70500"), 1, 0);
}

void G70400Ctrl::enterPressed() { fkeyEvent(10); }

void G70400Ctrl::menuEvent(int itemId)
{
    accessory::menuItem(this, itemId, {{ItemConfirm, 10}});
}

void G70400Ctrl::escapePressed() { prevscreen(0); }

void G70400Ctrl::homePressed()
{
    accessory::endCarOrder();
    gotoStartScreen();
}

bool G70400Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    // The event type is tested first, because the cast to QKeyEvent holds only for key events.
    // Returning true ends the handling of Home here, so that the table does not act on it too.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Home
        && (watched == m_table || (m_table && m_table->cells().contains(static_cast<ImgCellBase*>(watched))))) {
        homePressed();
        return true;
    }
    return false;
}
