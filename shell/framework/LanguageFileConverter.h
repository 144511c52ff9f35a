// Conversion of the language ini files into a Qt translation.
//
// A source file holds the program's own texts by translation context and
// message number, a translation file the translated texts by the same
// context and number (the screen text set-up of the settings program
// writes the translation file in this form too):
//
//   [SECTION=CMenus]            [SECTION=CMenus]
//   SRC1=機能                   TRANS1=Functions
//   COMMENT1=G10100
//
// Ini2TsConverter writes them as a Qt Linguist .ts file and has Qt's
// lrelease (called as a program) compile that into the .qm file. Every
// character of a source text is written as a numeric reference of its
// code point, which Qt 6's lrelease reads back as that character: the .qm
// file then finds each message by its UTF-8 source text. lrelease compiles
// into a working file; the .qm file is taken only when it loads and gives
// back the translations, and the .ts and .qm files replace the old ones
// together through the safe writer (the screen text set-up compiles its
// translations the same way).
//
// This file uses Qt Core and the platform layer only; the build compiles
// it into its own converter program as well.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The ini reader of the conversion: lines are taken as they stand (not
// trimmed), a line longer than three characters in square brackets starts
// a section (its name is the line without any bracket), a line not
// beginning with "[" or "#" and holding "=" is an entry (key before the
// first "=", value after it). Section lines are listed in file order,
// repeated ones too; a later entry of a section hides an earlier one.
class TSIniReader {
public:
    // codecName names the text codec of the file ("UTF-8"); an empty name
    // reads UTF-8. With a stop key, reading ends after that key's entry.
    TSIniReader(const QString& path, bool suspendCodec, int encoding, const QString& stopKey = QString(),
                const QByteArray& codecName = QByteArrayLiteral("UTF-8"));
    virtual ~TSIniReader();

    // The value, or a null string when the section has no such entry.
    QString getValue(const QString& key, const QString& section) const;
    // The section lines' names in file order.
    QStringList sections() const { return m_sections; }
    bool isFileMissing() const { return m_missing; }

private:
    void readEntries(const QString& stopKey, const QByteArray& codecName);

    QHash<QString, QString> m_entries;
    QString m_path;
    bool m_suspendCodec;
    bool m_missing = false;
    int m_encoding;
    QStringList m_sections;
};

class Ini2TsConverter {
public:
    Ini2TsConverter(const QString& sourceFile, const QByteArray& sourceCodec, const QString& translationFile,
                    const QByteArray& translationCodec);
    ~Ini2TsConverter();
    Ini2TsConverter(const Ini2TsConverter&) = delete;
    Ini2TsConverter& operator=(const Ini2TsConverter&) = delete;

    // Writes the .ts file and the .qm file compiled from it beside it (the
    // file name with ".ts" replaced by ".qm", lower-cased), both or neither;
    // false (both files as they were) when the translation cannot be
    // compiled whole or the files cannot be written.
    bool writeTs(const QString& tsPath, const QByteArray& unusedCodec = QByteArray());
    // Writes the .ts file only; false when it cannot be written. A section
    // line that repeats is listed again up to kMaxSectionListings times in all.
    bool writeTsFile(const QString& tsPath) const;

    // A message that the compiled translation must give back.
    struct Expected {
        QString context, source, comment, translation;
    };
    // The .qm bytes of the TS text, compiled by lrelease from hidden working
    // files beside qmPath (gone again either way) and taken only when they
    // load and give back each expected translation (lrelease may end well
    // having written a cut file). Empty when lrelease is missing or fails,
    // or its file is not whole; the log says which.
    static QByteArray compile(const QByteArray& tsText, const QString& qmPath, const QList<Expected>& expected);
    static constexpr int kMaxSectionListings = 4;

    // "&#x6a5f;&#x80fd;" for "機能"; code points up to U+0020 as
    // "<byte value=\"x20\"/>"; a text that holds "&#x" already is kept.
    static QString encodeSource(const QString& text);
    static QString numericEntity(uint codePoint);
    // XML escapes of a translation; control characters other than the
    // line feed become numeric references.
    static QString protect(const QString& text);
    // The .qm path of a .ts path.
    static QString qmPathOf(const QString& tsPath);
    // The lrelease program of the Qt in use ("" when none is found).
    static QString lreleaseProgram();
    // A translation value with its references to control characters
    // ("&#xa;" for a line feed) turned back into the characters.
    static QString decodeControls(const QString& value);

private:
    // The .ts text, and the translations it holds.
    QByteArray tsText(QList<Expected>* expected) const;
    // TRANS<n> of the context in the translation file, under
    // "[SECTION=<context>]" or, as older screen-text set-ups wrote it,
    // "[CONTEXT=<context>]"; null (unfinished) when neither has it.
    QString translationOf(int n, const QString& context) const;

    TSIniReader* m_source;
    TSIniReader* m_translation;
};
