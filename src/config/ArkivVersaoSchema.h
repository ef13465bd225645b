#pragma once

class SchemaCatalogue;

// Table ArkivVersao of the document store: the versions of a stored document, written by
// ClsArkivEditSys::Versionar. Lives where the other store tables live (AddArkivTables).
void AddArkivVersaoTables(SchemaCatalogue &catalogue);
