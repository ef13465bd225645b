// Material issued to production and goods received from it: the lines of a production
// document (entity kind 4) that the stock-side dispatcher hands over for movement kinds 5
// and 2, and their undo.

#include "clsMoveStockProducao.h"
#include "stock/AcumuladosAdiados.h"
#include "stock/clsMoveStockSql.h"

#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

using namespace StockSql;

namespace {

QString mais(const char *coluna, const QString &valor, const char *sinal = " + ")
{
    const QString c = QString::fromLatin1(coluna);
    return QStringLiteral(", ") + c + QStringLiteral(" = ") + c + QString::fromLatin1(sinal) + valor;
}

QString menos(const char *coluna, const QString &valor, const char *sinal = " - ")
{
    return mais(coluna, valor, sinal);
}

QString igual(const char *coluna, const QString &valor)
{
    return QStringLiteral(", ") + QString::fromLatin1(coluna) + QStringLiteral(" = ") + valor;
}

QString emProduto(const QString &set, qint32 produto)
{
    return QStringLiteral(" UPDATE ") + TbProduto + QStringLiteral(" ") + set + QStringLiteral(" WHERE IdProduto = ") +
        Id(produto);
}

QString emArmazem(const QString &set, qint32 produto, qint32 armazem)
{
    return QStringLiteral(" UPDATE ") + TbArmProd + QStringLiteral(" ") + set + QStringLiteral(" WHERE IdProduto = ") +
        Id(produto) + QStringLiteral(" AND IdArmazem = ") + Id(armazem);
}

} // namespace

bool clsMoveStockProducao::LancaSaidaProducao(LinhaStock &lin)
{
    return ComErroProducao(QStringLiteral("Falha ao registar saída para produção"), 6100, [&] {
        Connection &db = *m_AdoST;
        const QString q = Num(lin.qt), v = Num(lin.ValorLiq), p = Num(lin.Preco), d = Texto(m_DATA);
        const bool moveQt = m_ActQt && !lin.ProcStock;
        QString sp = QStringLiteral(" SET ExportProduto = 0, DtUltOutProduto = ") + d;
        QString sa = QStringLiteral(" SET DtUltOutProduto = ") + d;
        if (moveQt) {
            const QString parte =
                mais("AcQtOutProduto", q) + menos("QtStockProduto", q, "  -  ") + mais("QtAcOutProdProduto", q);
            sp += parte;
            sa += parte;
        }
        if (m_ActValor) {
            const QString parte =
                mais("ValAcOutProduto", v) + igual("PUOutProduto", p) + mais("ValAcOutProdProduto", v);
            sp += parte + QStringLiteral(", ValAcCVProduto = ValAcCVProduto + ( ") + q +
                QStringLiteral(" * PMCProduto ) ");
            sa += parte;
        }
        QString sqlP = emProduto(sp, lin.Produto), sqlA = emArmazem(sa, lin.Produto, lin.ArmazemID);
        if (!lin.ExistenciaNegativa()) {
            // The sufficiency test and the update are one statement.
            const QString guarda = QStringLiteral(" AND ") +
                R4(QStringLiteral("QtStockProduto - QtResProduto - QtExtProduto")) + QStringLiteral(" >= ") + q;
            (lin.TemArmazens ? sqlA : sqlP) += guarda;
        }
        if (AcumuladosAdiados *adiados = AcumuladosAdiados::Activa(db)) {
            // The re-order test reads the figures that the statements before it leave: where
            // they wait for the end of the registration, it runs there, in its place among them.
            adiados->Depois(lin.Produto, [copia = lin, contexto = m_Contexto, qt = m_ActQt](Connection &c) mutable {
                clsMoveStockProducao teste;
                teste.setAdoST(&c);
                teste.setContexto(contexto);
                teste.setActQt(qt);
                teste.VerificaStockMinimo(copia);
            });
        } else {
            VerificaStockMinimo(lin);
        }
        const QString insuficiente = QStringLiteral("Quantidade em armazem do produto [") + lin.RefProduto +
            QStringLiteral("] não é suficiente.");
        const QString armazem = QStringLiteral("[PRODUTO/ARMAZEM] - ") + insuficiente;
        if (AcumuladosAdiados::Executa(db, lin.Produto, 0, sqlP, {}, AcumuladosAdiados::Esperado::PeloMenosUm,
                                       insuficiente) < 1) {
            m_MsgErro = insuficiente;
            return false;
        }
        // The movement's cost of sales is the average cost the product statement multiplied
        // by, the one before this posting's recomputation.
        LePMCVenda(lin);
        if (m_ActValor)
            RecalculaPMC(lin);
        bool r = RegistaMovimento(lin);
        if (lin.FazMovArmazem && r &&
            AcumuladosAdiados::Executa(db, lin.Produto, lin.ArmazemID, sqlA, {}, AcumuladosAdiados::Esperado::Um,
                                       armazem) != 1) {
            m_MsgErro = armazem;
            r = false;
        }
        if (moveQt && r) {
            bool entrou = false;
            r = RegistarEntradaProducao(lin, entrou);
            if (r)
                r = RegistaFaseEntrada(lin);
        }
        return r;
    });
}

