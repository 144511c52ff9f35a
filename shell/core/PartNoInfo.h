// The part-number information record: one part number with everything the
// result list shows about it. The part-number search and list of the search
// libraries fill it, the narrowing and the result part list read and update
// it, the result list shows it and the saved-data files store it.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstring>

// Six texts; for a substitute part: part number, sales code, substitute
// part number, a two-character code, start date "yyyyMMdd", a two-character
// code.
struct HinbanInfoRec {
    HinbanInfoRec() = default;
    HinbanInfoRec(QString a, QString b, QString c, QString d, QString e, QString f)
    {
        assign(std::move(a), std::move(b), std::move(c), std::move(d), std::move(e), std::move(f));
    }
    void assign(QString a, QString b, QString c, QString d, QString e, QString f)
    {
        s1 = std::move(a); s2 = std::move(b); s3 = std::move(c);
        s4 = std::move(d); s5 = std::move(e); s6 = std::move(f);
    }
    // The six texts joined with ",".
    QString toCsvLine() const
    {
        return QStringList{s1, s2, s3, s4, s5, s6}.join(QLatin1Char(','));
    }
    // A line split at "," (empty entries kept) into the six texts; missing
    // ones become empty.
    void fromCsvLine(const QString& line)
    {
        const QStringList f = line.split(QLatin1Char(','));
        auto at = [&f](int i) { return i < f.size() ? f.at(i) : QString(); };
        assign(at(0), at(1), at(2), at(3), at(4), at(5));
    }
    QString s1, s2, s3, s4, s5, s6;
};

class QEM_PartNoInfo {
public:
    enum { PartRecordBytes = 122, LocalRecordBytes = 62, BraxiRecordBytes = 204, SwitchOverRecordBytes = 68 };

    QEM_PartNoInfo() { std::memset(partRecord, 0, sizeof partRecord); }

    // Leaves the record alone when entryFlag is set; otherwise clears the
    // selection mark and every mark of the local and BRAXI alternatives.
    void clearSelection()
    {
        if (entryFlag != 0)
            return;
        selected = 0;
        for (bool& b : localSelected)
            b = false;
        for (bool& b : braxiSelected)
            b = false;
    }
    // 1 selected itself, 2 a local alternative marked, 3 a BRAXI alternative
    // marked, 0 nothing.
    int selectionKind() const
    {
        if (selected)
            return 1;
        if (localSelected.contains(true))
            return 2;
        if (braxiSelected.contains(true))
            return 3;
        return 0;
    }

    // The part number of the record (bytes 10 ... 21), as stored.
    QByteArray partNumberBytes() const { return QByteArray(partRecord + 10, 12); }

    quint8 entryFlag = 0;        // keep flag: not zero, the entry cannot be chosen
    quint8 hasZzzzEntries = 1;   // cleared when the part-name code has no "ZZZZ" entries
    qint32 entryKind = 0;        // 0 no hits, 1 part-number file, 2 given directly, 3/5 caller's,
                                 // 4 local part set, 6 no local part set
    char partRecord[PartRecordBytes];   // the part-number file's record
    quint8 selected = 0;
    QString partName;
    QString quantity;
    QString remarksText1;
    QString remarksText2;
    char switchOverResult = '1';   // '1', '2' or '3'
    char matchLevel = '3';         // '0' ... '3', '3' the entry fits
    QString linkedPartNo[4];
    QString linkedQuantity[4];
    QStringList newPartNoTexts;
    QList<HinbanInfoRec> substituteList;
    quint8 localLookedUp = 0;
    QList<QByteArray> localRecords;      // 62-byte local-parts records
    QStringList localQuantities;
    QList<bool> localSelected;
    quint8 braxiLookedUp = 0;
    QList<QByteArray> braxiRecords;      // 204-byte BRAXI records
    QStringList braxiQuantities;
    QStringList braxiTexts;
    QList<bool> braxiSelected;
    QList<QByteArray> switchOverRecords1;   // 68-byte switch-over records, first key
    QList<QByteArray> switchOverRecords2;   // second key
};
using QEM_PartNoInfoList = QList<QEM_PartNoInfo>;
