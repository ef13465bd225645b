// Batches and editions: quantities in, out and returned per batch and per warehouse, the
// close flag, and the movement records that let a line's batch movement be undone.

#include "clsMoveStock.h"
#include "clsMoveStockSql.h"

#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "config/ConfigBase.h"
#include "config/Tarvo2004Rotinas.h"
#include "documents/Cls2004Numeracao.h"
#include "platform/db/Connection.h"

#include <QDate>

#include <cmath>

using namespace StockSql;

namespace {

const char *const ColunasLote[] = {"QtOutLote", "QtInLote", "QtDevLote"};

QString guardaLote()
{
    return QStringLiteral(" AND ") + R4(QStringLiteral("QtInLote - QtOutLote - QtDevLote")) +
        QStringLiteral(" >= 0 AND QtOutLote >= 0 AND QtInLote >= 0 AND QtDevLote >= 0");
}

} // namespace

bool clsMoveStock::FazMovimentoLote(qint32 OpLT)
{
    m_OpLotes = static_cast<qint16>(OpLT);
    return ProcessaMovimentoLote();
}

bool clsMoveStock::AnulaMovimentoLote(qint32 OpLT)
{
    m_OpLotes = static_cast<qint16>(OpLT);
    return LimpaMovLote();
}

bool clsMoveStock::ProcessaMovimentoLote()
{
    if (!InsereMovimentoLote())
        return false;
    switch (m_OpLotes) {
    case 1:
    case 6: return LancaSaidaLote(false);
    case 2: return LancaSaidaLote(true);
    case 4:
    case 7: return LancaEntradaLote(false);
    case 5:
    case 8: return LancaDevolucaoLote(false);
    case 9: return LancaTransferenciaLote(false);
    default:
        m_MsgErro = QStringLiteral("Operação Nº ") + QString::number(m_OpLotes) +
            QStringLiteral(" é desconhecida no processamento de lotes.");
        return true;
    }
}

bool clsMoveStock::LimpaMovLote()
{
    if (!ApagaMovimentoLote())
        return false;
    switch (std::abs(m_OpLotes)) {
    case 1:
    case 6: return LancaSaidaLote(true);
    case 2: return LancaSaidaLote(false);
    case 4:
    case 7: return LancaEntradaLote(true);
    case 5:
    case 8: return LancaDevolucaoLote(true);
    case 9: return LancaTransferenciaLote(true);
    default:
        m_MsgErro = QStringLiteral("Operação Nº ") + QString::number(m_OpLotes) +
            QStringLiteral(" é desconhecida no processamento de lotes.");
        return true;
    }
}

bool clsMoveStock::InsereMovimentoLote()
{
    return ComErroStock(*this, 4092, [this] {
        const QString dataServidor = Motor(*m_AdoST).ServerDateText();
        const auto insere = [&](qint32 armazem, qint32 op) {
            return m_AdoST->Execute(
                QStringLiteral(
                    "INSERT INTO MovimentoLote ( IdLinhaDoc, IdLote, IdProduto, IdArmazem, QtMovLT, OpMovLT, "
                    "ControloData, Registo, Controlouser ) VALUES ( ") +
                Id(m_LinActual) + QStringLiteral(", ") + Id(m_LoteID) + QStringLiteral(", ") + Id(m_Produto) +
                QStringLiteral(", ") + Id(armazem) + QStringLiteral(", ") + Num(m_qt) + QStringLiteral(", ") + Id(op) +
                QStringLiteral(", ") + dataServidor + QStringLiteral(", ") + dataServidor + QStringLiteral(", ") +
                Utilizador() + QStringLiteral(" )"));
        };
        int n = 0;
        qint32 armazem = m_ArmazemID;
        if (std::abs(m_OpLotes) == 9) {
            n += insere(m_ArmazemID, -9);
            armazem = m_Entidade;
        }
        n += insere(armazem, std::abs(m_OpLotes));
        if (n < 1) {
            m_MsgErro = QStringLiteral("Falha ao inserir movimento associado ao lote.");
            return false;
        }
        return true;
    });
}

bool clsMoveStock::ApagaMovimentoLote()
{
    return ComErroStock(*this, 4091, [this] {
        if (m_AdoST->Execute(QStringLiteral("DELETE FROM MovimentoLote WHERE IdLinhaDoc = ") + Id(m_LinActual)) < 1) {
            m_MsgErro = QStringLiteral("Movimento associado ao lote não detectado.");
            return false;
        }
        return true;
    });
}

bool clsMoveStock::LancaSaidaLote(bool Inverte)
{
    return LancaQuantidadeLote(Inverte, 0, 6001);
}

bool clsMoveStock::LancaEntradaLote(bool Inverte)
{
    return LancaQuantidadeLote(Inverte, 1, 6002);
}

bool clsMoveStock::LancaDevolucaoLote(bool Inverte)
{
    return LancaQuantidadeLote(Inverte, 2, 6003);
}

