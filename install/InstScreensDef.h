// The installer's own titles and messages (independent of the screen
// definitions of the catalogue programs), translated when the tables are
// built, and its window icon.
#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

namespace inst {

// Screen id to title, translated in the context "CTitles".
class CTitles : public QObject {
public:
    CTitles();
    QString value(const QString& id, bool* found) const;

private:
    QHash<QString, QString> m_texts;
};

// Message id to text, translated in the context "CMessages".
class CMessages : public QObject {
public:
    CMessages();
    QString value(const QString& id, bool* found) const;

private:
    QHash<QString, QString> m_texts;
};

} // namespace inst

class CInstScreensDef : public QObject {
public:
    static CInstScreensDef* instance();
    static void destroy();
    ~CInstScreensDef() override;

    // "" and a warning for an id the table does not hold.
    QString getTitle(const QString& screenId) const;
    QString getMessage(const QString& messageId) const;
    // 16 x 16 pixels, 9 colours.
    static QImage windowIcon();

private:
    CInstScreensDef() = default;
    inst::CTitles m_titles;
    inst::CMessages m_messages;
};
