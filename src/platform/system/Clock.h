#pragma once

#include <QDate>
#include <QDateTime>

#include <functional>

// The machine's clock, replaceable in tests so that nothing depends on the real date.
namespace Clock {

QDateTime Now();
QDate Today();

// Installs a clock for the rest of the process (tests); an empty function restores the real one.
void SetSource(std::function<QDateTime()> source);

} // namespace Clock
