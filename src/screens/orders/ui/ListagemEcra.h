#pragma once

#include <QString>
#include <QVariantList>

#include <functional>

class Connection;
class QWidget;

// A stored listing asked for by a list or work screen (VER, LISTA, LISTAE): the listing row
// as ListagemEcra::Activa read it, found and allowed, with the screen's parameter list, for
// the listing engine's run window; or, with `escolher`, no row, for its map chooser.
struct PedidoListagemEcra
{
    QWidget *owner = nullptr;
    Connection *adoCn = nullptr;
    qint32 numero = 0;
    qint16 tipo = 0; // TemListagem
    QString definicao; // ConfListagem
    QString impressora; // ImpressoraListagem
    QVariantList parametros; // the screen's own, numbered from 1
    bool autoVer = true;
    bool escolher = false; // through the chooser (the terminal's detail maps)
    QString nomeMapa; // the chooser's first entry
};

// What runs a listing the screen's road has read and allowed: each screen's is the terminal's
// (ExecutorListagemTerminal), which tests replace with one that records. An empty one: the
// listing is refused with a clear text.
using ExecutorListagem = std::function<void(const PedidoListagemEcra &)>;

// The screens' one road to a stored listing, user-interface thread only: the row read once,
// each refusal in one place, the run behind one guard. Every refusal and failure is shown to
// the operator (touch message or error box); a lost connection is thrown on, to the handler's
// guard (GuardaHandler), which hands it to the main loop: the screen ends, and the loop
// reports the loss and goes back to the access screen.
class ListagemEcra
{
public:
    // ActivaListagem: the listing's row on `pedido.adoCn` when the operator may run it
    // (ListagensGuardadas::LerPermitida), read once; its kind, definition and printer go into
    // the request. Not found or not allowed: Recusa, false; a failing read shows "Actualizar a
    // versão para Listagem Configuráveis" and answers false. Kind 0 (CallListagem) is refused
    // with "TIPO DE LISTAGEM NÃO AUTORIZADA"; any other runs through Corre. True once read.
    static bool Activa(PedidoListagemEcra pedido, const ExecutorListagem &executor);
    // "LISTAGEM Nº n NÃO EXISTE OU NÃO TEM AUTORIZAÇÃO" in the touch message box.
    static void Recusa(qint32 numero);
    // The run window or chooser through `executor`; a failure shows "FALHA AO CARREGAR NOVO
    // ECRÃ".
    static void Corre(const PedidoListagemEcra &pedido, const ExecutorListagem &executor);
};
