/*
 * Builds a production requirements table from a production sheet (type 0) or a production order
 * (type 1), keeping the table's name in m_tabela. calcular writes one row per grouped input of the
 * root. ExplodirComposicao then recurses through each component that is some sheet's final output,
 * multiplying quantities down the levels. A row whose component is not exploded is marked with
 * Item = 1. A refusal returns false with its reason in m_msgErro. Separately, ValidaComposicao
 * walks ProdutoComposto to refuse a composite/component pair that would close a cycle; it passes
 * the proposed composite to ExisteCiclo through m_proposto.
 */
#include "cls2004ListaCalNec.h"

#include "ExecucaoProtegida.h"

#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/cls2004MotorSQL.h"
#include "config/ConfigBase.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/Savepoint.h"
#include "platform/db/Transaction.h"

namespace {

// Nothing is caught here, so whatever LeadingNumber throws for an unreadable text reaches the
// caller.
qint32 inteiro(const QString &texto)
{
    return RoundedInteger<qint32>(LeadingNumber(texto));
}

} // namespace

cls2004ListaCalNec::cls2004ListaCalNec(Connection &db, ContextoListagem contexto)
    : m_db(db)
    , m_ctx(std::move(contexto))
{
}

// Table type 1 means the caller's `tabela` names the table. With creation on, the root id is
// looked up by `codFl`; `num` plays no part.
bool cls2004ListaCalNec::ChamadaListador(qint16 tipo, const QString &codFl, qint32 num, QString &tabela)
{
    Q_UNUSED(num);
    qint16 tipoTabela = 1;
    bool cria = true;
    return CalculoNecessidades(tipo, 0, codFl, tipoTabela, tabela, cria);
}

bool cls2004ListaCalNec::CalculoNecessidades(qint16 iTipo, qint32 mId, const QString &CODIGO, qint16 &TipoTabela,
                                             QString &NomeTabela, bool &CriaTab)
{
    // Thousands of rows are written one by one: outside a caller's transaction they go in
    // one of their own, so the engine commits once. The table is the run's scratch; an error
    // leaves none of it, which the run (abandoned) does not miss.
    if (m_db.InTransaction())
        return calcular(iTipo, mId, CODIGO, TipoTabela, NomeTabela, CriaTab, true);
    // A refusal that returns false is still committed, so a table created before the refusal
    // remains.
    Transaction t(m_db);
    const bool ok = calcular(iTipo, mId, CODIGO, TipoTabela, NomeTabela, CriaTab, true);
    t.Commit();
    return ok;
}

bool cls2004ListaCalNec::CalculoNecessidadesOLD(qint16 iTipo, qint32 mId, const QString &CODIGO, qint16 &TipoTabela,
                                                QString &NomeTabela)
{
    Q_UNUSED(mId);
    // No sub-orders here. The root is still looked up by CODIGO, because creation is forced on.
    return calcular(iTipo, 0, CODIGO, TipoTabela, NomeTabela, true, false);
}

void cls2004ListaCalNec::ApagarTabela()
{
    ApagarSeExistir(m_db, m_tabela);
}

