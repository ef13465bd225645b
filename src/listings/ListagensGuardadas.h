#pragma once

#include "ArmazemListagem.h"
#include "ContextoListagem.h"

#include <QList>
#include <QString>

#include <optional>

class Connection;
class cls2004ListaProp;

// The stored listings of table Listagens: writing a definition (the plant authors and
// moves listings), reading one back, and moving one through a file.
//
// The writers run on the caller's connection and inside the caller's transaction when one
// is open (else in one of their own); they throw DbError on a database failure. A
// definition that does not open (its sealed records refused) is never stored.
namespace ListagensGuardadas {

// Seals the definition into a store and writes (or replaces) row NumListagem = Numero.
// `erro` receives the reason of a refusal (a number below 1, a blank title).
bool Gravar(Connection &db, cls2004ListaProp &definicao, const ArmazemListagem &base = {}, QString *erro = nullptr);
// The store of the listing, nothing when there is no row or its text is refused.
std::optional<ArmazemListagem> Ler(Connection &db, qint32 numero, QString *erro = nullptr);

// Writes the listing's stored text into the file (replaced whole, never half-written).
bool Exportar(Connection &db, qint32 numero, const QString &ficheiro, QString *erro = nullptr);
// Reads a definition file, checks that it opens under this installation's keys and that its
// report is whole (no sections, or the eleven sections and objects that each carry their
// records), and writes it under its own number; a listing of that number is replaced only
// when `substituir` asks for it. The number imported; 0 on refusal, with nothing written
// and the reason in `erro`.
qint32 Importar(Connection &db, const QString &ficheiro, const ContextoListagem &contexto, bool substituir,
                QString *erro = nullptr);

// A stored listing row as a run needs it.
struct ListagemPermitida
{
    qint32 numero = 0;
    QString titulo; // DescListagem, trimmed
    QString definicao; // ConfListagem
    QString impressora; // ImpressoraListagem, trimmed
    qint16 tipo = 0; // TemListagem: 0 refuses the run
};

// The row of listing `numero` when it exists and the operator may run it (open to everybody,
// or the operator's code in UserLista); nothing otherwise. Throws DbError.
std::optional<ListagemPermitida> LerPermitida(Connection &db, qint32 numero, const QString &operador);
// The listings of `numeros` the operator may run, by number: (number, trimmed title).
// Throws DbError.
QList<std::pair<qint32, QString>> Escolhiveis(Connection &db, const QString &operador, const QList<qint32> &numeros);

} // namespace ListagensGuardadas