bool clsMoveStockProducao::LancaEntradaProducao(LinhaStock &lin)
{
    return ComErroProducao(QStringLiteral("falha ao registar entradas da produção"), 6101, [&] {
        Connection &db = *m_AdoST;
        const QString q = Num(lin.qt), v = Num(lin.ValorLiq), p = Num(lin.Preco), d = Texto(m_DATA);
        const bool moveQt = m_ActQt && !lin.ProcStock;
        QString sp = QStringLiteral(" SET ExportProduto = 0, DtUltInProduto = ") + d;
        QString sa = QStringLiteral(" SET DtUltInProduto = ") + d;
        if (moveQt) {
            sp += mais("AcQtInProduto", q) + mais("QtStockProduto", q, "  +  ") + mais("QtAcCompPMC", q, "  +  ") +
                mais("QtAcInProdProduto", q);
            sa += mais("AcQtInProduto", q) + mais("QtStockProduto", q, "  +  ") + mais("QtAcInProdProduto", q);
        }
        if (m_ActValor) {
            sp += mais("ValAcInProduto", v) + igual("PUInProduto", p) + igual("PUCProduto", p) +
                mais("ValAcCompPMC", v) + mais("ValAcInProdProduto", v);
            sa += mais("ValAcInProduto", v) + igual("PUInProduto", p) + igual("PUCProduto", p) +
                mais("ValAcInProdProduto", v);
        }
        const QString falha = QStringLiteral("Falha na actualização da ficha do produto [") + lin.RefProduto + u']';
        const QString armazem = QStringLiteral("[PRODUTO/ARMAZEM] - ") + falha;
        if (AcumuladosAdiados::Executa(db, lin.Produto, 0, emProduto(sp, lin.Produto), {},
                                       AcumuladosAdiados::Esperado::PeloMenosUm, falha) < 1) {
            m_MsgErro = falha;
            return false;
        }
        if (m_ActValor)
            RecalculaPMC(lin);
        bool r = RegistaMovimento(lin);
        if (lin.FazMovArmazem && r &&
            AcumuladosAdiados::Executa(db, lin.Produto, lin.ArmazemID, emArmazem(sa, lin.Produto, lin.ArmazemID), {},
                                       AcumuladosAdiados::Esperado::Um, armazem) != 1) {
            m_MsgErro = armazem;
            r = false;
        }
        if (moveQt && r)
            r = RegistaFaseSaida(lin);
        return r;
    });
}

