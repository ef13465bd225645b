// The running figures of a product by movement kind: the company-wide row of Produto and
// the row of the line's warehouse in ArmProd. A stock-reducing statement carries its
// sufficiency test in its own WHERE clause and the number of rows it changed decides.

#include "clsMoveStock.h"
#include "clsMoveStockSql.h"

#include "base/MV2004RotinasBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

#include <functional>

using namespace StockSql;

namespace {

QString igual(const char *coluna, const QString &valor)
{
    return QStringLiteral(", ") + QString::fromLatin1(coluna) + QStringLiteral(" = ") + valor;
}

// The stock guard of exits and sales: what is on hand less what is reserved and what is
// held outside must cover the quantity.
QString guardaStock(double reservado, const QString &q)
{
    return QStringLiteral(" AND ") +
        R4(QStringLiteral("QtStockProduto - ") + Num(reservado) + QStringLiteral(" - QtExtProduto")) +
        QStringLiteral(" >= ") + q;
}

} // namespace

// The two statements of one posting: on Produto, and on the line's ArmProd row.
namespace {
struct Par
{
    QString p, a, gp, ga;
};
// The opening-stock form of an entry (Mais) or an exit (Menos): the opening figures and the
// average-cost base move with the stock; only an entry sets the warehouse's opening price.
// Neither flag set means both.
Par existenciaInicial(QString (*sinal)(const char *, const QString &), bool precoArmazem, bool &actQt, bool &actValor,
                      const QString &q, const QString &v, const QString &p, const QString &d)
{
    if (!actQt && !actValor)
        actQt = actValor = true;
    Par s;
    s.p = QStringLiteral(" SET ExportProduto = 0") + igual("DtUltExiProduto", d);
    s.a = QStringLiteral(" SET DtUltExiProduto = ") + d;
    if (actQt) {
        s.p += sinal("AcQtExiProduto", q) + sinal("QtStockProduto", q) + sinal("QtAcCompPMC", q);
        s.a += sinal("AcQtExiProduto", q) + sinal("QtStockProduto", q);
    }
    if (actValor) {
        s.p += sinal("ValAcExiProduto", v) + igual("PUExiProduto", p) + sinal("ValAcCompPMC", v);
        s.a += sinal("ValAcExiProduto", v);
        if (precoArmazem)
            s.a += igual("PUExiProduto", p);
    }
    return s;
}
void textosExistenciaInicial(const QString &ref, QString &textoP, QString &textoA)
{
    textoP = QStringLiteral("Falha na actualização exstencial Inicial do produto [") + ref + u']';
    textoA = QStringLiteral("[PRODUTO/ARMAZEM] - Falha na actualização existencial Inicial do produto [") + ref + u']';
}
QString sqlProduto(const Par &s, qint32 produto)
{
    return QStringLiteral("UPDATE ") + TbProduto + s.p + QStringLiteral(" WHERE IdProduto = ") + Id(produto) + s.gp;
}
QString sqlArmazem(const Par &s, qint32 produto, qint32 armazem)
{
    return QStringLiteral("UPDATE ") + TbArmProd + s.a + QStringLiteral(" WHERE IdProduto = ") + Id(produto) +
        QStringLiteral(" AND IdArmazem = ") + Id(armazem) + s.ga;
}
} // namespace

// The common end of the stock updaters: the product statement decides, then the average
// cost, the ledger row, the warehouse statement, a last step of the kind and the batch
// movement, each only while the ones before went through.
struct clsMoveStock::FechoAcumulado
{
    QString textoProduto;
    QString textoArmazem;
    bool produtoExacto = false; // the product statement must change exactly one row
    bool armazemExacto = true;
    bool lePMC = false; // the cost of sales was added at the product's average cost
    qint32 opLote = 0;
    std::function<bool()> depois;
};

