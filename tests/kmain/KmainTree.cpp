/*
 * Lays out a program tree on disk, runs the kmain binary in it as a child process and reports how
 * it ended. The constructor empties and rebuilds the tree; a test then adds settings and
 * translations, and starts the program with the environment made here, which points drive C and
 * the runtime folder into the tree. start() hands back a live process that the tree keeps,
 * finish() waits for its end, and run() joins the two. For a copy that is to stay up,
 * waitUntilRunning() polls two files in the tree instead.
 */
#include "KmainTree.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <unistd.h>

KmainTree::KmainTree(const QString& name)
{
    const QString base = QStringLiteral(KALDOR_BINARY_DIR) + QStringLiteral("/tests/kmain_run/") + name;
    // Clears what an earlier run under the same name left. Two trees alive at once therefore need
    // different names, or the second would delete the folder of the first.
    QDir(base).removeRecursively();
    m_root = base + QStringLiteral("/root");
    m_prog = m_root + QStringLiteral("/kaldor/dovo");
    m_runtime = base + QStringLiteral("/runtime");
    for (const char* d : {"kaldor/dovo/translations", "kaldor/TEMP", "kaldor/WORK", "kaldor/SAVE", "kaldor/log"})
        QDir().mkpath(m_root + QLatin1Char('/') + QLatin1String(d));
    QDir().mkpath(m_runtime);
    // The XDG rules want the runtime folder to be open to its owner alone.
    QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    installProgram(QStringLiteral("kmain"));
    writeFile(QStringLiteral("VERSION.INI"), "5 20 01\r\n");
}

KmainTree::~KmainTree()
{
    // Pointers handed out by start() end with the tree. A process still running is killed and
    // waited for first, so that no QProcess is deleted over a live child.
    for (QProcess* p : m_processes) {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished(5000);
        }
        delete p;
    }
}

QString KmainTree::path(const QString& rel) const { return QDir::cleanPath(m_prog + QLatin1Char('/') + rel); }

void KmainTree::writeFile(const QString& rel, const QByteArray& content)
{
    QFile f(path(rel));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(content);
}

QByteArray KmainTree::readFile(const QString& rel) const
{
    QFile f(path(rel));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool KmainTree::exists(const QString& rel) const { return QFileInfo::exists(path(rel)); }

void KmainTree::installProgram(const QString& name)
{
    const QString source = QStringLiteral(KALDOR_PROGRAM_DIR) + QLatin1Char('/') + name;
    const QString target = m_prog + QLatin1Char('/') + name;
    // Neither link() nor QFile::copy() replaces an existing file, so the old target has to go
    // first.
    QFile::remove(target);
    // A hard link cannot cross file systems; in that case the program is copied and given the
    // rights of the source.
    if (::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::copy(source, target);
        QFile::setPermissions(target, QFile::permissions(source));
    }
}

void KmainTree::installTranslations(const QString& withoutQm)
{
    const QString from = QStringLiteral(KALDOR_PROGRAM_DIR) + QStringLiteral("/translations/");
    for (const char* n : {"pelkora_01.ini", "pelkora_02.ini"})
        QFile::copy(from + QLatin1String(n), m_prog + QStringLiteral("/translations/") + QLatin1String(n));
    for (const char* code : {"01", "02", "03", "04", "05"})
        if (withoutQm != QLatin1String(code))
            writeFile(QStringLiteral("translations/pelkora_") + QLatin1String(code) + QStringLiteral(".qm"), QByteArray());
}

void KmainTree::writeIni(const QByteArray& more)
{
    writeFile(QStringLiteral("DOZIRO.INI"), "[ENVSET]\r\nScreenLANG=02\r\nPkgKBN=0\r\nSystemENV=1\r\nCDAreaVer=1\r\n"
                                            "HanbaiCode=85000\r\nAreaLang=0\r\ndebug=1\r\n"
                                            + more);
}

QProcessEnvironment KmainTree::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KALDOR_AUTO_ANSWER"), QStringLiteral("ok"));
    env.insert(QStringLiteral("KALDOR_DRIVES"), QStringLiteral("C=") + m_root);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
    // A value set in the caller's shell must not reach the child; a test that wants it inserts it
    // into the returned copy.
    env.remove(QStringLiteral("KALDOR_TEST_THROW"));
    return env;
}

QProcess* KmainTree::start(const QStringList& args, const QProcessEnvironment& env)
{
    auto* p = new QProcess();
    m_processes << p;
    p->setProcessEnvironment(env);
    p->setWorkingDirectory(m_root);
    p->start(m_prog + QStringLiteral("/kmain"), args);
    p->waitForStarted(5000);
    return p;
}

KmainTree::Result KmainTree::finish(QProcess* p, int timeoutMs)
{
    Result r;
    r.finished = p->waitForFinished(timeoutMs);
    if (!r.finished) {
        p->kill();
        p->waitForFinished(5000);
    }
    // A process ended by a signal, such as the kill above, has no exit code of its own and gives
    // -1.
    r.exitCode = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
    r.err = QString::fromUtf8(p->readAllStandardError());
    return r;
}

KmainTree::Result KmainTree::run(const QStringList& args, const QProcessEnvironment& env, int timeoutMs)
{
    return finish(start(args, env), timeoutMs);
}

QString KmainTree::raiseAddress() const { return m_runtime + QStringLiteral("/kaldor/kmain.raise"); }

bool KmainTree::waitUntilRunning(int timeoutMs) const
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeoutMs) {
        // Both signs must be there. The size check passes over an id file that exists but does not
        // yet hold its 4 bytes.
        if (QFileInfo::exists(raiseAddress()) && QFileInfo(path(QStringLiteral("../WORK/PROCESSID.FIL"))).size() == 4) {
            // The event loop answers once the first screen is up.
            QThread::msleep(500);
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}
