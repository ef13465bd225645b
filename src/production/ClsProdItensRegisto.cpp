// Registration of piece lines and positions, their roll-up, and concluding all.
#include "ClsProdItens.h"

#include "ClsProdItensEventos.h"
#include "EstadosTrabalho.h"
#include "MovimentoProducao.h"

#include "base/ComErro.h"
#include "base/MV2004RotinasBase.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "stock/AcumuladosAdiados.h"

#include <algorithm>
#include <optional>

namespace {

// A quantity bound as text and read as a decimal of four places on every engine.
const QString Qtd = QStringLiteral("CAST(? AS DECIMAL(19,4))");

// The production orders of a customer order.
const QString OrdensDaEncomenda =
    QStringLiteral("SELECT IdOrdem FROM OrdemProducao WHERE IdEntidade = ? AND TipoDestOrdem = 2");

// An item's state from its quantities; an annulled item is left alone by the WHERE.
const QString EstadoDasQuantidades = QStringLiteral(
    "Estado = CASE WHEN ROUND(QtFeito, 4) = 0 THEN 0 WHEN ROUND(Qt, 4) = ROUND(QtFeito, 4) THEN 2 ELSE 1 END");

// The quantity bounds of a registration: QtFeito stays between 0 and Qt.
const QString LimitesQuantidade = QStringLiteral(" AND ROUND(Qt, 4) >= ROUND(QtFeito + ") + Qtd +
    QStringLiteral(", 4) AND ROUND(QtFeito + ") + Qtd + QStringLiteral(", 4) >= 0");

const QString FalhaHistorico = QStringLiteral("FALHA AO INSERIR REGISTO HISTÓRICO");
const QString QuantidadeSuperior = QStringLiteral("Quantidade indicada superior à que pode ser registada.");
const QString OperacaoInvalida = QStringLiteral("Operação inválida.");

bool operacaoValida(qint16 operacao)
{
    return operacao >= 0 && operacao <= 2;
}

} // namespace

// --- Stages shared by the registrations --------------------------------------------------

void ClsProdItens::reservarPosto(qint32 idDoc, qint32 idWPT)
{
    // Claims the order's steps at the post before anything is read for a roll-up: a
    // second terminal registering work of the same order at the same post waits here until
    // this transaction ends, and then counts with what it committed.
    reservarPassos(idWPT, OrdensDaEncomenda, idDoc);
}

void ClsProdItens::reservarPassos(qint32 idWPT, const QString &ordens, qint32 id)
{
    // A claim holds until the transaction ends; outside one it holds nothing and is made
    // every time, as it always was.
    QString chave;
    if (db().InTransaction()) {
        if (m_transaccaoReservas != db().TransactionSerial()) {
            m_reservas.clear();
            m_transaccaoReservas = db().TransactionSerial();
        }
        // The connection is part of the key: the serial numbers only that connection's transactions.
        chave = QString::number(quintptr(&db())) + QLatin1Char('|') + QString::number(idWPT) + QLatin1Char('|') +
            QString::number(id) + QLatin1Char('|') + ordens;
        if (m_reservas.contains(chave))
            return;
    }
    // Claimed by one UPDATE, the steps would be taken in the order the table holds them,
    // which every update changes: two terminals claiming the same steps could each take one
    // and wait for the other's. In the order of the production orders' ids they cannot:
    // in one statement where the engine locks in sort order, else one step at a time.
    const QString emOrdem = cls2004MotorSQL::For(db()).SelectLockedInOrder(
        QStringLiteral("SELECT IdOrdem FROM WorkOrdem WHERE IdWPT = ? AND IdOrdem IN (") + ordens +
        QStringLiteral(") ORDER BY IdOrdem, OrdWork"));
    if (!emOrdem.isEmpty()) {
        db().Query(emOrdem, {idWPT, id});
    } else {
        for (Recordset r = db().Query(ordens + QStringLiteral(" ORDER BY IdOrdem"), {id}); !r.IsEOF(); r.MoveNext())
            executar(QStringLiteral("UPDATE WorkOrdem SET EstadoWork = EstadoWork WHERE IdWPT = ? AND IdOrdem = ?"),
                     {idWPT, r.Int(QStringLiteral("IdOrdem"))});
    }
    if (!chave.isEmpty())
        m_reservas.insert(chave);
}