bool clsMoveStock::FechaAcumulado(LinhaStock &lin, const QString &sqlProduto, const QString &sqlArmazem,
                                  const FechoAcumulado &f)
{
    // Where the dialect can, the product statement itself answers the average cost that it
    // multiplied by the quantity (the row it changed, read in the same round trip).
    const cls2004MotorSQL motor = Motor(*m_AdoST);
    const qsizetype set = sqlProduto.indexOf(QStringLiteral(" SET "));
    const qsizetype where = sqlProduto.indexOf(QStringLiteral(" WHERE "));
    const QString comPMC = f.lePMC && m_ActValor && set > 0 && where > set
        ? motor.UpdateReturning(TbProduto, sqlProduto.mid(set + 5, where - set - 5), sqlProduto.mid(where + 7),
                                QStringLiteral("PMCProduto"))
        : QString();
    int n = 0;
    if (!comPMC.isEmpty()) {
        const Recordset rs = m_AdoST->Query(comPMC);
        n = rs.RecordCount();
        if (n == 1)
            lin.PMCVenda = TextoParaValor(rs.Text(QStringLiteral("PMCProduto")));
    } else {
        n = m_AdoST->Execute(sqlProduto);
    }
    if (f.produtoExacto ? n != 1 : n < 1) {
        m_MsgErro = f.textoProduto;
        return false;
    }
    if (m_ActValor) {
        if (f.lePMC && comPMC.isEmpty())
            LePMCVenda(lin);
        RecalculaPMC(lin);
    }
    bool r = RegistaMovimento(lin);
    if (lin.FazMovArmazem && r) {
        const int a = m_AdoST->Execute(sqlArmazem);
        if (f.armazemExacto ? a != 1 : a < 1) {
            m_MsgErro = f.textoArmazem;
            r = false;
        }
    }
    if (r && f.depois)
        r = f.depois();
    if (!lin.ProcStock && lin.LoteID != 0 && m_ActQt && r)
        r = FazMovimentoLote(lin, f.opLote);
    return r;
}

void clsMoveStock::LePMCVenda(LinhaStock &lin)
{
    // The Produto statement just run holds the row until the transaction ends, so the
    // average cost read now is the one it multiplied by the quantity.
    lin.PMCVenda =
        TextoParaValor(Recordset::ToText(m_AdoST->Scalar(QStringLiteral("SELECT PMCProduto FROM ") + TbProduto +
                                                         QStringLiteral(" WHERE IdProduto = ") + Id(lin.Produto))));
}

bool clsMoveStock::RetornoExterior(LinhaStock &lin)
{
    return ComErroStock(*this, 1002, [&] {
        const QString q = Num(lin.qt);
        Par s;
        if (!m_Anular) {
            s.p = QStringLiteral(" SET ExportProduto = 0, QtExtProduto = QtExtProduto - ") + q;
            s.a = QStringLiteral(" SET QtExtProduto = QtExtProduto - ") + q;
            s.gp = s.ga = QStringLiteral(" AND ") + R4(QStringLiteral("QtExtProduto")) + QStringLiteral(" >= ") + q;
        } else {
            s.p = QStringLiteral(" SET ExportProduto = 0, QtExtProduto = QtExtProduto + ") + q;
            s.a = QStringLiteral(" SET QtExtProduto = QtExtProduto + ") + q;
        }
        const QString texto =
            QStringLiteral("Não foi encontrado o produto ou Quantidade Inválida do produto [") + lin.RefProduto + u']';
        if (m_AdoST->Execute(sqlProduto(s, lin.Produto)) < 1) {
            m_MsgErro = texto;
            return false;
        }
        if (lin.FazMovArmazem && m_AdoST->Execute(sqlArmazem(s, lin.Produto, lin.ArmazemID)) < 1) {
            m_MsgErro = QStringLiteral("PRODUTO/ARMAZEM - ") + texto;
            return false;
        }
        return true;
    });
}

