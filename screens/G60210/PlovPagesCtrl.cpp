/*
 * Pages through numbered pictures of the first chosen catalogue. The Kind given by the subclass
 * selects guidance, count field, picture id and alignment. Stepping changes pageNumber, derives
 * path from it and then calls dispImage(), which draws whatever path holds, so that order matters.
 * pageNumber stays between 1 and count, and F8 and F9 are switched off at the two ends.
 */
#include "PlovPagesCtrl.h"

#include "ScaledImage.h"

#include "CommonData.h"

#include <QTimer>

PlovPagesCtrl::PlovPagesCtrl(WindowBase* window, const Kind& kind) : PlovScreenCtrl(window), m_kind(kind)
{
    // The picture is looked up by object name, so one controller serves different forms; a form
    // without it sends the user back below.
    image = form() ? form()->findChild<ScaledImage*>(QStringLiteral("IM001_NOBG")) : nullptr;
    showMessage(QLatin1String(m_kind.guidance));
    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemPrevious);
    addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemNext);
    addSubmenu(QStringLiteral("MN103"), FunctionMenu, ItemBack);
    addCommonMenus(false);

    const PlovCatalogRecord* record = firstCatalog();
    if (!record || !image) {
        prevscreen(0);
        return;
    }
    catalogue = record->text[PlovCatalogRecord::Code];
    count = pageCount(record->text[m_kind.countField], m_kind.zeroIsSinglePage);
    // A count that is no number of pages shows the first page alone: there
    // is no last page to page towards.
    if (count <= 1) {
        count = 1;
        setKeyEnabled(9, ItemNext, false);
    }
    setKeyEnabled(8, ItemPrevious, false);
    pageNumber = 1;
    path = pagePath(1);
    if (path.isEmpty()) {
        prevscreen(0);
        return;
    }
    dispImage();
    // The page takes the keys once the screen shows.
    image->setFocusPolicy(Qt::StrongFocus);
    prepareWidget(image);
    // Runs once control is back in the event loop. With image as context object the call is
    // dropped if the widget is gone by then.
    QTimer::singleShot(0, image, [picture = image] { picture->setFocus(); });
}

PlovPagesCtrl::~PlovPagesCtrl() = default;

// " 12 " gives 12; "-3" and "abc" give 0, which the constructor turns into a single page. "0"
// gives 1 only when zeroIsSinglePage is set.
int PlovPagesCtrl::pageCount(const QString& text, bool zeroIsSinglePage)
{
    const QString t = text.trimmed();
    if (t == QLatin1String("1") || (zeroIsSinglePage && t == QLatin1String("0")))
        return 1;
    bool ok = false;
    const int n = t.toInt(&ok, 10);
    return ok && n > 0 ? n : 0;
}

QString PlovPagesCtrl::pagePath(int n) const
{
    return plovFile(QLatin1String(m_kind.pictureId), catalogue, QString(), n);
}

void PlovPagesCtrl::dispImage()
{
    // The page before goes; the new picture shows once it is scaled.
    image->clear();
    if (!image->setImage(path, m_kind.alignment)) {
        image->clear();
        image->setText(QStringLiteral("<No image>"));
    }
}

// After a step back there is always a page ahead, so F9 comes on again; going from page 2 to 1
// also switches F8 off.
void PlovPagesCtrl::dispPreImage()
{
    if (pageNumber <= 1)
        return;
    --pageNumber;
    path = pagePath(pageNumber);
    dispImage();
    if (pageNumber == 1)
        setKeyEnabled(8, ItemPrevious, false);
    setKeyEnabled(9, ItemNext, true);
}

void PlovPagesCtrl::dispNextImage()
{
    if (pageNumber >= count)
        return;
    ++pageNumber;
    path = pagePath(pageNumber);
    dispImage();
    if (pageNumber == count)
        setKeyEnabled(9, ItemNext, false);
    setKeyEnabled(8, ItemPrevious, true);
}

void PlovPagesCtrl::escapePressed() { prevscreen(0); }

void PlovPagesCtrl::enterPressed() { prevscreen(0); }

void PlovPagesCtrl::fkeyEvent(int key)
{
    if (key == 8)
        dispPreImage();
    else if (key == 9)
        dispNextImage();
    else if (key == 10)
        prevscreen(0);
}

// ItemPrevious here is this class's own 14, for the previous page. It hides the base class's 34,
// which reaches commonMenuItem() through the default branch and goes back a screen.
void PlovPagesCtrl::menuEvent(int itemId)
{
    switch (itemId) {
    case ItemPrevious:
        dispPreImage();
        break;
    case ItemNext:
        dispNextImage();
        break;
    case ItemBack:
        prevscreen(0);
        break;
    default:
        if (itemId != ItemStart)
            commonMenuItem(itemId);
        break;
    }
}
