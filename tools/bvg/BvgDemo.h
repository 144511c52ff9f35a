// The vector illustrations of the demonstration catalogue: exploded diagrams
// of a few figures with part callouts, a section overview and one section
// diagram per section.
//
// Every selectable layer's id is the element key that the catalogue data
// names for it: a part-name code of up to six characters (kind 3 of the
// picture's element table), the part number of a standard part (kind 4), a
// figure number as a figure reference (kind 5) or a note key (kind 6); the
// sections' layers carry the four-character section codes. A part is drawn
// as a selectable-path layer and labelled by a selectable-text layer with
// the same id.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace bvg {

struct DemoCallout {
    QByteArray key;     // layer id
    int kind = 3;       // 3 part-name code, 4 standard part, 5 figure reference, 6 note
    QString label;      // callout text
    float x = 0;        // where the label stands
    float y = 0;
};

struct DemoFigure {
    QByteArray figureNo;        // four digits
    QString name;               // figure name
    QString fileName;           // file written into the demonstration folder
    QList<DemoCallout> callouts;
};

struct DemoSection {
    QByteArray code;            // four characters: the layer id
    QString name;
    float x, y, w, h;           // area on the overview, in user units
    QList<QByteArray> parts;    // sub-areas of the section diagram (four-character layer ids)
};

QList<DemoFigure> demoFigures();
QList<DemoSection> demoSections();

QByteArray explodedDiagram(const DemoFigure& figure);
QByteArray sectionOverview(const QList<DemoSection>& sections);
QByteArray sectionDiagram(const DemoSection& section);

// Damaged drawings whose hit regions once took seconds to lay out: the first
// figure with its view box 16 times as wide (12800 x 600), and a part "FAR"
// whose outline, the triangle (-9000, -9000), (22000, 16000), (-9000, 16000),
// runs on a slant far out of a view box (0, 0, 12800, 400) on a viewport of
// 800 x 600.
QByteArray wideViewBoxDiagram();
QByteArray farOutlineDiagram();

// Writes every illustration into folder, and an index "figures.txt" (one
// line per file: file name, kind, then the selectable layer ids). Returns
// false when a file could not be written.
bool writeDemoIllustrations(const QString& folder);

// Small files that between them hold every record kind, path command and
// picture format: the seeds of the reader's fuzz target.
bool writeFuzzSeeds(const QString& folder);

} // namespace bvg
