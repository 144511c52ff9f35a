/*
 * Shows the vehicle entered so far, for reading only. The values come from the lists in
 * CommonData, where a list with more than one entry counts as undecided and leaves its label
 * blank. The features of the catalogue are then loaded and listed by category, with the vehicle's
 * own symbols marked as selected rows. Loading must come before filling, and it throws when there
 * is no catalogue. Mouse input to the list is stopped so that the marks stay as set.
 */
#include "G80200Ctrl.h"

#include "G80200.h"

#include "ButtonBar.h"
#include "CommonData.h"
#include "FileSettings.h"
#include "Fonts.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "QemException.h"
#include "WindowBase.h"

#include "qem_src0.h"

#include <QEvent>
#include <QListWidget>
#include <QPushButton>

KALDOR_KMAIN_SCREEN(G80200, G80200, G80200Ctrl)

namespace {

const char kSource[] = "..\\screens\\G80200\\G80200Ctrl";

using namespace kmainmenus;
// The screen's own item "MN101".
enum OwnItem { ItemClose = 14 };

// The first entry without surrounding blanks when the list holds exactly
// one entry (one vehicle), else empty.
QString single(const QStringList& list)
{
    return list.size() == 1 ? list.first().trimmed() : QString();
}

} // namespace

G80200Ctrl::G80200Ctrl(WindowBase* window) : WindowBaseController(window)
{
    ui = qobject_cast<G80200*>(form());
    if (WindowBase* w = getWindowBase())
        w->setFixedButtonWidth(6);
    // Takes the focus from all child widgets first; the feature list gets it back below, so the
    // two steps must keep this order.
    if (ui)
        for (QWidget* child : ui->findChildren<QWidget*>())
            child->setFocusPolicy(Qt::NoFocus);

    kmainmenus::addMenus(*this, 1, WithHelp);

    if (ui) {
        ui->LS001->setFocusPolicy(Qt::WheelFocus);
        // Outside the domestic package the labels take the list font. The group box changes only
        // the family and keeps its size and style.
        if (!isDomesticPackage()) {
            QFont f = ui->groupBox1_NOBG->font();
            f.setFamily(Fonts::listFont().family());
            ui->groupBox1_NOBG->setFont(f);
            ui->LB012_NOBG->setText(QString());
            applyListFont();
        }
        showValues();
    }
    // Throws when no catalogue is set, and the constructor then ends here without a filled list.
    loadFeatures();
    if (ui) {
        fillFeatureList();
        // Mouse events of an item view arrive at its viewport, so the filter is needed there as
        // well as on the list.
        ui->LS001->installEventFilter(this);
        ui->LS001->viewport()->installEventFilter(this);
    }
    showMessage(QStringLiteral("MG802001"));
}

void G80200Ctrl::applyListFont()
{
    const QFont font = Fonts::listFont();
    // The destination label LB033_NOBG is not among these and keeps the font of the form.
    for (QLabel* l : {ui->LB001_NOBG, ui->LB017_NOBG, ui->LB022_NOBG, ui->LB002_NOBG, ui->LB018_NOBG,
                      ui->LB023_NOBG, ui->LB003_NOBG, ui->LB019_NOBG, ui->LB024_NOBG, ui->LB004_NOBG,
                      ui->LB039_NOBG, ui->LB005_NOBG, ui->LB040_NOBG, ui->LB006_NOBG, ui->LB007_NOBG,
                      ui->LB020_NOBG, ui->LB025_NOBG, ui->LB008_NOBG, ui->LB021_NOBG, ui->LB026_NOBG,
                      ui->LB009_NOBG, ui->LB027_NOBG, ui->LB010_NOBG, ui->LB034_NOBG, ui->LB028_NOBG,
                      ui->LB011_NOBG, ui->LB029_NOBG, ui->LB012_NOBG, ui->LB013_NOBG, ui->LB035_NOBG,
                      ui->LB030_NOBG, ui->LB014_NOBG, ui->LB036_NOBG, ui->LB031_NOBG, ui->LB015_NOBG,
                      ui->LB037_NOBG, ui->LB032_NOBG})
        l->setFont(font);
}

void G80200Ctrl::showValues()
{
    const CommonData* d = CommonData::instance();
    // The vehicle input keeps the VIN with the designation; a VIN handed
    // over under its own name comes first.
    ui->LB022_NOBG->setText(single(d->vinList.isEmpty() ? d->designationList : d->vinList));
    ui->LB023_NOBG->setText(single(d->catalogCDList));
    ui->LB024_NOBG->setText(single(d->carNameList));
    ui->LB025_NOBG->setText(single(d->modelCodeList));
    ui->LB026_NOBG->setText(single(d->frameModelList));
    ui->LB027_NOBG->setText(single(d->frameSerialList));
    // The production month is held as year and month in one text: "202304" shows as "2023" and
    // "04". With no entry or several, both labels get blanks.
    if (d->productionList.size() == 1) {
        const QString ym = d->productionList.first();
        ui->LB028_NOBG->setText(ym.mid(0, 4));
        ui->LB029_NOBG->setText(ym.mid(4, 2));
    } else {
        ui->LB028_NOBG->setText(QStringLiteral("    "));
        ui->LB029_NOBG->setText(QStringLiteral("  "));
    }
    ui->LB030_NOBG->setText(single(d->colourCodeList));
    ui->LB031_NOBG->setText(single(d->trimCodeList));
    ui->LB032_NOBG->setText(single(d->memoList));
    ui->LB039_NOBG->setText(single(d->periodFromList));
    ui->LB040_NOBG->setText(single(d->periodToList));
    QString destination, area;
    // Of the two texts fetched, the destination alone is shown.
    FileSettings().cdRequestMessage(&destination, &area);
    ui->LB033_NOBG->setText(destination);
}

