#pragma once

#include <QDate>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class Connection;

// What the work engine asks of the production side of the stock poster: moving a phase of
// a production order from one situation to another (a scheduled phase into production
// before work is registered). The engine creates one through MovimentoProducao::Novo on
// its own connection, inside the caller's transaction, and reads MsgErro after a refusal.
//
// The stock poster's production side plugs in here by installing its factory with
// DefineFabrica; until it does, every change is refused with a text that says so, and
// a registration that needs one fails with that text. Tests install fakes.
class MovimentoProducao
{
public:
    // Relays the stock poster's progress texts (its OnExecute, OnExecuteDetail and
    // OnMessagem) as the engine's event 3.
    using Relay = std::function<void(const QString &)>;
    using Fabrica = std::function<std::unique_ptr<MovimentoProducao>(Connection &, Relay)>;

    virtual ~MovimentoProducao();

    // True when the phase moved; false with MsgErro set otherwise.
    virtual bool MudaSituacaoFase(qint32 estadoOrdem, qint32 situacaoActual, qint32 novaSituacao, qint32 numFase,
                                  qint32 idFase, qint32 idOrdem, const QDate &data, bool interno,
                                  bool valorizacaoOpcional) = 0;
    virtual QString MsgErro() const = 0;

    // A new object on `db` from the installed factory (or the refusing one).
    static std::unique_ptr<MovimentoProducao> Novo(Connection &db, Relay relay);
    // Installs the factory of the whole program; an empty one restores the refusing default.
    static void DefineFabrica(Fabrica fabrica);

    // The refusal of the default object.
    static QString TextoIndisponivel();
};
