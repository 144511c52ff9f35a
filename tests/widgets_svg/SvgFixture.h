// Figures and a recording book owner for the illustration tests.
#pragma once

#include "SVGBook.h"

#include <QStringList>
#include <QTemporaryDir>

// Records every call of the book and the canvases, one line each.
class RecordingOwner : public SVGBookOwner {
public:
    void selectionChanged(bool selected, SVGElement* element) override;
    void keysSelected(int n, const QStringList& keys) override;
    void pageChanged(int page) override;
    void interactionDone() override;
    int confirm(int code, const QString& text, int count) override;
    void figureReference(const QString& key) override;
    void subPageRequested(const QString& key, const SVGKeySet& subKeys) override;
    void elementsShown(const QList<SVGElement*>& elements) override;
    QStringList take();

    QStringList log;
    int refuse = 0;             // answer to confirm(1, ...)
    QStringList lastKeys;       // of keysSelected
};

// The exploded-diagram figure, viewport 400 x 300: part P1 as a box at
// (50, 50) 60 x 40 and again as a label at (300, 220); part P2 at
// (200, 60) 60 x 40; a note N1 at (60, 200) 40 x 30; a figure reference
// "0101" at (320, 40) 50 x 30.
QByteArray diagramFigure();
// A figure of the given viewport with one box "B1" filling its middle.
QByteArray plainFigure(int width, int height);

// A temporary folder with files written into it.
class FigureFolder {
public:
    QString write(const QString& name, const QByteArray& content);

private:
    QTemporaryDir m_dir;
};

// One page with one picture of the file, the diagram's elements and the
// page current.
void fillDiagramBook(SVGBook& book, const QString& file);