bool ClsProdItens::ordensEmProducao(qint32 idDoc, const QString &recusaTexto)
{
    if (contar(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao "
                              "WHERE IdEntidade = ? AND TipoDestOrdem = 2 AND EstadoOrdem NOT IN (2, 3, 5, 6)"),
               {idDoc}) > 0)
        return recusa(recusaTexto);
    return true;
}

bool ClsProdItens::ColocarOrdensProducao(qint32 idGrupo, qint32 idDoc)
{
    try {
        m_objMov = MovimentoProducao::Novo(db(), &m_relayMov, m_contexto);
        const QString ambito = idGrupo < 1 ? QStringLiteral("OP.IdEntidade = ?") : QStringLiteral("OP.IdGrupo = ?");
        Recordset fases =
            db().Query(QStringLiteral("SELECT OP.IdOrdem, OP.FactorOrdem, OP.CodOrdem, FI.IdFase, FI.NumFase "
                                      "FROM OrdemProducao AS OP INNER JOIN OrdemFase AS FI ON OP.IdOrdem = FI.IdOrdem "
                                      "WHERE ") +
                           ambito +
                           QStringLiteral(" AND OP.TipoDestOrdem = 2 AND OP.EstadoOrdem = 1 AND FI.SituacaoFase = 1 "
                                          "ORDER BY OP.IdOrdem, FI.NumFase"),
                       {idGrupo < 1 ? idDoc : idGrupo});
        if (fases.IsEmpty())
            return recusa(QStringLiteral("Não existem ordens associadas para colocar em produção."));
        for (; !fases.IsEOF(); fases.MoveNext()) {
            const QString antes = QStringLiteral("Falha ao alterar estado da ordem [") +
                fases.Text(QStringLiteral("CodOrdem")).trimmed() + QStringLiteral("]\r\n(");
            // The quantities in production it moves wait for the end of the registration;
            // should one of them refuse there, it is this order's refusal, in these words.
            const AcumuladosAdiados::Moldura moldura(db(), antes, QStringLiteral(")"));
            if (!m_objMov->MudaSituacaoFase(
                    1, 1, 2, qint32(fases.Int(QStringLiteral("NumFase"))), qint32(fases.Int(QStringLiteral("IdFase"))),
                    qint32(fases.Int(QStringLiteral("IdOrdem"))), m_contexto.DataTrabalho, false, false)) {
                return recusa(antes + m_objMov->MsgErro() + QLatin1Char(')'));
            }
        }
        return true;
    } catch (const std::exception &e) {
        return erro("COLOCAR EM PRODUÇÃO", e);
    }
}

bool ClsProdItens::manterHistorico(qint16 tipoWHT, qint32 idTipo, qint16 operacao, Currency quantidade,
                                   qint32 idHistorico)
{
    int linhas = 0;
    // Every operation but a registration takes an entry away.
    const bool apaga =
        operacao == 2 || quantidade < Currency() || (quantidade == Currency() && operacao == 1 && idHistorico > 0);
    if (operacao == 2) {
        // Reopening takes away the annulment entry of this item, and only that.
        linhas = executar(
            QStringLiteral("DELETE FROM WorkHist WHERE IdWHT = ? AND TipoWHT = ? AND IdTipo = ? AND OpWHT = 0"),
            {idHistorico, int(tipoWHT), idTipo});
    } else if (quantidade < Currency()) {
        // A reversal takes away the quantity entry it reverses, which must be this item's
        // and of this quantity (a second reversal of the same entry finds nothing), and
        // with it every annulment entry of the item.
        linhas =
            executar(QStringLiteral("DELETE FROM WorkHist WHERE IdWHT = ? AND TipoWHT = ? AND IdTipo = ? AND OpWHT = 1 "
                                    "AND ROUND(QtWHT, 4) = ROUND(") +
                         Qtd + QStringLiteral(", 4)"),
                     {idHistorico, int(tipoWHT), idTipo, (-quantidade).ToString()});
        if (linhas > 0)
            executar(QStringLiteral("DELETE FROM WorkHist WHERE TipoWHT = ? AND IdTipo = ? AND OpWHT = 0"),
                     {int(tipoWHT), idTipo});
    } else if (apaga) {
        // A registration of nothing (the number pad confirmed on 0) is reversed by taking
        // that entry away: its negative is 0 again, which would only add another.
        linhas =
            executar(QStringLiteral("DELETE FROM WorkHist WHERE IdWHT = ? AND TipoWHT = ? AND IdTipo = ? AND OpWHT = 1 "
                                    "AND ROUND(QtWHT, 4) = 0"),
                     {idHistorico, int(tipoWHT), idTipo});
    } else {
        const cls2004MotorSQL dialecto = cls2004MotorSQL::For(db());
        linhas = executar(
            QStringLiteral("INSERT INTO WorkHist (TipoWHT, IdTipo, OpWHT, QtWHT, ControloUser, ControloData, "
                           "ControloHora) VALUES (?, ?, ?, ") +
                Qtd + QStringLiteral(", ?, ") + dialecto.ServerDateText() + QStringLiteral(", ") +
                dialecto.ServerTimeText() + QLatin1Char(')'),
            {int(tipoWHT), idTipo, int(operacao), quantidade.ToString(), TextoComoGravado(m_contexto.Operador)});
    }
    if (linhas > 0)
        return true;
    // A deletion that found nothing: when the entry is gone, another terminal took it away
    // (its own reopening or reversal of the same line) after this one read it, and this work
    // is refused as stale. An entry that is there but not of this item or quantity, or none
    // given, is a fault of the call.
    if (apaga && idHistorico > 0 &&
        contar(QStringLiteral("SELECT COUNT(*) FROM WorkHist WHERE IdWHT = ?"), {idHistorico}) == 0)
        return recusa(TextoAlteradaNoutroTerminal());
    return recusa(FalhaHistorico);
}

