// "Today" fixed for the life of the object (KALDOR_TODAY), the value before
// it restored at its end. Header-only; a test module includes it by path
// ("../common/FixedToday.h").
#pragma once

#include <QByteArray>
#include <QtGlobal>

class FixedToday {
public:
    explicit FixedToday(const char* yyyyMMdd)
        : m_wasSet(qEnvironmentVariableIsSet("KALDOR_TODAY")), m_before(qgetenv("KALDOR_TODAY"))
    {
        qputenv("KALDOR_TODAY", yyyyMMdd);
    }
    ~FixedToday()
    {
        if (m_wasSet)
            qputenv("KALDOR_TODAY", m_before);
        else
            qunsetenv("KALDOR_TODAY");
    }
    FixedToday(const FixedToday&) = delete;
    FixedToday& operator=(const FixedToday&) = delete;

private:
    bool m_wasSet;
    QByteArray m_before;
};
