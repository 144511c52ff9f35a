// The translation source of a screen language ("translations/
// pelkora_NN.ts", Qt Linguist's TS form) as the screen text set-up G90900
// reads, changes and writes it, with the language's ini text file
// ("translations/transNN.ini") written beside it and the compiled
// translation (.qm) made from it by Qt's lrelease.
//
// The ini text file is the translation input of the language switch's
// conversion (LanguageFileConverter.h): one "[SECTION=<context>]" per
// context and "TRANS<n>=<translation>" for the n-th message of the
// context, counted in the order of the TS file, which is the order of the
// source file's SRC<n>. Unfinished messages keep their number with an
// empty value. A control character in a translation (a line feed too)
// stands as "&#x<hex>;", so that a value is always one line.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TsMessage {
    enum Type { Unfinished, Finished, Obsolete };
    QString context;
    QString source;
    QString comment;
    QString translation;
    Type type = Unfinished;
    bool utf8 = false;
};

class TranslationSource {
public:
    // Reads a TS file; false (and nothing kept) when it cannot be read or
    // is not a TS file.
    bool load(const QString& path);
    void clear();

    const QList<TsMessage>& messages() const { return m_messages; }
    // The finished messages, in file order.
    QList<TsMessage> translatedMessages() const;
    // Replaces the message of the same context, source and comment (or
    // adds it).
    void insert(const TsMessage& message);

    // The TS text and the ini text of the messages.
    QByteArray tsText() const;
    QByteArray iniText(const QByteArray& iniCodec) const;
    // Writes both files through temporary files and puts them in place
    // only when both were written; false (both files as they were) when
    // either cannot be written.
    bool save(const QString& tsPath, const QString& iniPath, const QByteArray& iniCodec) const;

    // What a save with the compiled translation came to.
    enum class Saved {
        Done,          // the TS file, the ini text file and the .qm file are new
        NotCompiled,   // the .qm could not be made whole: nothing was written
        NotWritten     // the files could not be written: all three as they were
    };
    // Writes the TS file, the ini text file and the compiled translation
    // together, all three or none. The translation is compiled from the new
    // TS text by Qt's lrelease into working files beside the .qm file and
    // taken only when it loads and holds the translations (lrelease may end
    // well having written a cut file); the working files go either way.
    Saved saveCompiled(const QString& tsPath, const QString& iniPath, const QString& qmPath,
                       const QByteArray& iniCodec) const;
    // lrelease of the Qt in use; "" when none is installed.
    static QString lreleaseProgram();

    // The flag letters of a comment: the characters after its last ":".
    static QString flags(const QString& comment);

private:
    // The .qm bytes of the TS text, compiled beside qmPath; empty when
    // lrelease is missing or fails, or its file is not whole.
    QByteArray compiled(const QByteArray& tsText, const QString& qmPath) const;

    QList<TsMessage> m_messages;
    QString m_codec;                 // <defaultcodec>, "" when none
    QStringList m_contexts;          // in file order
    QList<QString> m_contextComments;
    QList<bool> m_contextUtf8;
};
