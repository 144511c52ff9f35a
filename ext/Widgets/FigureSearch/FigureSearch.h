// The figure searches: for the figures of an illustration search they find
// the pictures that show each figure, decide which of them apply to the
// current vehicle and load one picture at a time, with its callouts, into
// the illustration book that the canvases show.
//
// CFigureSearch keeps the search keys and builds the figure work files,
// fixed records of 38 bytes (no header, no separators), one per exploded-
// diagram information record of the figure:
//
//   bytes  field
//   0-3    figure number
//   4-7    sub-number (sheet)
//   8-14   image key (key of the picture in the image archive's index)
//   15-20  valid from, "yyyyMM"
//   21-26  valid to, "yyyyMM"; "999999" is open
//   27-32  model code
//   33-36  caption key (32-bit, little-endian)
//   37     state digit: "3" applies to the vehicle, "1" does not, "0" not
//          yet evaluated; in the book it is the picture's level
//
// Work files lie in a folder of this process below "../TEMP/"; their names
// are made of the catalogue code, the figure number and the sheet number,
// and a name part that is not a plain token (letters, digits, "-", "_",
// inner blanks) makes no file.
#pragma once

#include "EmokujiRecords.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class CEnvSettings;
class SVGBook;
class SVGPage;
class SVGItem;

class CFigureSearch {
public:
    enum { RecordBytes = 38, InfoBytes = 37 };

    // Whether the exploded diagrams of a data-set component are raster
    // pictures (canvas and search of the raster kind) or vector pictures:
    // every screen and print that picks a canvas or a figure search asks
    // here. A set read from the disc holds raster pictures; any other set
    // holds vector pictures unless the archive that its illustration index
    // names first lies in its picture folder as a raster archive (the
    // position file's index levels beside it), as in the hard-disk copy
    // that the set-up makes of a raster disc.
    static bool rasterPictures(const CEnvSettings* env, const QString& component);
    // What the one decision gives a screen: the registry type of its
    // exploded-diagram widget (the working one, or the one for viewing
    // only) and a figure search of the same kind, made with new.
    static const char* diagramViewType(bool raster, bool viewOnly);
    static CFigureSearch* create(bool raster);

    CFigureSearch() = default;
    virtual ~CFigureSearch();
    CFigureSearch(const CFigureSearch&) = delete;
    CFigureSearch& operator=(const CFigureSearch&) = delete;

    void setCatalogueCode(QString code) { m_catalogue = std::move(code); }
    void setDatasetKey(QString key) { m_dataset = std::move(key); }
    void setProdYear(QString year) { m_prodYear = std::move(year); }
    void setProdMonth(QString month) { m_prodMonth = std::move(month); }
    // The vehicle's model numbers (input of the model-code look-up).
    void setModelList(QStringList models) { m_models = std::move(models); }

    const QString& catalogueCode() const { return m_catalogue; }
    const QString& datasetKey() const { return m_dataset; }
    // Image key of the first information record of the figure last passed
    // to makeFigureWorkFile.
    const QString& firstImageKey() const { return m_firstImageKey; }
    // State digits of the records makeFigureWorkFile wrote, in file order.
    const QStringList& stateTexts() const { return m_states; }

    // True when the data file of the id ("F033" exploded-diagram
    // information, "F034" captions) is set up for the catalogue and data set.
    bool hasFigure(const QString& id) const;

    // Writes the figure's work file anew, with the applicability of every
    // record: 1 written; -1 an old work file cannot be removed, "F033" is not
    // set up, or the figure or catalogue code is not a plain token;
    // WorkFileNotWritten when the work folder cannot take the file (full,
    // read-only), which then is not there at all.
    enum { WorkFileNotWritten = -2 };
    int makeFigureWorkFile(const QString& figure);

    // Work files for the figures after the first (records with state "0"
    // where none exists yet); imageKeys receives the first image key of
    // every figure ("0000000" for a figure without records).
    void writeWorkFile(QStringList figures, QStringList* imageKeys);

    // One figure-list entry per figure text: image key, figure number as
    // "NN-NN", name. keyed: a text is the figure number (first 4) followed by
    // the image key (last 7); otherwise the image key is that of the first
    // record of the figure's work file.
    void readWorkFile(QStringList* figures, QList<StringQuad>* entries, bool keyed);
    // The same entries; unkeyed the image keys and names come from the
    // parallel lists (names looked up only when the name list is empty), a
    // key missing there from the figure's work file as in readWorkFile.
    void collectParts(QStringList* figures, QStringList* imageKeys, QStringList* names,
                      QList<StringQuad>* entries, bool keyed);

