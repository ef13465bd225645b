#include "ListaPecaPosTrabalho.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "production/ClsProdItens.h"
#include "production/ClsProdItensEventos.h"
#include "touch/ProgressSink.h"

#include <functional>

namespace {

using Operacao = std::function<bool(ClsProdItens &, ResultadoTrabalho &)>;

// One write: a new engine on the screen's connection and tables, one transaction, the put
// at the station when the order is still in line, the operation; commit on true.
ResultadoTrabalho Escrever(const ContextoEcraPecaPos &ctx, const std::function<bool(ClsProdItens &)> &colocar,
                           const Operacao &operacao)
{
    ResultadoTrabalho r;
    ClsProdItens objItens(*ctx.cn, ctx.trabalho, {.TabelaProduto = ctx.tabelaProduto, .TabelaPecas = ctx.tabelaPecas});
    ProdItensProgresso eventos(ctx.progresso ? *ctx.progresso : ProgressSink::None());
    objItens.setEventos(&eventos);

    Transaction t(*ctx.cn);
    bool ok = true;
    if (ctx.emLinha) {
        ok = colocar(objItens);
        r.colocou = ok;
    }
    ok = ok && operacao(objItens, r);
    if (ok) {
        t.Commit();
        r.feito = true;
        return r;
    }
    t.Rollback();
    r.colocou = false;
    r.fechar = false;
    r.mensagem = objItens.Mensagem();
    return r;
}

} // namespace

ResultadoTrabalho GravarRegisto(const ContextoEcraPecaPos &ctx, qint32 idWPeca, qint32 idGrp, qint32 idDoc,
                                qint32 idWPT, qint32 idWPecaLin, Currency quantidade, qint16 operacao)
{
    return Escrever(
        ctx, [&](ClsProdItens &o) { return o.ColocarEncomendaLinha(idDoc, idWPT, ctx.tipo); },
        [&](ClsProdItens &o, ResultadoTrabalho &) {
            return o.RegistarPecaPeca(idWPeca, idGrp, idDoc, idWPT, idWPecaLin, operacao, quantidade, -1);
        });
}

ResultadoTrabalho GravarRegistoProduto(const ContextoEcraPecaPos &ctx, qint32 idDoc, qint32 idLinha, qint32 idWPT,
                                       qint32 idWPeca, Currency quantidade, qint16 operacao)
{
    return Escrever(
        ctx,
        [&](ClsProdItens &o) {
            return ctx.grupo ? o.ColocarGrupoPosicaoLinha(ctx.docId, idWPT, ctx.tipo)
                             : o.ColocarEncomendaLinha(idDoc, idWPT, ctx.tipo);
        },
        [&](ClsProdItens &o, ResultadoTrabalho &) {
            return o.RegistarPoduto(idDoc, idLinha, idWPT, idWPeca, operacao, quantidade, -1);
        });
}

ResultadoTrabalho ConcluirTudo(const ContextoEcraPecaPos &ctx, qint32 idWPTPosicao, qint32 idLinha)
{
    return Escrever(
        ctx, [&](ClsProdItens &o) { return o.ColocarEncomendaLinha(ctx.docId, idWPTPosicao, ctx.tipo); },
        [&](ClsProdItens &o, ResultadoTrabalho &) { return o.ConcluirTodasPecas(0, ctx.docId, idLinha, ctx.idPosto); });
}

ResultadoTrabalho ConcluirEncomenda(const ContextoEcraPecaPos &ctx, bool processarStock)
{
    return Escrever(
        ctx,
        [&](ClsProdItens &o) {
            if (ctx.grupo)
                return o.ColocarGrupoPosicaoLinha(ctx.docId, ctx.idPosto, ctx.tipo);
            // The conclusion with its production claims the production orders before the
            // order's steps at the post; putting the order in line claims those steps, so
            // the production orders come first here too.
            if (processarStock && !o.ReservarOrdensEmProducao(ctx.docId))
                return false;
            return o.ColocarEncomendaLinha(ctx.docId, ctx.idPosto, ctx.tipo);
        },
        [&](ClsProdItens &o, ResultadoTrabalho &r) {
            // The final post's stock is never a production group's.
            if (processarStock && !ctx.grupo) {
                r.fechar = o.ConcluirEProcessarStock(ctx.docId, ctx.idPosto, ctx.trabalho.DataTrabalho);
                return r.fechar;
            }
            // Nothing left open to conclude is no refusal: the order may have been worked
            // through position by position.
            return o.ConcluirTodosProdutos(ctx.docId, ctx.idPosto, ctx.grupo, false) || o.Tudofeito();
        });
}

qint32 PostoFinalDaEncomenda(Connection &cn, const ContextoTrabalho &contexto, qint32 docId)
{
    ClsProdItens objItens(cn, contexto);
    return objItens.PostoFinal(docId);
}
