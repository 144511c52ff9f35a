// qeminstall: started from the root folder of the installation medium.
#include "CopySystemFile.h"
#include "G91300.h"
#include "G91310Impl.h"
#include "InstInf.h"
#include "InstScreensDef.h"

#include <Codec.h>
#include <FirstPaintExit.h>

#include <QApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv)
{
    qDebug("install main");
    QApplication app(argc, argv);
    kaldor::endAfterFirstPaint();   // test seam (KALDOR_FIRST_PAINT_EXIT=1)

    auto* splash = new G91300Impl(nullptr, nullptr, false, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    splash->show();
    QApplication::processEvents();

    CInstInf* inf = CInstInf::instance();
    if (QLocale::system().language() == QLocale::Japanese || inf->isDomestic())
        kaldor::setFileCodec("Shift-JIS");
    // An installation cut short on the domestic drive is finished or undone
    // first; on the overseas package the drive is chosen later, and the copy
    // settles it there before it changes anything.
    if (inf->isDomestic())
        CCopySystemFile::settleCutShort(inf->installDrive());

    const QString file = QLatin1String(inf->isDomestic() ? "install_00.qm" : "install_01.qm");
    auto* translator = new QTranslator;
    qDebug("loading language file %s", qPrintable(file));
    if (!translator->load(file, QStringLiteral("./")))
        qWarning("CLanguageSwitch::set : %s file not found in directory %s",
                 qPrintable(QFileInfo(file).absoluteFilePath()), "./");
    QApplication::installTranslator(translator);

    auto* wizard = new G91310Impl(nullptr, nullptr, false,
                                  Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
    splash->hide();
    delete splash;
    wizard->show();

    const int rc = app.exec();
    if (wizard->result() == QDialog::Rejected)
        qDebug("install failed");
    delete wizard;
    QApplication::removeTranslator(translator);
    delete translator;
    CInstInf::destroy();
    CInstScreensDef::destroy();
    return rc;
}
