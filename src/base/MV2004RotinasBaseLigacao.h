#pragma once

// Section of the shared module MV2004RotinasBase: the key files of the program folder,
// the connection string and its marked password, the connection test and the small
// database probes. Everything here runs on the user-interface thread.

#include <QDate>
#include <QString>
#include <QStringList>

class Connection;

// ---------------------------------------------------------------------------------------
// Key files
//
// Each key names a text file of the program folder; only its first line is read, in
// Windows-1252, with CR LF or LF line ends. Keys compare in upper case.
// ---------------------------------------------------------------------------------------

// The file name of a key ("OBDC" is "InstMV.txt"), "" for a key not in the table.
QString FicheiroDaChave(const QString &chave);
// Every key's file name, in the table's order: the connection files of the program folder.
QStringList FicheirosDasChaves();

// The first line of the key's file, followed by ";PWD=" and the password when the
// password is not empty, without leading and trailing spaces. "" on any failure: a key
// not in the table, a missing, unreadable or empty file.
QString LerFicheiroChave(const QString &chave, const QString &senha);

// ---------------------------------------------------------------------------------------
// Marked password
//
// In InstMV.txt the password may be stored as "PWD=[MV]" followed by a cipher text that
// runs to the end of the line. Inside the cipher (Cls2001Criptar, or cls0000Criptar for
// old files, under the connection key) stands: two decimal digits n, the password with
// every character code lowered by n mod MarkedPasswordShiftModulus, two filler characters.
// Character codes are those of Windows-1252.
// ---------------------------------------------------------------------------------------

inline constexpr auto MarcadorSenha = "[MV]";
// Fixed by our installation tool (vorta-db set-connection); shifts are 0 to 9.
inline constexpr int MarkedPasswordShiftModulus = 10;

// The cipher key of the marked password; "qj" unless the start-up sets another one from
// its settings.
QString ChaveSenhaLigacao();
void SetChaveSenhaLigacao(const QString &chave);

// The string with a marked password restored ("PWD=" in upper case followed by the
// password; anything after the marked password is dropped); any other string comes back
// unchanged. A cipher text that neither variant opens, a deciphered text too short for the
// format or a shifted code outside 0 to 255 gives an empty password. Never throws.
QString DescodificaSenhaLigacao(const QString &ligacao);

// The marker and cipher text that DescodificaSenhaLigacao restores to `senha` (what
// follows "PWD="). `numero` (0 to 99) chooses the shift and `enchimento` the two filler
// characters; the variant without them draws both at random. Returns "" and sets `erro`
// when the password is empty, is not representable in Windows-1252, or has a character
// whose code is below the shift.
QString MarkConnectionPassword(const QString &senha, QString *erro = nullptr);
QString MarkConnectionPassword(const QString &senha, int numero, const QString &enchimento, QString *erro = nullptr);

// ---------------------------------------------------------------------------------------
// Connection strings
//
// Keys ("SERVER=", "UID=", "PWD=", "DATABASE=", "Data Source=", "DBQ=") are found
// without regard to case; a value runs to the next ";" or to the end.
// ---------------------------------------------------------------------------------------

// Fills the five outputs (each "" when its key is absent). Always true: nothing here can
// fail; the result is kept for the callers that test it.
bool DecompoeLigacao(const QString &ligacao, QString &dataSource, QString &servidor, QString &baseDados,
                     QString &utilizador, QString &senha);

// The string with its "DATABASE=" item set to the name (added at the end when absent).
// "" for a blank string, and for a name holding ";", "{" or "}", which would change
// other items of the string.
QString DefineBaseDados(const QString &ligacao, const QString &nomeBaseDados);

// The desktop database file of the string: the "DBQ=" value, or the default database
// of the ODBC data source named by "Data Source=" followed by ".mdb". False (and ""
// in `ficheiro`) when the string names neither or the data source cannot be opened.
bool FicheiroBaseDados(const QString &ligacao, QString &ficheiro);

// The connection time-out of TestaLigacao, in seconds: the data-access provider's default.
inline constexpr int TempoTestaLigacao = 15;

// True when a connection opens with the string within `segundos` (it is closed at once).
// Never throws.
bool TestaLigacao(const QString &ligacao, int segundos = TempoTestaLigacao);

// ---------------------------------------------------------------------------------------
// Database probes, on the caller's connection, in the dialect of its engine
// ---------------------------------------------------------------------------------------

// True when the table has the column. Asks the catalogue, so it never provokes a
// failure and an open transaction stays usable. False, without a message, for a missing
// table or column and on any error.
bool ExisteCampo(const QString &campo, const QString &tabela, Connection &db);

// Run "DROP TABLE name" / "DROP VIEW name": true when it ran, false when it failed, for
// example when there is no such table or view, or when the name is not a plain
// identifier ([A-Za-z0-9_]). Absence is found in the catalogue and a failing drop inside a
// PostgreSQL transaction is undone to a savepoint, so the caller's transaction stays
// usable. Never throws.
bool ApagaTabela(const QString &tabela, Connection &db);
bool ApagaVista(const QString &vista, Connection &db);

// Today's date on the database server. Throws DbError when the query fails and
// RuntimeError when the server's text is no date.
QDate DataServidor(Connection &db);
