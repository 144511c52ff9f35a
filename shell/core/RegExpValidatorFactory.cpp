/*
 * Hands out one shared validator per pattern text, built on first request. Callers get a bare
 * pointer to an object the factory owns, so they must not delete it.
 */
#include "RegExpValidatorFactory.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

CRegExpValidatorItem::CRegExpValidatorItem(const QString& pattern)
    : m_validator(new QRegularExpressionValidator(QRegularExpression(pattern), nullptr))
{
}

CRegExpValidatorItem::~CRegExpValidatorItem() = default;

CRegExpValidatorFactory* CRegExpValidatorFactory::instance()
{
    // Never destroyed: still there for a call from an exit handler.
    static CRegExpValidatorFactory& factory = *new CRegExpValidatorFactory;
    return &factory;
}

QRegularExpressionValidator* CRegExpValidatorFactory::validator(const QString& pattern)
{
    // The pattern text itself is the key: two spellings of the same expression get two validators.
    auto it = m_items.constFind(pattern);
    if (it != m_items.constEnd())
        return it.value()->validator();
    auto* item = new CRegExpValidatorItem(pattern);
    m_items.insert(pattern, item);
    return item->validator();
}

CRegExpValidatorFactory::~CRegExpValidatorFactory()
{
    qDeleteAll(m_items);
}
