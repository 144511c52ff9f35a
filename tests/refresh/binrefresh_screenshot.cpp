// Screenshot of binrefresh's update dialog for a person to look at:
//
//   xvfb-run -a -s "-screen 0 1024x768x24" build/tests/binrefresh_screenshot
//       <program folder> out.png
//
// The program folder needs translations/binrefr_00.ini (the build's program
// folder has it); the versions shown are made up.
#include "UpdateDlg.h"
#include "UpdaterApp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <program folder> <out.png>\n", argv[0]);
        return 2;
    }
    QApplication app(argc, argv);
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    // A client one version behind, in a folder of its own.
    QTemporaryDir tmp;
    const QString prog = tmp.path() + QStringLiteral("/dovo");
    QDir().mkpath(prog + QStringLiteral("/translations"));
    QFile::copy(QString::fromLocal8Bit(argv[1]) + QStringLiteral("/translations/binrefr_00.ini"),
                prog + QStringLiteral("/translations/binrefr_00.ini"));
    auto put = [](const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    };
    put(prog + QStringLiteral("/DOZIRO.INI"), "[ENVSET]\nSystemENV=3\nServerDrive=C\n");
    put(prog + QStringLiteral("/VERSION.INI"), "V01.00.00-001\n");
    CUpdaterApp::setLauncher([](const QString&, const QStringList&) {});
    qputenv("KALDOR_DRIVES", ("C=" + tmp.path() + "/server").toLocal8Bit());
    put(tmp.path() + QStringLiteral("/server/QEMDATA/DOVO/VERSION.INI"), "V01.00.00-002\n");
    CUpdaterApp updater;
    if (updater.start(prog) != CUpdaterApp::Start::UpdateDue) {
        std::fprintf(stderr, "no update due\n");
        return 1;
    }
    CUpdateDlg dlg(&updater);
    dlg.show();
    QTimer::singleShot(500, [&] {
        dlg.grab().save(out);
        app.quit();
    });
    return app.exec();
}