bool clsMoveStock::EnvioExterior(LinhaStock &lin)
{
    return ComErroStock(*this, 1003, [&] {
        const QString q = Num(lin.qt);
        Par s;
        if (!m_Anular) {
            s.p = QStringLiteral(" SET ExportProduto = 0, QtExtProduto = QtExtProduto + ") + q;
            s.a = QStringLiteral(" SET QtExtProduto = QtExtProduto + ") + q;
        } else {
            s.p = QStringLiteral(" SET ExportProduto = 0, QtExtProduto = QtExtProduto - ") + q;
            s.a = QStringLiteral(" SET QtExtProduto = QtExtProduto - ") + q;
            s.gp = s.ga = QStringLiteral(" AND ") + R4(QStringLiteral("QtExtProduto")) + QStringLiteral(" >= ") + q;
        }
        const QString texto =
            QStringLiteral("Não foi encontrado o produto ou Quantidade Inválida do produto [") + lin.RefProduto + u']';
        if (m_AdoST->Execute(sqlProduto(s, lin.Produto)) < 1) {
            m_MsgErro = texto;
            return false;
        }
        if (lin.FazMovArmazem && m_AdoST->Execute(sqlArmazem(s, lin.Produto, lin.ArmazemID)) < 1) {
            m_MsgErro = QStringLiteral("PRODUTO/ARMAZEM - ") + texto;
            return false;
        }
        return true;
    });
}

bool clsMoveStock::LancaEncomendaFornecedor(LinhaStock &lin)
{
    return ComErroStock(*this, 1004, [&] {
        if (lin.ControloCompra != 0 && !VerificaCondicaoCompra(lin))
            return false;
        const QString q = Num(lin.qt);
        const QString d = Texto(m_DATA);
        Par s;
        s.p = QStringLiteral(" SET ExportProduto = 0") + Mais("AcQtEncForproduto", q) + igual("DtUltEncForProduto", d);
        s.a = QStringLiteral(" SET AcQtEncForproduto = AcQtEncForproduto + ") + q + igual("DtUltEncForProduto", d);
        if (m_AdoST->Execute(sqlProduto(s, lin.Produto)) != 1) {
            m_MsgErro = QStringLiteral("Falha na actualização da ficha do produto [") + lin.RefProduto + u']';
            return false;
        }
        if (!RegistaEncomendaFornecedor(lin))
            return false;
        if (lin.FazMovArmazem && m_AdoST->Execute(sqlArmazem(s, lin.Produto, lin.ArmazemID)) != 1) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - Falha na actualização da ficha do produto [") +
                lin.RefProduto + u']';
            return false;
        }
        if (m_AdoST->Execute(QStringLiteral("INSERT INTO MovimentoEnc ( IdLinhaDoc, IdProduto, QtMovEnc, QtProcMovEnc, "
                                            "TipoMovEnc, IdEntidade ) ") +
                             QStringLiteral(" VALUES ( ") + Id(lin.LinActual) + QStringLiteral(", ") + Id(lin.Produto) +
                             QStringLiteral(", ") + q + QStringLiteral(", 0, 2, ") + Id(lin.Entidade) +
                             QStringLiteral(" )")) != 1) {
            m_MsgErro = QStringLiteral("Falha ao inserir registo de encomenda do produto [") + lin.RefProduto + u']';
            return false;
        }
        return true;
    });
}

bool clsMoveStock::LancaEncomendaCliente(LinhaStock &lin)
{
    return ComErroStock(*this, 1005, [&] { return LancaEncomendaComReserva(lin, 1); });
}

bool clsMoveStock::LancaEncomendaInterna(LinhaStock &lin)
{
    return ComErroStock(*this, 1006, [&] { return LancaEncomendaComReserva(lin, 0); });
}

