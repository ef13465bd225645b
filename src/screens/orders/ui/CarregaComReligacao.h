#pragma once

#include <QString>

#include <functional>
#include <memory>

class Connection;

// How a list's load ended: loaded; given up by the operator (TERMINAR), the list as the
// failure left it; or the screen's connection could not be opened again (the server stayed
// away), the screen then to leave for the restart that LigaServidor announced.
enum class FimCarga { Carregada, Terminada, Abandonada };

// What the load rule knows of a screen's own connection: whether it is open, and how it is
// opened again. An empty one is a screen that never opens its connection again.
struct Religacao
{
    // True while the connection is open.
    std::function<bool()> aberta;
    // Opens the connection again as the terminal does it (LigaServidor) and puts on it what
    // the screen had on the old session (its views, its scratch tables); false when the
    // server stays away.
    std::function<bool()> religar;
    // The order and group lists open their connection again before every try the operator
    // asks for in the error box, whatever failed, as their screens always did; the other
    // screens only when it was closed or lost.
    bool antesDeCadaTentativa = false;

    explicit operator bool() const { return bool(religar); }
};

// The terminal's way of opening a screen's connection `cn` again (LigaServidor), then
// `religada`, what the screen makes again on it (the views put on the connection, say). The
// screen keeps `cn` for as long as the answer is used.
// `antesDeCadaTentativa`: the order and group lists' rule (see Religacao).
Religacao ReligacaoDe(std::unique_ptr<Connection> &cn, std::function<void()> religada = {},
                      bool antesDeCadaTentativa = false);

// The one rule of the list and work screens for a list's load (`carga`, which throws on a
// failure) on their connection. A closed connection is opened again first; a connection lost
// during the load is opened again and the load tried once more without a word; when the
// server stays away the load is abandoned (the screen leaves for the restart). Any other
// failure, or a second loss at once, is offered again in the error box with `contexto` for
// as long as the operator does not choose TERMINAR: the operator, not a count, decides when
// to give up. Without `religacao` (a screen whose connection is not opened again) a lost
// connection is a failure like any other: the next try's statement opens the session anew.
// User-interface thread only.
FimCarga CarregaComReligacao(const QString &contexto, const std::function<void()> &carga, const Religacao &religacao);
