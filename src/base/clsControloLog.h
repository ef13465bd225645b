#pragma once

#include "ContextoTrabalho.h"
#include "Currency.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class Connection;

// Appends audit rows to InfoBase: who did what to which record, and when (the database
// server's date and time). Each Log... method writes one row for one kind of record.
//
// The rows go on the caller's connection (AdoCn, given at construction, borrowed, never
// closed here) and inside the caller's transaction: the caller commits or rolls them back
// with its own work. The table is created, in that transaction too, when a catalogue probe
// finds it missing; nothing is made to fail on purpose, so a PostgreSQL transaction is never
// aborted by the log itself.
//
// Every row is the operator's of the work context the log is made with (UserST), never the
// terminal's logged-in user: a log written for an engine carries that engine's operator.
//
// Every method answers true when its row was written; on failure it answers false and
// leaves the reason in Message (Status false too). A genuine database failure may leave a
// PostgreSQL transaction aborted: the caller must then roll back, as it does for any
// failure of its own operation. User-interface thread only.
class clsControloLog
{
public:
    clsControloLog(Connection &AdoCn, const ContextoTrabalho &contexto);

    bool Status() const { return m_status; }
    void setStatus(bool v) { m_status = v; }
    QString Message() const { return m_message; }
    void setMessage(const QString &v) { m_message = v; }
    Connection *AdoCn() const { return m_adoCn; }

    // LocalST 1: a commercial document; EstadoST the new state, DescST the description.
    bool LogDocFacturacao(qint16 novoEstado, qint32 idDocumento, Currency valor, const QString &descricao);
    // LocalST 2: a current-account document.
    bool LogDocCCorrente(qint16 novoEstado, qint32 idDocumento, Currency valor, const QString &descricao);
    // LocalST 4, 5, 3, 6, 9: EstadoST the operation, DescST the notes, ObsST the observations.
    bool LogCliente(qint16 operacao, qint32 idCliente, Currency valor, const QString &notas, const QString &obs);
    bool LogFornecedor(qint16 operacao, qint32 idFornecedor, Currency valor, const QString &notas, const QString &obs);
    bool LogTipoDocumento(qint16 operacao, qint32 idTipoDocumento, Currency valor, const QString &notas,
                          const QString &obs);
    bool LogProduto(qint16 operacao, qint32 idProduto, Currency valor, const QString &notas, const QString &obs);
    // LocalST 7: an event of the program itself; IdRefST is the program's version
    // (major * 10000 + minor * 1000 + revision), ValorST 0. Throws RuntimeError::overflow()
    // when the operation does not fit 16 bits.
    bool LogEspecial(qint32 operacao, const QString &notas, const QString &obs);
    // LocalST 8: a bank record; EstadoST 0.
    bool LogBancario(qint32 idRegisto, Currency valor, const QString &notas, const QString &obs);
    bool LogFTecnica(qint16 operacao, qint32 idFTecnica, Currency valor, const QString &notas, const QString &obs);
    // LocalST 10: a production order. With operation -2 the id is a document: after the
    // document's own row, one row follows for each of its production orders (TipodestOrdem
    // 2), and the answer is the outcome of those rows ("LOG:Não foram encontradas ordens
    // para o documento" when there is none). When the document's own row fails, nothing
    // more is written and the answer is false.
    bool LogOrdemProducao(qint16 operacao, qint32 idOrdem, Currency valor, const QString &notas, const QString &obs);

    // The IdRefST of LogEspecial for a version; computed in 32 bits.
    static qint32 VersionReference(int major, int minor, int revision);

private:
    bool criarTabela();
    bool inserirRegisto(qint16 local, qint32 idRef, qint16 estado, const QString &descricao, Currency valor,
                        const QString &obs);
    bool inserirOrdensDocumento(qint32 idDocumento);

    bool m_status = false;
    QString m_message;
    Connection *m_adoCn;
    const QString m_operador;
};