// Customer (tipo 1) and internal (tipo 0) orders: the open quantity, and the reservation
// when the line reserves.
bool clsMoveStock::LancaEncomendaComReserva(LinhaStock &lin, qint16 tipo)
{
    if (lin.TemArmazens && lin.Reserva && lin.ArmazemID < 1) {
        m_MsgErro = QStringLiteral("Para Efectuar RESERVAS é obrigatório indicar o Armazem. ") + QChar(13) +
            QStringLiteral("Situação Detectada na Linha Nº ") + QString::number(lin.Linha) +
            QStringLiteral(" do Documento ");
        return false;
    }
    const QString q = Num(lin.qt);
    const char *coluna = tipo == 1 ? "AcQtEncCliproduto" : "AcQtEncIntProduto";
    const QString data = tipo == 1 ? igual("DtUltEncCliProduto", Texto(m_DATA)) : QString();
    Par s;
    s.p = QStringLiteral(" SET ExportProduto = 0") + Mais(coluna, q) + data;
    s.a = QStringLiteral(" SET ") + Mais(coluna, q).mid(2) + data;
    bool r = true;
    if (lin.Reserva) {
        s.p += Mais("QtResProduto", q);
        s.a += Mais("QtResProduto", q);
        r = RegistaReserva(lin, lin.qt, lin.DataEntregaEnc, tipo);
    }
    if (tipo == 1 && lin.ControloPrecoLigado() && r)
        r = VerificaPVPMinimo(lin);
    if (!r)
        return false;
    if (m_AdoST->Execute(sqlProduto(s, lin.Produto)) != 1) {
        m_MsgErro = QStringLiteral("Falha na actualização da ficha do produto [") + lin.RefProduto + u']';
        return false;
    }
    if (lin.FazMovArmazem && m_AdoST->Execute(sqlArmazem(s, lin.Produto, lin.ArmazemID)) != 1) {
        m_MsgErro =
            QStringLiteral("[PRODUTO/ARMAZEM] - Falha na actualização da ficha do produto [") + lin.RefProduto + u']';
        return false;
    }
    if (m_AdoST->Execute(QStringLiteral("INSERT INTO MovimentoEnc ( IdLinhaDoc, IdProduto, QtMovEnc, QtProcMovEnc, "
                                        "TipoMovEnc, IdEntidade ) ") +
                         QStringLiteral(" VALUES ( ") + Id(lin.LinActual) + QStringLiteral(", ") + Id(lin.Produto) +
                         QStringLiteral(", ") + q + QStringLiteral(", 0, ") + Id(tipo) + QStringLiteral(", ") +
                         Id(lin.Entidade) + QStringLiteral(" )")) != 1) {
        m_MsgErro = QStringLiteral("Falha ao inserir registo de encomenda do produto [") + lin.RefProduto + u']';
        return false;
    }
    return true;
}

bool clsMoveStock::LancaDevolucaoFornecedor(LinhaStock &lin)
{
    return ComErroStock(*this, 1007, [&] {
        const QString q = Num(lin.qt), v = Num(lin.ValorLiq), d = Texto(m_DATA);
        const bool Q = m_ActQt && !lin.ProcStock;
        Par s;
        s.p = QStringLiteral(" SET ExportProduto = 0") + igual("DtUltDevForProduto", d);
        s.a = QStringLiteral(" SET DtUltDevForProduto = ") + d;
        if (Q) {
            s.p += Mais("AcQtDevForProduto", q) + Menos("QtStockProduto", q) + Menos("AcQtCompProduto", q) +
                Menos("QtAcCompPMC", q);
            s.a += Mais("AcQtDevForProduto", q) + Menos("QtStockProduto", q) + Menos("AcQtCompProduto", q);
            if (!m_ActValor) {
                s.p += Menos("QtPorValProduto", q);
                s.a += Menos("QtPorValProduto", q);
            }
        }
        if (m_ActValor) {
            s.p += Menos("ValAcCompProduto", v) + Menos("ValAcCompPMC", v);
            s.a += Menos("ValAcCompProduto", v);
            if (lin.ProcStock) {
                s.p += Mais("QtPorValProduto", q);
                if (!lin.CreditoArmOFF && lin.TemArmazens)
                    s.a += Mais("QtPorValProduto", q);
            }
        }
        if (Q && !lin.ExistenciaNegativa()) {
            s.gp = QStringLiteral(" AND ") + R4(QStringLiteral("QtAcCompPMC + QtAcIniPMC")) + QStringLiteral(" >= ") +
                q + QStringLiteral(" AND ") + R4(QStringLiteral("QtStockProduto - QtExtProduto")) +
                QStringLiteral(" >= ") + q;
            s.ga = QStringLiteral(" AND ") + R4(QStringLiteral("QtStockProduto - QtExtProduto")) +
                QStringLiteral(" >= ") + q;
        }
        if (lin.GereStock && m_ActValor)
            s.gp +=
                QStringLiteral(" AND ") + R4(QStringLiteral("ValAcCompPMC + ValAcIniPMC")) + QStringLiteral(" >= ") + v;
        VerificaStockMinimo(lin);
        FechoAcumulado f;
        f.textoProduto = QStringLiteral("[P]:ACUMULADOS DE QUANTIDADE OU VALOR SÃO INFERIORES À DEVOLUÇÃO EM [") +
            lin.RefProduto + u']';
        f.textoArmazem = QStringLiteral("[P/A]:NÃO EXISTE NO ARMAZEM A QT. A DEVOLVER [") + lin.RefProduto + u']';
        f.opLote = 5;
        f.depois = [&] { return RegistaDevolucaoFornecedor(lin); };
        return FechaAcumulado(lin, sqlProduto(s, lin.Produto), sqlArmazem(s, lin.Produto, lin.ArmazemID), f);
    });
}

