// The demonstration catalogue: a small but complete catalogue of a domestic
// area (JP, domestic package) and an overseas area (EU, overseas package),
// written with the catalogue writer in the engines' forms.
//
// The output folder holds root/, an installation root (drive C:) with
//   root/kaldor/dovo/DOZIRO.INI          JP, domestic package, area 4
//   root/kaldor/dovo/DOZIRO_EU.INI       EU, overseas package, area 1
//   root/kaldor/setfil/LNGKBN.DAT        language kinds
//   root/kaldor/qemdata/info.ini         delivery mark of the JP hard-disk copy
//   root/kaldor/qemdata/JP/...           JP data set (components A1, A2)
//   root/kaldor/qemdata/FL/...           JP frame-number data (F1)
//   root/VEDAZUV3/qemdata/EU/...         EU data set (component A1), laid
//                                        out as its disc, which drive D:
//                                        shows (drives_EU.ini)
//   root/VEDAZUV3/qemdata/FL/OV/...      EU frame-number data (F1)
// and install.sh, which copies root/ into an installation root, and
// contents.txt, a listing of catalogues, models, frame numbers and VINs.
//
// The content lives in tables (DemoContent.cpp); each kind of file has its
// writer function (DemoVehicles.cpp, DemoPictures.cpp, DemoSettings.cpp).
// Further kinds (part names, part numbers, substitutes, colours, prices)
// get further tables and writer functions of their own beside these.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace democat {

struct Model {
    QString modelCode;     // 20
    QString vinPrefix;     // 9
    QString from, to;      // yyyyMM; "999999" still produced
    QString frameModel;    // 7
    QString frameCode;     // 4
    QString extraCode;     // 3
    QStringList engines;   // up to 2, 10 characters
    QStringList features;  // up to 21, 5 characters
};

struct Figure {
    QString figureNo;      // 4
    char tab;              // kind letter of the picture index
    QString imageKey;      // 7: figure number, "A", sheet
    QString name;          // FIGMEI
    QString name2;         // FIGNMR ("" none)
    QString illustration;  // illustration archive or file stem (8), "" none
    bool generated = false;// a figure of the large form, with generated parts
};

struct Feature {
    QString code;          // 2
    QString name;          // 20
    QList<QPair<QString, QString>> symbols;   // symbol (10), name (70)
};

struct Catalogue {
    QString code;          // 6
    QString carName;       // 20
    QString text1;         // 3
    QString representative;// 50
    QString periodFrom, periodTo;
    QString cdNumber;      // data-set component
    QString issueMonth;
    bool hidden = false;
    QString narrowingClass;
    QList<Model> models;
    QList<Figure> figures;
    QList<Feature> features;
    bool sections = false; // section data (block, classes, images)
};

// A frame-number series of a frame model: month starts per year.
struct FrameYear {
    QString year;
    QStringList starts;    // 12 entries, "" none
    QString group;         // 2
    QString letters;       // 2
};

struct FrameVehicle {
    QString serial;        // 6 or 7 digits
    QString yearMark;      // 1
    QString infix1, infix2, suffix;
    int year = 0;
    int month = 0;
    QString colour, trim, frameCode, extra, mark;
};

struct FrameModel {
    QString frameModel;
    QList<FrameYear> years;
    QList<FrameVehicle> vehicles;
};

struct Area {
    QString name;          // "JP", "EU"
    QString root;          // data root under the installation root: "kaldor" or "VEDAZUV3"
    QString language;      // data language "02" or "01"
    QString date;          // data date yyyyMMdd
    QString priceDate;     // [Price] Date of the information files, yyyyMMdd
    QString destination;   // cdinfo Destination
    QStringList components;
    QList<Catalogue> catalogues;
    QList<FrameModel> frames;
    QString frameFolder;   // below <root>/qemdata/: "FL/" or "FL/OV/"
    bool rasterPictures = false;   // the raster diagrams (else the vector ones)
    // The drive letter of the disc the data set is read from ("" when it is
    // copied to the hard disk). A disc holds its illustrations in IMAGE/ and
    // its label cdinfo.ini at its root; a hard-disk copy keeps them in the
    // component's folder.
    QString discDrive;
};

