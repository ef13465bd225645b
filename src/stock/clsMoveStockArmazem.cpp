// Warehouse rows on demand, transfers between warehouses and stock reservations.

#include "AcumuladosAdiados.h"
#include "clsMoveStock.h"
#include "clsMoveStockSql.h"

#include "base/MV2004RotinasBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

#include <algorithm>
#include <cmath>

using namespace StockSql;

namespace {

// Probes the warehouse row and makes it when it is missing; false when the warehouse
// itself does not exist.
bool garanteLinha(Connection &db, qint32 produto, qint32 armazem)
{
    // In a registration that keeps its totals for the end, the row is claimed there.
    if (AcumuladosAdiados::Activa(db) != nullptr
            ? db.Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + TbArmProd +
                            QStringLiteral(" WHERE IdProduto = ? AND IdArmazem = ?"),
                        {qint64(produto), qint64(armazem)})
                    .toInt() > 0
            : db.Execute(QStringLiteral("UPDATE ") + TbArmProd +
                             QStringLiteral(" SET ControloUser = ControloUser WHERE IdProduto = ? AND IdArmazem = ?"),
                         {qint64(produto), qint64(armazem)}) > 0)
        return true;
    // Reached only when no row was found. A positive warehouse number must exist in TbArmazem,
    // while a warehouse number of 0 or less skips that check and still gets a row.
    if (armazem > 0 &&
        db.Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + TbArmazem + QStringLiteral(" WHERE IdArmazem = ?"),
                  {qint64(armazem)})
                .toInt() == 0)
        return false;
    const QVariant hoje = HojeLigado();
    // The new row is given only its keys, both date fields and 'SYS' as user. The insert's row
    // count is not checked.
    db.Execute(QStringLiteral("INSERT INTO ") + TbArmProd +
                   QStringLiteral(" ( Idproduto, IdArmazem, Registo, ControloData, ControloUser ) VALUES ( ?, ?, ?, ?, "
                                  "'SYS' )"),
               {qint64(produto), qint64(armazem), hoje, hoje});
    return true;
}

Frase guardaTransferencia(double reservado, double qt)
{
    // Holds back reservations and QtExtProduto: stock minus reservado minus QtExtProduto must be
    // at least qt. For example, stock 20, reservado 5 and QtExtProduto 3 leave 12, so moving 12
    // passes and 13 matches no row.
    return {QStringLiteral(" AND ") + R4(QStringLiteral("QtStockProduto - ? - QtExtProduto")) + QStringLiteral(" >= ?"),
            {NumLigado(reservado), NumLigado(qt)}};
}

// One side of a transfer on a warehouse row: the quantity and value of its kind (In or Out)
// and the stock moved by `sinal`. A posting (with its date) adds to the kind's figures and
// sets its last date and, when given, its last price; an undo (no date) takes them off and
// keeps the last price.
Frase ladoTransferencia(const char *tipo, const char *sinal, const QVariant &data, const QVariant &q, const QVariant &v,
                        const QVariant &preco)
{
    const QString t = QString::fromLatin1(tipo);
    const QString s = QString::fromLatin1(sinal);
    Frase f {QStringLiteral("UPDATE ") + TbArmProd + QStringLiteral(" SET ")};
    // With a date (a posting), the kind's last date is set. Without one (an undo), the price is
    // assigned to itself, so the SET list always has a first item before the comma-joined figures.
    if (data.isValid())
        f += Frase {QStringLiteral("DtUlt") + t + QStringLiteral("Produto = ?, "), {data}};
    else
        f.sql += QStringLiteral("PU") + t + QStringLiteral("Produto = PU") + t + QStringLiteral("Produto + 0, ");
    // The kind's own figures add on a posting and subtract on an undo, independent of sinal, which
    // moves only QtStockProduto. For example, an undo on "Out" with "+" lowers AcQtOutProduto by q
    // and raises the stock by q.
    const QString quantidade = data.isValid() ? QStringLiteral(" + ?") : QStringLiteral(" - ?");
    f +=
        Frase {QStringLiteral("AcQt") + t + QStringLiteral("Produto = AcQt") + t + QStringLiteral("Produto") +
                   quantidade + QStringLiteral(", QtStockProduto = QtStockProduto ") + s + QStringLiteral(" ?, ValAc") +
                   t + QStringLiteral("Produto = ValAc") + t + QStringLiteral("Produto") + quantidade,
               {q, q, v}};
    // The last price is set only when a valid price is given; an undo passes none.
    if (preco.isValid())
        f += Frase {QStringLiteral(", PU") + t + QStringLiteral("Produto = ?"), {preco}};
    return f;
}