bool clsMoveStock::LancaDevolucaoCliente(LinhaStock &lin)
{
    return ComErroStock(*this, 1008, [&] {
        const QString q = Num(lin.qt), v = Num(lin.ValorLiq), d = Texto(m_DATA);
        const bool Q = m_ActQt && !lin.ProcStock;
        Par s;
        s.p = QStringLiteral(" SET ExportProduto = 0") + igual("DtUltDevCliProduto", d);
        s.a = QStringLiteral(" SET DtUltDevCliProduto = ") + d;
        if (Q) {
            const QString c = Mais("AcQtDevCliProduto", q) + Mais("QtStockProduto", q) + Menos("AcQtVendProduto", q);
            s.p += c;
            s.a += c;
        }
        if (m_ActValor) {
            s.p += Menos("ValAcVendProduto", v) + QStringLiteral(", ValAcCVProduto = ValAcCVProduto - ( ") + q +
                QStringLiteral(" * PMCProduto ) ");
            s.a += Menos("ValAcVendProduto", v);
        }
        // The guard stands on the statement that runs: the warehouse row when there is one.
        QString g;
        if (Q && !lin.ExistenciaNegativa())
            g += QStringLiteral(" AND ") + R4(QStringLiteral("AcQtVendProduto")) + QStringLiteral(" >= ") + q;
        if (lin.GereStock && m_ActValor)
            g += QStringLiteral(" AND ") + R4(QStringLiteral("ValAcVendProduto")) + QStringLiteral(" >= ") + v;
        if (lin.FazMovArmazem && !lin.CreditoArmOFF)
            s.ga = g;
        else
            s.gp = g;
        FechoAcumulado f;
        f.textoProduto =
            QStringLiteral("Acumulados de Vendas inferiores aos da devolução de [") + lin.RefProduto + u']';
        f.textoArmazem = QStringLiteral("[PRODUTO/ARMAZEM] - ") + f.textoProduto;
        f.lePMC = true;
        f.opLote = 2;
        return FechaAcumulado(lin, sqlProduto(s, lin.Produto), sqlArmazem(s, lin.Produto, lin.ArmazemID), f);
    });
}

