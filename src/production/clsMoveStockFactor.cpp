// The order factor: applied to every planned quantity and time of a production order's
// phases when the order is confirmed, taken off again when it goes back to launched, with
// the order's net final outputs and the internal consumption of its phase outputs rebuilt.

#include "clsMoveStockProducao.h"
#include "ProducaoSql.h"

#include "base/MV2004RotinasBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

using namespace ProducaoSql;
using namespace StockSql;

namespace {

// " WHERE IdFase IN ( SELECT IdFase FROM OrdemFase WHERE IdOrdem = ?)"
Frase fasesDaOrdem(qint32 idOrdem)
{
    // The fragment's one bound key is appended after the bindings of the statement it follows. For
    // "SET Qt = Qt * ?" + fasesDaOrdem(7), the bound values are {factor, 7}.
    return {QStringLiteral(" WHERE IdFase IN (  SELECT IdFase FROM ") + TbOrdemFase +
                QStringLiteral(" WHERE IdOrdem = ?)"),
            {Chave(idOrdem)}};
}

} // namespace

// Confirms the order and multiplies its planned phase figures by Factor, then rebuilds the final
// outputs and consumptions. Example with Factor 2: an input Qt 5 becomes 10, and QtuFaseIN 3
// becomes 6 unless FixaFaseIN is 1.
bool clsMoveStockProducao::AplicaFactorOrdem(qint32 IdOrdem, double Factor)
{
    return ComErroProducao(QStringLiteral("Falha processar factor da ordem."), 6013, [&] {
        const QVariant f = NumLigado(Factor);
        const Frase fases = fasesDaOrdem(IdOrdem);
        // The header update must touch exactly one row, or nothing else is scaled. It sets
        // EstadoOrdem 1, the server's date as confirmation date, and the factor itself.
        if (m_AdoST->Execute(QStringLiteral(" UPDATE ") + TbOrdemProducao + QStringLiteral(" SET EstadoOrdem = 1") +
                                 QStringLiteral(", DtConfirmacaoOrdem = ") + Motor(*m_AdoST).ServerDateText() +
                                 QStringLiteral(" , FactorOrdem = ? WHERE IdOrdem = ?"),
                             {f, Chave(IdOrdem)}) != 1) {
            m_MsgErro = QStringLiteral("Falha no acesso á tabela de ordens de produção!");
            return false;
        }
        // FixaFaseIN = 1 marks a unit quantity that does not follow the order's size, so only its
        // total Qt is scaled.
        Executa(*m_AdoST,
                Frase {QStringLiteral(" UPDATE ") + TbOrdemFase_In +
                           QStringLiteral(" SET Qt = Qt * ? , QtuFaseIN = CASE WHEN FixaFaseIN =1 THEN QtuFaseIN ELSE "
                                          "QtuFaseIN * ? END "),
                       {f, f}} +
                    fases);
        // The row counts of the output, equipment and people updates are not checked. A phase
        // without such lines is accepted.
        Executa(*m_AdoST,
                Frase {QStringLiteral(" UPDATE ") + TbOrdemFase_Out + QStringLiteral(" SET Qt = Qt * ?"), {f}} + fases);
        Executa(*m_AdoST,
                Frase {QStringLiteral(" UPDATE ") + TbOrdemFase_Equip + QStringLiteral(" SET Tempo = Tempo * ?"), {f}} +
                    fases);
        Executa(
            *m_AdoST,
            Frase {QStringLiteral(" UPDATE ") + TbOrdemFase_Pessoa + QStringLiteral(" SET Tempo = Tempo * ?"), {f}} +
                fases);
        // Outputs changed, so the net final outputs and the internal consumption are recomputed
        // from them.
        return refazSaidasEConsumos(IdOrdem);
    });
}

