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

bool clsMoveStock::FechaAcumulado(const QString &sqlProduto, const QString &sqlArmazem, const FechoAcumulado &f)
{
    const int n = m_AdoST->Execute(sqlProduto);
    if (f.produtoExacto ? n != 1 : n < 1) {
        m_MsgErro = f.textoProduto;
        return false;
    }
    if (m_ActValor) {
        if (f.lePMC)
            LePMCVenda();
        RecalculaPMC();
    }
    bool r = RegistaMovimento();
    if (m_FazMovArmazem && r) {
        const int a = m_AdoST->Execute(sqlArmazem);
        if (f.armazemExacto ? a != 1 : a < 1) {
            m_MsgErro = f.textoArmazem;
            r = false;
        }
    }
    if (r && f.depois)
        r = f.depois();
    if (!m_ProcStock && m_LoteID != 0 && m_ActQt && r)
        r = FazMovimentoLote(f.opLote);
    return r;
}

void clsMoveStock::LePMCVenda()
{
    // The Produto statement just run holds the row until the transaction ends, so the
    // average cost read now is the one it multiplied by the quantity.
    m_PMCVenda =
        TextoParaValor(Recordset::ToText(m_AdoST->Scalar(QStringLiteral("SELECT PMCProduto FROM ") + TbProduto +
                                                         QStringLiteral(" WHERE IdProduto = ") + Id(m_Produto))));
}

bool clsMoveStock::RetornoExterior()
{
    return ComErroStock(*this, 1002, [this] {
        const QString q = Num(m_qt);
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
            QStringLiteral("Não foi encontrado o produto ou Quantidade Inválida do produto [") + m_RefProduto + u']';
        if (m_AdoST->Execute(sqlProduto(s, m_Produto)) < 1) {
            m_MsgErro = texto;
            return false;
        }
        if (m_FazMovArmazem && m_AdoST->Execute(sqlArmazem(s, m_Produto, m_ArmazemID)) < 1) {
            m_MsgErro = QStringLiteral("PRODUTO/ARMAZEM - ") + texto;
            return false;
        }
        return true;
    });
}

bool clsMoveStock::EnvioExterior()
{
    return ComErroStock(*this, 1003, [this] {
        const QString q = Num(m_qt);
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
            QStringLiteral("Não foi encontrado o produto ou Quantidade Inválida do produto [") + m_RefProduto + u']';
        if (m_AdoST->Execute(sqlProduto(s, m_Produto)) < 1) {
            m_MsgErro = texto;
            return false;
        }
        if (m_FazMovArmazem && m_AdoST->Execute(sqlArmazem(s, m_Produto, m_ArmazemID)) < 1) {
            m_MsgErro = QStringLiteral("PRODUTO/ARMAZEM - ") + texto;
            return false;
        }
        return true;
    });
}

bool clsMoveStock::LancaEncomendaFornecedor()
{
    return ComErroStock(*this, 1004, [this] {
        if (m_ControloCompra != 0 && !VerificaCondicaoCompra())
            return false;
        const QString q = Num(m_qt);
        const QString d = Texto(m_DATA);
        Par s;
        s.p = QStringLiteral(" SET ExportProduto = 0") + Mais("AcQtEncForproduto", q) + igual("DtUltEncForProduto", d);
        s.a = QStringLiteral(" SET AcQtEncForproduto = AcQtEncForproduto + ") + q + igual("DtUltEncForProduto", d);
        if (m_AdoST->Execute(sqlProduto(s, m_Produto)) != 1) {
            m_MsgErro = QStringLiteral("Falha na actualização da ficha do produto [") + m_RefProduto + u']';
            return false;
        }
        if (!RegistaEncomendaFornecedor())
            return false;
        if (m_FazMovArmazem && m_AdoST->Execute(sqlArmazem(s, m_Produto, m_ArmazemID)) != 1) {
            m_MsgErro =
                QStringLiteral("[PRODUTO/ARMAZEM] - Falha na actualização da ficha do produto [") + m_RefProduto + u']';
            return false;
        }
        if (m_AdoST->Execute(QStringLiteral("INSERT INTO MovimentoEnc ( IdLinhaDoc, IdProduto, QtMovEnc, QtProcMovEnc, "
                                            "TipoMovEnc, IdEntidade ) ") +
                             QStringLiteral(" VALUES ( ") + Id(m_LinActual) + QStringLiteral(", ") + Id(m_Produto) +
                             QStringLiteral(", ") + q + QStringLiteral(", 0, 2, ") + Id(m_Entidade) +
                             QStringLiteral(" )")) != 1) {
            m_MsgErro = QStringLiteral("Falha ao inserir registo de encomenda do produto [") + m_RefProduto + u']';
            return false;
        }
        return true;
    });
}