ContagemEstados ClsProdItens::contarEstados(const QString &filtro, const QVariantList &valores)
{
    Recordset r = db().Query(QStringLiteral("SELECT SUM(CASE WHEN Estado = 0 THEN 1 ELSE 0 END) AS E0, "
                                            "SUM(CASE WHEN Estado = 1 THEN 1 ELSE 0 END) AS E1, "
                                            "SUM(CASE WHEN Estado = 2 THEN 1 ELSE 0 END) AS E2, "
                                            "SUM(CASE WHEN Estado = 3 THEN 1 ELSE 0 END) AS E3, "
                                            "COUNT(*) AS EE FROM WorkPecaLinha WHERE ") +
                                 filtro,
                             valores);
    ContagemEstados c;
    if (!r.IsEmpty()) {
        c.e0 = r.Int(QStringLiteral("E0"));
        c.e1 = r.Int(QStringLiteral("E1"));
        c.e2 = r.Int(QStringLiteral("E2"));
        c.e3 = r.Int(QStringLiteral("E3"));
        c.todas = r.Int(QStringLiteral("EE"));
    }
    return c;
}

bool ClsProdItens::postoCompleto(const QString &tabela, qint32 idDoc, qint32 idWPT)
{
    Recordset r =
        db().Query(QStringLiteral("SELECT COUNT(*) AS Todos, SUM(CASE WHEN Estado >= 2 THEN 1 ELSE 0 END) AS Feitos "
                                  "FROM ") +
                       tabela + QStringLiteral(" WHERE IdDoc = ? AND IdWPT = ?"),
                   {idDoc, idWPT});
    const qint64 todos = r.Int(QStringLiteral("Todos"));
    return todos > 0 && r.Int(QStringLiteral("Feitos")) == todos;
}

QString ClsProdItens::TextoAlteradaNoutroTerminal()
{
    return QStringLiteral("Esta linha foi alterada noutro terminal entretanto. Veja-a de novo como está agora.");
}

// --- Shipped above done ------------------------------------------------------------------

QString ClsProdItens::TextoJaExpedido()
{
    return QStringLiteral("Não pode remover este registo: já foi expedida mais quantidade desta posição do que a "
                          "que ficaria registada. Corrija primeiro a expedição.");
}

std::optional<Currency> ClsProdItens::feitoAntesDeBaixar(qint32 idWPeca, qint16 operacao, Currency quantidade)
{
    // Only an annulment, a reopening (at a station of pieces a reopened piece counts again)
    // or a quantity taken off can lower what a position has done.
    if (idWPeca <= 0 || (operacao == 1 && quantidade >= Currency()))
        return std::nullopt;
    return Currency(db().Scalar(QStringLiteral("SELECT CASE WHEN Estado = 3 THEN 0 ELSE QtFeito END FROM WorkPeca "
                                               "WHERE IdWPeca = ?"),
                                {idWPeca})
                        .toDouble());
}

