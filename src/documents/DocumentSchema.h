#pragma once

class SchemaCatalogue;
class TableDef;

// The document tables: Documento, LinhaDocumento, TipoDocumento, TipoDocAnexo, UserDoc,
// AutoProcessa, Armazem, Moeda and NumeraDoc, with an index on every key that the
// document writers, the stock poster and the production engine filter or join on.
void AddDocumentTables(SchemaCatalogue &catalogue);

// Every column of a document type, in the order the load reads them. The columns after
// IdEntDoc... are optional groups a database of an older layout may lack.
TableDef TipoDocumentoTable();
TableDef NumeraDocTable();
