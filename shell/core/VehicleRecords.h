// The vehicle and catalogue records that the search library qem_src1 fills
// and the vehicle-input screens and the common data keep.
//
// Every text member is the field of the catalogue record as it stands
// (fixed width, blanks kept). The vehicle-input screens call the model
// record "CSharyoKata" and the frame-number record "QEM_FrameNoRec"; here
// the model record is QEM_ShakataJohoRec and the frame-number record
// CSharyoKata (QEM_FrameNoRec is its second name), as the library hands
// them out.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One record of the catalogue file SHAMEI (110 bytes), ten fields in
// record order.
struct QEM_CatalogRec {
    QEM_CatalogRec() = default;
    QEM_CatalogRec(QString text1, QString carName_, QString catalogCode_, QString text4, QString text5,
                   QString text6, QString cdNumber_, QString text8, QString hiddenFlag, QString text10)
        : leadCode(std::move(text1)), carName(std::move(carName_)), catalogCode(std::move(catalogCode_)),
          representativeModel(std::move(text4)), periodFrom(std::move(text5)), periodTo(std::move(text6)),
          cdNumber(std::move(cdNumber_)), issueMonth(std::move(text8)), restrictionFlag(std::move(hiddenFlag)),
          narrowingClass(std::move(text10)) {}

    QString leadCode;              // text 1 (3)
    QString carName;               // 20
    QString catalogCode;           // 6, key of the index
    QString representativeModel;   // text 4 (50)
    QString periodFrom;            // text 5 (6)
    QString periodTo;              // text 6 (6)
    QString cdNumber;              // 2: the data-set component of the catalogue
    QString issueMonth;            // text 8 (6)
    QString restrictionFlag;       // hidden flag (1): "1" hides the catalogue
    QString narrowingClass;        // text 10 (1)
};
using QEM_CatalogRecList = QList<QEM_CatalogRec>;
using CShamei = QEM_CatalogRec;

// One vehicle model of the model-information file JOHOKT (186 bytes).
struct QEM_ShakataJohoRec {
    QString catalogCode;      // 6
    QString designationNo;    // VIN prefix, 9
    QString modelCode;        // 20, key of the index
    QString productionFrom;   // yyyyMM
    QString productionTo;     // yyyyMM, "999999" still produced
    QString frameModel;       // seven-character vehicle code
    QString frameCode;        // text 7 (4)
    QString extraCode;        // text 8 (3)
    QStringList codes10;        // the two engine codes, 10 characters each
    QStringList featureSymbols; // the 21 feature codes, 5 characters each
};
using QEM_ShakataJohoRecList = QList<QEM_ShakataJohoRec>;

// One record of a frame-number data file (42 bytes).
struct CSharyoKata {
    CSharyoKata() = default;
    CSharyoKata(QString serialHead_, short serialTail_, QString modelYearMark_, QString modelInfix1_,
                QString modelInfix2_, QString modelSuffix_, short productionYear_, QString productionMonth_,
                QString colorCode_, QString trimCode_, QString frameCode_, QString extraFrameCode_,
                QString frameMark_)
        : serialHead(std::move(serialHead_)), serialTail(serialTail_), modelYearMark(std::move(modelYearMark_)),
          modelInfix1(std::move(modelInfix1_)), modelInfix2(std::move(modelInfix2_)),
          modelSuffix(std::move(modelSuffix_)), productionYear(productionYear_),
          productionMonth(std::move(productionMonth_)), colorCode(std::move(colorCode_)),
          trimCode(std::move(trimCode_)), frameCode(std::move(frameCode_)),
          extraFrameCode(std::move(extraFrameCode_)), frameMark(std::move(frameMark_)) {}

    QString serialHead;        // the serial key: first four characters of the serial
    short serialTail = 0;      // number 1: the serial's last three digits
    QString modelYearMark;     // text 3 (1)
    QString modelInfix1;       // text 4 (1)
    QString modelInfix2;       // text 5 (2)
    QString modelSuffix;       // text 6 (13)
    short productionYear = 0;  // number 2
    QString productionMonth;   // the byte at 25 as two digits, "" for 0
    QString colorCode;         // text 9 (3)
    QString trimCode;          // text 10 (4)
    QString frameCode;         // text 11 (4)
    QString extraFrameCode;    // text 12 (4)
    QString frameMark;         // text 13 (1)
};
using QEM_FrameNoRec = CSharyoKata;
using CSharyoKataList = QList<CSharyoKata>;
