/*
 * Classifies the command line by comparing its first two arguments, joined, with the known forms,
 * and returns a record for the program start to act on.
 */
#include "StartArguments.h"

#include "MiscUtil.h"

StartArguments StartArguments::parse(const QStringList& args)
{
    StartArguments a;
    if (args.isEmpty())
        return a;
    a.none = false;
    a.replace = args.at(0) == QLatin1String("-r");
    // Joined without a separator, so "-r" "3" and "-r3" both give "-r3", but only the former sets
    // replace.
    a.joined = (args.at(0) + (args.size() > 1 ? args.at(1) : QString())).trimmed();
    if (a.joined == QLatin1String("-v")) {
        a.versionOption = true;
        return a;
    }
    a.target = args.at(0).toUpper();
    a.setsStartMode = true;
    if (a.joined == QLatin1String("-r3")) {
        a.trace = QStringLiteral("kp58からの呼出");
        a.startMode = MiscUtil::StartFromKp58;
    } else if (a.joined == QLatin1String("-r")) {
        a.trace = QStringLiteral("海外からの呼出");
        a.startMode = MiscUtil::StartOverseas;
    } else if (a.joined == QLatin1String("3")) {
        a.setsStartMode = false;
        a.startScreenOnly = true;
    } else {
        a.trace = QStringLiteral("通常の呼出");
        a.startMode = MiscUtil::StartNormal;
    }
    return a;
}
