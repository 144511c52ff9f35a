// One shared validator per regular-expression text.
//
// The screens attach these validators to their line edits ("[1-9]|1[0-2]"
// for a month, "([a-z]|[A-Z]|[0-9]|[ ])+" for plain codes). A validator is
// made on the first request for its text (case-sensitive, the whole input
// must match) and kept for the life of the program; the factory owns it.
#pragma once

#include <QHash>
#include <QString>
#include <memory>

class QRegularExpressionValidator;

// Holds one validator and owns it.
class CRegExpValidatorItem {
public:
    explicit CRegExpValidatorItem(const QString& pattern);
    ~CRegExpValidatorItem();
    CRegExpValidatorItem(const CRegExpValidatorItem&) = delete;
    CRegExpValidatorItem& operator=(const CRegExpValidatorItem&) = delete;

    QRegularExpressionValidator* validator() const { return m_validator.get(); }

private:
    std::unique_ptr<QRegularExpressionValidator> m_validator;
};

class CRegExpValidatorFactory {
public:
    static CRegExpValidatorFactory* instance();

    // The shared validator of the regular-expression text.
    QRegularExpressionValidator* validator(const QString& pattern);

    ~CRegExpValidatorFactory();

private:
    CRegExpValidatorFactory() = default;
    QHash<QString, CRegExpValidatorItem*> m_items;
};
