#pragma once

#include "base/ContextoTrabalho.h"
#include "base/Currency.h"
#include "documents/AutoDocComum.h"

#include <QDate>
#include <QString>
#include <QtGlobal>

class Cls2004Numeracao;
class Connection;
class clsFichaEntidade;
class clsMoeda;

// What the two document writers share of a document's header: the properties their callers
// read and set, and the header values each writer fills before it inserts the header row.
// Only a base; the writers decide what every value means for their documents.
class CabecalhoAutoDoc
{
public:
    qint32 DocNumero() const { return m_DocNumero; }
    void setDocNumero(qint32 v) { m_DocNumero = v; }
    // Warehouse of the header.
    qint32 ArmazemID() const { return m_ArmazemID; }
    void setArmazemID(qint32 v) { m_ArmazemID = v; }
    // The formatted number of the last document written.
    QString DocTexto() const { return m_DocTexto; }
    void setDocTexto(const QString &v) { m_DocTexto = v; }
    QString MsgErro() const { return m_MsgErro; }
    void setMsgErro(const QString &v) { m_MsgErro = v; }
    // The id of the document's entity, as text.
    QString EntidadeID() const { return m_EntidadeID; }
    void setEntidadeID(const QString &v) { m_EntidadeID = v; }
    QString EntidadeCodigo() const { return m_EntidadeCodigo; }
    void setEntidadeCodigo(const QString &v) { m_EntidadeCodigo = v; }
    // IdDocumento of the last header inserted.
    qint32 DocID() const { return m_DocID; }
    void setDocID(qint32 v) { m_DocID = v; }
    QDate DocData() const { return m_DocData; }
    void setDocData(const QDate &v) { m_DocData = v; }
    QString RefInterna() const { return m_RefInterna; }
    void setRefInterna(const QString &v) { m_RefInterna = v; }
    QString RefExterna() const { return m_RefExterna; }
    void setRefExterna(const QString &v) { m_RefExterna = v; }
    Connection *AdoCn() const { return m_AdoCn; }

protected:
    // `db`: the writer's connection (borrowed), on which its statements run.
    explicit CabecalhoAutoDoc(Connection &db)
        : m_AdoCn(&db)
    {
    }
    ~CabecalhoAutoDoc() = default;

    // The header row both writers insert into Documento: the header values below, DocTexto
    // and DocNumero, and what the writer's numbering object, currency, entity and work
    // context hold. `taxaIva` stands for the four VAT rates until the totals are written;
    // `notas` is the observations (its first 250 characters are kept). Totals are the
    // running ones the writer's last lines left.
    AutoDoc::Registo RegistoCabecalho(const Cls2004Numeracao &doc, const clsMoeda &moeda,
                                      const clsFichaEntidade &entidade, const ContextoTrabalho &contexto,
                                      const char *taxaIva, const QString &notas) const;

    qint32 m_DocNumero = 0;
    qint32 m_ArmazemID = 0;
    QString m_DocTexto;
    QString m_MsgErro;
    QString m_EntidadeID;
    QString m_EntidadeCodigo;
    qint32 m_DocID = 0;
    QDate m_DocData;
    QString m_RefInterna;
    QString m_RefExterna;
    Connection *const m_AdoCn;

    // Header values.
    qint16 m_TipoDestino = 0;
    qint16 m_HoraCarga = 0;
    qint16 m_MinutoCarga = 0;
    qint16 m_HoraDescarga = 0;
    qint16 m_MinutoDescarga = 0;
    QString m_LocalCarga;
    QString m_LocalDescarga;
    QString m_MeioExpedicao;
    QString m_DescPagamento;
    qint16 m_DiasPagamento = 0;
    qint16 m_TipoPreco = 0;
    qint16 m_TipoDesconto = 0;
    qint16 m_IsentoIva = 0;
    qint16 m_MercadoCEE = 0;
    qint16 m_CalculoIva = 0;
    qint32 m_IdVendedor = 0;
    Currency m_TotalIliquido;
    Currency m_TotalDesconto;
    Currency m_TotalIva;
};
