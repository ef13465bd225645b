#pragma once

#include "Currency.h"

#include <QDate>
#include <QString>
#include <QStringList>

class Connection;
class QWidget;

// Every modal question the system asks goes through one Prompter: the error box, the
// information box, the touch message box, numeric entry, the supervisor authorisation, the
// date and month dialogs, the text viewer, the file, print, colour and font dialogs.
//
// The program installs the widget implementation at start-up; tests install a scripted one
// that answers and records what was asked. Without an installed prompter a silent one
// answers every question with its "cancel" reply, so headless tools never block.
// Called on the user-interface thread only.

// Numeric entry (frmPedidoNum).
struct NumberRequest
{
    QString Titulo;
    QString ValorIN = QStringLiteral("0");
    // ValorIN is the value the field holds: the first key typed replaces it.
    bool SubstituiValorIN = false;
    bool UsoDecimal = false;
    bool TeclaAnula = false;
    bool TeclaFeito = false;
};

struct NumberAnswer
{
    bool Valido = false; // ended with Enter, Anula or Feito (false after Escape)
    Currency ValorOUT; // the value after Enter; 0 after Anula or Feito
    bool AnularValor = false; // ended with Anula
    bool FeitoValor = false; // ended with Feito
};

// Supervisor authorisation (frmAutoriza).
struct AuthorizationRequest
{
    bool PedeAutorizacao = false; // a code and password must be typed and checked
    qint16 Autorizacao = 0; // the right the authorising user must hold
    QString Titulo;
    bool VerVisto = false; // offer the "Concluir Encomenda" tick
    Connection *AdoCn = nullptr; // the caller's open connection
};

struct AuthorizationAnswer
{
    bool Confirmou = false;
    QString CodigoUsr;
    bool Concluir = false;
};

// Month calendar (frmVerMes) and work-date dialog (frmDataToutch).
struct DateAnswer
{
    bool Ok = false;
    QDate Date;
};

// Open and save dialogs.
struct FileDialogRequest
{
    bool Save = false;
    QString FileName; // proposed name
    QString Title;
    QString Filter; // "Description|*.ext|Description|*.ext"
    int FilterIndex = 1; // 1-based
    QString InitialFolder;
    QString DefaultExtension;
    bool MustExist = false;
    bool MultiSelect = false;
    bool OverwritePrompt = false;
    // When not empty, the only folders the dialog shows: these and what lies below them.
    // It starts in the first when the proposed folder is elsewhere, and no tap leads out.
    QStringList Roots;
    QWidget *Owner = nullptr;
};

struct FileDialogAnswer
{
    bool Ok = false;
    QString Path; // chosen path
    QString FileTitle; // chosen name without folder
    int FilterIndex = 1;
};

// The print dialog: which printer, how many copies, which pages.
struct PrintRequest
{
    QString Title;
    QString Printer; // preselected; "" or a printer not installed: the default printer
    int PageCount = 0; // pages of the document; 0 when pages cannot be chosen
    int Copies = 1; // the copies the dialog starts from
    QString ConfirmText; // the confirm key; "" is "IMPRIMIR"
    QWidget *Owner = nullptr;
};

struct PrintAnswer
{
    bool Ok = false;
    QString Printer;
    int Copies = 1;
    int FirstPage = 1; // counted from 1
    int LastPage = 0; // counted from 1; 0 to the end
};

// The colour choice. Colours are the stored values (&H00BBGGRR, or &H800000nn for a system
// colour); the one the dialog starts from is kept as a choice, so confirming it gives the
// same value back, a system colour included.
struct ColourRequest
{
    QString Title;
    qint32 Colour = 0;
    QWidget *Owner = nullptr;
};

struct ColourAnswer
{
    bool Ok = false;
    qint32 Colour = 0;
};

// A font as the grids keep it, with its text colour (a stored value, as above).
struct FontChoice
{
    QString Name;
    double Size = 8.25; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikeout = false;
    qint32 Colour = 0;
};

// The font choice: name, size, bold, italic, underline, strikethrough and colour.
struct FontRequest
{
    QString Title;
    FontChoice Font; // the font the dialog starts from
    QWidget *Owner = nullptr;
};

struct FontAnswer
{
    bool Ok = false;
    FontChoice Font;
};

class Prompter
{
public:
    virtual ~Prompter();

    // The error box (frm2004Msg). `canQuit` offers "TERMINAR"; returns true when the operator
    // chose it. The caller writes the error log.
    virtual bool ErrorBox(const QString &message, int number, const QString &description, bool canQuit) = 0;

    // The information box (frm2004Info), kinds 1 to 5; returns bContinua.
    virtual bool InfoBox(const QString &message, const QString &title, int kind, int helpId, QWidget *owner) = 0;

    // The touch message box (frmMsgBox): standard message-box flags in, result code out
    // (1 OK, 2 cancel, 6 yes, 7 no).
    virtual int TouchMessage(const QString &prompt, int flags, const QString &title) = 0;

    virtual NumberAnswer AskNumber(const NumberRequest &request) = 0;
    virtual AuthorizationAnswer Authorize(const AuthorizationRequest &request) = 0;
    // The month calendar: the date shown at first in, the chosen date out.
    virtual DateAnswer AskMonthDate(const QDate &current) = 0;
    // The work-date dialog.
    virtual DateAnswer AskWorkDate(const QDate &current) = 0;
    // The text viewer (frmVerTexto); `kind` is the screen kind of the button painter and
    // `backColor` a stored colour value (&H00BBGGRR).
    virtual void ShowText(const QString &text, int kind, qint32 backColor) = 0;
    virtual FileDialogAnswer AskFile(const FileDialogRequest &request) = 0;
    virtual PrintAnswer AskPrint(const PrintRequest &request) = 0;
    virtual ColourAnswer AskColour(const ColourRequest &request) = 0;
    virtual FontAnswer AskFont(const FontRequest &request) = 0;

    // The prompter in use; never null.
    static Prompter &Current();
    // Installs a prompter (not owned); nullptr restores the silent one.
    static void Install(Prompter *prompter);
};

// Answers every question with its cancel reply and shows nothing.
class SilentPrompter : public Prompter
{
public:
    bool ErrorBox(const QString &, int, const QString &, bool) override { return false; }
    bool InfoBox(const QString &, const QString &, int, int, QWidget *) override { return false; }
    int TouchMessage(const QString &, int flags, const QString &) override;
    NumberAnswer AskNumber(const NumberRequest &) override { return {}; }
    AuthorizationAnswer Authorize(const AuthorizationRequest &) override { return {}; }
    DateAnswer AskMonthDate(const QDate &current) override { return {false, current}; }
    DateAnswer AskWorkDate(const QDate &current) override { return {false, current}; }
    void ShowText(const QString &, int, qint32) override { }
    FileDialogAnswer AskFile(const FileDialogRequest &) override { return {}; }
    PrintAnswer AskPrint(const PrintRequest &) override { return {}; }
    ColourAnswer AskColour(const ColourRequest &request) override { return {false, request.Colour}; }
    FontAnswer AskFont(const FontRequest &request) override { return {false, request.Font}; }
};
