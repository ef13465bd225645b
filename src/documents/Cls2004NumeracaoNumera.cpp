// Numbering: the type's counter, the processing counter, the per-entity counter, and the
// checks of a document against its type.

#include "Cls2004Numeracao.h"

#include "LeiturasRegisto.h"

#include "base/ComErro.h"
#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Savepoint.h"
#include "platform/system/Clock.h"
#include "platform/system/RuntimeError.h"

#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <exception>
#include <limits>

namespace {

const QChar CR(13);

// The next value of a counter read as text (NULL and "" count as 0), with room for
// `quantos` numbers from it.
qint32 seguinte(const QString &texto, qint32 quantos = 1)
{
    const qint32 actual = LeadingInteger<qint32>(texto);
    if (actual > std::numeric_limits<qint32>::max() - quantos)
        throw RuntimeError::overflow();
    return actual + 1;
}

// A date bound as the text its literal (DataSQL) holds: 'yyyy-MM-dd', the zero date for none.
QString dataGravada(const QDate &d)
{
    const QString literal = DataSQL(d);
    return literal.mid(1, literal.size() - 2);
}

// Runs a statement that may fail on purpose (a key a second terminal took first, an entity
// filter written by the ERP's administrators). Inside a transaction it runs under a
// savepoint, so that a failure leaves the caller's work usable on every engine (PostgreSQL
// aborts the whole transaction on any error). The error is passed on.
int executaProtegido(Connection &db, const QString &sql, const QVariantList &valores = {})
{
    Savepoint guarda(db, QStringLiteral("vorta_numera"));
    const int linhas = db.Execute(sql, valores);
    guarda.Release();
    return linhas;
}

// An INSERT that a second terminal may beat to the same key: the rows inserted, or -1 when
// the statement failed.
int insereProtegido(Connection &db, const QString &sql, const QVariantList &valores)
{
    try {
        return executaProtegido(db, sql, valores);
    } catch (const DbError &e) {
        if (e.IsConnectionLost())
            throw;
        return -1;
    }
}

// After a lost compare-and-set: a short pause, random and growing with each loss, so that
// a terminal the machine runs slower than its rival is not beaten at every try (without it a
// busy server let one terminal lose all its tries while the other kept numbering). None
// after the last try: the refusal follows at once.
void pausaAposCorridaPerdida(int tentativa)
{
    if (tentativa + 1 >= Cls2004Numeracao::TentativasNumeracao)
        return;
    const int limite = 1 << std::min(tentativa, 5);
    QThread::usleep(QRandomGenerator::global()->bounded(limite * 1000));
}

} // namespace

// --- The type's counter -------------------------------------------------------------------------

void Cls2004Numeracao::esqueceCarregados()
{
    // The counters are columns of the loaded row: a load kept from before would hand them on.
    if (LeiturasRegisto *leituras = LeiturasRegisto::Activa(*m_adoNum))
        leituras->EsqueceTipos();
}

bool Cls2004Numeracao::CarregaNovoNumero()
{
    return CarregaNovosNumeros(1);
}

