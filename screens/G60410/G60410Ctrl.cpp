/*
 * Shows one diagram page and prints it through an external program. The constructor takes the
 * title and the picture path from CommonData, where G60400 has put them. print() copies the
 * picture into the work folder, lets writeJob() write the job file from jobText(), asks the clerk
 * and then starts the program; a failed copy or job file ends it before the question.
 */
#include "G60410Ctrl.h"

#include "G60410.h"

#include "ScaledImage.h"

#include "KmainMenus.h"
#include "KmainScreens.h"
#include "ProgramRunner.h"

#include "CommonData.h"
#include "MiscUtil.h"

#include "Codec.h"
#include "Dialogs.h"
#include "Paths.h"
#include "PrintText.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QTimer>

KALDOR_KMAIN_SCREEN(G60410, G60410, G60410Ctrl)

namespace {

const char kScreen[] = "G60410";

} // namespace

G60410Ctrl::G60410Ctrl(WindowBase* window) : PlovScreenCtrl(window)
{
    showMessage(QStringLiteral("MG604100"));
    kmainmenus::addMenus(*this, {{"MN101", ItemBack}}, kmainmenus::WithPrint | kmainmenus::WithHelp400);

    const CommonData* data = CommonData::instance();
    // The index counts from 1 and the list from 0; value() gives an empty title if the index is
    // out of range.
    title = data->plovContentsTitles.value(data->plovContentsIndex - 1);
    picture = data->plovDiagramImagePath;
    auto* ui = qobject_cast<G60410*>(form());
    if (!ui)
        return;
    ui->LB001->setText(title);
    showPicture(ui->IM001_NOBG, picture);
    takeKeys(this, ui->IM001_NOBG);
}

G60410Ctrl::~G60410Ctrl() = default;

void G60410Ctrl::showPicture(ScaledImage* image, const QString& path)
{
    if (!image)
        return;
    const int centred = int(Qt::AlignHCenter | Qt::AlignVCenter);
    if (!path.isEmpty() && image->setImage(path, centred)) {
        image->setImage(path, centred);
        return;
    }
    image->clear();
    image->setText(QStringLiteral("<No image>"));
}

void G60410Ctrl::takeKeys(WindowBaseController* screen, ScaledImage* image)
{
    // The picture takes the keys (Enter, Escape, F keys) once the screen shows.
    image->setFocusPolicy(Qt::StrongFocus);
    screen->prepareWidget(image);
    // Runs once control is back in the event loop. With the picture as context object, the call is
    // dropped if the picture is destroyed before that.
    QTimer::singleShot(0, image, [image] { image->setFocus(); });
}

QByteArray G60410Ctrl::jobText(const QString& title, const QString& bitmap, bool shiftJis, bool pagePrinter)
{
    QByteArray out;
    if (shiftJis)
        out += "encoding=Shift-JIS\n";
    int printSize = 2;
    if (pagePrinter) {
        // A picture that cannot be read counts as 0 x 0: landscape.
        const QSize size = QImageReader(kaldor::resolvePath(bitmap)).size();
        // A page printer gets 1 for a wide or square picture and 0 for a tall one: 800 x 600 gives
        // 1, 600 x 800 gives 0. Otherwise the 2 stands.
        printSize = qMax(size.height(), 0) <= qMax(size.width(), 0) ? 1 : 0;
    }
    out += "printsize=" + QByteArray::number(printSize) + "\n";
    out += "<list>\n";
    QByteArray line = shiftJis ? kaldor::toSjis(kaldor::withoutPrintMarks(title))
                               : kaldor::encode8(kaldor::withoutPrintMarks(title));
    // Pads the encoded bytes, not the characters: ten kanji take 20 bytes in Shift-JIS and get 30
    // blanks. A longer title is not cut.
    if (line.size() < 50)
        line.append(QByteArray(50 - line.size(), ' '));
    out += line + "\n\n\n\n";
    out += "</list>";
    return out;
}

bool G60410Ctrl::writeJob()
{
    // One of the two languages being "02" is enough. The same flag picks the title's encoding and
    // writes the encoding line, so the two agree.
    const bool shiftJis = getScreenLang() == QLatin1String("02") || getPrintLang() == QLatin1String("02");
    // jobText() may read the size of the copied picture, so print() has to make the copy first.
    const QByteArray text = jobText(title, workFolder + QLatin1String(kScreen) + QStringLiteral(".bmp"), shiftJis,
                                    getPrinter());
    const bool written =
        kaldor::writePrintJob(kaldor::resolvePath(workFolder + QLatin1String(kScreen) + QStringLiteral(".PRN")), text);
    if (!written)
        kaldor::Dialogs::information(form(), QStringLiteral("G60410.PRN"), QString(),
                                     tr("ファイルのオープンに失敗しました。"));
    return written;
}

void G60410Ctrl::print()
{
    // The picture of this screen, always copied afresh, in its own (JPEG)
    // format under the name the print program reads.
    const QString bitmap = workFolder + QLatin1String(kScreen) + QStringLiteral(".bmp");
    // Removed first, so that a copy that fails does not leave the picture of an earlier print
    // under this name.
    if (QFile::exists(kaldor::resolvePath(bitmap)))
        QFile::remove(kaldor::resolvePath(bitmap));
    if (picture.isEmpty() || MiscUtil::copyFile(picture, bitmap, 4096) != 0)
        return;
    // No print question after a job file that could not be written.
    if (!writeJob())
        return;
    // 0 is the first button, yes. Another answer leaves the job file and the copy in the work
    // folder, unprinted.
    if (showMessageBox(getScreenTitle(), QStringLiteral("MB604101"), QCoreApplication::translate("G60410Ctrl", "はい"),
                       QCoreApplication::translate("G60410Ctrl", "いいえ"))
        == 0)
        runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 2 %1"), ProgramRequest::StartAndGoOn,
                                  {QLatin1String(kScreen)}));
}

void G60410Ctrl::escapePressed() { prevscreen(0); }

// Enter prints as F7 does, with the picture copied afresh.
void G60410Ctrl::enterPressed() { print(); }

void G60410Ctrl::fkeyEvent(int key)
{
    if (key == 7)
        print();
    else if (key == 10)
        prevscreen(0);
}

void G60410Ctrl::menuEvent(int itemId)
{
    switch (itemId) {
    case ItemBack:
    case ItemPrevious:
        prevscreen(0);
        break;
    case ItemPrint:
        print();
        break;
    // Of the shared items only these two are passed on; items not listed here do nothing.
    case ItemHardCopy:
    case ItemHelp:
        commonMenuItem(itemId);
        break;
    default:
        break;
    }
}
