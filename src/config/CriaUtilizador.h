#pragma once

#include <QString>

#include <initializer_list>

class Connection;

// A new operator for table Users, as the administrator's tool takes it.
struct NovoUtilizador
{
    QString codigo; // stored trimmed, in capitals and with "´" for "'", at most 10
        // Windows-1252 characters without blanks or control characters
    // At most 50 Windows-1252 characters without control characters.
    QString nome;
    QString senha; // 1 to 9 characters; the login compares it without regard to case
    int nivel = 0; // level code 0 to 999: hundreds 1 supervisor, tens 1 Iva, units 1 AnularDoc
    QString direitos; // "0"/"1" text of up to 1000 rights, padded with "0"
    bool activo = true;
    bool alteraSenha = true; // the operator may change his password
    QString email;
    QString notas;
};

// Writes a Users row for a new operator with the password, the level and the row seal
// enciphered exactly as the login reads them: CtrlUsr is the seal of the row's check text
// under the code, the password is enciphered under the code followed by CtrlUsr, the level
// under the code.
//
// Returns false and leaves a message in `erro` (if given) for bad input or a code that is
// taken already ("Já existe ...", also when another writer took it a moment before);
// nothing is written then. Throws DbError when the database fails.
bool CriaUtilizador(Connection &db, const NovoUtilizador &utilizador, QString *erro = nullptr);
bool CriaUtilizador(Connection &db, const QString &codigo, const QString &nome, const QString &senha, int nivel,
                    const QString &direitos, bool activo, QString *erro = nullptr);

// A rights text granting exactly the given rights (numbers 1 to 1000).
QString TextoDireitos(std::initializer_list<int> direitos);

// The demo operators, each with password "1234": "SUP" (supervisor, rights 443 and 452),
// "ANA" and "RUI" (operators with 443, 452, 445, 446 and 454). A code that exists already is
// left as it is. Throws DbError when the database fails.
void SeedDemoUsers(Connection &db);