// One column of the batch (0 out, 1 in, 2 returned) in total and in the line's warehouse.
bool clsMoveStock::LancaQuantidadeLote(bool Inverte, int coluna, qint16 numeroErro)
{
    return ComErroStock(*this, numeroErro, [&] {
        if (!GaranteArmazemLote())
            return false;
        const QString c = QString::fromLatin1(ColunasLote[coluna]);
        const QString q = Num(Inverte ? -m_qt : m_qt);
        QString sets = c + QStringLiteral(" = ") + c + QStringLiteral(" + ") + q;
        if (coluna == 1)
            sets += QStringLiteral(", IdEntidade = ") + Id(m_Entidade) + QStringLiteral(", TipoEntLote = ") +
                Id(m_TipoEntidade);
        const int n =
            m_AdoST->Execute(QStringLiteral("UPDATE ProdutoLote SET ") + sets + QStringLiteral(" WHERE IdLote = ") +
                             Id(m_LoteID) + QStringLiteral(" AND IdProduto = ") + Id(m_Produto));
        if (coluna == 0 ? n < 1 : n != 1) {
            m_MsgErro =
                QStringLiteral("Linha Nº") + QString::number(m_Linha) + QStringLiteral(": Lote/edição não encontrado.");
            return false;
        }
        if (!ActualizaFechoLote())
            return false;
        if (m_AdoST->Execute(QStringLiteral("UPDATE ArmazemLote SET ") + c + QStringLiteral(" = ") + c +
                             QStringLiteral(" + ") + q + QStringLiteral(" WHERE IdLote = ") + Id(m_LoteID) +
                             QStringLiteral(" AND IdProduto = ") + Id(m_Produto) + QStringLiteral(" AND IdArmazem = ") +
                             Id(m_ArmazemID)) == 1)
            return VerificaArmazemLote();
        m_MsgErro = QStringLiteral("Linha Nº") + QString::number(m_Linha) +
            QStringLiteral(": Lote/edição/Armazem não encontrado.");
        return true;
    });
}

bool clsMoveStock::LancaTransferenciaLote(bool Inverte)
{
    const qint32 armazem = m_ArmazemID;
    const bool r = ComErroStock(*this, 6007, [&] {
        if (!GaranteArmazemLote())
            return false;
        const QString q = Num(Inverte ? -m_qt : m_qt);
        const auto move = [&](const char *c) {
            const QString col = QString::fromLatin1(c);
            return m_AdoST->Execute(QStringLiteral("UPDATE ArmazemLote SET ") + col + QStringLiteral(" = ") + col +
                                    QStringLiteral(" + ") + q + QStringLiteral(" WHERE IdLote = ") + Id(m_LoteID) +
                                    QStringLiteral(" AND IdProduto = ") + Id(m_Produto) +
                                    QStringLiteral(" AND IdArmazem = ") + Id(m_ArmazemID));
        };
        const QString naoEncontrado = QStringLiteral("Linha Nº") + QString::number(m_Linha) +
            QStringLiteral(": Lote/edição/Armazem não encontrado.");
        if (move("QtOutLote") != 1) {
            m_MsgErro = naoEncontrado;
            return false;
        }
        if (!VerificaArmazemLote())
            return false;
        m_ArmazemID = m_Entidade;
        if (!GaranteArmazemLote())
            return false;
        if (move("QtInLote") == 1)
            return VerificaArmazemLote();
        m_MsgErro = naoEncontrado;
        return true;
    });
    m_ArmazemID = armazem;
    return r;
}

bool clsMoveStock::ActualizaFechoLote()
{
    return ComErroStock(*this, 6004, [this] {
        QString sql = ConfigGlobal().LotesClose()
            ? QStringLiteral("UPDATE ProdutoLote SET CloseLote = CASE WHEN ( QtInLote > 0 AND ") +
                R4(QStringLiteral("QtInLote - QtOutLote - QtDevLote")) + QStringLiteral(" = 0 ) THEN 1 ELSE 0 END")
            : QStringLiteral("UPDATE ProdutoLote SET CloseLote = 0");
        sql += QStringLiteral(" WHERE IdLote = ") + Id(m_LoteID) + QStringLiteral(" AND IdProduto = ") + Id(m_Produto);
        if (!(ExistenciaNegativa() || m_SemControlo))
            sql += guardaLote();
        if (m_AdoST->Execute(sql) != 1) {
            m_MsgErro = QStringLiteral("Falha ao processar Lote do Produto: ") + m_RefProduto;
            return false;
        }
        return true;
    });
}

bool clsMoveStock::VerificaArmazemLote()
{
    return ComErroStock(*this, 6006, [this] {
        QString sql = QStringLiteral("UPDATE ArmazemLote SET ControloData = ") + Motor(*m_AdoST).ServerDateText() +
            QStringLiteral(" WHERE IdLote = ") + Id(m_LoteID) + QStringLiteral(" AND IdProduto = ") + Id(m_Produto) +
            QStringLiteral(" AND IdArmazem = ") + Id(m_ArmazemID);
        if (!(ExistenciaNegativa() || m_SemControlo))
            sql += guardaLote();
        if (m_AdoST->Execute(sql) != 1) {
            m_MsgErro = QStringLiteral("Falha ao processar Lote do Produto [") + m_RefProduto +
                QStringLiteral("] no armazem Indicado");
            return false;
        }
        return true;
    });
}