bool Cls2004Numeracao::CarregaNovosNumeros(qint32 quantos)
{
    if (quantos < 1 || (quantos > 1 && m_NumeraEntidade)) {
        m_Erro = -2;
        m_NumeroGerado = 0;
        m_DescErro = QStringLiteral("FALHA AO GERAR NÚMERO SEQUÊNCIAL:Invalid procedure call or argument");
        return false;
    }
    const auto recusa = [this](const QString &texto) {
        m_Erro = 2;
        m_DescErro = texto;
        m_NumeroGerado = 0;
        return false;
    };
    try {
        Connection &db = *m_adoNum;
        esqueceCarregados();
        qint32 contador = m_IdTipoDoc;
        if (m_DocAssociado > 0) {
            if (m_AssinaSAFT)
                return recusa(QStringLiteral("Documento certificado não pode ter numeração associada."));
            if (!AssociadoNaoCertificado())
                return recusa(QStringLiteral("Documento de numeração associada não pode ser certificado."));
            contador = m_DocAssociado;
        }
        const QString chave = QStringLiteral(" WHERE IdTipoDoc = ?");

        // Inside the caller's transaction the counter row is claimed first: a second
        // terminal waits here until this one ends, so the compare-and-set below does not
        // lose. Outside one, the compare-and-set and its retry are enough.
        if (db.InTransaction())
            db.Execute(QStringLiteral("UPDATE TipoDocumento SET NumUltDoc = NumUltDoc") + chave, {contador});

        for (int tentativa = 0; tentativa < TentativasNumeracao; ++tentativa) {
            const Recordset rs = db.Query(QStringLiteral("SELECT NumUltDoc, DestTipoDoc ") + QStringLiteral(" FROM ") +
                                              TbTipoDocumento + chave,
                                          {contador});
            if (rs.IsEOF()) {
                m_Erro = 1;
                m_DescErro = QStringLiteral("TIPO DE Documento NÃO ENCONTRADO.") + CR +
                    QStringLiteral("(Numeração de Documentos, Ocorrência Nº 102 )");
                m_NumeroGerado = 0;
                return false;
            }
            const qint32 n = seguinte(rs.Text(QStringLiteral("NumUltDoc")), quantos);
            // A counter that was never set (NULL) counts as 0.
            const int linhas = db.Execute(QStringLiteral("UPDATE TipoDocumento SET NumUltDoc = ?") + chave +
                                              QStringLiteral(" and COALESCE(NumUltDoc, 0) = ?"),
                                          {n + quantos - 1, contador, n - 1});
            if (linhas != 1) {
                // another terminal moved it between the read and the write
                pausaAposCorridaPerdida(tentativa);
                continue;
            }
            m_TipoEntidade = LeadingInteger<qint16>(rs.Text(QStringLiteral("DestTipoDoc")));
            m_NumeroGerado = n;
            const bool resultado = m_NumeraEntidade ? GeraNumeroEntidade() : true;
            m_Erro = resultado ? 0 : 2;
            return resultado;
        }
        m_Erro = 3;
        m_DescErro = QStringLiteral("FALHA AO GERAR Nº SEQUÊNCIAL PARA Documento") + CR +
            QStringLiteral("(Numeração de Documentos, Ocorrência Nº 101 )");
        m_NumeroGerado = 0;
        return false;
    } catch (const std::exception &e) {
        PassaLigacaoPerdida(e);
        m_Erro = -2;
        m_NumeroGerado = 0;
        m_DescErro = QStringLiteral("FALHA AO GERAR NÚMERO SEQUÊNCIAL:") + DescricaoErro(e);
        return false;
    }
}

bool Cls2004Numeracao::CarregaNovoProcessamento()
{
    try {
        Connection &db = *m_adoNum;
        esqueceCarregados();
        const QString chave = QStringLiteral(" WHERE IdTipoDoc = ?");
        const QVariant tipo = m_IdTipoDoc;
        if (db.InTransaction())
            db.Execute(QStringLiteral("UPDATE ") + TbTipoDocumento +
                           QStringLiteral(" SET NumSeqProcDoc = NumSeqProcDoc") + chave,
                       {tipo});
        for (int tentativa = 0; tentativa < TentativasNumeracao; ++tentativa) {
            const Recordset rs =
                db.Query(QStringLiteral("SELECT NumSeqProcDoc FROM ") + TbTipoDocumento + chave, {tipo});
            if (rs.IsEOF()) {
                m_Erro = 1;
                m_DescErro = QStringLiteral("Tipo de Documento não existe.");
                m_ProcessamentoGerado = 0;
                return false;
            }
            const qint32 n = seguinte(rs.Text(QStringLiteral("NumSeqProcDoc")));
            const int linhas =
                db.Execute(QStringLiteral("UPDATE ") + TbTipoDocumento + QStringLiteral(" SET NumSeqProcDoc = ?") +
                               chave + QStringLiteral(" and COALESCE(NumSeqProcDoc, 0) = ?"),
                           {n, tipo, n - 1});
            if (linhas == 1) {
                m_Erro = 0;
                m_DescErro.clear();
                m_ProcessamentoGerado = n;
                return true;
            }
            pausaAposCorridaPerdida(tentativa);
        }
        m_Erro = 3;
        m_DescErro = QStringLiteral("FALHA AO GERAR Nº SEQUÊNCIAL PARA Documento") + CR +
            QStringLiteral("(Numeração de Documentos, Ocorrência Nº 101 )");
        m_ProcessamentoGerado = 0;
        return false;
    } catch (const std::exception &e) {
        PassaLigacaoPerdida(e);
        m_Erro = -2;
        m_ProcessamentoGerado = 0;
        m_DescErro = QStringLiteral("Não foi possível estabelecer a ligação.");
        return false;
    }
}

// --- Per-entity numbering -------------------------------------------------------------------