// Divides the same figures by Factor and blanks the confirmation date. EstadoOrdem and FactorOrdem
// are left as they are. Example with Factor 2: Qt 10 becomes 5.0.
bool clsMoveStockProducao::RetiraFactorOrdem(qint32 IdOrdem, double Factor)
{
    return ComErroProducao(QStringLiteral("Falha recuperar o factor da ordem."), 6010, [&] {
        // "1.0 *" keeps SQLite from dividing whole numbers as integers.
        const QVariant f = NumLigado(Factor);
        const Frase fases = fasesDaOrdem(IdOrdem);
        if (m_AdoST->Execute(QStringLiteral(" UPDATE ") + TbOrdemProducao +
                                 QStringLiteral(" SET  DtConfirmacaoOrdem = '' ") +
                                 QStringLiteral(" WHERE IdOrdem = ?"),
                             {Chave(IdOrdem)}) < 1) {
            m_MsgErro = QStringLiteral("Falha ao limpar data de confirmação da ordem.");
            return false;
        }
        // Unlike AplicaFactorOrdem, the inputs and the outputs must each have at least one row in
        // the order's phases, or the whole step fails with its own message.
        if (Executa(*m_AdoST,
                    Frase {QStringLiteral(" UPDATE ") + TbOrdemFase_In +
                               QStringLiteral(" SET Qt = 1.0 * Qt / ? , QtuFaseIN = CASE WHEN FixaFaseIn = 1 "
                                              "THEN QtuFaseIN ELSE 1.0 * QtuFaseIN / ? END "),
                           {f, f}} +
                        fases) < 1) {
            m_MsgErro = QStringLiteral("Falha no acesso á tabela de entradas!");
            return false;
        }
        if (Executa(
                *m_AdoST,
                Frase {QStringLiteral(" UPDATE ") + TbOrdemFase_Out + QStringLiteral(" SET Qt = 1.0 * Qt / ?"), {f}} +
                    fases) < 1) {
            m_MsgErro = QStringLiteral("Falha no acesso á tabela de saídas!");
            return false;
        }
        Executa(*m_AdoST,
                Frase {QStringLiteral(" UPDATE ") + TbOrdemFase_Equip + QStringLiteral(" SET Tempo = 1.0 * Tempo / ?"),
                       {f}} +
                    fases);
        Executa(*m_AdoST,
                Frase {QStringLiteral(" UPDATE ") + TbOrdemFase_Pessoa + QStringLiteral(" SET Tempo = 1.0 * Tempo / ?"),
                       {f}} +
                    fases);
        return refazSaidasEConsumos(IdOrdem);
    });
}

bool clsMoveStockProducao::refazSaidasEConsumos(qint32 IdOrdem)
{
    // The final outputs are netted with the internal consumption as it stood before this
    // change; the consumption is recomputed afterwards.
    if (!GeraSaidasFinais(IdOrdem)) {
        m_MsgErro = QStringLiteral("Falha no acesso á tabela de saídas finais!");
        return false;
    }
    if (!RegistaConsumosInternos(IdOrdem)) {
        m_MsgErro = QStringLiteral("Falha no registo consumos internos !");
        return false;
    }
    return true;
}

// Replaces the order's rows in OrdemSaidas_Finais with each product's produced quantity net of
// internal consumption. Only positive nets are kept. Example: phase 1 makes A 10 and all 10 are
// consumed, phase 2 makes B 4: one row, B 4.
bool clsMoveStockProducao::GeraSaidasFinais(qint32 IdOrdem)
{
    return ComErroProducao(QStringLiteral("Falha ao actualizar saídas finais."), 6011, [&] {
        // Deleting first keeps a rebuild from adding a second set of rows.
        m_AdoST->Execute(QStringLiteral(" DELETE FROM ") + TbOrdemSaidas_Finais + QStringLiteral(" WHERE IdOrdem = ?"),
                         {Chave(IdOrdem)});
        // The working date is written both as Registo and as ControloData.
        const QVariant d = DataGravada(m_Contexto.DataTrabalho);
        // The order's filter stands in WHERE, so that only its phases are grouped. The date
        // and the operator are the same on every row: bound bare, not aggregated, so that
        // PostgreSQL takes their types from the columns they go into.
        const int linhas = m_AdoST->Execute(
            QStringLiteral(" INSERT INTO ") + TbOrdemSaidas_Finais +
                QStringLiteral(" ( IdOrdem, IdProduto, Qt, Registo, ControloData, ControloUser ) ") +
                QStringLiteral(" SELECT FF.IdOrdem, FFO.IdProduto, Sum(FFO.Qt - FFO.QtConsumida) as QTT, ") +
                QStringLiteral(" ? As DtReg, ? As DtCtr, ? As CtrUsr ") + QStringLiteral(" FROM ") + TbOrdemFase +
                QStringLiteral(" AS FF ") + QStringLiteral(" LEFT JOIN ") + TbOrdemFase_Out +
                QStringLiteral(" AS FFO ON FF.IdFase = FFO.IdFase ") + QStringLiteral(" WHERE FF.IdOrdem = ?") +
                QStringLiteral(" GROUP BY FF.IdOrdem, FFO.IdProduto ") +
                QStringLiteral(" HAVING Sum(FFO.Qt - FFO.QtConsumida) > 0 "),
            {d, d, TextoLigado(m_Contexto.Operador), Chave(IdOrdem)});
        // An order whose every output is consumed internally, or that has no outputs, inserts
        // nothing and counts as a failure. A phase with no output lines joins to nulls, and HAVING
        // drops them.
        return linhas > 0;
    });
}

