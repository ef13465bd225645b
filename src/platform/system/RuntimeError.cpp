/*
 * Builds run-time errors whose std::runtime_error text and Description hold the same description,
 * beside the error number.
 */
#include "RuntimeError.h"

RuntimeError::RuntimeError(int number, const QString &description)
    : std::runtime_error(description.toStdString())
    , m_number(number)
    , m_description(description)
{
}

RuntimeError RuntimeError::overflow()
{
    return RuntimeError(Overflow, QStringLiteral("Overflow"));
}