bool clsMoveStock::GaranteArmazemLote()
{
    return ComErroStock(*this, 6005, [this] {
        if (m_ArmazemID <= 0 && m_OpLotes <= 0) {
            m_FazMovArmazem = false;
            return true;
        }
        m_FazMovArmazem = true;
        const QString chave = QStringLiteral(" WHERE IdLote = ") + Id(m_LoteID) + QStringLiteral(" AND IdProduto = ") +
            Id(m_Produto) + QStringLiteral(" AND IdArmazem = ") + Id(m_ArmazemID);
        if (m_AdoST->Execute(QStringLiteral("UPDATE ArmazemLote SET ControloUser = ControloUser") + chave) > 0)
            return true;
        const QString hoje = Hoje();
        m_AdoST->Execute(
            QStringLiteral("INSERT INTO ArmazemLote ( IdLote, Idproduto, IdArmazem, Registo, ControloData, "
                           "ControloUser ) VALUES ( ") +
            Id(m_LoteID) + QStringLiteral(", ") + Id(m_Produto) + QStringLiteral(", ") + Id(m_ArmazemID) +
            QStringLiteral(", ") + hoje + QStringLiteral(", ") + hoje + QStringLiteral(", ") +
            Texto(QStringLiteral("SYS")) + QStringLiteral(" )"));
        return true;
    });
}

bool clsMoveStock::ActualizarLotesDoc(qint32 IdDoc, const Cls2004Numeracao &myDoc, clsProcessa &, qint16 myRecolha,
                                      const QDate &myData, qint32, qint16 &mRowCount)
{
    try {
        m_Simular = false;
        LimparLinhasErro();
        Recordset rs = m_AdoST->Query(
            QStringLiteral("SELECT D.IdEntidade, M.IdProduto, M.QuantLinhaDoc, M.IdLote, M.NumLinhaDoc, M.IdLinhaDoc, "
                           "M.RefProduto FROM ") +
            TbDocumento + QStringLiteral(" AS D LEFT JOIN ") + TbLinhaDocumento +
            QStringLiteral(" AS M ON D.IdDocumento = M.IdDocumento LEFT JOIN ") + TbProduto +
            QStringLiteral(" AS P ON M.IdProduto = P.IdProduto WHERE D.IdDocumento = ") + Id(IdDoc) +
            QStringLiteral(" AND M.IdProduto > 0 AND P.PapelariaProduto = 1 ORDER BY M.NumLinhaDoc"));
        if (rs.IsEOF()) {
            AvancaBarra(mRowCount);
            return true;
        }
        AvancaBarra(static_cast<qint16>(mRowCount - rs.RecordCount()));
        m_OpLotes = myDoc.LotesIsolados();
        m_DATA = myData.toString(QStringLiteral("yyyy-MM-dd"));
        m_DocActual = IdDoc;
        setTipoEntidade(myRecolha);
        m_SemControlo = true;
        int falhas = 0;
        const auto id = [&rs](const char *c) {
            return RoundedInteger<qint32>(LeadingNumber(rs.Text(QString::fromLatin1(c))));
        };
        for (; !rs.IsEOF(); rs.MoveNext()) {
            m_Entidade = id("IdEntidade");
            m_TemArmazens = false;
            m_ArmazemID = 0;
            m_Produto = id("IdProduto");
            m_qt = TextoParaValor(rs.Text(QStringLiteral("QuantLinhaDoc"))).toDouble();
            m_LoteID = id("IdLote");
            m_Linha = static_cast<qint16>(id("NumLinhaDoc"));
            m_LinActual = id("IdLinhaDoc");
            m_RefProduto = rs.Text(QStringLiteral("RefProduto")).trimmed();
            m_ControloCompra = m_ControloMargem = m_ControloPVP = m_ControloStockMinimo = 0;
            m_GereStock = false;
            m_ExistenciaNegativa = true;
            if (m_DataEntrega.size() < 8)
                m_DataEntrega = m_DATA;
            const bool r = ProcessaMovimentoLote();
            LoadValoresErros(m_Linha, m_LinActual, r ? 0 : 1);
            if (!r)
                ++falhas;
            AvancaBarra(1);
        }
        return falhas == 0;
    } catch (const RuntimeError &e) {
        m_MsgErro = QStringLiteral("FALHA AO ACTUALIZAR LOTES!") + QStringLiteral("\r\n(") + e.Description() + u')';
        if (const auto *db = dynamic_cast<const DbError *>(&e); db != nullptr && db->IsConnectionLost())
            throw;
        return false;
    }
}
