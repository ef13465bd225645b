// Entering and leaving production: the order and one of its phases go into production, and
// the quantity in production of each planned output follows the phases that are in it.

#include "clsMoveStockProducao.h"
#include "ProducaoSql.h"
#include "stock/AcumuladosAdiados.h"

#include "base/MV2004RotinasBase.h"
#include "base/clsControloLog.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

using namespace ProducaoSql;
using namespace StockSql;

namespace {

// The planned outputs of a phase: what enters and leaves production with it.
Recordset saidasPlaneadas(Connection &db, qint32 fase)
{
    // The filter leaves out lines without a product, a warehouse or a positive quantity, so an
    // empty result means the phase has no planned output that could be counted in production.
    return db.Query(QStringLiteral(" SELECT IdProduto, IdArmazem, Qt ") + QStringLiteral(" FROM OrdemFase_Out ") +
                        QStringLiteral(" WHERE IdFase = ? AND Idproduto > 0 AND IdArmazem > 0 AND Qt > 0 "),
                    {Chave(fase)});
}

} // namespace

bool clsMoveStockProducao::RegistarEntradaProducao(LinhaStock &lin, bool &EntrouProducao)
{
    // Set before any check, so every refusal or error below leaves it false.
    EntrouProducao = false;
    return ComErroProducao(QStringLiteral("Falha ao marcar fase em produção"), 8007, [&] {
        Connection &db = *m_AdoST;
        const QVariant ordem = Chave(lin.Entidade), fase = Chave(lin.FaseControlo);
        // This UPDATE changes no value. The number of rows it touched tells whether the order is
        // in a state that refuses movements. Under SemControlo that number is ignored.
        const int ordemRecusa =
            db.Execute(QStringLiteral(" UPDATE OrdemProducao SET EstadoOrdem = EstadoOrdem ") +
                           QStringLiteral(" WHERE IdOrdem = ? AND EstadoOrdem IN ( 0, 2, 4, 5, 6 ) "),
                       {ordem});
        if (!m_SemControlo && ordemRecusa > 0) {
            m_MsgErro = QStringLiteral("Ordem de produção não aceita movimentos.") +
                QStringLiteral("Verifique estado da ordem de produção...");
            return false;
        }
        // The same test for the phase's situation.
        const int faseRecusa = db.Execute(QStringLiteral(" UPDATE OrdemFase SET SituacaoFase = SituacaoFase ") +
                                              QStringLiteral(" WHERE IdFase = ? AND SituacaoFase IN ( 0, 3, 4, 5 ) "),
                                          {fase});
        if (!m_SemControlo && faseRecusa > 0) {
            m_MsgErro = QStringLiteral("Fase não permite movimentos.") +
                QStringLiteral("Verifique a situação da fase de produção.");
            return false;
        }
        clsControloLog log(*m_AdoST, Contexto());
        // The entry is logged before the order and phase change. A failed log ends the call before
        // any real change is made.
        if (!log.LogOrdemProducao(3, lin.Entidade, Currency(), QStringLiteral("ENTRADA EM PRODUÇÃO"), QString()))
            return false;
        // Only an order in state 1 or 4 moves to 3. DtIniOrdem takes the server date only when
        // coming from 1, so an order resumed from 4 keeps its first start date.
        db.Execute(QStringLiteral(" UPDATE OrdemProducao SET EstadoOrdem = 3  ") +
                       QStringLiteral(", DtIniOrdem = CASE WHEN EstadoOrdem = 1 THEN ") + Motor(db).ServerDateText() +
                       QStringLiteral(" ELSE DtIniOrdem END ") +
                       QStringLiteral(" WHERE IdOrdem = ? AND EstadoOrdem IN ( 1, 4) "),
                   {ordem});
        // Only a phase in situation 1 moves to 2. A count of 0 means it was already in production,
        // or under SemControlo in another situation. The call then answers true without touching
        // quantities, so a phase's outputs are added once per entry.
        const int entrou = db.Execute(QStringLiteral(" UPDATE OrdemFase SET SituacaoFase = 2, ") +
                                          QStringLiteral(" DtRealIniFase = ? WHERE IdFase = ? AND SituacaoFase = 1  "),
                                      {TextoLigado(m_DATA), fase});
        if (entrou == 0)
            return true;
        // When adding the planned outputs fails, EntrouProducao stays false and so does the
        // answer.
        EntrouProducao = LancaQuantidadesEmProducao(lin);
        return EntrouProducao;
    });
}

bool clsMoveStockProducao::LancaQuantidadesEmProducao(LinhaStock &lin)
{
    return ComErroProducao(QStringLiteral("Falha ao registar produtos em produção"), 8009, [&] {
        return MoveQuantidadesEmProducao(lin, +1, QStringLiteral("FASE SEM SAÍDAS DEFINIDAS"),
                                         QStringLiteral("FALHA AO LANÇAR QUANTIDADES EM PRODUÇÃO"));
    });
}

