// The gathering of the programs' screen texts into the translation sources.
//
// Every text that a form (.ui) or the code hands to the translation is
// found where it is written: the strings of a Designer form under the
// form's class, tr() under the class whose translation context it uses,
// QCoreApplication::translate() and QT_TRANSLATE_NOOP() under their named
// context, and the calls of a small helper whose body is a translate() of
// its own argument under the helper's context. The translation sources
// (translations/src-sjis.ini and the translation files trans<NN>.ini) are
// then brought up to date: a text already listed keeps its number and its
// translations, a new text is appended to its context, a text that is
// written nowhere any more leaves its context, and the numbers of a
// context run from 1 without gaps. Contexts into which the code also puts
// computed texts (the function-key, title and menu tables) lose nothing.
#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace textgather {

// A character of Japanese script (kana, kanji, full-width forms, the
// ideographic space).
bool hasJapanese(const QString& text);

struct Message {
    QString context;
    QString source;
    QString comment;
    bool hasComment = false;
    QString where; // file and line of the first place it is written

    bool sameText(const Message& o) const
    {
        return context == o.context && source == o.source && hasComment == o.hasComment && comment == o.comment;
    }
};

struct Gathered {
    QList<Message> messages;    // in the order they were found, each once
    QSet<QString> openContexts; // contexts that also get computed texts
    QStringList warnings;       // calls whose text could not be read

    void add(const Message& m);
};

// The strings of one Designer form.
void gatherForm(const QString& path, Gathered& out);
// The texts of C++ sources (headers first, for the classes' translation
// contexts); paths name the files, in the order given.
void gatherSources(const QStringList& paths, Gathered& out);
// The forms and sources below each folder of root (sorted by path).
Gathered gatherTree(const QString& root, const QStringList& folders);
// The folders of the programs whose texts share the translation sources:
// kmain's screens and frame, qemsetup, qem_mbox, qem_back (with the
// reception library and screen base they share), qem_prn and the widgets
// and links they show. (qeminstall and binrefresh keep their own
// files.)
inline QStringList programFolders()
{
    return {QStringLiteral("screens"), QStringLiteral("shell"), QStringLiteral("ext"), QStringLiteral("link"),
            QStringLiteral("setup"), QStringLiteral("reception"), QStringLiteral("mbox"), QStringLiteral("back"),
            QStringLiteral("prn")};
}

// The contexts of the function-key, title and menu tables: their texts
// are listed with the tables, not gathered from the code.
inline QStringList tableContexts()
{
    return {QStringLiteral("CFButtons"), QStringLiteral("CTitles"), QStringLiteral("CMenus")};
}

// The language whose texts the program is written in: its translation of
// a text is the text itself.
inline QString sourceLanguage() { return QStringLiteral("02"); }

struct Update {
    int added = 0, dropped = 0;
    // Texts without a translation, per language ("01: G10100 / 品番翻訳").
    QStringList untranslated;
};

// Brings src-sjis.ini and every trans<NN>.ini of folder up to date with
// the gathered texts; with write false only reports what it would do.
// Files are written only when their content changes.
Update updateTranslations(const QString& folder, const Gathered& gathered, bool write);

// Reading and writing of a source text in the ini file: a text holding a
// line break is written as numeric references, as the conversion takes it.
QString encodeSourceValue(const QString& text);
QString decodeSourceValue(const QString& value);

// qeminstall keeps its translations in install/translations/install_<NN>.ts
// (00 for the domestic package, 01 the overseas one): every Japanese text
// its forms and code hand to the translation is listed in both, the English file
// gives each Japanese one its English, and neither lists a text no code
// uses any more. The faults found ("install_01: untranslated: ...").
QStringList checkInstallerTranslations(const QString& root);
// binrefresh reads its texts by key ("IDC_LB001", "MG921000") from
// translations/binrefr_<NN>.ini, chosen by package: both files give a text
// for every key its code reads, the English one (01) in English, and both
// list the same keys. The faults found.
QStringList checkUpdaterMessages(const QString& root);

} // namespace textgather