bool cls2004ListaCalNec::CriarTabelaNecessidades(QString &nome)
{
    try {
        // With a blank name, the table is named Z_NECESSIDADES followed by the next sequence
        // number from ConfigBase::NumSeqMapa.
        if (nome.trimmed().isEmpty()) {
            const qint32 seq = ConfigBase::NumSeqMapa(m_db);
            m_tabela = QStringLiteral("Z_NECESSIDADES") + QString::number(seq);
        } else {
            m_tabela = nome.trimmed();
        }
        // The column types come from the connection's engine, so the same DDL works on each
        // engine.
        const cls2004MotorSQL d = cls2004MotorSQL::For(m_db);
        const QString chave = d.IdentityKeyColumn();
        const QString inteiroT = d.ColumnTypeName(ColumnType::Int);
        const QString curto = d.ColumnTypeName(ColumnType::SmallInt);
        m_db.Execute(QStringLiteral(" CREATE TABLE ") + m_tabela + QStringLiteral(" ( IdNecessidade ") + chave +
                     QStringLiteral(", TipoRaiz ") + curto + QStringLiteral(" NULL, IdRaiz ") + inteiroT +
                     QStringLiteral(" NULL, IdNo ") + inteiroT + QStringLiteral(" NULL, Nivel ") + curto +
                     QStringLiteral(" NULL, IdComposto ") + inteiroT + QStringLiteral(" NULL, IdCompoe ") + inteiroT +
                     QStringLiteral(" NULL, Item ") + curto + QStringLiteral(" NULL, Qt ") +
                     d.ColumnTypeName(ColumnType::Money) + QStringLiteral(" NULL, DtNecessidade ") +
                     d.ColumnTypeName(ColumnType::Date) + QStringLiteral(" NULL, IdFase ") + inteiroT +
                     QStringLiteral(" NULL, FaseMove ") + inteiroT + QStringLiteral(" NULL )"));
        return true;
    } catch (...) {
        // A lost connection is rethrown. Every other failure becomes false with the message, for
        // example when a table of that name already exists.
        if (InFlightErrorIsConnectionLost())
            throw;
        m_msgErro = QStringLiteral("Falha ao criar tabela de necessidades !");
        return false;
    }
}

qint32 cls2004ListaCalNec::ObterIdRaiz(qint16 iTipo, const QString &codigo)
{
    // Type 0 looks up a sheet by its code, and every other type looks up an order by its code.
    const QString sql = iTipo == 0
        ? QStringLiteral("SELECT BFolha.IDFolha AS IDActual FROM FolhaProducao AS BFolha WHERE BFolha.CodFolha = ?")
        : QStringLiteral("SELECT BOrdem.IDOrdem AS IDActual FROM OrdemProducao AS BOrdem WHERE BOrdem.CodOrdem = ?");
    const Recordset rs = m_db.Query(sql, {TextoComoGravado(codigo)});
    // No match yields 0, which calcular reports as not found.
    return rs.IsEOF() ? 0 : inteiro(rs.Text(QStringLiteral("IDActual")));
}

