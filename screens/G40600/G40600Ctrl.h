// The N-KOV option photos G40600: one photo of the options handed over by
// the option list G40500 a page, with the options that show it; F7 and F8
// page, the print sends the photo with a head line to the print program.
#pragma once

#include "WindowBaseController.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class G40600;

class G40600Ctrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit G40600Ctrl(WindowBase* window);
    ~G40600Ctrl() override;

    // Every line cut into pieces of at most width bytes, after the piece's
    // last blank where it has one; double breaks single, no final break.
    static QString wrapHeader(const QString& text, int width);

    int photoCountValue() const { return photoCount; }
    int currentPage() const { return page; }
    const QStringList& photoNameList() const { return photoNames; }
    // The print job as "G40600.PRN" holds it for the page shown.
    QByteArray printJob();

public slots:
    void escapePressed() override;
    void homePressed() override;
    void menuEvent(int itemId) override;
    void fkeyEvent(int key) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPhoto(int p);
    void disptable(int p);
    void previousPage();
    void nextPage();
    void printPhoto();
    void setItemEnabled(int key, int itemId, bool enabled);
    void leaveTo(const QString& screen);

    int photoCount = 1;       // distinct photo names + 1
    int page = 0;             // the photo shown
    QStringList photoNames;   // distinct photo names in order of first use
    QString photoFolder;      // the N-KOV data folder as the settings name it
    G40600* ui = nullptr;
};
