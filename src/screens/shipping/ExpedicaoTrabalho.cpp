#include "ExpedicaoTrabalho.h"

#include "ListaPecaExpListas.h"

#include "base/MV2004RotinasBase.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "production/ClsProdItens.h"
#include "production/ClsProdItensEventos.h"
#include "touch/ProgressSink.h"

#include <algorithm>
#include <functional>

namespace {

QString n(qint64 v)
{
    return QString::number(v);
}

const QString SemProdutos = QStringLiteral("Não existem Produtos para concluir.");
const QString SemEmbalado = QStringLiteral("Posição sem produto embalado");

// The packed quantity of a line: what the packing station's items that are not annulled
// have done, 0 when none (a correlated subquery over the shipping item `s`).
QString Embalado(const ContextoEcraExp &ctx, const QString &s)
{
    return QStringLiteral("COALESCE((SELECT MAX(P.QtFeito) FROM WorkPeca AS P WHERE P.IdDoc = %3.IdDoc AND P.IdLinha = "
                          "%3.IdLinha AND P.IdWPT = %1 AND P.Tipo = %2 AND P.Estado <> 3), 0)")
        .arg(n(ctx.idEmbalagem), n(ctx.tipoEmbalagem), s);
}

// One write: a new engine on the screen's connection and tables, one transaction; the body
// answers true to commit, or false with its text to roll back.
ResultadoTrabalho Escrever(const ContextoEcraExp &ctx, const std::function<bool(ClsProdItens &, QString &)> &corpo)
{
    const ContextoEcraPecaPos &c = ctx.base;
    ResultadoTrabalho r;
    ClsProdItens objItens(*c.cn, c.trabalho, {.TabelaProduto = c.tabelaProduto, .TabelaPecas = c.tabelaPecas});
    ProdItensProgresso eventos(c.progresso ? *c.progresso : ProgressSink::None());
    objItens.setEventos(&eventos);
    Transaction t(*c.cn);
    QString recusa;
    if (corpo(objItens, recusa)) {
        t.Commit();
        r.feito = true;
        return r;
    }
    t.Rollback();
    r.mensagem = recusa.isEmpty() ? objItens.Mensagem() : recusa;
    return r;
}

// Is the shipping item still within what was packed for its line?
bool DentroDoEmbalado(const ContextoEcraExp &ctx, qint32 idWPeca)
{
    return ctx.base.cn->Execute(
               QStringLiteral("UPDATE WorkPeca SET Ctr = Ctr WHERE IdWPeca = ? AND ROUND(QtFeito, 4) <= ROUND(") +
                   Embalado(ctx, QStringLiteral("WorkPeca")) + QStringLiteral(", 4)"),
               {idWPeca}) > 0;
}

} // namespace

FrasesPreparacaoExp FrasesPrepararExpedicao(qint32 docId, qint32 idPosto, qint16 tipo, qint32 idEmbalagem)
{
    // Each statement takes the order's items by the order: the packing station's, this
    // station's, and in the copy's anti-join this station's item of each line.
    const auto reclama = [&](qint32 posto) -> QString {
        return QStringLiteral("UPDATE WorkPeca SET Directa = Directa WHERE ") +
            ItensDaEncomenda(QString(), docId, posto);
    };
    return {
        reclama(idEmbalagem), reclama(idPosto),
        QStringLiteral("INSERT INTO WorkPeca ( IdWPT, IdDoc, IdLinha, IdProd, Tipo, Estado, Qt, QtFeito, Notas, "
                       "IdGlin, Origem, Directa, IdPrio ) SELECT %1, P.IdDoc, P.IdLinha, MAX(P.IdProd), %2, 0, "
                       "MAX(P.Qt), 0, MAX(P.Notas), MAX(P.IdGlin), 2, MAX(P.Directa), MAX(P.IdPrio) FROM WorkPeca AS P "
                       "WHERE %3 AND NOT EXISTS ( SELECT 1 FROM WorkPeca AS S WHERE %4 AND S.IdLinha = P.IdLinha ) "
                       "GROUP BY P.IdDoc, P.IdLinha")
            .arg(n(idPosto), n(tipo), ItensDaEncomenda(QStringLiteral("P."), docId, idEmbalagem),
                 ItensDaEncomenda(QStringLiteral("S."), docId, idPosto))};
}

PreparacaoExp PrepararExpedicao(Connection &cn, qint32 docId, qint32 idPosto, qint16 tipo, qint32 idEmbalagem)
{
    const FrasesPreparacaoExp frases = FrasesPrepararExpedicao(docId, idPosto, tipo, idEmbalagem);
    Transaction t(cn);
    // The packing items first: a second terminal opening the same order waits here and then
    // finds this station's items, instead of copying them a second time.
    const qint64 embalagem = cn.Execute(frases.reclamaEmbalagem);
    const qint64 proprios = cn.Execute(frases.reclamaProprios);
    // Every line the packing station has and this station has not yet, at every opening: a
    // line that reaches packing after the first opening gets its item then, and ships.
    const qint64 copiadas = embalagem < 1 ? 0 : cn.Execute(frases.copia);
    t.Commit();
    if (copiadas > 0)
        return PreparacaoExp::Copiada;
    return proprios < 1 && embalagem < 1 ? PreparacaoExp::SemEmbalagem : PreparacaoExp::JaPreparada;
}

QString TextoSemEmbalagem()
{
    return QStringLiteral("A encomenda não tem posições no posto de embalagem: não há nada para expedir.");
}

