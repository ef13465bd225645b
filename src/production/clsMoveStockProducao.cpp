// The production side's object and its installation, and what its routines share: the
// error handler, the progress events and the warehouse row that the phase code makes sure
// of before it moves production quantities.

#include "clsMoveStockProducao.h"
#include "ProducaoSql.h"

#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/db/Savepoint.h"

using namespace ProducaoSql;
using namespace StockSql;

clsMoveStockProducao::clsMoveStockProducao(Connection &AdoST, const ContextoTrabalho &contexto)
    : clsMoveStock(AdoST, contexto)
{
}

clsMoveStockProducao::~clsMoveStockProducao() = default;

void clsMoveStockProducao::Instala()
{
    clsMoveStock::DefineFabrica([](Connection &AdoST, const ContextoTrabalho &contexto) {
        return std::make_unique<clsMoveStockProducao>(AdoST, contexto);
    });
}

void clsMoveStockProducao::RegistaErroProducao(const QString &Texto, qint16 Passo, const QString &Descricao)
{
    m_MsgErro = Texto + QChar(13) + u'(' + Descricao + u')' + QChar(13) + QStringLiteral("Processo da produção Nº ") +
        QStringLiteral("%1").arg(Passo, 4, 10, QLatin1Char('0'));
    m_Erro = Passo;
    m_CancelarTudo = true;
    qCWarning(lcStock).noquote() << "Production posting failed, step" << Passo << ":" << Texto << Descricao;
}

bool clsMoveStockProducao::ComErroProducao(const QString &Texto, qint16 Passo, const std::function<bool()> &corpo)
{
    return ComErro(corpo, [&](const QString &descricao) { RegistaErroProducao(Texto, Passo, descricao); });
}

// --- Events ---------------------------------------------------------------------------------
// The listener may change what it is handed; the poster does not read it back.

void clsMoveStockProducao::RaiseOnBegin(qint32 passos)
{
    if (m_eventos)
        m_eventos->OnBegin(passos);
}

void clsMoveStockProducao::RaiseOnExecute(const QString &texto)
{
    if (m_eventos) {
        QString t = texto;
        m_eventos->OnExecute(t);
    }
}

void clsMoveStockProducao::RaiseOnStop()
{
    if (m_eventos)
        m_eventos->OnStop();
}

void clsMoveStockProducao::RaiseOnBeginDetail(qint32 passos)
{
    if (m_eventos)
        m_eventos->OnBeginDetail(passos);
}

void clsMoveStockProducao::RaiseOnExecuteDetail(const QString &texto)
{
    if (m_eventos) {
        QString t = texto;
        m_eventos->OnExecuteDetail(t);
    }
}

void clsMoveStockProducao::RaiseOnStopDetail()
{
    if (m_eventos)
        m_eventos->OnStopDetail();
}

// --- Warehouse row --------------------------------------------------------------------------

bool clsMoveStockProducao::GaranteArmazemProduto(qint32 IdArmazem, qint32 IdProduto)
{
    if (IdArmazem <= 0)
        return true;
    return ComErroProducao(QStringLiteral("Falha ao inserir registo Armazem/produto"), 8008, [&] {
        Connection &db = *m_AdoST;
        // Only whether the row is there: the row itself is taken by the statement that
        // changes it, as late as the registration can, not held from here on.
        if (db.Query(QStringLiteral("SELECT IdProduto FROM ") + TbArmProd +
                         QStringLiteral(" WHERE IdProduto = ? AND IdArmazem = ?"),
                     {qint64(IdProduto), qint64(IdArmazem)})
                .RecordCount() > 0)
            return true;
        const QVariant hoje = HojeLigado();
        // A second terminal may make the same row first: its key then refuses ours, and the
        // savepoint keeps that refusal from aborting the caller's transaction. The error is
        // still reported; the callers go on with the row the other terminal made.
        Savepoint guarda(db, QStringLiteral("vorta_armprod"));
        db.Execute(QStringLiteral(" INSERT INTO ") + TbArmProd +
                       QStringLiteral(" ( Idproduto, IdArmazem, Registo, ControloData, ControloUser ) ") +
                       QStringLiteral(" VALUES ( ?, ?, ?, ?, 'SYS' ) "),
                   {Chave(IdProduto), Chave(IdArmazem), hoje, hoje});
        guarda.Release();
        return true;
    });
}