// " WHERE" the reservation of a line: its delivery date (one date for all where dates are
// not kept), product, warehouse, entity (none for an internal order) and type.
Frase chaveReserva(bool porData, const LinhaStock &lin, const QString &dataEntrega, qint16 tipo)
{
    // Without kept dates, every reservation uses the fixed date text, giving one row per product,
    // warehouse, entity and type. Internal orders (tipo 0) key entity 0.
    return {QStringLiteral(" WHERE DataEntregaRes = ? AND IdprodutoRes = ? AND IdArmazemRes = ? AND IdEntidadeRes = ? "
                           "AND TipoRes = ?"),
            {porData ? TextoLigado(dataEntrega) : QVariant(QStringLiteral("9999-99-99")), qint64(lin.Produto),
             qint64(lin.ArmazemID), qint64(tipo != 0 ? lin.Entidade : 0), qint64(tipo)}};
}

Frase ondeArmazem(qint32 produto, qint32 armazem)
{
    return {QStringLiteral(" WHERE IdProduto = ? AND IdArmazem = ?"), {qint64(produto), qint64(armazem)}};
}

} // namespace

bool clsMoveStock::GaranteArmProd(LinhaStock &lin)
{
    return ComErroStock(*this, 1101, [&] {
        // A line with no warehouse and no batch operation (m_OpLotes) moves no warehouse row.
        if (lin.ArmazemID <= 0 && m_OpLotes <= 0) {
            lin.FazMovArmazem = false;
            return true;
        }
        lin.FazMovArmazem = true;
        // A row already claimed when the line was read, with the read still valid, is not probed
        // again.
        if (lin.Lida.armProdReclamado && lin.Lida.valida)
            return true;
        if (!garanteLinha(*m_AdoST, lin.Produto, lin.ArmazemID)) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - O Armazem Nº ") + QString::number(lin.ArmazemID) +
                QStringLiteral(" do produto [") + lin.RefProduto + QStringLiteral("] não existe.");
            return false;
        }
        return true;
    });
}

bool clsMoveStock::GaranteArmProdDestino(LinhaStock &lin)
{
    return ComErroStock(*this, 1102, [&] {
        // A destination that does not exist gets no row: its update then finds none.
        if (lin.Entidade > 0)
            garanteLinha(*m_AdoST, lin.Produto, lin.Entidade);
        return true;
    });
}

