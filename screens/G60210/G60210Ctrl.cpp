/*
 * Supplies the model-code settings to PlovPagesCtrl, which does all the work; a count of "0" is
 * not taken as one page.
 */
#include "G60210Ctrl.h"

#include "G60210.h"

#include "KmainScreens.h"

#include "PlovCatalogRecord.h"

KALDOR_KMAIN_SCREEN(G60210, G60210, G60210Ctrl)

namespace {

const PlovPagesCtrl::Kind kPages = {"MG602100", PlovCatalogRecord::ModelPages, false, "F209", int(Qt::AlignHCenter | Qt::AlignTop)};

} // namespace

G60210Ctrl::G60210Ctrl(WindowBase* window) : PlovPagesCtrl(window, kPages) {}