bool clsMoveStock::LancaEncomendaCliente()
{
    return ComErroStock(*this, 1005, [this] { return LancaEncomendaComReserva(1); });
}

bool clsMoveStock::LancaEncomendaInterna()
{
    return ComErroStock(*this, 1006, [this] { return LancaEncomendaComReserva(0); });
}

// Customer (tipo 1) and internal (tipo 0) orders: the open quantity, and the reservation
// when the line reserves.
bool clsMoveStock::LancaEncomendaComReserva(qint16 tipo)
{
    if (m_TemArmazens && m_Reserva && m_ArmazemID < 1) {
        m_MsgErro = QStringLiteral("Para Efectuar RESERVAS é obrigatório indicar o Armazem. ") + QChar(13) +
            QStringLiteral("Situação Detectada na Linha Nº ") + QString::number(m_Linha) +
            QStringLiteral(" do Documento ");
        return false;
    }
    const QString q = Num(m_qt);
    const char *coluna = tipo == 1 ? "AcQtEncCliproduto" : "AcQtEncIntProduto";
    const QString data = tipo == 1 ? igual("DtUltEncCliProduto", Texto(m_DATA)) : QString();
    Par s;
    s.p = QStringLiteral(" SET ExportProduto = 0") + Mais(coluna, q) + data;
    s.a = QStringLiteral(" SET ") + Mais(coluna, q).mid(2) + data;
    bool r = true;
    if (m_Reserva) {
        s.p += Mais("QtResProduto", q);
        s.a += Mais("QtResProduto", q);
        r = RegistaReserva(m_qt, m_DataEntregaEnc, tipo);
    }
    if (tipo == 1 && ControloPrecoLigado() && r)
        r = VerificaPVPMinimo();
    if (!r)
        return false;
    if (m_AdoST->Execute(sqlProduto(s, m_Produto)) != 1) {
        m_MsgErro = QStringLiteral("Falha na actualização da ficha do produto [") + m_RefProduto + u']';
        return false;
    }
    if (m_FazMovArmazem && m_AdoST->Execute(sqlArmazem(s, m_Produto, m_ArmazemID)) != 1) {
        m_MsgErro =
            QStringLiteral("[PRODUTO/ARMAZEM] - Falha na actualização da ficha do produto [") + m_RefProduto + u']';
        return false;
    }
    if (m_AdoST->Execute(QStringLiteral("INSERT INTO MovimentoEnc ( IdLinhaDoc, IdProduto, QtMovEnc, QtProcMovEnc, "
                                        "TipoMovEnc, IdEntidade ) ") +
                         QStringLiteral(" VALUES ( ") + Id(m_LinActual) + QStringLiteral(", ") + Id(m_Produto) +
                         QStringLiteral(", ") + q + QStringLiteral(", 0, ") + Id(tipo) + QStringLiteral(", ") +
                         Id(m_Entidade) + QStringLiteral(" )")) != 1) {
        m_MsgErro = QStringLiteral("Falha ao inserir registo de encomenda do produto [") + m_RefProduto + u']';
        return false;
    }
    return true;
}

