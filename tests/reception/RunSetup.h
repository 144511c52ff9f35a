// The data state before and after the demonstration delivery, shared by
// the in-process and the process tests.
#pragma once

#include "MboxInstall.h"

#include "DeliveryWriter.h"

#include <QMap>
#include <QStringList>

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

// The generation file as the delivery's producer packs it with Info-ZIP's
// zip: data.zip made with the inner options, the generation file with the
// outer ones (say "-fz" for zip64 archives, "-Z bzip2", "-P secret").
// "" when written, otherwise why not (no zip program: "no zip").
QString writeInfoZipGeneration(const QString& path, const kaldor::delivery::Generation& g,
                               const QStringList& innerOptions, const QStringList& outerOptions);

} // namespace runsetup
