#pragma once

#include <QString>

#include <stdexcept>

// A run-time error with a number and a description, as the error box shows them.
// Routines that "raise a run-time error to the caller" throw this (or a subclass);
// the routine that owns the work catches it and reports it.
class RuntimeError : public std::runtime_error
{
public:
    RuntimeError(int number, const QString &description);

    int Number() const { return m_number; }
    QString Description() const { return m_description; }

    // The numbers the system's routines raise themselves.
    static constexpr int Overflow = 6;
    static constexpr int TypeMismatch = 13;
    static constexpr int InvalidProcedureCall = 5;

    static RuntimeError overflow();

private:
    int m_number;
    QString m_description;
};
