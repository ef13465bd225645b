/*
 * Creates the phase-change object the work engine uses. Novo calls the factory that DefineFabrica
 * installed, held in one function-local static. When that factory is empty, Novo builds an adapter
 * that forwards MudaSituacaoFase and MsgErro to its own clsMoveStockProducao. Installing a factory
 * affects every later Novo call in the program, not objects already created.
 */
#include "MovimentoProducao.h"

#include "clsMoveStockProducao.h"

namespace {

// The stock poster's own phase change, on the engine's connection.
class MovimentoProducaoStock : public MovimentoProducao
{
public:
    MovimentoProducaoStock(Connection &db, clsMoveStockEventos *eventos, const ContextoTrabalho &contexto)
        : m_mov(db, contexto)
    {
        // Events from the wrapped poster reach the listener that was passed to Novo.
        m_mov.setEventos(eventos);
    }

    bool MudaSituacaoFase(qint32 estadoOrdem, qint32 situacaoActual, qint32 novaSituacao, qint32 numFase, qint32 idFase,
                          qint32 idOrdem, const QDate &data, bool interno, bool valorizacaoOpcional) override
    {
        return m_mov.MudaSituacaoFase(estadoOrdem, situacaoActual, novaSituacao, numFase, idFase, idOrdem, data,
                                      interno, valorizacaoOpcional);
    }
    QString MsgErro() const override { return m_mov.MsgErro(); }

private:
    clsMoveStockProducao m_mov;
};

MovimentoProducao::Fabrica &fabricaInstalada()
{
    static MovimentoProducao::Fabrica fabrica;
    return fabrica;
}

} // namespace

MovimentoProducao::~MovimentoProducao() = default;

std::unique_ptr<MovimentoProducao> MovimentoProducao::Novo(Connection &db, clsMoveStockEventos *eventos,
                                                           const ContextoTrabalho &contexto)
{
    // An empty std::function tests false, so with no factory installed Novo returns the default
    // adapter.
    if (fabricaInstalada())
        return fabricaInstalada()(db, eventos, contexto);
    return std::make_unique<MovimentoProducaoStock>(db, eventos, contexto);
}

void MovimentoProducao::DefineFabrica(Fabrica fabrica)
{
    fabricaInstalada() = std::move(fabrica);
}