bool clsMoveStock::LancaCompra(LinhaStock &lin)
{
    return ComErroStock(*this, 1009, [&] {
        if (lin.ControloCompra != 0 && !VerificaCondicaoCompra(lin))
            return false;
        const QString q = Num(lin.qt), v = Num(lin.ValorLiq), p = Num(lin.Preco), d = Texto(m_DATA);
        Par s;
        s.p = QStringLiteral(" SET ExportProduto = 0") + igual("DtUltCompProduto", d);
        s.a = QStringLiteral(" SET DtUltCompProduto = ") + d;
        if (!lin.ProcStock && m_ActQt) {
            s.p += Mais("AcQtCompProduto", q) + Mais("QtStockProduto", q) + Mais("QtAcCompPMC", q);
            s.a += Mais("AcQtCompProduto", q) + Mais("QtStockProduto", q);
            if (!m_ActValor) {
                s.p += Mais("QtPorValProduto", q);
                s.a += Mais("QtPorValProduto", q);
            }
        }
        if (m_ActValor) {
            s.p += Mais("ValAcCompProduto", v) + Mais("ValAcCompPMC", v);
            s.a += Mais("ValAcCompProduto", v);
            if (m_ActQt || lin.ProcStock) {
                s.p += igual("PUCProduto", p);
                s.a += igual("PUCProduto", p);
            }
            if (lin.ProcStock) {
                s.p += Menos("QtPorValProduto", q);
                s.a += Menos("QtPorValProduto", q);
            }
        }
        if (!RegistaCompraFornecedor(lin))
            return false;
        FechoAcumulado f;
        f.textoProduto = QStringLiteral("Falha na actualização da ficha do produto [") + lin.RefProduto + u']';
        f.textoArmazem = QStringLiteral("[PRODUTO/ARMAZEM] - Falha na actualização da Ficha de armazem do Produto [") +
            lin.RefProduto + u']';
        f.produtoExacto = true;
        f.armazemExacto = false;
        f.opLote = 4;
        return FechaAcumulado(lin, sqlProduto(s, lin.Produto), sqlArmazem(s, lin.Produto, lin.ArmazemID), f);
    });
}

bool clsMoveStock::LancaVenda(LinhaStock &lin)
{
    return ComErroStock(*this, 1010, [&] {
        const QString q = Num(lin.qt), v = Num(lin.ValorLiq), p = Num(lin.Preco), d = Texto(m_DATA);
        const bool Q = m_ActQt && !lin.ProcStock;
        Par s;
        s.p = QStringLiteral(" SET ExportProduto = 0") + igual("DtUltVendProduto", d);
        s.a = QStringLiteral(" SET DtUltVendProduto = ") + d;
        if (Q) {
            QString c = Mais("AcQtVendProduto", q) + Menos("QtStockProduto", q);
            if (!m_ActValor)
                c += Mais("QtPorFactProduto", q);
            s.p += c;
            s.a += c;
        }
        if (m_ActValor) {
            QString c = Mais("ValAcVendProduto", v) + igual("PUVProduto", p);
            if (lin.ProcStock)
                c += Menos("QtPorFactProduto", q);
            s.p +=
                c + QStringLiteral(", ValAcCVProduto = ValAcCVProduto + ( ") + q + QStringLiteral(" * PMCProduto ) ");
            s.a += c;
        }
        if (Q && !lin.ExistenciaNegativa()) {
            // On the warehouse row when it is updated, else on the product row: a line without
            // a warehouse in a company that keeps warehouses is guarded all the same.
            const QString g = guardaStock(lin.ProcReserva ? 0.0 : ReservadoDaGuarda(lin), q);
            (lin.FazMovArmazem ? s.ga : s.gp) = g;
        }
        VerificaStockMinimo(lin);
        if (lin.ControloPrecoLigado() && !VerificaPVPMinimo(lin)) {
            m_MsgErro = QStringLiteral("Violação do PVP Minimo ou Margem mínima do Produto [") + lin.RefProduto +
                QStringLiteral("] ");
            return false;
        }
        FechoAcumulado f;
        f.textoProduto = QStringLiteral("Quantidade em armazem do produto [") + lin.RefProduto +
            QStringLiteral("] não é suficiente.");
        f.textoArmazem = QStringLiteral("[PRODUTO/ARMAZEM] - Existência no armazem deste Produto [") + lin.RefProduto +
            QStringLiteral("] não é suficiente.");
        f.produtoExacto = true;
        f.lePMC = true;
        f.opLote = 1;
        return FechaAcumulado(lin, sqlProduto(s, lin.Produto), sqlArmazem(s, lin.Produto, lin.ArmazemID), f);
    });
}