bool ClsProdItens::naoAbaixoDoExpedido(qint32 idWPeca, const std::optional<Currency> &antes)
{
    if (!antes)
        return true;
    // Read after the position's own update, which holds its row: a shipping registration
    // claims the packing item first, so it has either committed and is seen here, or waits
    // for this transaction and then finds what is left packed.
    const qint64 acima =
        db().Scalar(QStringLiteral("SELECT COUNT(*) FROM WorkPeca AS S INNER JOIN WorkPeca AS P ON S.IdDoc = P.IdDoc "
                                   "AND S.IdLinha = P.IdLinha WHERE P.IdWPeca = ? AND S.Origem = 2 "
                                   "AND S.IdWPT <> P.IdWPT AND ROUND(CASE WHEN P.Estado = 3 THEN 0 ELSE P.QtFeito END, "
                                   "4) < ") +
                        Qtd +
                        QStringLiteral(" AND ROUND(S.QtFeito, 4) > ROUND(CASE WHEN P.Estado = 3 THEN 0 ELSE "
                                       "P.QtFeito END, 4)"),
                    {idWPeca, antes->ToString()})
            .toLongLong();
    return acima < 1 || recusa(TextoJaExpedido());
}

// --- Piece lines ---------------------------------------------------------------------------

bool ClsProdItens::actualizarPecaLinha(qint32 idWPeca, qint32 idGrp, qint32 idDoc, qint32 idWPT, qint32 idWPecaLin,
                                       qint16 operacao, Currency quantidade)
{
    // The line must be the one the caller sees: of this order, post and position (at a
    // pieces-only post, of this group), so that the roll-up reaches its own steps.
    QString guarda = QStringLiteral(" WHERE IdWPecaLin = ? AND IdDoc = ? AND IdWPT = ? AND IdWPeca = ?");
    QVariantList valores {idWPecaLin, idDoc, idWPT, idWPeca};
    if (idWPeca == 0) {
        guarda += QStringLiteral(" AND IdGrp = ?");
        valores.append(idGrp);
    }
    QString sql;
    QString falha = QStringLiteral("FALHA AO ANULAR LINHA DA TABELA TIPO 1");
    if (operacao == 0) {
        sql = QStringLiteral("Estado = 3") + guarda;
    } else if (operacao == 2) {
        sql = QStringLiteral("Estado = 0") + guarda;
    } else {
        const QString q = quantidade.ToString();
        sql = QStringLiteral("Estado = 1, QtFeito = QtFeito + ") + Qtd + guarda + LimitesQuantidade;
        valores.prepend(q);
        valores << q << q;
        falha = QuantidadeSuperior;
    }
    const QString tabela = QStringLiteral("WorkPecaLinha");
    if (actualizarComCopia(tabela, m_tabelaPecas, sql, valores) < 1)
        return recusa(falha);
    actualizarComCopia(tabela, m_tabelaPecas,
                       EstadoDasQuantidades + QStringLiteral(" WHERE IdWPecaLin = ? AND Estado <> 3"), {idWPecaLin});
    return true;
}

Currency ClsProdItens::feitoDasPecas(qint32 idWPeca)
{
    // The units of the position whose every piece is done: the least share done among its
    // lines that are not annulled, whole units when the position counts whole ones. So the
    // position's done quantity follows its state (all done: its quantity; nothing: 0), and a
    // later station (shipping from a packing station of pieces) counts what was finished.
    const QVariant qt = db().Scalar(QStringLiteral("SELECT Qt FROM WorkPeca WHERE IdWPeca = ?"), {idWPeca});
    const qint64 total = Currency(qt.toDouble()).raw();
    if (total <= 0)
        return {};
    std::optional<qint64> feito;
    for (Recordset r = db().Query(QStringLiteral("SELECT Qt, QtFeito FROM WorkPecaLinha WHERE IdWPeca = ? AND "
                                                 "Estado <> 3 AND ROUND(Qt, 4) > 0"),
                                  {idWPeca});
         !r.IsEOF(); r.MoveNext()) {
        const qint64 linha = TextoParaValor(r.Text(QStringLiteral("Qt"))).raw();
        const qint64 linhaFeito = std::clamp(TextoParaValor(r.Text(QStringLiteral("QtFeito"))).raw(), qint64(0), linha);
        const qint64 parte = qint64(static_cast<__int128>(total) * linhaFeito / linha);
        feito = feito ? std::min(*feito, parte) : parte;
    }
    qint64 unidades = feito.value_or(0);
    if (total % Currency::Scale == 0)
        unidades -= unidades % Currency::Scale;
    return Currency::FromRaw(unidades);
}

