#pragma once

// ---------------------------------------------------------------------------------------
// Error box, information box, help and the error log (MV2004RotinasBaseMensagens.cpp)
//
// The boxes are asked through Prompter::Current(), so business code shows them without
// linking a widget and tests answer them with a scripted prompter. Called on the
// user-interface thread only.
// ---------------------------------------------------------------------------------------

#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

// The error log of the program folder.
inline constexpr const char *NomeLogErros = "LOG_ERROS_MV.txt";

// The run-time error being handled: number and description as the error box shows them.
struct ErroEmCurso
{
    int Numero = 0;
    QString Descricao;
};

// The error the caller is handling right now, read from std::current_exception(), so call
// it inside a catch block: a RuntimeError (DbError too) gives its Number() and
// Description(); std::bad_alloc gives 7 "Out of memory"; any other std::exception gives 0
// and its what(); anything else 0 and "Erro desconhecido". Outside a handler: 0 and "".
ErroEmCurso ErroCorrente();

// Shows the error box with the message and the error the caller is handling (see
// ErroCorrente), then appends the record to the error log, however the box was closed.
// Mode 1 offers "TERMINAR". True only when mode is 1 and the operator chose "TERMINAR".
// Makes FicheiroAjuda the application's current help file. Catches nothing: an exception
// of the prompter reaches the caller; the log ignores its own failures.
bool MostraErro(const QString &mensagem, qint16 modo);
// The same for an error the caller names itself.
bool MostraErro(const QString &mensagem, qint16 modo, int numero, const QString &descricao);

// Shows the information box of the kind (1 information, 2 exclamation, 3 question,
// 4 stop, 5 question with "Não" preferred; any other kind shows as 1) and returns its
// answer: true only after "Sim" in kinds 3 and 5. `owner` null: the main window owns it.
bool MostraMensagem(const QString &mensagem, const QString &titulo, qint32 tipo, qint32 helpId,
                    QWidget *owner = nullptr);

// Opens the help topic `contextId` of the help file (see HelpViewer). An empty name takes
// the application's current help file and writes it into the caller's variable. Failure
// to open is silent. `janela` is the calling window (may be null).
void MostraAjuda(QWidget *janela, qint32 contextId, QString &ficheiroAjuda);

// The application's current help file: the last one set, else FicheiroAjuda.
QString FicheiroAjudaAplicacao();
void DefineFicheiroAjudaAplicacao(const QString &ficheiro);

// The code of the logged-in operator for the logs; the login installs it, an empty
// function (the default) means nobody is logged in.
void DefineCodigoUtilizadorLog(std::function<QString()> codigo);
// The code of the logged-in operator as the logs stamp it ("" while nobody is logged in).
QString CodigoUtilizadorLog();

// The first five lines of every log record: 80 "x", the application title, the second
// identification line, the date and time as "MM-dd-yyyyhh:mm:ss" (Clock::Now()) and
// "USER:" with the operator's code.
QStringList CabecalhoLog();

// The nine lines of an error record; line breaks inside the message or the description
// stay inside their line (AcrescentaLog writes them as CR LF).
QStringList RegistoErro(const QString &mensagem, int numero, const QString &descricao);

// Appends the lines to the file (created when missing) in Windows-1252, each ended by
// CR LF; a CR, LF or CR LF inside a line is written as CR LF. Characters outside
// Windows-1252 are replaced, the rest of the record is kept. False on any failure; never
// throws, never asks.
bool AcrescentaLog(const QString &caminho, const QStringList &linhas);

// Appends the error record to LOG_ERROS_MV.txt of the program folder; false on failure.
bool EscreveLogErros(const QString &mensagem, int numero, const QString &descricao);
