// The data state before and after the demonstration delivery, shared by
// the in-process and the process tests.
#pragma once

#include "MboxInstall.h"

#include "DeliveryWriter.h"

#include <QMap>

namespace runsetup {

// The data folder before: info.ini (generation 3 of 3, 20260101) and a few files.
QMap<QString, QByteArray> writeOldState(const MboxInstall& inst);
// Generation 001 (20260201): replaces FL/A.DAT and JP/image/x.ia0, adds
// NEW.DAT and youhin/MODEL.CSV.
kaldor::delivery::Generation generation1();
// Generation 002 (20260301): replaces FL/A.DAT again, adds FL/B.DAT.
kaldor::delivery::Generation generation2();
// The data folder after a generation: the old state with its files.
QMap<QString, QByteArray> applied(QMap<QString, QByteArray> state, const kaldor::delivery::Generation& g);

} // namespace runsetup