qint64 cls2004ListaCalNec::InserirNecessidade(qint16 tipoRaiz, qint32 idRaiz, qint32 idNo, qint32 nivel,
                                              qint32 idComposto, qint32 idCompoe, qint16 item, double qt,
                                              const QString &data, qint32 idFase, qint32 faseMove)
{
    // The new row's identity is returned so that the caller can mark that row, or pass it down as
    // the row of the next level.
    return m_db.InsertReturningId(
        QStringLiteral("INSERT INTO ") + m_tabela +
            QStringLiteral("(TipoRaiz,IdRaiz,IdNo,Nivel,IdComposto,IdCompoe,Item,Qt,"
                           "DtNecessidade,IdFase,FaseMove) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
        {tipoRaiz, idRaiz, idNo, nivel, idComposto, idCompoe, item, qt, data, idFase, faseMove},
        QStringLiteral("IdNecessidade"));
}

void cls2004ListaCalNec::marcarFolha(qint64 linha)
{
    // Item = 1 marks the row as a leaf: nothing was exploded below it.
    m_db.Execute(QStringLiteral("UPDATE ") + m_tabela + QStringLiteral(" SET Item = 1 WHERE IdNecessidade = ?"),
                 {linha});
}

QString cls2004ListaCalNec::referencia(qint32 idProduto)
{
    const Recordset rs = m_db.Query(QStringLiteral("SELECT RefProduto FROM Produto WHERE IdProduto = ?"), {idProduto});
    // The cycle message falls back to "ID=n" when the product row is missing.
    return rs.IsEOF() ? QStringLiteral("ID=") + QString::number(idProduto)
                      : rs.Text(QStringLiteral("RefProduto")).trimmed();
}

bool cls2004ListaCalNec::calcular(qint16 iTipo, qint32 mId, const QString &codigo, qint16 tipoTabela,
                                  QString &nomeTabela, bool criaTab, bool comSubOrdens)
{
    // With creation off, the run writes into the current m_tabela and uses the caller's mId as the
    // root.
    if (criaTab) {
        bool criada = false;
        if (tipoTabela == 1) {
            // The name reaches SQL as an identifier.
            if (nomeTabela.trimmed().isEmpty() || !Connection::IsPlainIdentifier(nomeTabela.trimmed())) {
                m_msgErro = QStringLiteral("Nome Tabela Inválido !");
                return false;
            }
            // The table is dropped first, so a rerun under the same name starts from an empty
            // table.
            m_tabela = nomeTabela.trimmed();
            ApagarTabela();
            criada = CriarTabelaNecessidades(m_tabela);
        } else {
            QString vazio;
            criada = CriarTabelaNecessidades(vazio);
        }
        if (!criada)
            return false;
        mId = ObterIdRaiz(iTipo, codigo);
        if (mId < 1) {
            m_msgErro = iTipo == 0 ? QStringLiteral("Folha de Fabrico não encontrada !")
                                   : QStringLiteral("Produto Inexistente !");
            return false;
        }
    }
    // Requirement dates are ISO text: the work date, or 1900-01-01 when the context has none.
    const QString hoje = m_ctx.DataTrabalho.isValid() ? m_ctx.DataTrabalho.toString(QStringLiteral("yyyy-MM-dd"))
                                                      : QStringLiteral("1900-01-01");
    // The root's Origem 0 inputs are grouped per product, with their quantities summed and the
    // highest phase and input ids kept. The groups are ordered by each product's first input, so
    // the rows follow the root's input order.
    const QString sql = iTipo == 1
        ? QStringLiteral("SELECT MAX(OP.TemSubOrdem) AS TemSubOrdem, MAX(OFI.IdProduto) AS IdProdFinal, "
                         "SUM(OFI.Qt) AS QtProdCompoe, MAX(OFI.IdFase) AS IdFase, MAX(OFI.IdFaseIn) AS FaseMove "
                         "FROM OrdemFase AS OFASE LEFT JOIN OrdemProducao AS OP ON OFASE.IdOrdem = OP.IdOrdem "
                         "LEFT JOIN OrdemFase_IN AS OFI ON OFASE.IdFase = OFI.IdFase "
                         "WHERE OFI.Origem = 0 AND OFASE.IdOrdem = ? GROUP BY OFI.IdProduto ORDER BY MIN(OFI.IdFaseIn)")
        : QStringLiteral("SELECT 0 AS TemSubOrdem, MAX(FFI.IdProduto) AS IdProdFinal, SUM(FFI.Qt) AS QtProdCompoe, "
                         "MAX(FFI.IdFase) AS IdFase, MAX(FFI.IdFaseIn) AS FaseMove "
                         "FROM FolhaFase AS FF LEFT JOIN FolhaFase_IN AS FFI ON FF.IdFase = FFI.IdFase "
                         "WHERE FFI.Origem = 0 AND FF.IdFolha = ? GROUP BY FFI.IdProduto ORDER BY MIN(FFI.IdFaseIn)");
    const Recordset raiz = m_db.Query(sql, {mId});
    // A root without inputs is not a failure; the table simply stays empty.
    if (raiz.IsEOF())
        return true;
    // TemSubOrdem is read from the first row only. Each sub-order gets a header row with quantity
    // 1 and date 1899-12-30, then an explosion with branch 1, which reads that order's own inputs.
    if (comSubOrdens && inteiro(raiz.Text(QStringLiteral("TemSubOrdem"))) == 1) {
        const Recordset subs = m_db.Query(
            QStringLiteral("SELECT IdOrdem FROM OrdemProducao WHERE IdOrdemRef = ? AND IdOrdem <> ? ORDER BY IdOrdem"),
            {mId, mId});
        for (Recordset s = subs; !s.IsEOF(); s.MoveNext()) {
            const qint32 sub = inteiro(s.Text(QStringLiteral("IdOrdem")));
            // A sub-order's inputs carry their own quantities under a header of one.
            const qint64 linha = InserirNecessidade(iTipo, sub, 0, 0, 0, 0, 0, 1.0, QStringLiteral("1899-12-30"), 0, 0);
            QList<qint32> caminho;
            if (!ExplodirComposicao(0, 0, 0, iTipo, sub, 1.0, 1, linha, caminho))
                return false;
        }
    }
    for (Recordset r = raiz; !r.IsEOF(); r.MoveNext()) {
        const qint32 produto = inteiro(r.Text(QStringLiteral("IdProdFinal")));
        const double qt = TextoParaValor(r.Text(QStringLiteral("QtProdCompoe"))).toDouble();
        const qint32 fase = inteiro(r.Text(QStringLiteral("IdFase")));
        const qint32 move = inteiro(r.Text(QStringLiteral("FaseMove")));
        // Level-0 row: IdNo, IdComposto and IdCompoe all carry the root input's product, and its
        // own row becomes the parent row for the explosion.
        const qint64 linha = InserirNecessidade(iTipo, mId, produto, 0, produto, produto, 0, qt, hoje, fase, move);
        QList<qint32> caminho;
        if (!ExplodirComposicao(produto, produto, 0, iTipo, mId, qt, 0, linha, caminho))
            return false;
    }
    return true;
}

bool cls2004ListaCalNec::ExplodirComposicao(qint32 idNo, qint32 produto, qint32 nivel, qint16 tipoRaiz, qint32 idRaiz,
                                            double qt, qint16 ramo, qint64 linhaPropria, QList<qint32> &caminho)
{
    // Cycles are checked only on the sheet path (branch ≤ 0). `caminho` holds the products on the
    // current path from the root.
    if (ramo <= 0 && caminho.contains(produto)) {
        m_msgErro = QStringLiteral("Composição cíclica: o produto [") + referencia(produto) +
            QStringLiteral("] faz parte de si próprio.");
        return false;
    }
    // On the sheet path, the components are the inputs of the sheet that the product's IdFolhaRef
    // points to. With branch > 0, they are the inputs of order idRaiz.
    const Recordset rs = ramo <= 0
        ? m_db.Query(QStringLiteral("SELECT FFI.IdProduto AS IdProdCompoe, FFI.Qt AS QtProdCompoe, FFI.IdFase, "
                                    "FFI.IdFaseIn AS FaseMove FROM FolhaFase_IN AS FFI WHERE FFI.Origem = 0 "
                                    "AND FFI.IdFase IN (SELECT IdFase FROM FolhaFase WHERE IdFolha IN "
                                    "(SELECT IdFolhaRef FROM Produto WHERE IdProduto = ?)) ORDER BY FFI.IdFaseIn"),
                     {produto})
        : m_db.Query(QStringLiteral("SELECT FFI.IdProduto AS IdProdCompoe, FFI.Qt AS QtProdCompoe, FFI.IdFase, "
                                    "FFI.IdFaseIn AS FaseMove FROM OrdemFase_IN AS FFI WHERE FFI.Origem = 0 "
                                    "AND FFI.IdFase IN (SELECT IdFase FROM OrdemFase WHERE IdOrdem = ?) "
                                    "ORDER BY FFI.IdFaseIn"),
                     {idRaiz});
    // No inputs, for example a product with no IdFolhaRef, makes the calling row a leaf.
    if (rs.IsEOF()) {
        marcarFolha(linhaPropria);
        return true;
    }
    const QString hoje = m_ctx.DataTrabalho.isValid() ? m_ctx.DataTrabalho.toString(QStringLiteral("yyyy-MM-dd"))
                                                      : QStringLiteral("1900-01-01");
    if (ramo <= 0)
        caminho.append(produto);
    for (Recordset r = rs; !r.IsEOF(); r.MoveNext()) {
        const qint32 componente = inteiro(r.Text(QStringLiteral("IdProdCompoe")));
        // Quantities multiply down the levels. For example, 2 doors whose sheet needs 1.5 MDF each
        // give an MDF row of 3.
        const double qtLinha = qt * TextoParaValor(r.Text(QStringLiteral("QtProdCompoe"))).toDouble();
        const qint32 fase = inteiro(r.Text(QStringLiteral("IdFase")));
        const qint32 move = inteiro(r.Text(QStringLiteral("FaseMove")));
        // A component counts as produced when it is the final output of any sheet. Otherwise it is
        // marked as a leaf and not explored, even if it has an IdFolhaRef.
        const bool produzido =
            LeadingNumber(
                m_db.Scalar(QStringLiteral("SELECT COUNT(*) FROM FolhaSaidas_FINAIS WHERE IdProduto = ?"), {componente})
                    .toString()) > 0;
        const qint64 linha =
            InserirNecessidade(tipoRaiz, idRaiz, idNo, nivel + 1, produto, componente, 0, qtLinha, hoje, fase, move);
        if (!produzido)
            marcarFolha(linha);
        else if (!ExplodirComposicao(idNo, componente, nivel + 1, tipoRaiz, idRaiz, qtLinha, 0, linha, caminho))
            return false;
    }
    // Popping keeps `caminho` limited to the current path, so a product that appears in two
    // separate branches is not mistaken for a cycle.
    if (ramo <= 0)
        caminho.removeLast();
    return true;
}

// --- The composition check ------------------------------------------------------------------

bool cls2004ListaCalNec::ValidaComposicao(qint32 idComposto, qint32 idCompoe)
{
    // A product can never be its own component, so an equal pair is refused at once.
    if (idComposto == idCompoe)
        return false;
    // The proposed composite is kept for ExisteCiclo and starts the path. For example, proposing
    // that A is composed of B, where B contains C and C contains A, walks B and then C, finds A,
    // and refuses the pair.
    m_proposto = idComposto;
    QList<qint32> caminho {idComposto};
    return PercorrerComposicao(idCompoe, QString(), caminho);
}

bool cls2004ListaCalNec::PercorrerComposicao(qint32 produto, const QString &tabela, QList<qint32> &caminho)
{
    // Depth-first walk over the product's direct components. The path is not popped on an early
    // false, which only unwinds the walk.
    const Recordset rs = m_db.Query(QStringLiteral("SELECT IdProduto, IdProdutoCompoe FROM ProdutoComposto "
                                                   "WHERE IdProduto = ? ORDER BY IdProduto, IdProdutoCompoe"),
                                    {produto});
    caminho.append(produto);
    for (Recordset r = rs; !r.IsEOF(); r.MoveNext()) {
        const qint32 componente = inteiro(r.Text(QStringLiteral("IdProdutoCompoe")));
        // Only the component is compared with m_proposto; the table and level arguments are not
        // used.
        if (ExisteCiclo(tabela, produto, componente, 1))
            return false;
        // A cycle already in the structure, below the proposed pair: walk no further.
        if (caminho.contains(componente))
            return false;
        if (!PercorrerComposicao(componente, tabela, caminho))
            return false;
    }
    caminho.removeLast();
    return true;
}

bool cls2004ListaCalNec::ExisteCiclo(const QString &tabela, qint32 composto, qint32 compoe, qint16 nivel)
{
    Q_UNUSED(tabela);
    Q_UNUSED(composto);
    Q_UNUSED(nivel);
    // The proposed composite found below the proposed component.
    return compoe == m_proposto;
}