bool clsMoveStock::LancaTransferencia(LinhaStock &lin)
{
    return ComErroStock(*this, 1103, [&] {
        // Both sides are built before either runs. The source loses stock on its Out figures and
        // the destination, whose warehouse number is in lin.Entidade, gains on its In figures,
        // each with the date and price.
        const QVariant q = NumLigado(lin.qt), v = NumLigado(lin.ValorLiq), p = NumLigado(lin.Preco),
                       d = TextoLigado(m_DATA);
        Frase origem = ladoTransferencia("Out", "-", d, q, v, p) + ondeArmazem(lin.Produto, lin.ArmazemID);
        const Frase destino = ladoTransferencia("In", "+", d, q, v, p) + ondeArmazem(lin.Produto, lin.Entidade);
        // The product row only has ExportProduto reset; the transfer changes no company-wide
        // figure here. The row count is not checked.
        m_AdoST->Execute(QStringLiteral("UPDATE ") + TbProduto +
                             QStringLiteral(" SET ExportProduto = 0 WHERE Idproduto = ?"),
                         {qint64(lin.Produto)});
        VerificaStockMinimo(lin);
        // The guard holds back all of the source's reservations unless the line processes a
        // reservation itself (ProcReserva). In that case only QtExtProduto is held back.
        if (!lin.ExistenciaNegativa())
            origem += guardaTransferencia(lin.ProcReserva ? 0.0 : TotalReservado(lin), lin.qt);
        bool r;
        if (Executa(*m_AdoST, origem) < 1) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - Quantidade em armazem do produto [") + lin.RefProduto +
                QStringLiteral("] não é suficiente.");
            r = false;
        } else {
            // The destination row is made only after the source has moved, just before the
            // destination's own update.
            GaranteArmProdDestino(lin);
            if (Executa(*m_AdoST, destino) < 1) {
                m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - 2º Movimento de [") + lin.RefProduto +
                    QStringLiteral("] não efectuado.");
                r = false;
            } else {
                r = RegistaMovimento(lin);
            }
        }
        // Batch operation 9 runs only for a successful quantity transfer of a batch line without
        // ProcStock.
        if (!lin.ProcStock && m_ActQt && r && lin.LoteID != 0)
            r = FazMovimentoLote(lin, 9);
        return r;
    });
}

bool clsMoveStock::AnulaTransferencia(LinhaStock &lin)
{
    return ComErroStock(*this, 1104, [&] {
        const QVariant q = NumLigado(lin.qt), v = NumLigado(lin.ValorLiq);
        const Frase origem =
            ladoTransferencia("Out", "+", QVariant(), q, v, QVariant()) + ondeArmazem(lin.Produto, lin.ArmazemID);
        Frase destino =
            ladoTransferencia("In", "-", QVariant(), q, v, QVariant()) + ondeArmazem(lin.Produto, lin.Entidade);
        m_AdoST->Execute(QStringLiteral("UPDATE ") + TbProduto +
                             QStringLiteral(" SET ExportProduto = 0 WHERE Idproduto = ?"),
                         {qint64(lin.Produto)});
        // The undo takes the goods out of the destination: its own reservations guard them.
        if (!lin.ExistenciaNegativa())
            destino += guardaTransferencia(lin.ProcReserva ? 0.0 : TotalReservadoArmazem(lin, lin.Entidade), lin.qt);
        // The undo runs the destination first, since that side loses stock and carries the guard.
        // The source is restored only after it succeeds.
        if (Executa(*m_AdoST, destino) < 1) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - Quantidade em armazem do produto [") + lin.RefProduto +
                QStringLiteral("] não é suficiente.");
            return false;
        }
        GaranteArmProdDestino(lin);
        if (Executa(*m_AdoST, origem) <= 0) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - 2º Movimento de [") + lin.RefProduto +
                QStringLiteral("] não efectuado.");
            return false;
        }
        // Unlike the posting, the batch undo does not depend on ProcStock.
        if (m_ActQt && lin.LoteID != 0)
            return AnulaMovimentoLote(lin, 9);
        return true;
    });
}

double clsMoveStock::TotalReservado(LinhaStock &lin)
{
    return TotalReservadoEntidade(lin, -1);
}

double clsMoveStock::ReservadoDaGuarda(LinhaStock &lin)
{
    // A guard on the warehouse row holds back that warehouse's reservations. A guard on the
    // product row holds back the reservations of every warehouse.
    return lin.FazMovArmazem ? TotalReservado(lin) : TotalReservadoArmazem(lin, -1);
}

double clsMoveStock::TotalReservadoArmazem(LinhaStock &lin, qint32 armazem)
{
    return reservado(lin, -1, armazem);
}

double clsMoveStock::TotalReservadoEntidade(LinhaStock &lin, qint16 tipo)
{
    return reservado(lin, tipo, lin.ArmazemID);
}

// Type -1: every type and entity (TotalReservado); otherwise one entity's reservations of
// that type. Warehouse -1: the product's reservations in every warehouse, what a guard on
// the product's own row must leave untouched.
double clsMoveStock::reservado(LinhaStock &lin, qint16 tipo, qint32 armazem)
{
    // The figures cached when the line was read serve only the all-types total, for every
    // warehouse or for the line's own. Every other case queries the table.
    if (lin.Lida.valida && tipo < 0 && (armazem == -1 || armazem == lin.ArmazemID))
        return armazem == -1 ? lin.Lida.reservadoProduto : lin.Lida.reservadoArmazem;
    try {
        QString sql = QStringLiteral("SELECT SUM(QuantidadeRes) as TotalRes FROM ") + TbReservas +
            QStringLiteral(" WHERE DataEntregaRes <= ? AND IdprodutoRes = ?");
        // When dates are kept, only reservations due by the posting date m_DATA count. Otherwise
        // every row up to the fixed date text counts.
        QVariantList v {ReservaDatas() ? TextoLigado(m_DATA) : QVariant(QStringLiteral("9999-99-99")),
                        qint64(lin.Produto)};
        if (armazem >= 0) {
            sql += QStringLiteral(" AND IdArmazemRes = ?");
            v << qint64(armazem);
        }
        if (tipo >= 0) {
            sql += QStringLiteral(" AND IdEntidadeRes = ? AND TipoRes = ?");
            v << qint64(lin.Entidade) << qint64(tipo);
        }
        Recordset rs = m_AdoST->Query(sql, v);
        // No result row gives 0.
        if (rs.IsEOF())
            return 0;
        return TextoParaValor(rs.Text(QStringLiteral("TotalRes"))).toDouble();
    } catch (const DbError &e) {
        // Errors are logged with 1220 for one entity's total and 1120 otherwise, and give 0. A
        // lost connection is rethrown.
        RegistaErroStock(tipo >= 0 ? 1220 : 1120, e.Description());
        if (e.IsConnectionLost())
            throw;
    } catch (const RuntimeError &e) {
        RegistaErroStock(tipo >= 0 ? 1220 : 1120, e.Description());
    }
    return 0;
}

bool clsMoveStock::RegistaReserva(LinhaStock &lin, double quantidade, const QString &dataEntrega, qint16 tipo)
{
    return ComErroStock(*this, 1121, [&] {
        const QVariant q = NumLigado(std::fabs(quantidade));
        const QVariant hoje = HojeLigado(), user = TextoLigado(m_Contexto.Operador);
        const Frase chave = chaveReserva(ReservaDatas(), lin, dataEntrega, tipo);
        // First tries to add to an existing reservation. 0 rows means none exists, so one is
        // inserted with the key's own values. More than one row is a failure.
        const int n = Executa(*m_AdoST,
                              Frase {QStringLiteral("UPDATE ") + TbReservas +
                                         QStringLiteral(" SET QuantidadeRes = QuantidadeRes + ?, ControloData "
                                                        "= ?, ControloUser = ?"),
                                     {q, hoje, user}} +
                                  chave);
        if (n == 1)
            return true;
        if (n == 0) {
            // The key's values in its own order: date, product, warehouse, entity, type.
            const QVariantList &k = chave.v;
            if (m_AdoST->Execute(QStringLiteral("INSERT INTO ") + TbReservas +
                                     QStringLiteral(" ( DataEntregaRes, IdprodutoRes, IdArmazemRes, IdEntidadeRes, "
                                                    "TipoRes, QuantidadeRes, ControloData, Registo, ControloUser ) "
                                                    "VALUES ( ") +
                                     Marcas(9) + QStringLiteral(" )"),
                                 {k.at(0), k.at(1), k.at(2), k.at(3), k.at(4), q, hoje, hoje, user}) == 1)
                return true;
            m_MsgErro = QStringLiteral("FALHA AO INSERIR RESERVA NO PRODUTO ") + lin.RefProduto;
            return false;
        }
        m_MsgErro = QStringLiteral("FALHA AO ACTUALIZAR RESERVA NO PRODUTO ") + lin.RefProduto;
        return false;
    });
}

// Fails when no reservation matched. A cancel smaller than requested still counts as success.
bool clsMoveStock::AnulaReserva(LinhaStock &lin, double quantidade, const QString &dataEntrega, qint16 tipo)
{
    double anulada = 0;
    bool existe = false;
    if (!AnulaReservaExistente(lin, quantidade, dataEntrega, tipo, anulada, existe))
        return false;
    if (!existe) {
        m_MsgErro = QStringLiteral("FALHA AO ANULAR RESERVA NO PRODUTO ") + lin.RefProduto;
        return false;
    }
    return true;
}

bool clsMoveStock::AnulaReservaExistente(LinhaStock &lin, double quantidade, const QString &dataEntrega, qint16 tipo,
                                         double &anulada, bool &existe)
{
    anulada = 0;
    existe = false;
    return ComErroStock(*this, 1123, [&] {
        const Frase chave = chaveReserva(ReservaDatas(), lin, dataEntrega, tipo);
        const Recordset rs =
            Consulta(*m_AdoST, Frase {QStringLiteral("SELECT QuantidadeRes FROM ") + TbReservas} + chave);
        // No reservation gives true with existe false, which AnulaReserva turns into a failure.
        if (rs.IsEOF())
            return true;
        existe = true;
        // A reservation never goes below nothing: cancelling more than it holds empties it,
        // and the caller takes off the product's reserved figure only what it held.
        const double reservado = std::max(0.0, TextoParaValor(rs.Text(QStringLiteral("QuantidadeRes"))).toDouble());
        // For example, with 4 reserved and a quantidade of -6, parte is 4: the row drops to 0 and
        // is then deleted, and anulada reports 4.
        const double parte = std::min(std::fabs(quantidade), reservado);
        const QVariant q = NumLigado(parte);
        if (Executa(*m_AdoST,
                    Frase {QStringLiteral("UPDATE ") + TbReservas +
                               QStringLiteral(" SET QuantidadeRes = QuantidadeRes - ?, ControloData = ?, "
                                              "ControloUser = ?"),
                           {q, HojeLigado(), TextoLigado(m_Contexto.Operador)}} +
                        chave + PeloMenosLigado({"QuantidadeRes"}, q)) != 1) {
            m_MsgErro = QStringLiteral("FALHA AO ANULAR RESERVA NO PRODUTO ") + lin.RefProduto;
            return false;
        }
        // Removes a reservation this cancel emptied. The row count is not checked, so a remaining
        // positive quantity simply stays.
        Executa(*m_AdoST,
                Frase {QStringLiteral("DELETE FROM ") + TbReservas} + chave +
                    Frase {QStringLiteral(" AND ") + R4(QStringLiteral("QuantidadeRes")) + QStringLiteral(" <= 0")});
        anulada = parte;
        return true;
    });
}
