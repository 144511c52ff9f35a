// The command line of the main program: only the first two arguments are
// looked at.
#pragma once

#include <QString>
#include <QStringList>

struct StartArguments {
    bool none = true;            // no argument at all
    bool replace = false;        // the first argument is exactly "-r"
    QString joined;              // first and second argument joined, stripped
    bool versionOption = false;  // "-v": no program version check, no link files
    bool setsStartMode = false;  // false for "3" (and for none and "-v")
    int startMode = 0;           // 100 kp58 call, 200 overseas call, 900 normal call
    bool startScreenOnly = false;  // "3": the business menu whatever the link files say
    QString target;              // the first argument, upper-cased
    QString trace;               // debug text of the call kind

    // args: the arguments without the program name.
    static StartArguments parse(const QStringList& args);
};
