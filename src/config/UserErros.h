#pragma once

#include <QString>

#include <exception>

// Shows the error box (mode 0) with a context text and the number and description of the
// error being handled; the error box writes the error log.
void MostraErroUser(const QString &contexto, const std::exception &erro);
