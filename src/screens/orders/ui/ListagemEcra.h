#pragma once

#include <QString>
#include <QVariantList>

#include <functional>

class Connection;
class QWidget;

// A stored listing asked for by a list or work screen (VER, LISTA, LISTAE): the listing row
// found and allowed, with the screen's parameter list, for the listing engine's run window,
// or with `escolher` for its map chooser.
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

// What runs a listing: each screen has one, installed at start-up by the listing engine;
// tests install one that records. An empty one: the listing is refused with a clear text.
using ExecutorListagem = std::function<void(const PedidoListagemEcra &)>;

// The screens' shared road to a stored listing, user-interface thread only. Every refusal
// and failure is shown to the operator (touch message or error box); a lost connection is
// thrown on to the main loop.
class ListagemEcra
{
public:
    // ActivaListagem: the rights query (Listagens, or UserLista for the operator) for
    // `pedido.numero` on `pedido.adoCn`; the row's kind, definition and printer go into the
    // request, which then goes to Call. False with "LISTAGEM Nº n NÃO EXISTE OU NÃO TEM
    // AUTORIZAÇÃO" when not found or not allowed; a failing query shows "Actualizar a versão
    // para Listagem Configuráveis" and answers false.
    static bool Activa(PedidoListagemEcra pedido, const ExecutorListagem &executor);
    // CallListagem: kind 0 is refused with "TIPO DE LISTAGEM NÃO AUTORIZADA"; else Corre.
    static void Call(const PedidoListagemEcra &pedido, const ExecutorListagem &executor);
    // The run window or chooser through `executor`; a failure shows "FALHA AO CARREGAR NOVO
    // ECRÃ".
    static void Corre(const PedidoListagemEcra &pedido, const ExecutorListagem &executor);
};
