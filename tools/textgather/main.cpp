// textgather [--check] [SOURCE ROOT]: gathers the screen texts of kmain,
// qemsetup, qem_mbox, qem_back and qem_prn from their forms and code and
// brings translations/src-sjis.ini and translations/trans<NN>.ini up to
// date (see TextGather.h). Run it from the source root after a screen
// text was added or changed, then give the new texts their translations
// in trans01.ini (and the other languages).
//
// qeminstall and binrefresh keep files of their own (install_<NN>.ts,
// binrefr_<NN>.ini), which are checked against their code and reported,
// never written.
//
// With --check nothing is written: the exit status is 1 when a file would
// change, a text has no translation or a file of its own has a fault.
#include "TextGather.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool check = args.removeAll(QStringLiteral("--check")) > 0;
    const QString root = args.isEmpty() ? QDir::currentPath() : args.first();
    if (!QDir(root + QStringLiteral("/translations")).exists()) {
        std::fprintf(stderr, "usage: textgather [--check] [SOURCE ROOT]\n");
        return 64;
    }
    const textgather::Gathered gathered = textgather::gatherTree(root, textgather::programFolders());
    for (const QString& w : gathered.warnings)
        std::fprintf(stderr, "warning: %s\n", qPrintable(w));
    const textgather::Update u = textgather::updateTranslations(root + QStringLiteral("/translations"), gathered, !check);
    for (const QString& t : u.untranslated)
        std::printf("untranslated %s\n", qPrintable(t));
    std::printf("%lld texts gathered, %d new, %d no longer used, %lld without translation\n",
                static_cast<long long>(gathered.messages.size()), u.added, u.dropped,
                static_cast<long long>(u.untranslated.size()));
    const QStringList own =
        textgather::checkInstallerTranslations(root) + textgather::checkUpdaterMessages(root);
    for (const QString& f : own)
        std::printf("%s\n", qPrintable(f));
    if (check && (u.added || u.dropped || !u.untranslated.isEmpty() || !own.isEmpty()))
        return 1;
    return 0;
}