bool Cls2004Numeracao::GeraNumeroEntidade()
{
    try {
        Connection &db = *m_adoNum;
        const QString chave = QStringLiteral(" WHERE IdTipoDoc = ? AND IdEntidade = ? AND TipoEntidade = ?");
        const QVariantList valoresChave {m_IdTipoDoc, m_EntidadeID, m_TipoEntidade};
        bool insercaoRecusada = false;
        for (int tentativa = 0; tentativa < TentativasNumeracao; ++tentativa) {
            if (db.InTransaction())
                db.Execute(QStringLiteral("UPDATE NumeraDoc SET UltNumeroDoc = UltNumeroDoc") + chave, valoresChave);
            const Recordset rs = db.Query(
                QStringLiteral("SELECT UltNumeroDoc ") + QStringLiteral(" FROM NumeraDoc ") + chave, valoresChave);
            if (rs.IsEOF()) {
                if (!insercaoRecusada) {
                    const QString hoje = dataGravada(Clock::Today());
                    const QString operador = TextoComoGravado(m_Contexto.Operador);
                    const int linhas = insereProtegido(
                        db,
                        QStringLiteral("INSERT INTO NumeraDoc ( TipoEntidade, IdEntidade, IdTipoDoc, UltNumeroDoc, ") +
                            QStringLiteral(" Registo, ControloUser, ControloData )") +
                            QStringLiteral(" VALUES ( ?, ?, ?, 1, ?, ?, ? ) "),
                        {m_TipoEntidade, m_EntidadeID, m_IdTipoDoc, hoje,
                         operador.isNull() ? QStringLiteral("") : operador, hoje});
                    if (linhas == 1) {
                        m_NumeroGeradoEntidade = 1;
                        return true;
                    }
                    // The key was taken by a second terminal that started the series at the
                    // same time: read its row again and follow it.
                    insercaoRecusada = linhas < 0;
                    if (insercaoRecusada)
                        continue;
                }
                m_NumeroGeradoEntidade = -1;
                m_DescErro = QStringLiteral("FALHA AO REGISTAR NUMERAÇÃO PARA ESTA ENTIDADE") + CR +
                    QStringLiteral("(Numeração por Entidades Ocorrência Nº002 )");
                return false;
            }
            const qint32 u = seguinte(rs.Text(QStringLiteral("UltNumeroDoc"))) - 1;
            const int linhas = db.Execute(QStringLiteral("UPDATE NumeraDoc SET UltNumeroDoc = ?") + chave +
                                              QStringLiteral(" AND COALESCE(UltNumeroDoc, 0) = ?"),
                                          QVariantList {u + 1} + valoresChave + QVariantList {u});
            if (linhas == 1) {
                m_NumeroGeradoEntidade = u + 1;
                return true;
            }
            pausaAposCorridaPerdida(tentativa);
        }
        m_NumeroGeradoEntidade = -1;
        m_DescErro = QStringLiteral("FALHA AO ACTUALIZAR NUMERAÇÃO PARA ESTA ENTIDADE") + CR +
            QStringLiteral("(Numeração por Entidades Ocorrência Nº001)");
        return false;
    } catch (const std::exception &e) {
        PassaLigacaoPerdida(e);
        m_DescErro = QStringLiteral("FALHA AO OBTER Nº SEQ. PARA ESTA ENTIDADE") + CR +
            QStringLiteral("(Numeração por Entidades Ocorrência Nº003)");
        return false;
    }
}

bool Cls2004Numeracao::AssociadoNaoCertificado()
{
    return m_adoNum->Execute(QStringLiteral(" UPDATE TipoDocumento SET Registo = Registo ") +
                                 QStringLiteral(" WHERE IdTipoDoc = ? AND DestTipoDoc = 1 "),
                             {m_DocAssociado}) == 0;
}

// --- Checks of a document against its type -------------------------------------------------

bool Cls2004Numeracao::EntidadeValida(qint32 mEntidade)
{
    if (m_FiltroEntSQL.trimmed().isEmpty() || m_TodasEntidades)
        return true;
    try {
        QString tabela;
        switch (m_TipoEntidade) {
        case 0: tabela = TbEntidade; break;
        case 1: tabela = TbCliente; break;
        case 2: tabela = TbFornecedor; break;
        default: break;
        }
        // The filter is the type's own SQL, kept by the ERP's administrators: the one piece of
        // the statement that stays a text of its own.
        return executaProtegido(*m_adoNum,
                                QStringLiteral("UPDATE ") + tabela +
                                    QStringLiteral(" SET ActivaEntidade = ActivaEntidade") + QStringLiteral(" WHERE ") +
                                    RepoeApostrofos(m_FiltroEntSQL) + QStringLiteral(" AND IdEntidade = ?"),
                                {mEntidade}) > 0;
    } catch (const std::exception &e) {
        PassaLigacaoPerdida(e);
        MostraErro(QStringLiteral("ERRO NO SQL DE FILTRO DA ENTIDADE"), 0);
        return false;
    }
}

