#pragma once

#include <QString>

class Connection;
class Recordset;
class SchemaCatalogue;

// Table ListaMail: the stored address lists (IdLista, DescLista, SQLLISTA: the list's
// query, with acute accents where the query needs apostrophes).
void AddMailTables(SchemaCatalogue &catalogue);

// The lists for the picker's list combo, by description. Throws DbError.
Recordset LerListasEnderecos(Connection &db);

// The query that loads a list into the picker's grid: the stored query with its
// apostrophes restored, or the one-empty-row query when the list is not active or holds
// no query.
QString ConsultaListaEnderecos(const QString &sqlLista, bool activa);

inline constexpr auto ConsultaEnderecosVazia = "SELECT '' AS TITULO, '' AS EMAIL, '' AS NOTAS";
