// Service requisition records: requisitions, goods sent out for a service and goods back
// from it, and the processing that links each to its origin.

#include "clsMoveStock.h"
#include "clsMoveStockSql.h"

#include "platform/db/Connection.h"

using namespace StockSql;

namespace {

// A service record: its own columns and values, then the server's date as its registration
// and control date, and the operator.
bool insereRegisto(Connection &db, const char *tabela, const char *colunas, const char *marcas, QVariantList valores,
                   const QVariant &operador)
{
    // The server's date is read once and written into both Registo and ControloData, so the two
    // columns always agree. The operator is appended last to match the final "?" of the statement,
    // so `marcas` must hold exactly one "?" for each value already in `valores`, in the same
    // order. The insert succeeds only when exactly one row is reported.
    const QString d = Motor(db).ServerDateText();
    valores << operador;
    return db.Execute(QStringLiteral("INSERT INTO ") + QString::fromLatin1(tabela) + QStringLiteral(" ( ") +
                          QString::fromLatin1(colunas) +
                          QStringLiteral(", Registo, ControloData, ControloUser ) VALUES ( ") +
                          QString::fromLatin1(marcas) + QStringLiteral(", ") + d + QStringLiteral(", ") + d +
                          QStringLiteral(", ? )"),
                      valores) == 1;
}

} // namespace

// A requisition starts with processed quantity 0 and state 0, so RegistarProcessamentoRequisicao
// can later add to it. An unexpected error becomes stock error 2002 through ComErroStock.
bool clsMoveStock::InsereProcessoREQ(LinhaStock &lin)
{
    return ComErroStock(*this, 2002, [&] {
        if (insereRegisto(*m_AdoST, "ProcessoREQ", "IdLinhaDoc, Idproduto, QtReq, QtProcReq, EstadoReq",
                          "?, ?, ?, 0, 0", {qint64(lin.LinActual), qint64(lin.Produto), NumLigado(lin.qt)},
                          TextoLigado(m_Contexto.Operador)))
            return true;
        // This is reached when the insert ran but did not report exactly one row.
        m_MsgErro = QStringLiteral("Falha ao inserir registo da requisição do produto [") + lin.RefProduto + u']';
        return false;
    });
}

// Unlike a requisition, a send-out row also stores LinProc, the origin line it came from. Its
// processed quantity and state start at 0, as in ProcessoREQ.
bool clsMoveStock::InsereProcessoOUT(LinhaStock &lin)
{
    return ComErroStock(*this, 2003, [&] {
        if (insereRegisto(*m_AdoST, "ProcessoOUT", "IdLinhaDoc, IdLinhaProc, Idproduto, QtOut, QtProcOut, EstadoOut",
                          "?, ?, ?, ?, 0, 0",
                          {qint64(lin.LinActual), qint64(lin.LinProc), qint64(lin.Produto), NumLigado(lin.qt)},
                          TextoLigado(m_Contexto.Operador)))
            return true;
        m_MsgErro =
            QStringLiteral("Falha ao inserir registo da saida para serviço do produto [") + lin.RefProduto + u']';
        return false;
    });
}

// A return from service has no processed-quantity or state column. RegistarProcessamentoRequisicao
// only updates ProcessoREQ and ProcessoOUT, so this row is never advanced.
bool clsMoveStock::InsereProcessoIN(LinhaStock &lin)
{
    return ComErroStock(*this, 2004, [&] {
        if (insereRegisto(*m_AdoST, "ProcessoIN", "IdLinhaDoc, IdLinhaProc, IdProduto, QtIN", "?, ?, ?, ?",
                          {qint64(lin.LinActual), qint64(lin.LinProc), qint64(lin.Produto), NumLigado(lin.qt)},
                          TextoLigado(m_Contexto.Operador)))
            return true;
        m_MsgErro = QStringLiteral("Falha ao inserir entrada de serviço do produto [") + lin.RefProduto + u']';
        return false;
    });
}

namespace {

// Rows are matched on the document line and the product. Zero or several deleted rows both count
// as failure, which the callers turn into their own message.
bool remove(Connection &db, const char *tabela, qint32 linha, qint32 produto)
{
    return db.Execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela) +
                          QStringLiteral("  WHERE IdLinhaDoc = ? AND Idproduto =  ?"),
                      {qint64(linha), qint64(produto)}) == 1;
}

} // namespace

