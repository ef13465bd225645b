#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class Connection;
struct ContextoTrabalho;
class clsMoveStockEventos;

// What the work engine asks of the production side of the stock poster: moving a phase of
// a production order from one situation to another (a scheduled phase into production
// before work is registered). The engine creates one through MovimentoProducao::Novo on
// its own connection, inside the caller's transaction, and reads MsgErro after a refusal.
//
// By default the object is the stock poster's own phase change (clsMoveStock
// ::MudaSituacaoFase); tests install fakes with DefineFabrica.
class MovimentoProducao
{
public:
    // The object works on the connection given, for the engine's work context (the date of
    // a valuation document, ControloUser), and raises the stock poster's events to the
    // listener given (the engine, which relays OnExecute, OnExecuteDetail and OnMessagem as
    // its event 3); connection and listener are the engine's and outlive the object.
    using Fabrica = std::function<std::unique_ptr<MovimentoProducao>(Connection &, clsMoveStockEventos *,
                                                                     const ContextoTrabalho &)>;

    virtual ~MovimentoProducao();

    // True when the phase moved; false with MsgErro set otherwise.
    virtual bool MudaSituacaoFase(qint32 estadoOrdem, qint32 situacaoActual, qint32 novaSituacao, qint32 numFase,
                                  qint32 idFase, qint32 idOrdem, const QDate &data, bool interno,
                                  bool valorizacaoOpcional) = 0;
    virtual QString MsgErro() const = 0;

    // A new object on `db` from the installed factory (or the stock poster's).
    static std::unique_ptr<MovimentoProducao> Novo(Connection &db, clsMoveStockEventos *eventos,
                                                   const ContextoTrabalho &contexto);
    // Installs a factory for the whole program; an empty one restores the stock poster's.
    static void DefineFabrica(Fabrica fabrica);
};
