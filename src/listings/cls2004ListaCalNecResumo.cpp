// The resources summary of a product (RECURSOS).
#include "cls2004ListaCalNec.h"

#include "ExecucaoProtegida.h"

#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace {

// Reads the number at the start of the text and rounds it to a qint32; the ids and product types
// read from text fields go through it.
qint32 inteiro(const QString &texto)
{
    return RoundedInteger<qint32>(LeadingNumber(texto));
}

Currency valor(const Recordset &rs, const QString &campo)
{
    return TextoParaValor(rs.Text(campo));
}

} // namespace

// Sets up the table, then starts the recursion with quantity 1 and multiplier qt. The root row
// thus gets qt, and its sheet runs become qt times its ratio.
bool cls2004ListaCalNec::CriarResumoNecessidades(const QString &refProduto, Currency qt, QString &tabela)
{
    try {
        m_msgErro.clear();
        m_erroMostrado = false;
        m_resumo = tabela.trimmed();
        // The name is joined straight into the CREATE, UPDATE and INSERT texts, so only a plain
        // identifier may pass.
        if (!Connection::IsPlainIdentifier(m_resumo)) {
            m_msgErro = QStringLiteral("Nome Tabela Inválido !");
            return false;
        }
        // RegistarNecessidade adds onto rows already in the table, so a table left by an earlier
        // summary of the same name is dropped first.
        ApagarSeExistir(m_db, m_resumo);
        m_db.Execute(QStringLiteral("CREATE TABLE ") + m_resumo + QStringLiteral(" ( IDPROD INT, QTNEC ") +
                     cls2004MotorSQL::For(m_db).ColumnTypeName(ColumnType::Money) +
                     QStringLiteral(", Tipo SmallInt) "));
        QList<qint32> caminho;
        // An unknown reference yields id 0. LerProduto then fails, and the refusal names "ID=0".
        return CalcularRecursos(ObterIdProduto(refProduto), Currency(1.0), qt, caminho);
    } catch (...) {
        if (InFlightErrorIsConnectionLost())
            throw;
        m_msgErro = ErroCorrente().Descricao;
        m_erroMostrado = true;
        MostraErro(QStringLiteral("FALHA AO PROCESSAR NECESSIDADES"), 0);
        return false;
    }
}

qint32 cls2004ListaCalNec::ObterIdProduto(const QString &ref)
{
    const Recordset rs =
        m_db.Query(QStringLiteral("SELECT IdProduto FROM Produto WHERE RefProduto = ?"), {TextoComoGravado(ref)});
    // Gives 0 when no product has this reference.
    return rs.IsEOF() ? 0 : inteiro(rs.Text(QStringLiteral("IdProduto")));
}

bool cls2004ListaCalNec::LerProduto(qint32 id, QString &ref, QString &desc, QString &codFolha, Currency &racio)
{
    codFolha.clear();
    ref = QStringLiteral("ID=") + QString::number(id);
    desc = QStringLiteral("Produto N/Existe");
    const Recordset p =
        m_db.Query(QStringLiteral("SELECT RefProduto, DescProduto, IdFolhaRef FROM Produto WHERE IdProduto = ?"), {id});
    if (p.IsEOF())
        return false;
    ref = p.Text(QStringLiteral("RefProduto")).trimmed();
    desc = p.Text(QStringLiteral("DescProduto")).trimmed();
    const qint32 folha = inteiro(p.Text(QStringLiteral("IdFolhaRef")));
    const QString base = QStringLiteral("SELECT FF.QT, FP.CodFolha FROM FolhaSaidas_Finais AS FF "
                                        "INNER JOIN FolhaProducao AS FP ON FF.IdFolha = FP.IdFolha WHERE ");
    Recordset rs;
    // The product's own reference sheet is used first. If there is none, or if it does not output
    // this product, the first sheet by IdFolha that outputs it is used.
    if (folha > 0)
        rs = m_db.Query(base + QStringLiteral("FF.IdFolha = ? AND FF.IdProduto = ?"), {folha, id});
    if (rs.IsEOF())
        rs = m_db.Query(base + QStringLiteral("FF.IdProduto = ? ORDER BY FF.IdFolha"), {id});
    if (rs.IsEOF())
        return false;
    codFolha = rs.Text(QStringLiteral("CodFolha")).trimmed();
    Currency saida = valor(rs, QStringLiteral("QT"));
    // An output of zero or less would make the division below fail or flip its sign, so it counts
    // as 1.
    if (saida.raw() <= 0)
        saida = Currency(1.0);
    racio = Currency(1.0 / saida.toDouble());
    return true;
}

// Keeps one row per (IDPROD, Tipo) pair and sums into it. The UPDATE adds the quantity when the
// row exists; otherwise a new row is inserted. Tipo 0 holds products, 1 equipment and 2 people.
bool cls2004ListaCalNec::RegistarNecessidade(qint32 id, Currency quantidade, qint16 tipo)
{
    try {
        const QString q = quantidade.ToString();
        if (m_db.Execute(QStringLiteral("UPDATE ") + m_resumo + QStringLiteral(" SET QTNEC = QTNEC + ") + q +
                             QStringLiteral(" WHERE IDPROD = ? AND Tipo = ?"),
                         {id, tipo}) > 0)
            return true;
        m_db.Execute(QStringLiteral("INSERT INTO ") + m_resumo +
                         QStringLiteral(" ( IDPROD, QTNEC, Tipo ) VALUES ( ?, ") + q + QStringLiteral(", ? )"),
                     {id, tipo});
        return true;
    } catch (...) {
        if (InFlightErrorIsConnectionLost())
            throw;
        m_msgErro = QStringLiteral("(CN)/SYS=") + ErroCorrente().Descricao;
        m_erroMostrado = true;
        MostraErro(QStringLiteral("FALHA AO REGISTAR NECESSIDADE"), 0);
        return false;
    }
}

