#pragma once

class Connection;

// The system views (owner ACMV) of this terminal's list screens, written in our layout
// text. An installation that comes from another program keeps views this terminal cannot
// read; these replace the ACMV views of the screens they cover. Returns how many views
// were written. Throws DbError; the caller owns the transaction.
int RecriaVistasSistema(Connection &db);