bool ClsProdItens::actualizarSuperiores(qint32 idWPeca, qint32 idGrp, qint32 idDoc, qint32 idWPT, qint32)
{
    // Route steps at the post: those of the position's order line, or, at a pieces-only
    // post, those of the order's production orders of the group (group 0: in no group).
    if (idWPeca != 0) {
        const ContagemEstados c =
            contarEstados(QStringLiteral("IdWPeca = ? AND IdDoc = ? AND IdWPT = ?"), {idWPeca, idDoc, idWPT});
        const QVariant linha = db().Scalar(QStringLiteral("SELECT IdLinha FROM WorkPeca WHERE IdWPeca = ?"), {idWPeca});
        if (c.todas > 0 && linha.isValid() && !linha.isNull()) {
            executar(QStringLiteral("UPDATE WorkOrdem SET EstadoWork = ? WHERE IdWPT = ? AND IdOrdem IN (") +
                         OrdensDaEncomenda + QStringLiteral(" AND IdLinhaDoc = ?)"),
                     {int(EstadoPassoDasPecas(c)), idWPT, idDoc, linha});
        }
    } else {
        const ContagemEstados c =
            contarEstados(QStringLiteral("IdGrp = ? AND IdDoc = ? AND IdWPT = ?"), {idGrp, idDoc, idWPT});
        if (c.todas > 0) {
            executar(QStringLiteral("UPDATE WorkOrdem SET EstadoWork = ? WHERE IdWPT = ? AND IdOrdem IN (") +
                         OrdensDaEncomenda + QStringLiteral(" AND IdGrupo = ?)"),
                     {int(EstadoPassoDasPecas(c)), idWPT, idDoc, idGrp});
        }
    }

    if (idWPeca > 0) {
        if (idGrp >= 1)
            return recusa(QStringLiteral("Grupo de Peças com ligação superior"));
        const ContagemEstados c = contarEstados(QStringLiteral("IdWPeca = ?"), {idWPeca});
        if (c.todas < 1 ||
            executar(QStringLiteral("UPDATE WorkPeca SET Estado = ?, QtFeito = ") + Qtd +
                         QStringLiteral(" WHERE IdWPeca = ?"),
                     {int(EstadoPosicaoDasPecas(c)), feitoDasPecas(idWPeca).ToString(), idWPeca}) < 1)
            return recusa(QStringLiteral("Linha com dados da posição não encontrada"));
    }
    return true;
}

bool ClsProdItens::RegistarPecaPeca(qint32 idWPeca, qint32 idGrp, qint32 idDoc, qint32 idWPT, qint32 idWPecaLin,
                                    qint16 operacao, Currency quantidade, qint32 idHistorico)
{
    bool feito = true;
    eventos().OnComeca(5);
    try {
        AcumuladosAdiados acumulados(db(), m_opcoes.acumuladosNoFim);
        if (!operacaoValida(operacao)) {
            feito = recusa(OperacaoInvalida);
        } else {
            reservarPosto(idDoc, idWPT);
            eventos().OnExecute(QStringLiteral("Colocar em produção..."));
            if (contar(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao "
                                      "WHERE IdEntidade = ? AND TipoDestOrdem = 2 AND EstadoOrdem = 1"),
                       {idDoc}) > 0)
                feito = ColocarOrdensProducao(0, idDoc);
        }
        if (feito) {
            eventos().OnExecute(QStringLiteral("Verificar se estão em produção..."));
            feito = ordensEmProducao(idDoc, QStringLiteral("Existem ordens que não estão em produção"));
        }
        if (feito) {
            eventos().OnExecute(QStringLiteral("Manutenção do histórico..."));
            feito = manterHistorico(0, idWPecaLin, operacao, quantidade, idHistorico);
        }
        std::optional<Currency> feitoAntes;
        if (feito) {
            eventos().OnExecute(QStringLiteral("Actualizar registo..."));
            feitoAntes = feitoAntesDeBaixar(idWPeca, operacao, quantidade);
            feito = actualizarPecaLinha(idWPeca, idGrp, idDoc, idWPT, idWPecaLin, operacao, quantidade);
        }
        if (feito) {
            eventos().OnExecute(QStringLiteral("Actualizar registo superiores..."));
            feito = actualizarSuperiores(idWPeca, idGrp, idDoc, idWPT, idWPecaLin) &&
                naoAbaixoDoExpedido(idWPeca, feitoAntes);
        }
        // Only forward work completes a post: never a reversal or a reopening.
        if (feito && quantidade >= Currency() && operacao != 2 &&
            postoCompleto(QStringLiteral("WorkPecaLinha"), idDoc, idWPT))
            feito = AvancarPostoSeguinte(idDoc, idWPT);
        feito = feito && fecharAcumulados(acumulados);
    } catch (const std::exception &e) {
        // The progress ends also when a lost connection goes on to the caller.
        if (LigacaoPerdida(e))
            eventos().OnFim();
        feito = erro("REGISTAR PEÇA", e);
    }
    eventos().OnFim();
    return feito;
}

