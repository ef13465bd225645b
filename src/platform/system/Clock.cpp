/*
 * Keeps one process-wide clock function, empty by default; Now calls it when set and reads the
 * real time otherwise.
 */
#include "Clock.h"

namespace {
std::function<QDateTime()> &source()
{
    static std::function<QDateTime()> s;
    return s;
}
} // namespace

namespace Clock {

QDateTime Now()
{
    return source() ? source()() : QDateTime::currentDateTime();
}

QDate Today()
{
    return Now().date();
}

void SetSource(std::function<QDateTime()> s)
{
    source() = std::move(s);
}

} // namespace Clock
