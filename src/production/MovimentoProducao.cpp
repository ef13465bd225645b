#include "MovimentoProducao.h"

namespace {

class SemMovimentoProducao : public MovimentoProducao
{
public:
    bool MudaSituacaoFase(qint32, qint32, qint32, qint32, qint32, qint32, const QDate &, bool, bool) override
    {
        return false;
    }
    QString MsgErro() const override { return TextoIndisponivel(); }
};

MovimentoProducao::Fabrica &fabricaInstalada()
{
    static MovimentoProducao::Fabrica fabrica;
    return fabrica;
}

} // namespace

MovimentoProducao::~MovimentoProducao() = default;

QString MovimentoProducao::TextoIndisponivel()
{
    return QStringLiteral("A mudança de situação das fases de produção não está disponível.");
}

std::unique_ptr<MovimentoProducao> MovimentoProducao::Novo(Connection &db, clsMoveStockEventos *eventos)
{
    if (fabricaInstalada())
        return fabricaInstalada()(db, eventos);
    return std::make_unique<SemMovimentoProducao>();
}

void MovimentoProducao::DefineFabrica(Fabrica fabrica)
{
    fabricaInstalada() = std::move(fabrica);
}
