#pragma once

class Connection;
class QString;

// Runs a statement that may fail on purpose (a DROP of a table that is not there, a
// script's own SQL): inside a caller's transaction behind a savepoint, so that on
// PostgreSQL the failure does not abort the caller's work. Throws what the statement threw.
void ExecutarProtegido(Connection &db, const QString &sql);
// Drops the table if it exists, ignoring every failure.
void ApagarSeExistir(Connection &db, const QString &tabela);