bool clsMoveStock::LancaDevolucaoFornecedor()
{
    return ComErroStock(*this, 1007, [this] {
        const QString q = Num(m_qt), v = Num(m_ValorLiq), d = Texto(m_DATA);
        const bool Q = m_ActQt && !m_ProcStock;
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
            if (m_ProcStock) {
                s.p += Mais("QtPorValProduto", q);
                if (!m_CreditoArmOFF && m_TemArmazens)
                    s.a += Mais("QtPorValProduto", q);
            }
        }
        if (Q && !ExistenciaNegativa()) {
            s.gp = QStringLiteral(" AND ") + R4(QStringLiteral("QtAcCompPMC + QtAcIniPMC")) + QStringLiteral(" >= ") +
                q + QStringLiteral(" AND ") + R4(QStringLiteral("QtStockProduto - QtExtProduto")) +
                QStringLiteral(" >= ") + q;
            s.ga = QStringLiteral(" AND ") + R4(QStringLiteral("QtStockProduto - QtExtProduto")) +
                QStringLiteral(" >= ") + q;
        }
        if (m_GereStock && m_ActValor)
            s.gp +=
                QStringLiteral(" AND ") + R4(QStringLiteral("ValAcCompPMC + ValAcIniPMC")) + QStringLiteral(" >= ") + v;
        VerificaStockMinimo();
        FechoAcumulado f;
        f.textoProduto = QStringLiteral("[P]:ACUMULADOS DE QUANTIDADE OU VALOR SÃO INFERIORES À DEVOLUÇÃO EM [") +
            m_RefProduto + u']';
        f.textoArmazem = QStringLiteral("[P/A]:NÃO EXISTE NO ARMAZEM A QT. A DEVOLVER [") + m_RefProduto + u']';
        f.opLote = 5;
        f.depois = [this] { return RegistaDevolucaoFornecedor(); };
        return FechaAcumulado(sqlProduto(s, m_Produto), sqlArmazem(s, m_Produto, m_ArmazemID), f);
    });
}

bool clsMoveStock::LancaDevolucaoCliente()
{
    return ComErroStock(*this, 1008, [this] {
        const QString q = Num(m_qt), v = Num(m_ValorLiq), d = Texto(m_DATA);
        const bool Q = m_ActQt && !m_ProcStock;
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
        if (Q && !ExistenciaNegativa())
            g += QStringLiteral(" AND ") + R4(QStringLiteral("AcQtVendProduto")) + QStringLiteral(" >= ") + q;
        if (m_GereStock && m_ActValor)
            g += QStringLiteral(" AND ") + R4(QStringLiteral("ValAcVendProduto")) + QStringLiteral(" >= ") + v;
        if (m_FazMovArmazem && !m_CreditoArmOFF)
            s.ga = g;
        else
            s.gp = g;
        FechoAcumulado f;
        f.textoProduto = QStringLiteral("Acumulados de Vendas inferiores aos da devolução de [") + m_RefProduto + u']';
        f.textoArmazem = QStringLiteral("[PRODUTO/ARMAZEM] - ") + f.textoProduto;
        f.lePMC = true;
        f.opLote = 2;
        return FechaAcumulado(sqlProduto(s, m_Produto), sqlArmazem(s, m_Produto, m_ArmazemID), f);
    });
}

bool clsMoveStock::LancaCompra()
{
    return ComErroStock(*this, 1009, [this] {
        if (m_ControloCompra != 0 && !VerificaCondicaoCompra())
            return false;
        const QString q = Num(m_qt), v = Num(m_ValorLiq), p = Num(m_Preco), d = Texto(m_DATA);
        Par s;
        s.p = QStringLiteral(" SET ExportProduto = 0") + igual("DtUltCompProduto", d);
        s.a = QStringLiteral(" SET DtUltCompProduto = ") + d;
        if (!m_ProcStock && m_ActQt) {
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
            if (m_ActQt || m_ProcStock) {
                s.p += igual("PUCProduto", p);
                s.a += igual("PUCProduto", p);
            }
            if (m_ProcStock) {
                s.p += Menos("QtPorValProduto", q);
                s.a += Menos("QtPorValProduto", q);
            }
        }
        if (!RegistaCompraFornecedor())
            return false;
        FechoAcumulado f;
        f.textoProduto = QStringLiteral("Falha na actualização da ficha do produto [") + m_RefProduto + u']';
        f.textoArmazem = QStringLiteral("[PRODUTO/ARMAZEM] - Falha na actualização da Ficha de armazem do Produto [") +
            m_RefProduto + u']';
        f.produtoExacto = true;
        f.armazemExacto = false;
        f.opLote = 4;
        return FechaAcumulado(sqlProduto(s, m_Produto), sqlArmazem(s, m_Produto, m_ArmazemID), f);
    });
}