bool clsMoveStockProducao::AnulaQuantidadesEmProducao(LinhaStock &lin)
{
    return ComErroProducao(QStringLiteral("Falha ao repor situação de produção."), 7103, [&] {
        return MoveQuantidadesEmProducao(lin, -1, QStringLiteral("FASE SEM SAÍDAS DE PRODUÇÃO DEFINIDAS"),
                                         QStringLiteral("FALHA AO ANULAR QUANTIDADES EM PRODUÇÃO"));
    });
}

bool clsMoveStockProducao::MoveQuantidadesEmProducao(LinhaStock &lin, int sinal, const QString &semSaidas,
                                                     const QString &falha)
{
    Connection &db = *m_AdoST;
    Recordset rs = saidasPlaneadas(db, lin.FaseControlo);
    if (rs.IsEOF()) {
        m_MsgErro = semSaidas;
        return false;
    }
    // Only the sign goes into the SQL text; the quantity stays a bound parameter.
    const QString op = sinal > 0 ? QStringLiteral(" + ?") : QStringLiteral(" - ?");
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const qint32 produto = qint32(rs.Int(QStringLiteral("IdProduto")));
        const qint32 armazem = qint32(rs.Int(QStringLiteral("IdArmazem")));
        const QVariant qt = Quantia(TextoParaValor(rs.Text(QStringLiteral("Qt"))));
        // Its answer is not checked. A warehouse row that still does not exist shows up as a short
        // count in n below.
        GaranteArmazemProduto(armazem, produto);
        int n = AcumuladosAdiados::Executa(db, produto, 0,
                                           QStringLiteral(" UPDATE ") + TbProduto +
                                               QStringLiteral(" SET QtEmProdProduto = QtEmProdProduto") + op +
                                               QStringLiteral(" WHERE Idproduto = ?"),
                                           {qt, Chave(produto)}, AcumuladosAdiados::Esperado::Um, falha,
                                           AcumuladosAdiados::Efeito().Define(QStringLiteral("QtEmProdProduto")));
        n += AcumuladosAdiados::Executa(db, produto, armazem,
                                        QStringLiteral(" UPDATE ") + TbArmProd +
                                            QStringLiteral(" SET QtEmProdProduto = QtEmProdProduto") + op +
                                            QStringLiteral(" WHERE Idproduto = ? AND IdArmazem = ?"),
                                        {qt, Chave(produto), Chave(armazem)}, AcumuladosAdiados::Esperado::Um, falha);
        // One product row and one warehouse row must both move. Otherwise the call refuses with
        // `falha`, and outputs already moved for earlier rows stay for the caller to roll back.
        if (n != 2) {
            m_MsgErro = falha;
            return false;
        }
    }
    return true;
}

bool clsMoveStockProducao::RetiraFaseProducao(LinhaStock &lin)
{
    return ComErroProducao(QStringLiteral("Falha ao repor situação de produção."), 7101, [&] {
        Connection &db = *m_AdoST;
        const QVariant fase = Chave(lin.FaseControlo);
        // Each probe is an UPDATE that changes nothing; a count above 0 means the phase holds real
        // figures of that kind. The first probe that matches refuses with its text. A people line
        // counts only when both its quantity and its time are above zero.
        const struct
        {
            const char *sql;
            const char *texto;
        } provas[] = {
            {" UPDATE OrdemFase_Out SET Registo = Registo  WHERE QtReal > 0 AND IDFase = ?",
             "Existe Material Poduzido na fase"},
            {" UPDATE OrdemFase_In SET Registo = Registo  WHERE QtReal > 0 AND IDFase = ?",
             "Existem Consumos de material na fase"},
            {" UPDATE OrdemFase_Pessoa SET Registo = Registo  WHERE QuantidadeReal >0 AND TempoReal > 0 AND IDFase = ?",
             "Existem tempos de R.Humanos na fase"},
            {" UPDATE OrdemFase_Equip SET Registo = Registo  WHERE TempoReal > 0 AND IDFase = ?",
             "Existem tempos de Equipamentos na fase"},
        };
        for (const auto &p : provas) {
            if (db.Execute(QString::fromUtf8(p.sql), {fase}) > 0) {
                m_MsgErro = QString::fromUtf8(p.texto);
                return false;
            }
        }
        // Only when no probe matched are the planned outputs taken off. This runs under
        // AnulaQuantidadesEmProducao's own handler (step 7103), nested inside this one (7101).
        return AnulaQuantidadesEmProducao(lin);
    });
}
