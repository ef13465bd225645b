// What the production side of the poster shares: its error handler, its progress events
// and the warehouse row that the phase code makes sure of before it moves production
// quantities.

#include "clsMoveStock.h"
#include "clsMoveStockSql.h"

#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/db/Savepoint.h"

using namespace StockSql;

void clsMoveStock::RegistaErroProducao(const QString &Texto, qint16 Passo, const QString &Descricao)
{
    m_MsgErro = Texto + QChar(13) + u'(' + Descricao + u')' + QChar(13) + QStringLiteral("Processo da produção Nº ")
                + QStringLiteral("%1").arg(Passo, 4, 10, QLatin1Char('0'));
    m_Erro = Passo;
    m_CancelarTudo = true;
}

bool clsMoveStock::ComErroProducao(const QString &Texto, qint16 Passo, const std::function<bool()> &corpo)
{
    try {
        return corpo();
    } catch (const DbError &e) {
        RegistaErroProducao(Texto, Passo, e.Description());
        if (e.IsConnectionLost())
            throw;
        return false;
    } catch (const RuntimeError &e) {
        RegistaErroProducao(Texto, Passo, e.Description());
        return false;
    } catch (const std::exception &e) {
        RegistaErroProducao(Texto, Passo, QString::fromLocal8Bit(e.what()));
        return false;
    }
}

// --- Events ---------------------------------------------------------------------------------
// The listener may change what it is handed; the poster does not read it back.

void clsMoveStock::RaiseOnBegin(qint32 passos)
{
    if (m_eventos)
        m_eventos->OnBegin(passos);
}

void clsMoveStock::RaiseOnExecute(const QString &texto)
{
    if (m_eventos) {
        QString t = texto;
        m_eventos->OnExecute(t);
    }
}

void clsMoveStock::RaiseOnStop()
{
    if (m_eventos)
        m_eventos->OnStop();
}

void clsMoveStock::RaiseOnBeginDetail(qint32 passos)
{
    if (m_eventos)
        m_eventos->OnBeginDetail(passos);
}

void clsMoveStock::RaiseOnExecuteDetail(const QString &texto)
{
    if (m_eventos) {
        QString t = texto;
        m_eventos->OnExecuteDetail(t);
    }
}

void clsMoveStock::RaiseOnStopDetail()
{
    if (m_eventos)
        m_eventos->OnStopDetail();
}

// --- Warehouse row --------------------------------------------------------------------------

bool clsMoveStock::GaranteArmazemProduto(qint32 IdArmazem, qint32 IdProduto)
{
    if (IdArmazem <= 0)
        return true;
    return ComErroProducao(QStringLiteral("Falha ao inserir registo Armazem/produto"), 8008, [&] {
        Connection &db = *m_AdoST;
        if (db.Execute(QStringLiteral("UPDATE ") + TbArmProd + QStringLiteral(" SET ControloUser = ControloUser ")
                       + QStringLiteral(" WHERE IdProduto = ") + Id(IdProduto) + QStringLiteral(" AND IdArmazem = ")
                       + Id(IdArmazem))
            > 0)
            return true;
        const QString hoje = Hoje();
        // A second terminal may make the same row first: its key then refuses ours, and the
        // savepoint keeps that refusal from aborting the caller's transaction. The error is
        // still reported; the callers go on with the row the other terminal made.
        Savepoint guarda(db, QStringLiteral("vorta_armprod"));
        db.Execute(QStringLiteral(" INSERT INTO ") + TbArmProd
                   + QStringLiteral(" ( Idproduto, IdArmazem, Registo, ControloData, ControloUser ) ")
                   + QStringLiteral(" VALUES ( ") + Id(IdProduto) + QStringLiteral(", ") + Id(IdArmazem)
                   + QStringLiteral(",") + hoje + QStringLiteral(",") + hoje + QStringLiteral(", ")
                   + Texto(QStringLiteral("SYS")) + QStringLiteral(" ) "));
        guarda.Release();
        return true;
    });
}
