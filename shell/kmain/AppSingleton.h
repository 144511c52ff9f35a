// The single-instance guard of a program: the first copy holds the named
// mutex (a lock file of the platform layer) until the process ends and
// answers requests to bring its window to the front; a second copy raises
// the running one and ends. A dealer system that starts the main program
// with "-r" may instead replace the running copy, after asking the user.
#pragma once

#include <QString>
#include <QtGlobal>

class AppSingleton {
public:
    // name: the named mutex ("kmain"); replace: argv[1] is exactly "-r";
    // recordProcessId: the first copy writes its process id file (the main
    // program's, which a replacement reads; other programs leave it alone).
    AppSingleton(const QString& name, bool replace, bool recordProcessId = true);
    virtual ~AppSingleton();
    AppSingleton(const AppSingleton&) = delete;
    AppSingleton& operator=(const AppSingleton&) = delete;

    bool mayRun() const { return m_mayRun; }
    // Asks the running copy to bring its window to the front; true when it
    // had one.
    bool raiseRunningApp();

    // "../WORK/PROCESSID.FIL": the running copy's process id, 4 bytes,
    // least significant first.
    static QString processIdFile();
    static bool writeProcessId(quint32 pid);
    // 0 when the file is missing or not 4 bytes long.
    static quint32 readProcessId();
    // True when pid is another running process of this program (the same
    // executable name) owned by this user.
    static bool isRunningCopy(quint32 pid);
    // The address on which the running copy of the named program listens
    // (in the user's lock folder).
    static QString serverName(const QString& name);

private:
    bool replaceRunningCopy();
    bool takeLock();
    void startServer();

    QString m_name;
    bool m_mayRun = true;
};