bool clsMoveStockProducao::AnulaSaidaProducao(LinhaStock &lin)
{
    return ComErroProducao(QStringLiteral("Falha ao registar produtos em produção"), 8010, [&] {
        Connection &db = *m_AdoST;
        const QString q = Num(lin.qt), v = Num(lin.ValorLiq);
        QString sp = QStringLiteral(" SET ExportProduto = 0, PUOutProduto = PUOutProduto + 0 ");
        QString sa = QStringLiteral(" SET PUOutProduto = PUOutProduto + 0 ");
        if (m_ActQt) {
            const QString parte =
                menos("AcQtOutProduto", q) + mais("QtStockProduto", q, "  +  ") + menos("QtAcOutProdProduto", q);
            sp += parte;
            sa += parte;
        }
        if (m_ActValor) {
            const QString parte = menos("ValAcOutProduto", v) + menos("ValAcOutProdProduto", v);
            sp += parte + menos("ValAcCVProduto", Num(lin.CustoVendaMov));
            sa += parte;
        }
        QString sqlP = emProduto(sp, lin.Produto), sqlA = emArmazem(sa, lin.Produto, lin.ArmazemID);
        if (!lin.ExistenciaNegativa() && lin.GereStock) {
            QString &alvo = lin.TemArmazens ? sqlA : sqlP;
            if (m_ActQt)
                alvo += QStringLiteral(" AND ") + R4(QStringLiteral("AcQtOutProduto")) + QStringLiteral(" >= ") + q;
            if (m_ActValor)
                alvo += QStringLiteral(" AND ") + R4(QStringLiteral("ValAcOutProduto")) + QStringLiteral(" >= ") + v;
        }
        const QString insuficiente =
            QStringLiteral("Quantidade/Valor do produto [") + lin.RefProduto + QStringLiteral("] não é suficiente.");
        if (db.Execute(sqlP) < 1) {
            m_MsgErro = insuficiente;
            return false;
        }
        if (m_ActValor)
            RecalculaPMC(lin);
        if (lin.FazMovArmazem && db.Execute(sqlA) != 1) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - ") + insuficiente;
            return false;
        }
        return m_ActQt ? AnulaFaseEntrada(lin) : true;
    });
}

bool clsMoveStockProducao::AnulaEntradaProducao(LinhaStock &lin)
{
    return ComErroProducao(QStringLiteral("Falha ao registar produtos em produção"), 8011, [&] {
        Connection &db = *m_AdoST;
        const QString q = Num(lin.qt), v = Num(lin.ValorLiq);
        QString sp = QStringLiteral(" SET ExportProduto = 0, PUInProduto = PUInProduto + 0 ");
        QString sa = QStringLiteral(" SET PUInProduto = PUInProduto + 0 ");
        QString gp, ga;
        const bool guarda = !lin.ExistenciaNegativa() && lin.GereStock;
        const auto minimo = [](const char *coluna, const QString &valor) -> QString {
            return QStringLiteral(" AND ") + R4(QString::fromLatin1(coluna)) + QStringLiteral(" >= ") + valor;
        };
        if (m_ActQt) {
            sp += menos("AcQtInProduto", q) + menos("QtStockProduto", q, "  -  ") + menos("QtAcCompPMC", q, "  -  ") +
                menos("QtAcInProdProduto", q);
            sa += menos("AcQtInProduto", q) + menos("QtStockProduto", q, "  -  ") + menos("QtAcInProdProduto", q);
            if (guarda) {
                gp += minimo("QtAcCompPMC", q) + minimo("AcQtInProduto", q);
                ga += minimo("AcQtInProduto", q);
            }
        }
        if (m_ActValor) {
            sp += menos("ValAcInProduto", v) + menos("ValAcCompPMC", v) + menos("ValAcInProdProduto", v);
            sa += menos("ValAcInProduto", v) + menos("ValAcInProdProduto", v);
            if (guarda) {
                gp += minimo("ValAcCompPMC", v) + minimo("ValAcInProduto", v);
                ga += minimo("ValAcInProduto", v);
            }
        }
        const QString insuficiente =
            QStringLiteral("Valor/Quantidade do produto [") + lin.RefProduto + QStringLiteral("] não é suficiente.");
        if (db.Execute(emProduto(sp, lin.Produto) + gp) < 1) {
            m_MsgErro = insuficiente;
            return false;
        }
        if (m_ActValor)
            RecalculaPMC(lin);
        if (lin.FazMovArmazem && db.Execute(emArmazem(sa, lin.Produto, lin.ArmazemID) + ga) != 1) {
            m_MsgErro = QStringLiteral("[PRODUTO/ARMAZEM] - ") + insuficiente;
            return false;
        }
        return m_ActQt ? AnulaFaseSaida(lin) : true;
    });
}
