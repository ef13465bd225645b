#include "ClsProdItens.h"

#include "ClsProdItensEventos.h"
#include "EstadosTrabalho.h"
#include "MovimentoProducao.h"

#include "base/ComErro.h"
#include "base/MV2004RotinasBase.h"
#include "base/clsControloLog.h"
#include "platform/db/Connection.h"
#include "platform/system/RuntimeError.h"

#include <QLoggingCategory>

namespace {

// The engine's failures, beside the database's own ("vorta.db"): which operation ended on
// which error, for whoever reads the terminal's log after the operator saw the text.
Q_LOGGING_CATEGORY(lcMotor, "vorta.engine", QtWarningMsg)

} // namespace

ClsProdItens::ClsProdItens(Connection &AdoCn, const ContextoTrabalho &contexto, const Copias &copias,
                           const Opcoes &opcoes)
    : m_adoCn(&AdoCn)
    , m_contexto(contexto)
    , m_tabelaProduto(copias.TabelaProduto)
    , m_tabelaPecas(copias.TabelaPecas)
    , m_opcoes(opcoes)
{
}
ClsProdItens::~ClsProdItens() = default;

ClsProdItensEventos &ClsProdItens::eventos()
{
    static ClsProdItensEventos nenhum;
    return m_eventos ? *m_eventos : nenhum;
}

Connection &ClsProdItens::db()
{
    if (!m_adoCn->IsOpen())
        throw RuntimeError(RuntimeError::InvalidProcedureCall,
                           QStringLiteral("Ligação à base de dados não estabelecida."));
    return *m_adoCn;
}

int ClsProdItens::executar(const QString &sql, const QVariantList &valores)
{
    return db().Execute(sql, valores);
}

int ClsProdItens::actualizarComCopia(const QString &tabela, const QString &copia, const QString &resto,
                                     const QVariantList &valores)
{
    return ActualizarComCopia(db(), tabela, copia, resto, valores);
}

int ClsProdItens::ActualizarComCopia(Connection &db, const QString &tabela, const QString &copia, const QString &resto,
                                     const QVariantList &valores)
{
    // The copy's name comes from the terminal's configuration, but it still becomes part of
    // a statement: only a plain name may, or SQL Server's name of a connection's scratch
    // table ("#" and a plain name).
    const QString simples = copia.startsWith(u'#') ? copia.mid(1) : copia;
    if (!copia.isEmpty() && !Connection::IsPlainIdentifier(simples))
        throw RuntimeError(RuntimeError::InvalidProcedureCall, QStringLiteral("Nome de tabela inválido: ") + copia);
    // The statement is made for each table, never by replacing a name inside its text.
    const QString update = QStringLiteral("UPDATE ");
    const QString set = QStringLiteral(" SET ");
    const int linhas = db.Execute(update + tabela + set + resto, valores);
    if (!copia.isEmpty())
        db.Execute(update + copia + set + resto, valores);
    return linhas;
}

qint64 ClsProdItens::contar(const QString &sql, const QVariantList &valores)
{
    return db().Scalar(sql, valores).toLongLong();
}

bool ClsProdItens::recusa(const QString &texto)
{
    m_mensagem = texto;
    return false;
}

bool ClsProdItens::erro(const char *rotulo, const std::exception &e)
{
    m_mensagem = QStringLiteral("(ER)") + QString::fromUtf8(rotulo) + QLatin1Char(':') + DescricaoErro(e);
    qCWarning(lcMotor).noquote() << m_mensagem;
    // Every catch of the engine ends here: a lost connection goes on to the caller.
    PassaLigacaoPerdida(e);
    return false;
}

void ClsProdItens::objMov_OnExecute(const QString &texto)
{
    eventos().OnMensagem(texto);
}

void ClsProdItens::objMov_OnExecuteDetail(const QString &texto)
{
    eventos().OnMensagem(texto);
}

void ClsProdItens::objMov_OnMessagem(const QString &texto)
{
    eventos().OnMensagem(texto);
}

// --- Order changes ---------------------------------------------------------------------

bool ClsProdItens::AlterarPrioEncomenda(qint32 idDoc, qint32 idPrio)
{
    try {
        int linhas =
            executar(QStringLiteral("UPDATE WorkPeca SET IdPrio = ? WHERE Directa = 1 AND IdDoc = ?"), {idPrio, idDoc});
        linhas +=
            executar(QStringLiteral("UPDATE OrdemProducao SET IdWPrio = ? WHERE TipoDestOrdem = 2 AND IdEntidade = ?"),
                     {idPrio, idDoc});
        if (linhas < 1)
            return recusa(QStringLiteral("Encomenda a actualizar não existe"));
        return true;
    } catch (const std::exception &e) {
        return erro("ALTERAR PRIO", e);
    }
}

bool ClsProdItens::AlterarDataEncomenda(qint32 idDoc, const QDate &data)
{
    try {
        const int linhas = executar(QStringLiteral("UPDATE Documento SET DataCarga = ? WHERE IdDocumento = ?"),
                                    {data.toString(QStringLiteral("yyyy-MM-dd")), idDoc});
        if (linhas < 1)
            return recusa(QStringLiteral("Encomenda a actualizar não existe"));
        return true;
    } catch (const std::exception &e) {
        // The date change reports under the priority change's label.
        return erro("ALTERAR PRIO", e);
    }
}

bool ClsProdItens::RegistarLogAlteracao(qint32 idDoc, qint16 tipo)
{
    try {
        clsControloLog log(db(), m_contexto);
        const QString texto = QStringLiteral("MUDOU ") +
            (tipo == 0       ? QStringLiteral("PRIORIDADE")
                 : tipo == 2 ? QStringLiteral("ENTR+PRIO")
                             : QStringLiteral("ENTREGA"));
        const bool feito = log.LogDocFacturacao(10, idDoc, Currency(), texto);
        if (!feito)
            m_mensagem = log.Message();
        return feito;
    } catch (const std::exception &e) {
        return erro("LOG ", e);
    }
}