// Sets QtConsumida on each origin phase's outputs to what later phases of the order draw from it.
// Example: phases 2 and 3 take 6 and 6 of A from phase 1, so phase 1's output of A needs Qt of at
// least 12 and gets QtConsumida 12.
bool clsMoveStockProducao::RegistaConsumosInternos(qint32 IdOrdem)
{
    return ComErroProducao(QStringLiteral("Falha registar consumos internos."), 6012, [&] {
        const QString fases =
            QStringLiteral(" SELECT IdFase FROM ") + TbOrdemFase + QStringLiteral(" WHERE IdOrdem = ?");
        const QVariant ordem = Chave(IdOrdem);
        // Every consumption goes back to 0 first, so an input no longer drawn from a phase leaves
        // nothing behind.
        m_AdoST->Execute(QStringLiteral(" UPDATE ") + TbOrdemFase_Out + QStringLiteral(" SET QtConsumida = 0 ") +
                             QStringLiteral(" WHERE IdFase IN ( ") + fases + QStringLiteral(" ) "),
                         {ordem});
        Recordset rs = m_AdoST->Query(
            QStringLiteral(" SELECT FFI.Idproduto, P.Refproduto,  Sum(FFI.Qt) as TotalInterno, FFI.Origem ") +
                QStringLiteral(" FROM ") + TbOrdemFase_In + QStringLiteral(" AS FFI ") + QStringLiteral(" LEFT JOIN ") +
                TbProduto + QStringLiteral(" AS P ON FFI.Idproduto = P.IdProduto ") +
                QStringLiteral(" WHERE FFI.Origem > 0 AND FFI.IdFase IN ( ") + fases + QStringLiteral(" ) ") +
                QStringLiteral(" GROUP BY FFI.IdProduto, P.RefProduto, FFI.Origem "),
            {ordem});
        for (; !rs.IsEOF(); rs.MoveNext()) {
            // The sum is read as text and converted to a money value before it is bound.
            const QVariant t = Quantia(TextoParaValor(rs.Text(QStringLiteral("TotalInterno"))));
            const qint64 origem = rs.Int(QStringLiteral("Origem"));
            // The origin phase must plan at least what its later phases take of it.
            if (m_AdoST->Execute(
                    QStringLiteral(" UPDATE ") + TbOrdemFase_Out +
                        QStringLiteral(" SET QtConsumida = ? WHERE NumFase = ? AND ") + R4(QStringLiteral("Qt")) +
                        QStringLiteral(" >= ? AND IdProduto = ? AND IdFase IN ( ") + fases + QStringLiteral(" ) "),
                    {t, Chave(origem), t, Chave(rs.Int(QStringLiteral("Idproduto"))), ordem}) < 1) {
                m_MsgErro = QStringLiteral("Excesso de Consumo Interno no Produto [") +
                    rs.Text(QStringLiteral("Refproduto")).trimmed() + QStringLiteral("] Na FASE Nº") +
                    QString::number(origem);
                return false;
            }
        }
        return true;
    });
}