// Walks one product down its production sheet. caminho holds the products above this one, so a
// product met again among them is a cycle. corridas is the number of sheet runs needed.
bool cls2004ListaCalNec::CalcularRecursos(qint32 produto, Currency quantidade, Currency multiplicador,
                                          QList<qint32> &caminho)
{
    try {
        QString ref, desc, codigo;
        Currency racio;
        if (!LerProduto(produto, ref, desc, codigo, racio)) {
            m_msgErro = QStringLiteral("(PN):O Produto [") + ref + QStringLiteral("] não tem ficha técnica ");
            return false;
        }
        if (caminho.contains(produto)) {
            m_msgErro =
                QStringLiteral("Composição cíclica: o produto [") + ref + QStringLiteral("] faz parte de si próprio.");
            return false;
        }
        // Example: quantity 1, multiplier 10 and racio 0.25 give 2.5 runs.
        const Currency corridas = Currency(quantidade.toDouble() * multiplicador.toDouble() * racio.toDouble());
        const QString porFase =
            QStringLiteral(" FROM FolhaProducao AS F INNER JOIN FolhaFase AS FA ON F.IdFolha = FA.IdFolha "
                           "INNER JOIN %1 AS FF ON FA.IdFase = FF.IdFase WHERE F.CodFolha = ? "
                           "ORDER BY FA.NumFase, FF.NumLinha");
        for (Recordset r = m_db.Query(QStringLiteral("SELECT Tempo, Arranque, IdEquip") +
                                          porFase.arg(QStringLiteral("FolhaFase_EQUIP")),
                                      {TextoComoGravado(codigo)});
             !r.IsEOF(); r.MoveNext()) {
            // Equipment time scales with the runs, and the start-up time is added once per visit.
            // Example: Tempo 0.5, Arranque 2 and 2.5 runs give 3.25.
            RegistarNecessidade(inteiro(r.Text(QStringLiteral("IdEquip"))),
                                Currency(valor(r, QStringLiteral("Tempo")).toDouble() * corridas.toDouble() +
                                         valor(r, QStringLiteral("Arranque")).toDouble()),
                                1);
        }
        for (Recordset r = m_db.Query(QStringLiteral("SELECT Tempo, Quantidade, IdPessoa") +
                                          porFase.arg(QStringLiteral("FolhaFase_PESSOA")),
                                      {TextoComoGravado(codigo)});
             !r.IsEOF(); r.MoveNext()) {
            // People time is Tempo times the head count times the runs.
            RegistarNecessidade(inteiro(r.Text(QStringLiteral("IdPessoa"))),
                                Currency(valor(r, QStringLiteral("Tempo")).toDouble() *
                                         valor(r, QStringLiteral("Quantidade")).toDouble() * corridas.toDouble()),
                                2);
        }
        const Recordset materiais =
            m_db.Query(QStringLiteral("SELECT P.RefProduto, P.IdProduto, P.DescProduto, P.TipoProdProduto, FF.Qt "
                                      "FROM FolhaProducao AS F INNER JOIN FolhaFase AS FA ON F.IdFolha = FA.IdFolha "
                                      "INNER JOIN FolhaFase_IN AS FF ON FA.IdFase = FF.IdFase "
                                      "INNER JOIN Produto AS P ON FF.IdProduto = P.IdProduto "
                                      "WHERE F.CodFolha = ? AND FF.Origem = 0 ORDER BY FA.NumFase, FF.NumLinha"),
                       {TextoComoGravado(codigo)});
        // A sheet with no inputs of origin 0 records the product with quantity 0 and ends here,
        // without touching the path.
        if (materiais.IsEOF())
            return RegistarNecessidade(produto, Currency(), 0);
        // The product itself is recorded with quantity times multiplier. For an input, that is its
        // Qt per run times the parent's runs.
        bool ok = RegistarNecessidade(produto, Currency(quantidade.toDouble() * multiplicador.toDouble()), 0);
        // The product is pushed before its inputs are descended into and popped after them. Only
        // ancestors count as a cycle, so a product shared by two sibling branches is accepted.
        caminho.append(produto);
        // The loop stops at the first failure, and its false travels up through every level.
        for (Recordset r = materiais; ok && !r.IsEOF(); r.MoveNext()) {
            const qint32 id = inteiro(r.Text(QStringLiteral("IdProduto")));
            const Currency qt = valor(r, QStringLiteral("Qt"));
            // A product whose type is not 0 is exploded through its own sheet. A type 0 product is
            // recorded directly as material.
            if (inteiro(r.Text(QStringLiteral("TipoProdProduto"))) != 0)
                ok = CalcularRecursos(id, qt, corridas, caminho);
            else
                ok = RegistarNecessidade(id, Currency(qt.toDouble() * corridas.toDouble()), 0);
        }
        caminho.removeLast();
        return ok;
    } catch (...) {
        // A lost connection reaches the caller unchanged. Any other failure is shown here, and
        // ErroMostrado reports it.
        if (InFlightErrorIsConnectionLost())
            throw;
        m_msgErro = QStringLiteral("(PN)/SYS=") + ErroCorrente().Descricao;
        m_erroMostrado = true;
        MostraErro(QStringLiteral("FALHA A INESPERADA A PROCESSAR NECESSIDADES"), 0);
        return false;
    }
}
