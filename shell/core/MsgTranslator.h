// Message texts of one language ("MB0000002", "MG301000", ...).
#pragma once

#include <QString>

class CEnvSettings;

// Holds the entries of the message file translations/pelkora_<code>.ini:
// lines "<message id>=<text>" before the first section line. A "\n" in a
// text stands for a line break.
class CMsgTranslator {
public:
    // No message file: every text is "".
    CMsgTranslator();
    // As the default constructor followed by load(code, stopKey).
    explicit CMsgTranslator(const QString& code, const QString& stopKey = QString());
    virtual ~CMsgTranslator();

    CMsgTranslator(const CMsgTranslator&) = delete;
    CMsgTranslator& operator=(const CMsgTranslator&) = delete;

    // Reads the message file of the language, replacing what was loaded
    // before. For "02" the file is decoded with the program's 8-bit codec
    // and, when translations/ lacks it, read from c:/kaldor/dovo/translations/;
    // every other language is read as Latin-1. With a stop key, reading ends
    // after the line of that key.
    void load(const QString& code, const QString& stopKey = QString());

    // The text of the id, every backslash-n turned into a line break; a null
    // (empty) string when the id is not in the file or no file was read.
    QString text(const QString& msgId) const;

private:
    CEnvSettings* m_settings = nullptr;
};