bool clsMoveStock::LancaEntrada(LinhaStock &lin)
{
    return ComErroStock(*this, 1011, [&] {
        const QString q = Num(lin.qt), v = Num(lin.ValorLiq), p = Num(lin.Preco), d = Texto(m_DATA);
        Par s;
        QString textoP, textoA;
        if (m_ActExi) {
            s = existenciaInicial(Mais, true, m_ActQt, m_ActValor, q, v, p, d);
            textosExistenciaInicial(lin.RefProduto, textoP, textoA);
        } else {
            s.p = QStringLiteral(" SET ExportProduto = 0") + igual("DtUltInProduto", d);
            s.a = QStringLiteral(" SET DtUltInProduto = ") + d;
            if (m_ActQt) {
                s.p += Mais("AcQtInProduto", q) + Mais("QtStockProduto", q) + Mais("QtAcCompPMC", q);
                s.a += Mais("AcQtInProduto", q) + Mais("QtStockProduto", q);
            }
            if (m_ActValor) {
                s.p += Mais("ValAcInProduto", v) + igual("PUInProduto", p) + Mais("ValAcCompPMC", v);
                s.a += Mais("ValAcInProduto", v) + igual("PUInProduto", p);
            }
            textoP = QStringLiteral("Falha na actualização da ficha do produto [") + lin.RefProduto + u']';
            textoA = QStringLiteral("[PRODUTO/ARMAZEM] - Falha na actualização da ficha do produto [") +
                lin.RefProduto + u']';
        }
        FechoAcumulado f;
        f.textoProduto = textoP;
        f.textoArmazem = textoA;
        f.opLote = 7;
        return FechaAcumulado(lin, sqlProduto(s, lin.Produto), sqlArmazem(s, lin.Produto, lin.ArmazemID), f);
    });
}

bool clsMoveStock::LancaSaida(LinhaStock &lin)
{
    return ComErroStock(*this, 1013, [&] {
        const QString q = Num(lin.qt), v = Num(lin.ValorLiq), p = Num(lin.Preco), d = Texto(m_DATA);
        Par s;
        QString textoP, textoA;
        if (m_ActExi) {
            s = existenciaInicial(Menos, false, m_ActQt, m_ActValor, q, v, p, d);
            textosExistenciaInicial(lin.RefProduto, textoP, textoA);
        } else {
            s.p = QStringLiteral(" SET ExportProduto = 0") + igual("DtUltOutProduto", d);
            s.a = QStringLiteral(" SET DtUltOutProduto = ") + d;
            if (m_ActQt) {
                s.p += Mais("AcQtOutProduto", q) + Menos("QtStockProduto", q);
                s.a += Mais("AcQtOutProduto", q) + Menos("QtStockProduto", q);
            }
            if (m_ActValor) {
                s.p += Mais("ValAcOutProduto", v) + igual("PUOutProduto", p) +
                    QStringLiteral(", ValAcCVProduto = ValAcCVProduto + ( ") + q + QStringLiteral(" * PMCProduto ) ");
                s.a += Mais("ValAcOutProduto", v) + igual("PUOutProduto", p);
            }
            textoP = QStringLiteral("Quantidade em armazem do produto [") + lin.RefProduto +
                QStringLiteral("] não é suficiente.");
            textoA = QStringLiteral("[PRODUTO/ARMAZEM] - ") + textoP;
        }
        if (!lin.ExistenciaNegativa()) {
            const QString g = guardaStock(lin.ProcReserva ? 0.0 : ReservadoDaGuarda(lin), q);
            (lin.FazMovArmazem ? s.ga : s.gp) = g;
        }
        VerificaStockMinimo(lin);
        FechoAcumulado f;
        f.textoProduto = textoP;
        f.textoArmazem = textoA;
        f.lePMC = !m_ActExi;
        f.opLote = 6;
        return FechaAcumulado(lin, sqlProduto(s, lin.Produto), sqlArmazem(s, lin.Produto, lin.ArmazemID), f);
    });
}