// --- Positions -------------------------------------------------------------------------------

bool ClsProdItens::actualizarPosicao(qint32 idDoc, qint32 idLinha, qint32 idWPT, qint32 idWPeca, qint16 operacao,
                                     Currency quantidade, bool expedicao)
{
    QString guarda = QStringLiteral(" WHERE IdLinha = ? AND IdWPT = ? AND IdWPeca = ?");
    QVariantList valores {idLinha, idWPT, idWPeca};
    if (!expedicao) {
        guarda += QStringLiteral(" AND IdDoc = ?");
        valores.append(idDoc);
    }
    const QString dataExp =
        expedicao ? QStringLiteral(", DataExp = ") + cls2004MotorSQL::For(db()).ServerDateText() : QString();
    QString sql;
    QString falha;
    QVariantList valoresActualizar = valores;
    if (operacao == 0) {
        sql = QStringLiteral("Estado = 3") + dataExp + guarda;
        falha = QStringLiteral("Falha ao anular esta posição!");
    } else if (operacao == 2) {
        sql = QStringLiteral("Estado = 0") + dataExp + guarda;
        falha = QStringLiteral("Falha ao remover a anulação!");
    } else {
        const QString q = quantidade.ToString();
        sql = QStringLiteral("Estado = 1, QtFeito = QtFeito + ") + Qtd + dataExp + guarda + LimitesQuantidade;
        valoresActualizar.prepend(q);
        valoresActualizar << q << q;
        falha = QuantidadeSuperior;
    }
    const QString tabela = QStringLiteral("WorkPeca");
    if (actualizarComCopia(tabela, m_tabelaProduto, sql, valoresActualizar) < 1)
        return recusa(falha);
    actualizarComCopia(tabela, m_tabelaProduto, EstadoDasQuantidades + guarda + QStringLiteral(" AND Estado <> 3"),
                       valores);
    if (expedicao) {
        // Nothing shipped (any more): no shipping date.
        actualizarComCopia(tabela, m_tabelaProduto,
                           QStringLiteral("DataExp = ''") + guarda +
                               QStringLiteral(" AND Estado IN (0, 3) AND ROUND(QtFeito, 4) = 0"),
                           valores);
    }
    return true;
}

bool ClsProdItens::RegistarPoduto(qint32 idDoc, qint32 idLinha, qint32 idWPT, qint32 idWPeca, qint16 operacao,
                                  Currency quantidade, qint32 idHistorico)
{
    try {
        AcumuladosAdiados acumulados(db(), m_opcoes.acumuladosNoFim);
        return registarPoduto(idDoc, idLinha, idWPT, idWPeca, operacao, quantidade, idHistorico) &&
            fecharAcumulados(acumulados);
    } catch (const std::exception &e) {
        return erro("REGISTAR PRODUTO", e);
    }
}

