// emkdemo [--area JP|EU] [--catalogue CODE] [--demo DIR] [--shot FILE]
//
// Copies the demonstration catalogue (DIR, the build's one by default)
// into a temporary installation, reads the picture-index entries of the
// catalogue (1201A1, or 5501E1 for EU) and shows them in the picture
// index. With --shot the window is written to FILE as PNG and the program
// ends; otherwise it runs until the window is closed.
#include "EmokujiTable.h"
#include "EnvSettings.h"
#include "FileSettings.h"
#include "Fonts.h"
#include "ShellEnv.h"
#include "qem_src0.h"
#include "qem_src7.h"

#include <Paths.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

bool install(const QString& demoDir, const QString& root, bool overseas)
{
    if (!kaldor::copyTree(demoDir + QStringLiteral("/root"), root))
        return false;
    const QString dovo = root + QStringLiteral("/kaldor/dovo");
    QDir().mkpath(root + QStringLiteral("/kaldor/TEMP"));
    // The message files as the build writes them.
    QDir().mkpath(dovo + QStringLiteral("/translations"));
    for (const char* name : {"pelkora_01.ini", "pelkora_02.ini"})
        QFile::copy(QStringLiteral(KALDOR_PROGRAM_DIR "/translations/") + QLatin1String(name),
                    dovo + QStringLiteral("/translations/") + QLatin1String(name));
    if (overseas) {
        QFile::remove(dovo + QStringLiteral("/DOZIRO.INI"));
        QFile::copy(dovo + QStringLiteral("/DOZIRO_EU.INI"), dovo + QStringLiteral("/DOZIRO.INI"));
        QFile::remove(dovo + QStringLiteral("/drives.ini"));
        QFile::copy(dovo + QStringLiteral("/drives_EU.ini"), dovo + QStringLiteral("/drives.ini"));
    }
    // The installation's drive table: C: and, for the overseas package, its disc.
    kaldor::setProgramDir(dovo);
    kaldor::DriveTable::instance().set(QLatin1Char('C'), root);
    return QDir::setCurrent(dovo);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("area"), QStringLiteral("JP or EU."), QStringLiteral("area"), QStringLiteral("JP")});
    parser.addOption({QStringLiteral("catalogue"), QStringLiteral("Catalogue code."), QStringLiteral("code")});
    parser.addOption({QStringLiteral("demo"), QStringLiteral("Demonstration catalogue folder."), QStringLiteral("dir"),
                      QStringLiteral(KALDOR_DEMO_DIR)});
    parser.addOption({QStringLiteral("shot"), QStringLiteral("Write the window to a PNG file and end."),
                      QStringLiteral("file")});
    parser.process(app);
    const bool overseas = parser.value(QStringLiteral("area")).compare(QLatin1String("EU"), Qt::CaseInsensitive) == 0;
    QString catalogue = parser.value(QStringLiteral("catalogue"));
    if (catalogue.isEmpty())
        catalogue = overseas ? QStringLiteral("5501E1") : QStringLiteral("1201A1");

    QTemporaryDir tmp;
    if (!tmp.isValid() || !install(parser.value(QStringLiteral("demo")), tmp.path() + QStringLiteral("/C"), overseas)) {
        std::fputs("emkdemo: cannot install the demonstration catalogue\n", stderr);
        return 1;
    }
    Fonts::installSubstitutes();
    bool missing = false;
    CEnvSettings* settings = ShellEnv::open(QStringLiteral("DOZIRO.INI"), &missing);
    ShellEnv::setSettings(settings);
    if (missing) {
        std::fputs("emkdemo: DOZIRO.INI not found\n", stderr);
        return 1;
    }

    // Every entry of the catalogue in one list, from the first data set
    // that knows it.
    QList<QEM_EmokujiFigRec> lists[4];
    QString component;
    for (const QString& c : {QStringLiteral("A1"), QStringLiteral("A2")}) {
        for (auto& l : lists)
            l.clear();
        if (QEM_GetEmokujiFigNoMeisyoHanshita({}, catalogue, c, lists) && !lists[3].isEmpty()) {
            component = c;
            break;
        }
    }
    if (component.isEmpty()) {
        std::fprintf(stderr, "emkdemo: catalogue %s has no picture index\n", qPrintable(catalogue));
        return 1;
    }
    QString stem = FileSettings().getIDXfilename(QStringLiteral("F064"), catalogue, component);
    if (stem.endsWith(QLatin1String(".IA"), Qt::CaseInsensitive))
        stem.chop(3);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Picture index %1").arg(catalogue));
    auto* layout = new QVBoxLayout(&window);
    auto* status = new QLabel(QStringLiteral("%1 figures of %2 (%3)").arg(lists[3].size()).arg(catalogue, component));
    layout->addWidget(status);
    auto* holder = new QWidget;
    layout->addWidget(holder);
    auto* table = new EmokujiTable(stem, 5, 3, holder, QStringLiteral("F064"), catalogue, component);
    table->setCaptionStyle(true, Qt::AlignLeft | Qt::AlignTop, 40);
    table->setImageDir(QStringLiteral("../TEMP/"));
    for (const QEM_EmokujiFigRec& e : lists[3])
        table->addImage(e.figureNo, e.imageKey, e.figureName,
                        e.figureName2.isEmpty() ? e.figureName : e.figureName2);
    table->setExpectedCount(int(lists[3].size()));
    holder->setFixedSize(table->size());
    table->showPage(0);
    QObject::connect(table, &EmokujiTable::clicked, status, [status](const QString& figure, bool selected) {
        status->setText(QStringLiteral("figure %1 %2").arg(figure, selected ? QStringLiteral("selected")
                                                                              : QStringLiteral("unselected")));
    });
    // The first figure picked, as the screen shows figures picked before.
    table->selectFigno(lists[3].first().figureNo, true, true);
    window.show();
    window.activateWindow();
    table->focusFirstCell();

    const QString shot = parser.value(QStringLiteral("shot"));
    if (!shot.isEmpty()) {
        QTimer::singleShot(300, &window, [&window, shot]() {
            const bool ok = window.grab().save(shot, "PNG");
            QApplication::exit(ok ? 0 : 1);
        });
    }
    const int rc = app.exec();
    delete table;
    QEM_AllCloseHandle();
    ShellEnv::setSettings(nullptr);
    return rc;
}
