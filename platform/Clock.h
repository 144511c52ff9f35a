// "Today" and "now" of the whole system. KALDOR_TODAY=yyyyMMdd and
// KALDOR_NOW=yyyyMMddhhmmss fix them (KALDOR_NOW wins for both; with only
// KALDOR_TODAY the time of day is the real one).
#pragma once

#include <QDate>
#include <QDateTime>

namespace kaldor {

QDate today();
QDateTime now();

} // namespace kaldor