// The data-set folder as the disc's root shows it, seen from the program
// folder (for the drive table).
QString discFolderFromProgram(const Area& area);

Area jpArea();
Area euArea();

// The large form (democat --large, DemoLarge.cpp): the domestic area grown
// to a real dealer's data set, about 50 catalogues of 416 figures with 25
// generated part rows each, and some 200,000 frame numbers. What the small
// catalogue holds stays as it is.
void enlarge(Area& jp);

// --- writers --------------------------------------------------------------
// Every writer returns false and sets *error on failure. out: the output
// folder; root: out + "/root".

bool writeVehicles(const QString& root, const Area& area, QString* error);
bool writeFrames(const QString& root, const Area& area, QString* error);
// The N-KOV model information JOHONK of the models named: model records
// whose four-character code is the code given beside the model code.
bool writeNkovModels(const QString& root, const Area& area, const QList<QPair<QString, QString>>& codes,
                     QString* error);
// The VIN prefixes, the accessory and PLOV model tables and the N-KOV model
// information (DemoCatalogLines.cpp).
bool writeCatalogLines(const QString& root, const Area& jp, const Area& eu, QString* error);
// The PLOV technical catalogues of the data set T1 (DemoPlov.cpp).
bool writePlov(const QString& root, QString* error);
// The N-KOV campaigns, option files and photos of the overseas area (DemoNkov.cpp).
bool writeNkovCampaigns(const QString& root, QString* error);
bool writeSecondFrameData(const QString& root, const Area& jp, QString* error);
bool writeFeatures(const QString& root, const Area& area, QString* error);
bool writePictureIndex(const QString& root, const Area& area, QString* error);
// The picture-index archives (F064) of the area's catalogues.
bool writePictureArchives(const QString& root, const Area& area, QString* error);
bool writeDiagrams(const QString& root, const Area& area, const QString& demoDir, QString* error);
bool writeSections(const QString& root, const Area& area, const QString& demoDir, QString* error);

// The vector section drawings (DemoSectionDrawings.cpp): what they add to a
// catalogue's section data. The drawings' index records count their
// positions from the start of archive; writeSections puts them behind the
// raster pictures.
struct SectionDrawingData {
    QList<QByteArray> subs;        // sub-classes of the layers (F083)
    QList<QByteArray> copies;      // figures of the layers (F084)
    QList<QByteArray> positions;   // part-position index records (F086)
    QByteArray archive;            // the drawings back to back
    QList<QPair<QString, QByteArray>> thumbnails;   // the drawings' thumbnails (BES), by picture key
};
// The names of the middle and sub-classes (F085), in the area's language.
QList<QByteArray> sectionDrawingNames(const Area& area);
// Fills data for the catalogue.
void addSectionDrawings(const Area& area, const Catalogue& c, SectionDrawingData* data);
bool writeSettings(const QString& root, const QList<Area>& areas, QString* error);
// The group files of the installation (both areas' catalogues).
bool writeGroups(const QString& root, const QList<Area>& areas, QString* error);
// The LOCAL figures of the area's first catalogue with their pictures.
bool writeLocalFigures(const QString& root, const Area& area, QString* error);
// The picture of a section block (PNG) that the search route shows.
QByteArray sectionGroupPicture(const QString& block);
bool writeInstallScript(const QString& out, QString* error);
bool writeContents(const QString& out, const QList<Area>& areas, QString* error);

// --- helpers -----------------------------------------------------------------
// The data-set folder of an area: root/<area.root>/qemdata/<area.name>/.
QString dataFolder(const QString& root, const Area& area);
QByteArray sjis(const QString& text);
// One record: fields put at their offsets, blanks elsewhere.
bool writeIndexed(const QString& dataPath, const QString& stem, const QList<QByteArray>& records, int recordLength,
                  int keyOffset, int keyLength, char keyType, QString* error);
bool writePlain(const QString& path, const QList<QByteArray>& records, int recordLength, QString* error);
bool writeText(const QString& path, const QByteArray& bytes, QString* error);

} // namespace democat