bool ClsProdItens::registarPoduto(qint32 idDoc, qint32 idLinha, qint32 idWPT, qint32 idWPeca, qint16 operacao,
                                  Currency quantidade, qint32 idHistorico)
{
    if (!operacaoValida(operacao))
        return recusa(OperacaoInvalida);
    reservarPosto(idDoc, idWPT);
    if (contar(QStringLiteral("SELECT COUNT(*) FROM OrdemProducao "
                              "WHERE IdEntidade = ? AND TipoDestOrdem = 2 AND EstadoOrdem = 1"),
               {idDoc}) > 0 &&
        !ColocarOrdensProducao(0, idDoc))
        return false;
    if (!ordensEmProducao(idDoc, QStringLiteral("Existem ordens em estado inválido para esta operação")))
        return false;
    if (!manterHistorico(1, idWPeca, operacao, quantidade, idHistorico))
        return false;
    const std::optional<Currency> feitoAntes = feitoAntesDeBaixar(idWPeca, operacao, quantidade);
    if (!actualizarPosicao(idDoc, idLinha, idWPT, idWPeca, operacao, quantidade, false) ||
        !naoAbaixoDoExpedido(idWPeca, feitoAntes))
        return false;

    // The steps at the post of the line's production orders take the position's state.
    const QVariant estado = db().Scalar(QStringLiteral("SELECT Estado FROM WorkPeca WHERE IdWPeca = ?"), {idWPeca});
    executar(QStringLiteral("UPDATE WorkOrdem SET EstadoWork = ? WHERE IdWPT = ? AND IdOrdem IN (") +
                 OrdensDaEncomenda + QStringLiteral(" AND IdLinhaDoc = ?)"),
             {estado.toInt(), idWPT, idDoc, idLinha});

    if (quantidade < Currency() || operacao == 2)
        return true;
    if (postoCompleto(QStringLiteral("WorkPeca"), idDoc, idWPT))
        return AvancarPostoSeguinte(idDoc, idWPT);
    return true;
}

bool ClsProdItens::RegistoSimplesProduto(qint32 idDoc, qint32 idLinha, qint32 idWPT, qint32 idWPeca, qint16 operacao,
                                         Currency quantidade, qint32 idHistorico)
{
    try {
        if (!operacaoValida(operacao))
            return recusa(OperacaoInvalida);
        if (!manterHistorico(1, idWPeca, operacao, quantidade, idHistorico))
            return false;
        return actualizarPosicao(idDoc, idLinha, idWPT, idWPeca, operacao, quantidade, true);
    } catch (const std::exception &e) {
        return erro("REGISTO SIMPLES PRODUTO", e);
    }
}

bool ClsProdItens::fecharAcumulados(AcumuladosAdiados &acumulados)
{
    return acumulados.Fecha() || recusa(acumulados.DescErro());
}

// --- Concluding all --------------------------------------------------------------------------

bool ClsProdItens::concluirTodos(const QString &tabela, const QString &colunas, const QString &filtro,
                                 const QVariantList &valores, const QString &campoId, const QString &textoNenhum,
                                 bool &nenhum, const std::function<bool(const Recordset &, Currency)> &registar)
{
    const QString de = QStringLiteral(" FROM ") + tabela + QStringLiteral(" AS W WHERE ") + filtro;
    const qint64 abertos = contar(QStringLiteral("SELECT COUNT(*)") + de, valores);
    nenhum = abertos < 1;
    if (nenhum)
        return recusa(textoNenhum);
    eventos().OnGroupBegin(qint32(abertos));
    Recordset linhas =
        db().Query(QStringLiteral("SELECT ") + colunas + de + QStringLiteral(" ORDER BY W.") + campoId, valores);
    bool feito = true;
    for (; feito && !linhas.IsEOF(); linhas.MoveNext()) {
        const Currency resto =
            TextoParaValor(linhas.Text(QStringLiteral("Qt"))) - TextoParaValor(linhas.Text(QStringLiteral("QtFeito")));
        eventos().OnGroupDo(QStringLiteral("Processar a Linha ") + linhas.Text(campoId));
        feito = registar(linhas, resto);
    }
    eventos().OnGroupStop();
    return feito;
}

void ClsProdItens::reservarConclusao(qint32 id, qint32 idWPT, bool grupo)
{
    // Concluding all reads the open items with what remains of each before registering
    // them: it first claims the steps at the post as every registration does, so that it
    // reads after a registration of the same work in progress elsewhere has committed,
    // instead of registering a remainder that is no longer there and being refused.
    if (!grupo) {
        reservarPosto(id, idWPT);
        return;
    }
    reservarPassos(idWPT, QStringLiteral("SELECT IdOrdem FROM OrdemProducao WHERE IdGrupo = ? AND TipoDestOrdem = 2"),
                   id);
}

