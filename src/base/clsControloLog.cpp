/*
 * Writes audit rows to InfoBase on a borrowed connection. Each public Log method fixes LocalST and
 * hands its values to inserirRegisto. inserirRegisto first makes sure the table exists
 * (criarTabela), then builds one INSERT. The server's date and time go into that INSERT as dialect
 * expressions, the numbers go in as literals, and the operator, description and observations are
 * bound to placeholders. Outcome and reason are kept in m_status and m_message. For a production
 * document, LogOrdemProducao then copies one row for each order with inserirOrdensDocumento.
 */
#include "clsControloLog.h"

#include "MV2004RotinasBase.h"

#include "Cls2004DadosEmpresa.h"
#include "IdentitySchema.h"
#include "SchemaCatalogue.h"
#include "cls2004MotorSQL.h"

#include "platform/db/Connection.h"
#include "platform/system/RuntimeError.h"

#include <limits>

namespace {

// Shared column list. The VALUES or SELECT appended to it must supply the nine columns in this
// order.
const QString InsertColumns = QStringLiteral(
    "INSERT INTO InfoBase (DataST, HoraST, UserST, LocalST, IdRefST, EstadoST, DescST, ValorST, ObsST) ");

} // namespace

clsControloLog::clsControloLog(Connection &AdoCn, const ContextoTrabalho &contexto)
    : m_adoCn(&AdoCn)
    , m_operador(contexto.Operador)
{
}

qint32 clsControloLog::VersionReference(int major, int minor, int revision)
{
    // For example, version 3.2.15 gives 30000 + 2000 + 15 = 32015. A minor of 10 or more, or a
    // revision of 1000 or more, would overlap the next digit.
    return qint32(major) * 10000 + qint32(minor) * 1000 + qint32(revision);
}

bool clsControloLog::criarTabela()
{
    // Probed before the insert rather than discovered by a failing one: a failed statement
    // would abort the caller's PostgreSQL transaction. The probe costs more than the insert,
    // so a table found is remembered for the connection; one created here is not, as the
    // caller may roll its creation back.
    const QString fact = QStringLiteral("table InfoBase");
    // True only when this call created the table. Both "already known" and "found by the probe"
    // answer false.
    if (m_adoCn->Knows(fact))
        return false;
    const cls2004MotorSQL d = cls2004MotorSQL::For(*m_adoCn);
    if (d.TableExists(*m_adoCn, QStringLiteral("InfoBase"))) {
        m_adoCn->Learn(fact);
        return false;
    }
    for (const QString &statement : InfoBaseTable().CreateStatements(d))
        m_adoCn->Execute(statement);
    return true;
}

bool clsControloLog::inserirRegisto(qint16 local, qint32 idRef, qint16 estado, const QString &descricao, Currency valor,
                                    const QString &obs)
{
    // Reset on every call, so Status and Message describe only the latest row. Message keeps its
    // old text when the row succeeds.
    m_status = true;
    if (!m_adoCn->IsOpen()) {
        m_status = false;
        m_message = QStringLiteral("Ligação à Base dados não estabelecida(001).");
        return false;
    }
    try {
        criarTabela();
        const cls2004MotorSQL d = cls2004MotorSQL::For(*m_adoCn);
        // The three ? placeholders bind, in order, UserST, DescST and ObsST. The numeric fields go
        // in as literals: %1 local, %2 idRef, %3 estado, %4 valor as text.
        const QString sql = InsertColumns + QStringLiteral("VALUES (") + d.ServerDateText() + QStringLiteral(", ") +
            d.ServerTimeText() +
            QStringLiteral(", ?, %1, %2, %3, ?, %4, ?)").arg(local).arg(idRef).arg(estado).arg(valor.ToString());
        const int rows =
            m_adoCn->Execute(sql, {TextoComoGravado(m_operador), TextoComoGravado(descricao), TextoComoGravado(obs)});
        // Any count other than one row is a failure, even though no exception was raised.
        if (rows != 1) {
            m_status = false;
            m_message = QStringLiteral("Falha ao inserir registo(002).");
        }
    } catch (const RuntimeError &e) {
        m_status = false;
        m_message = QStringLiteral("INFO(001):") + e.Description();
    }
    return m_status;
}