void G80200Ctrl::loadFeatures()
{
    const CommonData* d = CommonData::instance();
    // The look-up below takes the first catalogue, which an empty list does not have. A missing CD
    // number, in contrast, is passed on as an empty text.
    if (d->catalogCDList.isEmpty())
        throw QEM_Exception(6001, __LINE__, QLatin1String(kSource), QString());
    QEM_GetTokucho(d->catalogCDList.first(), d->cdNoList.value(0), features);
    // A failing look-up shows what it returned; the error record is only
    // emptied.
    int detail = 0;
    QString source, text;
    QEM_GetErrorStatus(&detail, &source, &text);
}

// Builds the list rows without touching the form: a title line per category, a blank line before
// it except at the top, then one line per symbol.
QList<G80200Ctrl::FeatureLine> G80200Ctrl::featureLines(const QList<TokuchoItem>& categories,
                                                        const QStringList& vehicleSymbols,
                                                        const QString& engineTitle)
{
    QList<FeatureLine> lines;
    for (int c = 0; c < categories.size(); ++c) {
        const TokuchoItem& item = categories.at(c);
        // Category 01 takes the title handed in. Category 02 gets neither title nor blank line, so
        // its symbols follow directly on those of the category before it.
        const QString title = item.code == QLatin1String("01") ? engineTitle : item.name;
        if (item.code != QLatin1String("02")) {
            if (c > 0)
                lines.append({QString(), false});
            lines.append({QStringLiteral(" ** ") + title.trimmed() + QStringLiteral(" **"), false});
        }
        bool numeric = false;
        // The category code is also the position of the vehicle's symbol, counted from 1: code
        // "03" reads entry 2 of the list. A code that is no number or lies outside the list marks
        // nothing.
        const int n = item.code.toInt(&numeric);
        const QString own = numeric && n >= 1 && n <= vehicleSymbols.size() ? vehicleSymbols.at(n - 1).trimmed()
                                                                             : QString();
        // Tells a missing symbol from an empty one. Without it, a category the vehicle has no
        // entry for would mark a list symbol that is blank.
        const bool hasOwn = numeric && n >= 1 && n <= vehicleSymbols.size();
        for (int s = 0; s < item.symbols.size(); ++s) {
            const QString symbol = item.symbols.at(s).trimmed();
            // The symbol is padded to 10 characters so that the names line up in a fixed-width
            // font; a symbol without a name shows alone.
            lines.append({QLatin1Char(' ') + symbol.leftJustified(10) + item.symbolNames.value(s).trimmed(),
                          hasOwn && symbol == own});
        }
    }
    return lines;
}

void G80200Ctrl::fillFeatureList()
{
    const QList<FeatureLine> lines = featureLines(features, CommonData::instance()->featureCodeList,
                                                  QCoreApplication::translate("G80200Ctrl", "エンジン"));
    QListWidget* list = ui->LS001;
    list->clear();
    for (const FeatureLine& l : lines) {
        // The item is created in the list, which owns it, because an item can be selected only
        // once it belongs to a list.
        auto* item = new QListWidgetItem(l.text, list);
        item->setSelected(l.marked);
    }
}

bool G80200Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (ui && (watched == ui->LS001 || watched == ui->LS001->viewport())) {
        // Swallows clicks and drags, which would change the selection. Other events, such as the
        // wheel, go on to the base class.
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            return true;   // the marks stay as the vehicle has them
        default:
            break;
        }
    }
    return WindowBaseController::eventFilter(watched, event);
}

void G80200Ctrl::screenRestored(QString)
{
    if (!ui)
        return;
    // After a return from another screen the list no longer takes the focus or a selection; the
    // focus goes to the F8 button, the key that leaves this screen.
    ui->LS001->setFocusPolicy(Qt::NoFocus);
    ui->LS001->setSelectionMode(QAbstractItemView::NoSelection);
    if (ButtonBar* bar = getButtonBar())
        if (QPushButton* f8 = bar->getButton(8))
            f8->setFocus();
}

void G80200Ctrl::escapePressed() { prevscreen(0); }

void G80200Ctrl::fkeyEvent(int key)
{
    if (key == 8)
        menuEvent(ItemBack);
}

// The map from items to keys is empty because F8 itself arrives here, as ItemBack from fkeyEvent.
void G80200Ctrl::menuEvent(int itemId) { kmainmenus::menuItem(*this, itemId, {}, ItemClose); }
