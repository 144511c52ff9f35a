// A prepared installation tree for starting kmain as a process: the root
// stands for drive C:, the program folder root/kaldor/dovo holds kmain (a
// link to or copy of the built program; its libraries come from the build's
// program folder), the stand-ins, DOZIRO.INI, VERSION.INI and translations/.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

class KmainTree {
public:
    explicit KmainTree(const QString& name);
    ~KmainTree();

    QString root() const { return m_root; }
    QString prog() const { return m_prog; }
    QString path(const QString& relativeToProg) const;   // "../WORK/X" -> root/kaldor/WORK/X

    void writeFile(const QString& relativeToProg, const QByteArray& content);
    QByteArray readFile(const QString& relativeToProg) const;
    bool exists(const QString& relativeToProg) const;
    // Links (or copies) a program of the build's program folder.
    void installProgram(const QString& name);
    // The message files of the build, and empty compiled translations of
    // "01" ... "05" except the one named.
    void installTranslations(const QString& withoutQm = QString());
    // A DOZIRO.INI with debug output on, [ENVSET] lines and sections added.
    void writeIni(const QByteArray& more = QByteArray());

    QProcessEnvironment environment() const;
    // Starts kmain with the arguments; the process belongs to the tree.
    QProcess* start(const QStringList& args, const QProcessEnvironment& env);
    QProcess* start(const QStringList& args = QStringList()) { return start(args, environment()); }

    struct Result {
        bool finished = false;
        int exitCode = -1;
        QString err;
    };
    Result run(const QStringList& args, const QProcessEnvironment& env, int timeoutMs = 20000);
    Result run(const QStringList& args = QStringList()) { return run(args, environment()); }
    static Result finish(QProcess* p, int timeoutMs = 20000);

    // Waits until the running copy answers requests to raise its window.
    bool waitUntilRunning(int timeoutMs = 15000) const;
    QString raiseAddress() const;
    QString runtimeDir() const { return m_runtime; }

private:
    QString m_root, m_prog, m_runtime;
    QList<QProcess*> m_processes;
};
