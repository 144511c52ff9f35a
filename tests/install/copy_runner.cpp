// Runs the system file copy on its own, so that a test can kill it at a
// seam and start the installation again: copy_runner <medium folder>
// <install kind> <system kind> <system environment>. The drive table comes
// from KALDOR_DRIVES. Prints "event <n>" and exits 0 when the worker ended.
#include "CopySystemFile.h"
#include "InstInf.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>

#include <cstdio>

namespace {
class Sink : public QObject {
public:
    int type = 0;
    bool event(QEvent* e) override
    {
        if (e->type() < QEvent::User)
            return QObject::event(e);
        type = e->type();
        return true;
    }
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    QDir::setCurrent(args.at(1));
    CInstInf* inf = CInstInf::instance();
    inf->setInstallKind(args.at(2).toInt());
    inf->setSystemKbn(args.at(3).toInt());
    inf->setSystemEnv(args.at(4).toInt());
    Sink sink;
    CCopySystemFile worker(&sink);
    worker.start();
    worker.wait();
    QCoreApplication::sendPostedEvents(&sink);
    std::printf("event %d\n", sink.type);
    CInstInf::destroy();
    return 0;
}