bool Cls2004Numeracao::ValidarDataDocumento(const QDate &DataEmissao, const bool &DocDeAdiantamento)
{
    if (DocDeAdiantamento || m_ControloData == 0)
        return true;
    QString coluna;
    switch (m_ControloData) {
    case 1: coluna = QStringLiteral("NaoFacturar"); break;
    case 2: coluna = QStringLiteral("NaoStocks"); break;
    case 3: coluna = QStringLiteral("NaoCCorrente"); break;
    default: coluna = QStringLiteral("NaoTesouraria"); break;
    }
    const QString data = dataGravada(DataEmissao);
    const int linhas =
        m_adoNum->Execute(QStringLiteral("UPDATE ") + TbPeriodo + QStringLiteral(" SET Registo = Registo ") +
                              QStringLiteral(" WHERE ( ActivoPeriodo = 0 OR AbertoPeriodo = 0 OR ") +
                              QStringLiteral(" ( AbertoPeriodo = 1 AND ") + coluna + QStringLiteral(" = 1  ) ) ") +
                              QStringLiteral(" AND DtIniPeriodo <= ? AND DtFimPeriodo >= ?"),
                          {data, data});
    if (linhas > 0) {
        m_DescErro = QStringLiteral("Data pertence a um período encerrado ou inactivo.!");
        return false;
    }
    return true;
}

bool Cls2004Numeracao::ValidarNumeracao(qint32 Numero, const QDate &DataEmissao)
{
    const bool r = ValidarDataDocumento(DataEmissao, false);
    if (!m_NumeracaoSeq || !r)
        return r;
    const QString data = dataGravada(DataEmissao);
    QString sql;
    if (m_TipoDocumento == 0) {
        sql = QStringLiteral("UPDATE ") + TbDocumento + QStringLiteral(" SET Registo = Registo ") +
            QStringLiteral(" WHERE IdTipoDoc = ? AND Facturado <> 2 ") + QStringLiteral(" AND ( ") +
            QStringLiteral(" ( NumDocumento < ? AND DataEmiDocumento > ? ) ") +
            QStringLiteral(" OR ( NumDocumento > ? AND DataEmiDocumento < ? ) ") + QStringLiteral(" ) ");
    } else {
        sql = QStringLiteral("UPDATE ") + TbCCorrente + QStringLiteral(" SET Registo = Registo ") +
            QStringLiteral(" WHERE IdTipoDocCC = ? AND SituacaoCC <> -2 ") + QStringLiteral(" AND ") +
            QStringLiteral(" ( ") + QStringLiteral(" ( NumDocCC < ? AND DatEmiDocCC > ? ) ") + QStringLiteral(" OR ") +
            QStringLiteral(" ( NumDocCC > ? AND DatEmiDocCC < ? ) ") + QStringLiteral(")");
    }
    if (m_adoNum->Execute(sql, {m_IdTipoDoc, Numero, data, Numero, data}) == 0)
        return true;
    m_DescErro = QStringLiteral("Sequência de numeração/Data de emissão é inválida.");
    return false;
}

bool Cls2004Numeracao::PodeImprimir(qint32 EntID)
{
    if (m_TipoImpressao == 0)
        return true;
    try {
        const bool listadas = m_TipoImpressao == 1;
        const int linhas = executaProtegido(*m_adoNum,
                                            QStringLiteral("UPDATE EntidadeImp SET Registo=Registo ") +
                                                (listadas ? QStringLiteral(" WHERE TipoDoc  = 0 AND StatusImp = 1 ")
                                                          : QStringLiteral(" WHERE TipoDoc  = 0 AND StatusImp = 0 ")) +
                                                QStringLiteral(" AND IdEntidade = ? AND IdTipoDoc = ?"),
                                            {EntID, m_IdTipoDoc});
        return listadas ? linhas == 1 : linhas == 0;
    } catch (const std::exception &e) {
        PassaLigacaoPerdida(e);
        // A check that could not be made does not allow the printing.
        MostraErro(QStringLiteral("CONTROLO DE IMPRESSÃO EM TIPO DE DOCUMENTO"), 0);
        return false;
    }
}
