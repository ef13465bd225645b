#pragma once

#include <QString>

#include <memory>
#include <optional>

// The terminal's screen loop: the access screen, the station choice, then the list and
// work screens of the chosen station's type, one modal screen at a time. Screens tell the
// loop how they ended with the answer Show() returns (the same value they leave in
// CfgVorta().StatusSaida() for the screens that read it); the loop reads nothing else from
// them but the station's Tipo, Expedicao, MostraGrupo and Gemeo.
//
// The loop knows screens only through the ScreenFactory, so the screens of each subsystem
// plug in without the loop linking a widget, and tests drive it with fake screens.

// How a screen ended: the exit value it chose, or no answer (std::nullopt) when its modal
// showing ended without the screen choosing one, as when the program is asked to quit.
using ScreenAnswer = std::optional<qint16>;

// A screen the loop shows. Created new for each showing; the loop calls Show() once and
// then destroys the object, which unloads the screen when it is still loaded.
class LoopScreen
{
public:
    virtual ~LoopScreen();
    // Shows the screen modally over the main window; returns once the screen has hidden or
    // unloaded itself, with the exit value it chose or no answer. An exception (a lost
    // connection while loading, for instance) reaches the loop, which recovers.
    virtual ScreenAnswer Show() = 0;
    // Ends the showing from inside, without an answer: the windows opened over the screen
    // close, then the screen, and Show returns once the handler that asked has returned. The
    // loop asks it for a lost connection met in one of the screen's handlers.
    virtual void Termina() { }
};

// The list screens, by the system's form names.
enum class ListScreen {
    frmListaGrpEnc, // group and order list of a type-0 station
    frmListaGrpPos, // group and order list of a type-3 station with groups shown
    frmListaEnc, // order list of a type-1, 2 or 3 station
    frmListaEncExp, // order list of the shipping station
};

// The work screens, by the system's form names.
enum class WorkScreen {
    frmListaPecaPeca, // part by part, type-0 station
    frmListaPecaPos, // positions: types 1 to 3 and the twin of a type-0 station
    frmListaPecaExp, // shipping station
};

QString ScreenName(ListScreen screen);
QString ScreenName(WorkScreen screen);

// Creates the loop's screens. Each Create returns a new screen the loop owns, or nullptr
// when this build has no such screen yet: the loop then tells the operator with a touch
// notice and goes back to the access screen. A Create that throws is handled like a
// screen that failed while loading.
class ScreenFactory
{
public:
    virtual ~ScreenFactory();
    // FrmAcesso: leaves 1 (work at the station chosen), 2 (choose a station) or anything
    // else (-1: quit or restart) in StatusSaida.
    virtual std::unique_ptr<LoopScreen> CreateAccess() = 0;
    // frmSelPosto: leaves 1 (station chosen) or anything else (back).
    virtual std::unique_ptr<LoopScreen> CreateStationChoice() = 0;
    // The list screens leave 2 (row chosen, hand-over fields filled), 0 (back) or, for
    // frmListaEnc and frmListaEncExp, a negative value (-100: end the program).
    virtual std::unique_ptr<LoopScreen> CreateList(ListScreen screen) = 0;
    // The work screens read the hand-over fields; their exit value is not read.
    virtual std::unique_ptr<LoopScreen> CreateWork(WorkScreen screen) = 0;
};

// The loop's states.
enum class EstadoCiclo : qint16 { Acesso = 0, Trabalho = 1, EscolhaPosto = 2 };

// The texts the loop shows.
QString TextoLigacaoPerdida(); // the lost-connection message, two lines
QString TextoTipoSemImplementacao();
QString TextoEcrasIndisponiveis(); // a station whose screens this build does not have

// Failures in a row (no screen answering in between) after which the loop stops retrying.
inline constexpr int LimiteFalhasSeguidas = 3;

// Runs the loop until the access screen leaves with a value other than 1 and 2, or an
// order list or shipping list leaves with a negative value.
//
// The loop acts only on an answer a screen gave: a screen without an answer never opens
// the next one (the access screen's, the list's or the station choice's lack of an answer
// ends the program or goes back as a refusal would). A quit request (QuitRequest) ends the
// loop as soon as the screen showing returns, whatever it answered; no screen is created
// after it. A restart request (ReiniciarPrograma) set while a screen was open ends the loop
// once that screen has closed, so that the start-up relaunches the terminal as announced.
//
// An error raised while a screen is created, shown or unloaded shows the lost-connection
// message (the error goes to the error log too) and the loop goes back to the access
// screen; after LimiteFalhasSeguidas failures in a row it also sets the restart request and
// ends, instead of retrying without end. A lost connection that a handler's guard caught
// while a screen showed (GuardaHandler) is one of these too: the loop ends that screen
// (LoopScreen::Termina) and, once it has returned, takes the loss as its failure. Throws
// nothing but what the message boxes throw.
void CicloPrincipal(ScreenFactory &fabrica);