bool clsControloLog::inserirOrdensDocumento(qint32 idDocumento)
{
    try {
        // Called only after inserirRegisto has written its row on the same connection. That row
        // proved the connection open and the table present, so neither is checked again.
        const cls2004MotorSQL d = cls2004MotorSQL::For(*m_adoCn);
        // Nothing reads these rows; LocalST -2 and the order's own state are what the ERP's
        // other programs write for them.
        const QString sql = InsertColumns + QStringLiteral("SELECT ") + d.ServerDateText() + QStringLiteral(", ") +
            d.ServerTimeText() +
            QStringLiteral(", ?, -2, IdOrdem, EstadoOrdem, ?, 0, '' FROM OrdemProducao "
                           "WHERE TipodestOrdem = 2 AND IdEntidade = %1")
                .arg(idDocumento);
        // The operator and the fixed description are bound. Zero matching orders counts as
        // failure, with a message but no exception.
        const int rows = m_adoCn->Execute(sql, {TextoComoGravado(m_operador), QStringLiteral("ENVIAR PRODUÇÃO")});
        if (rows >= 1)
            return true;
        m_message = QStringLiteral("LOG:Não foram encontradas ordens para o documento");
    } catch (const RuntimeError &e) {
        m_message = QStringLiteral("(ER) LOG DOC PROD:") + e.Description();
    }
    return false;
}

bool clsControloLog::LogDocFacturacao(qint16 novoEstado, qint32 idDocumento, Currency valor, const QString &descricao)
{
    return inserirRegisto(1, idDocumento, novoEstado, descricao, valor, {});
}

bool clsControloLog::LogDocCCorrente(qint16 novoEstado, qint32 idDocumento, Currency valor, const QString &descricao)
{
    return inserirRegisto(2, idDocumento, novoEstado, descricao, valor, {});
}

bool clsControloLog::LogCliente(qint16 operacao, qint32 idCliente, Currency valor, const QString &notas,
                                const QString &obs)
{
    return inserirRegisto(4, idCliente, operacao, notas, valor, obs);
}

bool clsControloLog::LogFornecedor(qint16 operacao, qint32 idFornecedor, Currency valor, const QString &notas,
                                   const QString &obs)
{
    return inserirRegisto(5, idFornecedor, operacao, notas, valor, obs);
}

bool clsControloLog::LogTipoDocumento(qint16 operacao, qint32 idTipoDocumento, Currency valor, const QString &notas,
                                      const QString &obs)
{
    return inserirRegisto(3, idTipoDocumento, operacao, notas, valor, obs);
}

bool clsControloLog::LogProduto(qint16 operacao, qint32 idProduto, Currency valor, const QString &notas,
                                const QString &obs)
{
    return inserirRegisto(6, idProduto, operacao, notas, valor, obs);
}

bool clsControloLog::LogEspecial(qint32 operacao, const QString &notas, const QString &obs)
{
    // Checked before the narrowing cast, so an out-of-range operation throws instead of wrapping
    // into another 16-bit value.
    if (operacao < std::numeric_limits<qint16>::min() || operacao > std::numeric_limits<qint16>::max())
        throw RuntimeError::overflow();
    const ProgramVersion v = ProgramVersion::Current();
    return inserirRegisto(7, VersionReference(v.major, v.minor, v.revision), static_cast<qint16>(operacao), notas,
                          Currency(), obs);
}

bool clsControloLog::LogBancario(qint32 idRegisto, Currency valor, const QString &notas, const QString &obs)
{
    return inserirRegisto(8, idRegisto, 0, notas, valor, obs);
}

bool clsControloLog::LogFTecnica(qint16 operacao, qint32 idFTecnica, Currency valor, const QString &notas,
                                 const QString &obs)
{
    return inserirRegisto(9, idFTecnica, operacao, notas, valor, obs);
}

bool clsControloLog::LogOrdemProducao(qint16 operacao, qint32 idOrdem, Currency valor, const QString &notas,
                                      const QString &obs)
{
    if (!inserirRegisto(10, idOrdem, operacao, notas, valor, obs))
        return false;
    // Only operation -2 goes on to the order rows, and it only reaches this point once the
    // document's own row has succeeded.
    if (operacao != -2)
        return true;
    return inserirOrdensDocumento(idOrdem);
}