bool ClsProdItens::ConcluirTodasPecas(qint32 idGrp, qint32 idDoc, qint32 idLinha, qint32 idWPT)
{
    try {
        AcumuladosAdiados acumulados(db(), m_opcoes.acumuladosNoFim);
        reservarConclusao(idGrp >= 1 ? idGrp : idDoc, idWPT, idGrp >= 1);
        QString filtro;
        QVariantList valores;
        if (idGrp >= 1) {
            filtro = QStringLiteral("W.IdGrp = ? AND W.IdWPT = ? AND W.Tipo = 0 AND W.Estado IN (0, 1)");
            valores = {idGrp, idWPT};
        } else if (idLinha < 1) {
            filtro = QStringLiteral("W.IdDoc = ? AND W.IdWPT = ? AND W.Tipo = 0 AND W.Estado IN (0, 1)");
            valores = {idDoc, idWPT};
        } else {
            filtro = QStringLiteral(
                "W.Tipo = 1 AND W.Estado IN (0, 1) AND W.IdWPeca IN "
                "(SELECT R.IdWPeca FROM WorkPeca AS R WHERE R.IdDoc = ? AND R.IdLinha = ? AND R.IdWPT = ?)");
            valores = {idDoc, idLinha, idWPT};
        }
        bool nenhuma = false;
        const bool feito =
            concluirTodos(QStringLiteral("WorkPecaLinha"),
                          QStringLiteral("W.IdGrp, W.IdDoc, W.IdWPT, W.IdWPecaLin, W.IdWPeca, W.Qt, W.QtFeito"), filtro,
                          valores, QStringLiteral("IdWPecaLin"), QStringLiteral("Não existem trabalhos para concluir."),
                          nenhuma, [this](const Recordset &l, Currency resto) {
                              return RegistarPecaPeca(
                                  qint32(l.Int(QStringLiteral("IdWPeca"))), qint32(l.Int(QStringLiteral("IdGrp"))),
                                  qint32(l.Int(QStringLiteral("IdDoc"))), qint32(l.Int(QStringLiteral("IdWPT"))),
                                  qint32(l.Int(QStringLiteral("IdWPecaLin"))), 1, resto, -1);
                          });
        if (nenhuma)
            m_tudoFeito = false;
        return feito && fecharAcumulados(acumulados);
    } catch (const std::exception &e) {
        return erro("CONCLUIR TODAS AS PEÇAS", e);
    }
}

bool ClsProdItens::ConcluirTodosProdutos(qint32 id, qint32 idWPT, bool grupo, bool expedicao)
{
    m_tudoFeito = false;
    try {
        AcumuladosAdiados acumulados(db(), m_opcoes.acumuladosNoFim);
        reservarConclusao(id, idWPT, grupo);
        QString filtro = QStringLiteral("W.IdWPT = ? AND W.Tipo IN (2, 3) AND W.Estado IN (-1, 0, 1) AND ");
        if (grupo) {
            // The positions of the order lines that have a production order in the group.
            filtro +=
                QStringLiteral("W.IdWPeca IN (SELECT X.IdWPeca FROM OrdemProducao AS OP "
                               "INNER JOIN PrdGrupo AS R ON R.IdGrupo = OP.IdGrupo "
                               "INNER JOIN WorkPeca AS X ON (OP.IdEntidade = X.IdDoc AND OP.IdLinhaDoc = X.IdLinha) "
                               "WHERE OP.IdGrupo = ? AND OP.TipoDestOrdem = 2)");
        } else {
            filtro += QStringLiteral("W.IdDoc = ?");
        }
        const bool feito = concluirTodos(
            QStringLiteral("WorkPeca"), QStringLiteral("W.IdDoc, W.IdWPT, W.IdLinha, W.Qt, W.QtFeito, W.IdWPeca"),
            filtro, {idWPT, id}, QStringLiteral("IdWPeca"), QStringLiteral("Não existem Produtos para concluir."),
            m_tudoFeito, [this, expedicao](const Recordset &p, Currency resto) {
                const qint32 doc = qint32(p.Int(QStringLiteral("IdDoc")));
                const qint32 linha = qint32(p.Int(QStringLiteral("IdLinha")));
                const qint32 posto = qint32(p.Int(QStringLiteral("IdWPT")));
                const qint32 idWPeca = qint32(p.Int(QStringLiteral("IdWPeca")));
                return expedicao ? RegistoSimplesProduto(doc, linha, posto, idWPeca, 1, resto, -1)
                                 : RegistarPoduto(doc, linha, posto, idWPeca, 1, resto, -1);
            });
        return feito && fecharAcumulados(acumulados);
    } catch (const std::exception &e) {
        return erro("CONCLUIR TODOS OS PRODUTOS", e);
    }
}
