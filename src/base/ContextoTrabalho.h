#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

// The work context of an operation: the work date, the code of the operator who does it
// and the terminal it is done at. The caller (a screen, the load harness, a test) hands it
// to the production engine, the stock poster and the document writers, which write it into
// what they record (dates of phase lines and documents, ControloUser) and never read the
// terminal's globals themselves. The terminal builds it from its globals with
// ContextoTrabalhoTerminal() (terminal/Principal.h).
struct ContextoTrabalho
{
    // The work date; an invalid date is none.
    QDate DataTrabalho;
    // The operator's code, as typed (the writers make it a literal or bind it).
    QString Operador;
    // The terminal's number (CFGVORTA.txt); 0 when the caller is not a terminal.
    qint32 Terminal = 0;
};
