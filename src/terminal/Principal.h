#pragma once

#include "base/ContextoTrabalho.h"
#include "base/MVGlobais.h"

#include <QDate>
#include <QString>

#include <memory>

class Connection;

// Program globals of the start-up module (one copy per process; the connection string,
// the time-outs and the main help file are in base/MVGlobais.h).

// The work date; on or before 1900-01-01 means none is set yet. Starts at 1900-01-01.
extern QDate DataTrabalho;
// Restart request: set when the server is lost at a connection or login attempt; the main
// loop ends once the screen that set it has closed, and the start-up starts the relaunch
// program and clears it.
extern bool ReiniciarPrograma;
// Help files of the shared dialogs and of the listing editor.
extern QString FicheiroAjudaGeral;
extern QString FicheiroAjudaEditor;

// The unset work date, 1900-01-01.
QDate DataTrabalhoVazia();

// The work context a screen hands to the engine, the stock poster and the document
// writers: the work date DataTrabalho, the logged-in operator's code and the terminal's
// number, as they stand now. Never fails.
ContextoTrabalho ContextoTrabalhoTerminal();

// The help files of the program folder, by their installed names.
inline constexpr auto NomeAjuda = "HelpVortaMV.chm";
inline constexpr auto NomeAjudaGeral = "VOZezodEdir.chm";
inline constexpr auto NomeAjudaEditor = "EditorLista.chm";

// The globals' start-up values: no restart request, the help paths of the program folder
// (FicheiroAjuda also made the application's help file), both time-outs 120 seconds and no
// connection string. Never fails.
void IniciaGlobaisPrincipal();

// The connection string of InstMV.txt (key "OBDC"): its first line with a marked password
// restored, or "" when the file is missing or its first line is blank. Never fails.
QString LeTextoLigacao();
// What keeps InstMV.txt from giving a connection string: that it is missing, cannot be read
// (with the system's reason) or has a blank first line; "" when it gives one. Never fails.
QString ProblemaFicheiroLigacao();

// What the operator is told when the server is lost and the terminal restarts: the two
// sentences joined with nothing between them.
QString TextoReinicio();

// (Re)opens a screen's connection with TextoLigacao and the global time-outs and proves it
// with the probe "SELECT TOP 1 * FROM CONFIG". An empty variable gets a new connection; an
// open one is closed and opened again (the same object is kept while its connection string
// is TextoLigacao, so pointers to it stay valid).
// True: the connection is open and answered. False: the operator has been told why (a lost
// server: the information box and ReiniciarPrograma set; any other failure: the error box
// "ERRO AO ESTABELECER LIGAÇÃO"), and the connection is closed.
bool LigaServidor(std::unique_ptr<Connection> &adoCn);

// Closes the connection; an empty variable or a closed connection is no failure. Never fails.
void FechaLigacao(std::unique_ptr<Connection> &adoCn);
void FechaLigacao(Connection *adoCn);
