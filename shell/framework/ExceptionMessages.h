// The error catalogue: the texts of the fatal error codes ("EX" and five
// digits), and the texts of the fatal-error box.
//
// Made once per process on first use, deleted by the program's end
// sequence. Every text goes through the translation look-up (context
// "ExceptionMessages") when it is entered, so a loaded translation replaces
// it.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QEM_Exception;

class ExceptionMessages : public QObject {
public:
    static ExceptionMessages* instance();
    static bool exists();
    static void deleteInstance();

    // The entry's text, "*UNKNOWN ERRID*" for a key without entry (writes
    // "msgid: <key>" on the debug channel).
    QString lookup(const QString& key) const;
    // Code, file, line and message of the exception, then the catalogue
    // text of "EX" + the code in five digits (the reception and restore
    // programs' box).
    QString detailText(const QEM_Exception& e) const;
    // The code and the instruction to print the screen and call the help
    // desk (the main program's box).
    QString userText(const QEM_Exception& e) const;
    static QString printButtonText();   // "画面印刷"
    static QString endButtonText();     // "終了"

    // The catalogue key of a code ("EX05001").
    static QString keyOf(int code);
    // The keys in the order they were entered.
    QStringList keys() const { return m_order; }
    int count() const { return int(m_texts.size()); }

private:
    ExceptionMessages();
    ~ExceptionMessages() override;
    void add(const char* key, const char* text);

    QHash<QString, QString> m_texts;
    QStringList m_order;
};