EscolhaExp EscolhaRegistar(qint16 estadoEmbalagem, qint16 tipo)
{
    if (estadoEmbalagem == 0)
        return {AccaoExp::Recusa, QStringLiteral("Encomenda não tem nenhuma posição embalada!")};
    return {tipo < 2 ? AccaoExp::RegistarLinha : AccaoExp::RegistarProduto, {}};
}

EscolhaExp EscolhaEditar(qint16 tipoEmbalagem)
{
    // A packing station of pieces (type 1) packs positions, which this station ships and
    // corrects through their own history as at types 2 and 3; only a pieces-only station
    // (type 0) gives this station nothing to correct.
    return {tipoEmbalagem < 1 ? AccaoExp::CorrigirFeitos : AccaoExp::CorrigirFeitosProduto, {}};
}

EscolhaExp EscolhaTudo(qint16 tipoEmbalagem, qint16 estadoEmbalagem)
{
    if (tipoEmbalagem < 2)
        return {AccaoExp::ConcluirTudo, {}};
    if (estadoEmbalagem == 2)
        return {AccaoExp::ConcluirEncomenda, {}};
    return {AccaoExp::Recusa, QStringLiteral("Encomenda não está toda embalada, tem de registar por posição.")};
}

QString RecusaAntesDoRegisto(qint32 estado, Currency qtFeitoEmb)
{
    if (estado >= 2)
        return QStringLiteral("Linha feita ou anulada. Não pode alterar!");
    if (qtFeitoEmb <= Currency())
        return SemEmbalado;
    return {};
}

QString TextoQuantidadeEmbalada()
{
    return QStringLiteral("Só pode dar como expedida a quantidade embalada");
}

QString RecusaQuantidade(Currency qtFeito, Currency quantidade, Currency qtFeitoEmb)
{
    return qtFeito + quantidade <= qtFeitoEmb ? QString() : TextoQuantidadeEmbalada();
}

ResultadoTrabalho GravarRegistoExpedicao(const ContextoEcraExp &ctx, qint32 idLinha, qint32 idWPeca,
                                         Currency quantidade, qint16 operacao)
{
    const ContextoEcraPecaPos &c = ctx.base;
    const bool avanca = operacao == 1 && quantidade > Currency();
    return Escrever(ctx, [&](ClsProdItens &o, QString &recusa) {
        if (avanca &&
            c.cn->Execute(QStringLiteral("UPDATE WorkPeca SET Ctr = Ctr WHERE IdDoc = ? AND IdLinha = ? AND IdWPT = ? "
                                         "AND Tipo = ? AND Estado <> 3"),
                          {c.docId, idLinha, ctx.idEmbalagem, ctx.tipoEmbalagem}) < 1) {
            recusa = SemEmbalado;
            return false;
        }
        if (!o.RegistoSimplesProduto(c.docId, idLinha, c.idPosto, idWPeca, operacao, quantidade, -1))
            return false;
        if (avanca && !DentroDoEmbalado(ctx, idWPeca)) {
            recusa = TextoQuantidadeEmbalada();
            return false;
        }
        return true;
    });
}

ResultadoTrabalho ConcluirExpedicao(const ContextoEcraExp &ctx)
{
    const ContextoEcraPecaPos &c = ctx.base;
    return Escrever(ctx, [&](ClsProdItens &o, QString &recusa) {
        c.cn->Execute(QStringLiteral("UPDATE WorkPeca SET Ctr = Ctr WHERE IdDoc = ? AND IdWPT = ? AND Tipo = ?"),
                      {c.docId, ctx.idEmbalagem, ctx.tipoEmbalagem});
        Recordset itens = c.cn->Query(
            QStringLiteral("SELECT S.IdWPeca, S.IdLinha, S.Qt, S.QtFeito, ") + Embalado(ctx, QStringLiteral("S")) +
                QStringLiteral(" AS Embalado FROM WorkPeca AS S WHERE S.IdDoc = ? AND S.IdWPT = ? "
                               "AND S.Estado IN (-1, 0, 1) ORDER BY S.IdWPeca"),
            {c.docId, c.idPosto});
        struct Item
        {
            qint32 idWPeca, idLinha;
            Currency q;
        };
        QList<Item> aConcluir;
        for (; !itens.IsEOF(); itens.MoveNext()) {
            const Currency feito = TextoParaValor(itens.Text(QStringLiteral("QtFeito")));
            const Currency q = std::min(TextoParaValor(itens.Text(QStringLiteral("Qt"))) - feito,
                                        TextoParaValor(itens.Text(QStringLiteral("Embalado"))) - feito);
            if (q > Currency())
                aConcluir.append(
                    {qint32(itens.Int(QStringLiteral("IdWPeca"))), qint32(itens.Int(QStringLiteral("IdLinha"))), q});
        }
        if (aConcluir.isEmpty()) {
            recusa = SemProdutos;
            return false;
        }
        ProgressSink &progresso = c.progresso ? *c.progresso : ProgressSink::None();
        progresso.OnGroupBegin(int(aConcluir.size()));
        for (const Item &i : aConcluir) {
            progresso.OnGroupDo(QStringLiteral("Processar a Linha ") + n(i.idWPeca));
            if (!o.RegistoSimplesProduto(c.docId, i.idLinha, c.idPosto, i.idWPeca, 1, i.q, -1))
                return false;
        }
        return true;
    });
}
