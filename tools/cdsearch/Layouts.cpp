#include "Layouts.h"

namespace {

// As the look-ups of the search libraries read the files. The part-number
// file "F035" of a first-generation catalogue has 125-byte records
// (--reclen 125 overrides the table).
const RecordLayout kLayouts[] = {
    {"F001", 110, 23, 6, 'c'},   // catalogue list, by catalogue code
    {"F002", 186, 15, 20, 'c'},  // model information, by model code
    {"NKOV", 186, 15, 20, 'c'},  // the same for the overseas models
    {"F003", 35, 0, 6, 'c'},     // model keys, by catalogue
    {"F004", 35, 6, 9, 'c'},     // the same records, by VIN prefix
    {"F005", 99, 0, 7, 'c'},     // frame-number management, by frame model
    {"F006", 125, 0, 20, 'c'},   // abbreviations
    {"F007", 124, 0, 4, 'c'},    // figure names, by figure number
    {"F017", 124, 0, 4, 'c'},    // second figure names
    {"F008", 66, 0, 6, 'c'},     // part names, by part-name code
    {"F009", 50, 0, 12, 'c'},    // prices, by part number
    {"F011", 37, 0, 12, 'c'},    // part colours
    {"F013", 203, 0, 3, 'c'},    // illustration notes
    {"F015", 41, 0, 12, 'c'},    // substitutes
    {"F016", 43, 0, 12, 'c'},    // procurement notes
    {"F031", 9, 6, 3, 'c'},      // catalogue models
    {"F032", 12, 0, 1, 'c'},     // picture-index levels
    {"F033", 37, 0, 4, 'c'},     // views, by figure number
    {"F034", 105, 0, 4, 'l'},    // exploded-diagram images, by image number
    {"F035", 122, 0, 6, 'c'},    // part numbers, by part-name code
    {"F036", 57, 0, 4, 'l'},     // remarks (first generation)
    {"F037", 68, 0, 4, 'c'},     // switch-overs
    {"F040", 22, 0, 12, 'c'},    // figure information, by catalogue + figure
    {"F041", 10, 4, 6, 'c'},     // part-name codes of the figures
    {"F061", 15, 0, 7, 'c'},     // illustration archive keys
    {"F082", 15, 0, 4, 'c'},     // picture index, middle level
    {"F083", 12, 0, 4, 'c'},     // picture index, sub level
    {"F084", 19, 0, 8, 'c'},     // picture index, copies
    {"F085", 124, 0, 4, 'c'},    // picture-index names
    {"F086", 15, 0, 7, 'c'},     // exploded-diagram positions in the archive
    {"FL41", 62, 0, 12, 'c'},    // local parts
    {"FL42", 62, 0, 12, 'c'},    // local sets
    {"FL43", 132, 0, 10, 'c'},   // group parts
    {"FL91", 50, 0, 12, 'c'},    // one-price file
    {"FL92", 66, 0, 12, 'c'},    // three-price file
};

} // namespace

const RecordLayout* recordLayout(const QString& id)
{
    for (const RecordLayout& layout : kLayouts) {
        if (id == QLatin1String(layout.id))
            return &layout;
    }
    return nullptr;
}

QString layoutIds()
{
    QString ids;
    for (const RecordLayout& layout : kLayouts) {
        if (!ids.isEmpty())
            ids += QLatin1Char(' ');
        ids += QLatin1String(layout.id);
    }
    return ids;
}
