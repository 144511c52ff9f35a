// The diagram print G60410 of a technical (PLOV) catalogue: the diagram
// page that was current on the component selection G60400, under the
// title of its contents entry. F7 (and Enter) copies the picture to
// ../TEMP/G60410.bmp, writes the figure job ../TEMP/G60410.PRN and, when
// the clerk agrees, has the print program print both.
#pragma once

#include "PlovScreen.h"

class ScaledImage;

class G60410Ctrl : public PlovScreenCtrl {
    Q_OBJECT
public:
    explicit G60410Ctrl(WindowBase* window);
    ~G60410Ctrl() override;

    enum ItemId { ItemBack = 14, ItemPrint = 54 };

    // Shows the picture centred in the image, or "<No image>" when it does
    // not load (the picture screens of the catalogue line).
    static void showPicture(ScaledImage* image, const QString& path);
    // The picture as the widget that takes the screen's keys.
    static void takeKeys(WindowBaseController* screen, ScaledImage* image);
    // The job file's text for a title, a picture file and the settings.
    static QByteArray jobText(const QString& title, const QString& bitmap, bool shiftJis, bool pagePrinter);

public slots:
    void escapePressed() override;
    void enterPressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;

private:
    void print();
    bool writeJob();

    QString title;
    QString picture;
    QString workFolder = QStringLiteral("../TEMP/");
};
