// One chosen technical (PLOV) catalogue as the catalogue screens hand it
// on: fields 0 to 8 of its catalog.csv row and, as field 9, the row's
// marker (catalog.csv field 10). The row's data-set key is not kept here;
// it travels beside the records as the common data's plovDatasetKey.
#pragma once

#include <QString>
#include <QStringList>

struct PlovCatalogRecord {
    enum Field {
        Code = 0, CarName = 1, SpecialName = 2, CatalogueName = 3, Models = 4, BodyBuilder = 5, Period = 6,
        ModelPages = 7, IndexPages = 8, Marker = 9
    };
    PlovCatalogRecord() = default;
    // From the fields of a catalog.csv row (missing fields stay empty).
    explicit PlovCatalogRecord(const QStringList& row)
    {
        for (int k = 0; k < 9; ++k)
            text[k] = row.value(k);
        text[Marker] = row.value(10);
    }
    QString text[10];
};
