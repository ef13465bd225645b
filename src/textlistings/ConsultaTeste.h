#pragma once

#include "platform/db/Recordset.h"

#include <QString>

class Connection;

// The SQL editor's test run: one query on the editor's connection that can never change the
// database. Only a single SELECT (or WITH ... SELECT) is accepted; it runs inside a read-only
// transaction (PostgreSQL READ ONLY, SQLite query_only) that is rolled back always.
//
// Throws DbError for a refused or failing statement (the screen shows "FALHA AO EXECUTAR O
// COMANDO"); the transaction is rolled back whatever happens.
Recordset ExecutarSQLTeste(Connection &db, const QString &sql);