// The remove routines use stock errors 2007, 2006 and 2005, paired with the inserts' 2002 to 2004.
bool clsMoveStock::RemoveProcessoREQ(LinhaStock &lin)
{
    return ComErroStock(*this, 2007, [&] {
        if (remove(*m_AdoST, "ProcessoREQ", lin.LinActual, lin.Produto))
            return true;
        m_MsgErro = QStringLiteral("Falha ao remover da requisição o produto [") + lin.RefProduto + u']';
        return false;
    });
}

bool clsMoveStock::RemoveProcessoOUT(LinhaStock &lin)
{
    return ComErroStock(*this, 2006, [&] {
        if (remove(*m_AdoST, "ProcessoOUT", lin.LinActual, lin.Produto))
            return true;
        m_MsgErro = QStringLiteral("Falha ao remover da saida para serviço o produto [") + lin.RefProduto + u']';
        return false;
    });
}

bool clsMoveStock::RemoveProcessoIN(LinhaStock &lin)
{
    return ComErroStock(*this, 2005, [&] {
        if (remove(*m_AdoST, "ProcessoIN", lin.LinActual, lin.Produto))
            return true;
        m_MsgErro = QStringLiteral("Falha ao remover da entrada de serviço o produto [") + lin.RefProduto + u']';
        return false;
    });
}

// Rows are found by lin.LinProc, the origin line being processed, not by the current line
// LinActual.
bool clsMoveStock::RegistarProcessamentoRequisicao(LinhaStock &lin)
{
    return ComErroStock(*this, 2001, [&] {
        m_MsgErro = QStringLiteral("Processar requisição - não implementado");
        const QVariant q = NumLigado(lin.qt);
        const QVariantList chave {qint64(lin.LinProc), qint64(lin.Produto)};
        // The first UPDATE adds q to the processed quantity and sets the state to 1, but only
        // while the new total, rounded to 4 decimals, stays within the requested quantity and the
        // state is not already past 1. Values are bound as q, the key, then q again, matching the
        // order of the placeholders. Example: QtReq 10, QtProcReq 6, q 3 gives 10 >= 9, so the row
        // becomes 9. With q 5 instead, 10 >= 11 fails, no row changes, and the routine fails.
        const auto processa = [&](const QString &tabela, const QString &qt, const QString &qtProc,
                                  const QString &estado, const QString &falha) {
            if (m_AdoST->Execute(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + qtProc +
                                     QStringLiteral(" = ") + qtProc + QStringLiteral(" + ? , ") + estado +
                                     QStringLiteral(" = 1  WHERE IdLinhaDoc = ? AND IdProduto = ? AND ") + R4(qt) +
                                     QStringLiteral(" >= ") + R4(qtProc + QStringLiteral(" + ?")) +
                                     QStringLiteral(" AND ") + estado + QStringLiteral(" <= 1 "),
                                 QVariantList {q} + chave + QVariantList {q}) != 1) {
                m_MsgErro = falha + lin.RefProduto + u']';
                return false;
            }
            // This closes the row with state 2 once the processed quantity equals the requested
            // one. Its row count is not checked, so a partly processed row simply stays at 1.
            // Example: 9 plus 1 reaches 10 = 10, giving state 2; any further processing is then
            // refused by the state <= 1 test.
            m_AdoST->Execute(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + estado +
                                 QStringLiteral(" = 2  WHERE IdLinhaDoc = ? AND IdProduto = ? AND ") + R4(qt) +
                                 QStringLiteral(" = ") + R4(qtProc),
                             chave);
            return true;
        };
        // Mode 14 processes ProcessoREQ, modes 15 and 1 process ProcessoOUT, and any other mode
        // fails without touching the database.
        switch (m_ModoMovimento) {
        case 14:
            return processa(QStringLiteral("ProcessoREQ"), QStringLiteral("QtReq"), QStringLiteral("QtProcReq"),
                            QStringLiteral("EstadoReq"),
                            QStringLiteral("Falha ao actualizar processamento da requisição do produto ["));
        case 15:
        case 1:
            return processa(QStringLiteral("ProcessoOUT"), QStringLiteral("QtOut"), QStringLiteral("QtProcOut"),
                            QStringLiteral("EstadoOut"),
                            QStringLiteral("Falha ao actualizar processamento da saida para serviço do produto ["));
        default: m_MsgErro = QStringLiteral("Processamento de requisição: Sequência Inválida!"); return false;
        }
    });
}
