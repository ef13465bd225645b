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
    if (armazem > 0 &&
        db.Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + TbArmazem + QStringLiteral(" WHERE IdArmazem = ?"),
                  {qint64(armazem)})
                .toInt() == 0)
        return false;
    const QVariant hoje = HojeLigado();
    db.Execute(QStringLiteral("INSERT INTO ") + TbArmProd +
                   QStringLiteral(" ( Idproduto, IdArmazem, Registo, ControloData, ControloUser ) VALUES ( ?, ?, ?, ?, "
                                  "'SYS' )"),
               {qint64(produto), qint64(armazem), hoje, hoje});
    return true;
}

QString guardaTransferencia(double reservado, double qt)
{
    return QStringLiteral(" AND ") +
        R4(QStringLiteral("QtStockProduto - ") + Num(reservado) + QStringLiteral(" - QtExtProduto")) +
        QStringLiteral(" >= ") + Num(qt);
}

} // namespace

bool clsMoveStock::GaranteArmProd(LinhaStock &lin)
{
    return ComErroStock(*this, 1101, [&] {
        if (lin.ArmazemID <= 0 && m_OpLotes <= 0) {
            lin.FazMovArmazem = false;
            return true;
        }
        lin.FazMovArmazem = true;
        if (lin.Lida.armProdReclamado && lin.Lida.valida)
            return true;
        if (!garanteLinha(*m_AdoST, lin.Produto, lin.ArmazemID)) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - O Armazem Nº ") + Id(lin.ArmazemID) +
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
        const QString q = Num(lin.qt), v = Num(lin.ValorLiq), p = Num(lin.Preco), d = Texto(m_DATA);
        QString origem = QStringLiteral("UPDATE ") + TbArmProd + QStringLiteral(" SET DtUltOutProduto = ") + d +
            QStringLiteral(", AcQtOutProduto = AcQtOutProduto + ") + q +
            QStringLiteral(", QtStockProduto = QtStockProduto - ") + q +
            QStringLiteral(", ValAcOutProduto = ValAcOutProduto + ") + v + QStringLiteral(", PUOutProduto = ") + p +
            QStringLiteral(" WHERE IdProduto = ") + Id(lin.Produto) + QStringLiteral(" AND IdArmazem = ") +
            Id(lin.ArmazemID);
        const QString destino = QStringLiteral("UPDATE ") + TbArmProd + QStringLiteral(" SET DtUltInProduto = ") + d +
            QStringLiteral(", AcQtInProduto = AcQtInProduto + ") + q +
            QStringLiteral(", QtStockProduto = QtStockProduto + ") + q +
            QStringLiteral(", ValAcInProduto = ValAcInProduto + ") + v + QStringLiteral(", PUInProduto = ") + p +
            QStringLiteral(" WHERE IdProduto = ") + Id(lin.Produto) + QStringLiteral(" AND IdArmazem = ") +
            Id(lin.Entidade);
        m_AdoST->Execute(QStringLiteral("UPDATE ") + TbProduto +
                         QStringLiteral(" SET ExportProduto = 0 WHERE Idproduto = ") + Id(lin.Produto));
        VerificaStockMinimo(lin);
        if (!lin.ExistenciaNegativa())
            origem += guardaTransferencia(lin.ProcReserva ? 0.0 : TotalReservado(lin), lin.qt);
        bool r;
        if (m_AdoST->Execute(origem) < 1) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - Quantidade em armazem do produto [") + lin.RefProduto +
                QStringLiteral("] não é suficiente.");
            r = false;
        } else {
            GaranteArmProdDestino(lin);
            if (m_AdoST->Execute(destino) < 1) {
                m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - 2º Movimento de [") + lin.RefProduto +
                    QStringLiteral("] não efectuado.");
                r = false;
            } else {
                r = RegistaMovimento(lin);
            }
        }
        if (!lin.ProcStock && m_ActQt && r && lin.LoteID != 0)
            r = FazMovimentoLote(lin, 9);
        return r;
    });
}

bool clsMoveStock::AnulaTransferencia(LinhaStock &lin)
{
    return ComErroStock(*this, 1104, [&] {
        const QString q = Num(lin.qt), v = Num(lin.ValorLiq);
        const QString origem = QStringLiteral("UPDATE ") + TbArmProd +
            QStringLiteral(" SET PUOutProduto = PUOutProduto + 0, AcQtOutProduto = AcQtOutProduto - ") + q +
            QStringLiteral(", QtStockProduto = QtStockProduto + ") + q +
            QStringLiteral(", ValAcOutProduto = ValAcOutProduto - ") + v + QStringLiteral(" WHERE IdProduto = ") +
            Id(lin.Produto) + QStringLiteral(" AND IdArmazem = ") + Id(lin.ArmazemID);
        QString destino = QStringLiteral("UPDATE ") + TbArmProd +
            QStringLiteral(" SET PUInProduto = PUInProduto + 0, AcQtInProduto = AcQtInProduto - ") + q +
            QStringLiteral(", QtStockProduto = QtStockProduto - ") + q +
            QStringLiteral(", ValAcInProduto = ValAcInProduto - ") + v + QStringLiteral(" WHERE IdProduto = ") +
            Id(lin.Produto) + QStringLiteral(" AND IdArmazem = ") + Id(lin.Entidade);
        m_AdoST->Execute(QStringLiteral("UPDATE ") + TbProduto +
                         QStringLiteral(" SET ExportProduto = 0 WHERE Idproduto = ") + Id(lin.Produto));
        // The undo takes the goods out of the destination: its own reservations guard them.
        if (!lin.ExistenciaNegativa())
            destino += guardaTransferencia(lin.ProcReserva ? 0.0 : TotalReservadoArmazem(lin, lin.Entidade), lin.qt);
        if (m_AdoST->Execute(destino) < 1) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - Quantidade em armazem do produto [") + lin.RefProduto +
                QStringLiteral("] não é suficiente.");
            return false;
        }
        GaranteArmProdDestino(lin);
        if (m_AdoST->Execute(origem) <= 0) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - 2º Movimento de [") + lin.RefProduto +
                QStringLiteral("] não efectuado.");
            return false;
        }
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
    if (lin.Lida.valida && tipo < 0 && (armazem == -1 || armazem == lin.ArmazemID))
        return armazem == -1 ? lin.Lida.reservadoProduto : lin.Lida.reservadoArmazem;
    try {
        QString sql = QStringLiteral("SELECT SUM(QuantidadeRes) as TotalRes FROM ") + TbReservas +
            QStringLiteral(" WHERE DataEntregaRes <= ? AND IdprodutoRes = ?");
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
        if (rs.IsEOF())
            return 0;
        return TextoParaValor(rs.Text(QStringLiteral("TotalRes"))).toDouble();
    } catch (const DbError &e) {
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
        const QString data = ReservaDatas() ? Texto(dataEntrega) : Texto(QStringLiteral("9999-99-99"));
        const QString entidade = Id(tipo != 0 ? lin.Entidade : 0);
        const QString q = Num(std::fabs(quantidade));
        const QString hoje = Hoje(), user = Utilizador();
        const int n = m_AdoST->Execute(
            QStringLiteral("UPDATE ") + TbReservas + QStringLiteral(" SET QuantidadeRes = QuantidadeRes + ") + q +
            QStringLiteral(", ControloData = ") + hoje + QStringLiteral(", ControloUser = ") + user +
            QStringLiteral(" WHERE DataEntregaRes = ") + data + QStringLiteral(" AND IdprodutoRes = ") +
            Id(lin.Produto) + QStringLiteral(" AND IdArmazemRes = ") + Id(lin.ArmazemID) +
            QStringLiteral(" AND IdEntidadeRes = ") + entidade + QStringLiteral(" AND TipoRes = ") + Id(tipo));
        if (n == 1)
            return true;
        if (n == 0) {
            if (m_AdoST->Execute(
                    QStringLiteral("INSERT INTO ") + TbReservas +
                    QStringLiteral(" ( TipoRes, IdprodutoRes, IdEntidadeRes, IdArmazemRes, DataEntregaRes, "
                                   "QuantidadeRes, ControloData, Registo, ControloUser ) VALUES ( ") +
                    Id(tipo) + QStringLiteral(", ") + Id(lin.Produto) + QStringLiteral(", ") + entidade +
                    QStringLiteral(", ") + Id(lin.ArmazemID) + QStringLiteral(", ") + data + QStringLiteral(", ") + q +
                    QStringLiteral(", ") + hoje + QStringLiteral(", ") + hoje + QStringLiteral(", ") + user +
                    QStringLiteral(" )")) == 1)
                return true;
            m_MsgErro = QStringLiteral("FALHA AO INSERIR RESERVA NO PRODUTO ") + lin.RefProduto;
            return false;
        }
        m_MsgErro = QStringLiteral("FALHA AO ACTUALIZAR RESERVA NO PRODUTO ") + lin.RefProduto;
        return false;
    });
}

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
        const QString data = ReservaDatas() ? Texto(dataEntrega) : Texto(QStringLiteral("9999-99-99"));
        const QString entidade = Id(tipo != 0 ? lin.Entidade : 0);
        const QString chave = QStringLiteral(" WHERE DataEntregaRes = ") + data +
            QStringLiteral(" AND IdprodutoRes = ") + Id(lin.Produto) + QStringLiteral(" AND IdArmazemRes = ") +
            Id(lin.ArmazemID) + QStringLiteral(" AND IdEntidadeRes = ") + entidade + QStringLiteral(" AND TipoRes = ") +
            Id(tipo);
        const Recordset rs = m_AdoST->Query(QStringLiteral("SELECT QuantidadeRes FROM ") + TbReservas + chave);
        if (rs.IsEOF())
            return true;
        existe = true;
        // A reservation never goes below nothing: cancelling more than it holds empties it,
        // and the caller takes off the product's reserved figure only what it held.
        const double reservado = std::max(0.0, TextoParaValor(rs.Text(QStringLiteral("QuantidadeRes"))).toDouble());
        const double parte = std::min(std::fabs(quantidade), reservado);
        const QString q = Num(parte);
        if (m_AdoST->Execute(QStringLiteral("UPDATE ") + TbReservas +
                             QStringLiteral(" SET QuantidadeRes = QuantidadeRes - ") + q +
                             QStringLiteral(", ControloData = ") + Hoje() + QStringLiteral(", ControloUser = ") +
                             Utilizador() + chave + QStringLiteral(" AND ") + R4(QStringLiteral("QuantidadeRes")) +
                             QStringLiteral(" >= ") + q) != 1) {
            m_MsgErro = QStringLiteral("FALHA AO ANULAR RESERVA NO PRODUTO ") + lin.RefProduto;
            return false;
        }
        m_AdoST->Execute(QStringLiteral("DELETE FROM ") + TbReservas + chave + QStringLiteral(" AND ") +
                         R4(QStringLiteral("QuantidadeRes")) + QStringLiteral(" <= 0"));
        anulada = parte;
        return true;
    });
}