bool clsMoveStock::LancaVenda()
{
    return ComErroStock(*this, 1010, [this] {
        const QString q = Num(m_qt), v = Num(m_ValorLiq), p = Num(m_Preco), d = Texto(m_DATA);
        const bool Q = m_ActQt && !m_ProcStock;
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
            if (m_ProcStock)
                c += Menos("QtPorFactProduto", q);
            s.p +=
                c + QStringLiteral(", ValAcCVProduto = ValAcCVProduto + ( ") + q + QStringLiteral(" * PMCProduto ) ");
            s.a += c;
        }
        if (Q && !ExistenciaNegativa()) {
            // On the warehouse row when it is updated, else on the product row: a line without
            // a warehouse in a company that keeps warehouses is guarded all the same.
            const QString g = guardaStock(m_ProcReserva ? 0.0 : ReservadoDaGuarda(), q);
            (m_FazMovArmazem ? s.ga : s.gp) = g;
        }
        VerificaStockMinimo();
        if (ControloPrecoLigado() && !VerificaPVPMinimo()) {
            m_MsgErro = QStringLiteral("Violação do PVP Minimo ou Margem mínima do Produto [") + m_RefProduto +
                QStringLiteral("] ");
            return false;
        }
        FechoAcumulado f;
        f.textoProduto =
            QStringLiteral("Quantidade em armazem do produto [") + m_RefProduto + QStringLiteral("] não é suficiente.");
        f.textoArmazem = QStringLiteral("[PRODUTO/ARMAZEM] - Existência no armazem deste Produto [") + m_RefProduto +
            QStringLiteral("] não é suficiente.");
        f.produtoExacto = true;
        f.lePMC = true;
        f.opLote = 1;
        return FechaAcumulado(sqlProduto(s, m_Produto), sqlArmazem(s, m_Produto, m_ArmazemID), f);
    });
}

bool clsMoveStock::LancaEntrada()
{
    return ComErroStock(*this, 1011, [this] {
        const QString q = Num(m_qt), v = Num(m_ValorLiq), p = Num(m_Preco), d = Texto(m_DATA);
        Par s;
        QString textoP, textoA;
        if (m_ActExi) {
            s = existenciaInicial(Mais, true, m_ActQt, m_ActValor, q, v, p, d);
            textosExistenciaInicial(m_RefProduto, textoP, textoA);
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
            textoP = QStringLiteral("Falha na actualização da ficha do produto [") + m_RefProduto + u']';
            textoA =
                QStringLiteral("[PRODUTO/ARMAZEM] - Falha na actualização da ficha do produto [") + m_RefProduto + u']';
        }
        FechoAcumulado f;
        f.textoProduto = textoP;
        f.textoArmazem = textoA;
        f.opLote = 7;
        return FechaAcumulado(sqlProduto(s, m_Produto), sqlArmazem(s, m_Produto, m_ArmazemID), f);
    });
}

bool clsMoveStock::LancaSaida()
{
    return ComErroStock(*this, 1013, [this] {
        const QString q = Num(m_qt), v = Num(m_ValorLiq), p = Num(m_Preco), d = Texto(m_DATA);
        Par s;
        QString textoP, textoA;
        if (m_ActExi) {
            s = existenciaInicial(Menos, false, m_ActQt, m_ActValor, q, v, p, d);
            textosExistenciaInicial(m_RefProduto, textoP, textoA);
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
            textoP = QStringLiteral("Quantidade em armazem do produto [") + m_RefProduto +
                QStringLiteral("] não é suficiente.");
            textoA = QStringLiteral("[PRODUTO/ARMAZEM] - ") + textoP;
        }
        if (!ExistenciaNegativa()) {
            const QString g = guardaStock(m_ProcReserva ? 0.0 : ReservadoDaGuarda(), q);
            (m_FazMovArmazem ? s.ga : s.gp) = g;
        }
        VerificaStockMinimo();
        FechoAcumulado f;
        f.textoProduto = textoP;
        f.textoArmazem = textoA;
        f.lePMC = !m_ActExi;
        f.opLote = 6;
        return FechaAcumulado(sqlProduto(s, m_Produto), sqlArmazem(s, m_Produto, m_ArmazemID), f);
    });
}