    // Adds a page (page number, title, no records read yet) to the book.
    virtual void appendPage(const QString& title, SVGBook* book, int pageNumber, int sort) = 0;
    // Loads picture `hit` (a record of the figure's work file) into page
    // pageIndex of the book: -1 first appends the figure's page and loads
    // record 0, -9 loads the last record at the book's level. Only records
    // whose state is at least `state` get their picture and callouts. The
    // first picture that shows a part-name code of `visited` (may be null)
    // becomes the page's current picture.
    virtual void loadHit(const QString& figure, const QString& state, SVGBook* book, int pageIndex, int hit,
                         const QMap<QString, QString>* visited) = 0;

    // --- helpers shared by the searches (public for the tests) ------------

    // The folder of this process's work files ("../TEMP/" + a name of the
    // process), made on first use, readable by the user only. "" when it
    // cannot be made.
    static QString workFolder();
    // True for a name part of a work file (see above).
    static bool isPlainToken(const QString& text);
    // Work-file paths; "" when a part is not a plain token or there is no
    // work folder.
    QString figureWorkFile(const QString& figure) const;
    // "<catalogue>_<figure>_<sheet>" + suffix; the sheet as given (the
    // callers simplify or remove its blanks).
    QString pictureWorkFile(const QString& figure, const QString& sheet, const QString& suffix) const;

    // The applicability of an information record: "3" or "1".
    QString recordState(const QByteArray& record);

    // The three picture titles from the caption records of a caption key:
    // characters 52-125, 126-199 and 0-51 of their joined texts.
    void captionTitles(const QByteArray& record, QString* title1, QString* title2, QString* title3) const;

    // A part number as the diagrams and lists show it (the text of a
    // standard part): "-" after the tenth and then the fifth character when
    // longer than 10, after the fifth when longer than 5.
    static QString dashedPartNumber(const QString& key);
    // The element text of a figure reference: head "NN-NN", then the rest
    // after a line break.
    static QString figureReferenceText(const QString& head, const QString& rest);

protected:
    // Whether the data set's illustration index is there to be read: its
    // data file (or the enciphered form of it) and, for a keyed look-up,
    // its first index level. A missing file shows no picture and the debug
    // output names it; a data set without an illustration index shows none
    // either.
    bool illustrationIndexPresent(bool keyed) const;
    // Whether every file of a picture archive (base + each extension) is
    // there; the debug output names the first that is missing.
    static bool archivePresent(const QString& base, const QStringList& extensions);

    // Steps shared by the two loadHit: the page (appended for -1 through
    // appendPage), its record count and levels, the record number searched
    // at the book's level, the record read and the item described (work
    // file name with the sheet number and suffix, level, number, titles).
    // Returns the page when the picture is to be read, null when nothing is
    // to be done (a record that cannot be read is only recorded as read). A
    // missing page ends the program.
    SVGPage* beginPicture(const QString& figure, SVGBook* book, int pageIndex, int* hit, const QString& suffix,
                          QByteArray* record, SVGItem* item);
    // The page of a figure: page number, title, no records read yet.
    static void insertFigurePage(const QString& title, SVGBook* book, int pageNumber, int sort);
    // Adds the item to the page and records its number as read; makes it the
    // current picture when `current` is set and it is shown.
    static void finishHit(SVGPage* page, const SVGItem& item, int hit, bool current);

    // Element building shared by both searches: kind is the book's element
    // kind (3 part-name code, 4 standard part number, 5 figure reference,
    // 6 note, anything else plain). For kind 5 the key is "HHHH" + "?" +
    // rest (the head, one separator character and the sub-key). Returns
    // whether the picture shows a part-name code of `visited`.
    bool addElement(SVGBook* book, SVGItem* item, int kind, const QString& key,
                    const QMap<QString, QString>* visited);

    QString m_catalogue;
    QString m_dataset;
    QString m_prodYear;
    QString m_prodMonth;
    QStringList m_models;
    QString m_firstImageKey;
    QStringList m_states;
    // Per model number of the vehicle, its model codes, sorted.
    QList<QStringList> m_modelCodes;
    bool m_modelCodesRead = false;

private:
    SVGPage* findHit(const QString& figure, SVGBook* book, int pageIndex, int* hit);
    bool readRecord(const QString& figure, int hit, QByteArray* record) const;
    // One record of a work file: the information record cut or filled to
    // its 37 bytes, then the state digit.
    static QByteArray workRecord(const QByteArray& info, char state);
    bool dateApplies(const QByteArray& record) const;
    bool modelApplies(const QByteArray& record);
    QString figureName(const QString& figure) const;
    QString imageKeyOfWorkFile(const QString& figure) const;
};
