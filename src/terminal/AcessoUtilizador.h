#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Connection;
class cls2004UserTarvo;

// The operator checks of the terminal frame, without widgets: the access screen's user list
// and login, the station link of the station choice, the supervisor authorisation and the
// password change. They read table Users (and WorkUserPT, WorkPT) through the caller's open
// connection; the password change alone writes (Users.PasswordUsr).
//
// Passwords, levels and row seals keep the ERP's format (see CriaUtilizador.h): the password
// is enciphered under the user code followed by CtrlUsr, the level under the code, and
// CtrlUsr is the seal of the row's check text. Codes typed by the operator are bound and
// matched without regard to case, as SQL Server's collation does on every engine; a "'" in a
// typed code is looked up (and enters the password key) as "´", the way the ERP stores it.
//
// Refusals answer false with the system's text in `mensagem`; database failures throw
// DbError unless a function says otherwise. User-interface thread only (the global operator).

// Rights of the access screen.
inline constexpr int DireitoTrabalhaPostos = 443; // may work at the terminal's stations
inline constexpr int DireitoFerramentas = 444; // may use the access screen's tools
inline constexpr int DireitoListaAcesso = 452; // is listed on the access screen

// The longest password the access screen's password box takes (and so can type back).
inline constexpr int TamanhoMaximoSenha = 9;

// One line of the access screen's user list. Only what the list shows: the password, level,
// seal and rights never leave the database for the list.
struct UtilizadorLista
{
    QString codigo;
    QString nome;
};

// The station codes as the literal routines would write them ("'" stored as "´"), in slices of
// at most cls2004MotorSQL::MaxBoundList for statements that bind them: a terminal may list
// thousands of stations, and no statement grows with their number.
QList<QStringList> LotesPostos(const QStringList &postos);

// The active users with rights 443 and 452 linked to at least one of `postos` (station codes),
// each once, by code. No stations: an empty list.
QList<UtilizadorLista> CarregaUtilizadores(Connection &db, const QStringList &postos);

// How a login check ended.
enum class ResultadoLogin {
    Aceite, // access granted
    SemCodigo, // no code typed: "Tem de Indicar o código de utilizador!"
    Recusado, // refused; `mensagem` holds the refusal text
};

// The login check of the access screen (ValidaUtilizador without the connection handling):
// the code (trimmed, capitals) must name an active user; the password typed (trimmed, any
// case) must be the one stored; the row's seal, when there is one, must match its flags and
// rights. Then, with `testaPostos`, the user must be linked to one of `postos` with right 443
// (ValidaAcessoPostos); without it, the user must hold right 444.
// Accepted or not, `user` is started anew (IniciaLogin) and filled once the password and the
// seal were accepted, as the global operator is. Throws DbError.
ResultadoLogin ValidaLogin(Connection &db, const QString &codigo, const QString &senha, bool testaPostos,
                           const QStringList &postos, cls2004UserTarvo &user, QString &mensagem);

// True when the active user `codigo` with right 443 is linked to one of `postos`; otherwise
// false with "Utilizador sem permissão de acesso.". Right 452 is not needed.
bool ValidaAcessoPostos(Connection &db, const QString &codigo, const QStringList &postos, QString &mensagem);

// True when the active user `codigo` is linked to the station `posto` (the station choice).
bool AcessoPosto(Connection &db, const QString &posto, const QString &codigo);

// The supervisor authorisation: the user `codigo` (as typed) must exist, be active, have an
// intact seal (an empty one is not checked, as at the login), the password `senha` (any case)
// and the right `direito` (supervisors hold all but the reserved ones). The authorising user
// is loaded into `user` once password and level were accepted. Every failure, a database
// error included, answers false; nothing throws and nothing is written.
bool ValidaAutorizacao(Connection &db, const QString &codigo, const QString &senha, qint16 direito,
                       cls2004UserTarvo &user);

// The password change (GravaNovaSenha): the row of `codigo` must exist with a seal, its
// stored password must decipher and equal `senhaActual` (any case, blanks count); `nova` and
// `confirmacao` must be equal (any case), not blank and at most 9 characters once trimmed.
// Stores `nova` trimmed, enciphered under the code followed by the row's seal, and changes no
// other column. False with the system's message otherwise; a database error answers false
// with "ERRO SQL: " and its description. Never throws.
bool GravaNovaSenha(Connection &db, const QString &codigo, const QString &senhaActual, const QString &nova,
                    const QString &confirmacao, QString &mensagem);
