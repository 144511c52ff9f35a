// The record layouts of the indexed catalogue files, by data-file id: what
// cdsearch needs besides the paths that the data-file table gives.
#pragma once

#include <QString>

struct RecordLayout {
    const char* id;
    int recordLength;
    int keyOffset;
    int keyLength;
    char keyType;   // 'c' text, 'l' binary least significant byte first
};

// The layout of the id, nullptr for an id without a known indexed layout.
const RecordLayout* recordLayout(const QString& id);
// The ids with a layout, separated by blanks (for the usage text).
QString layoutIds();
