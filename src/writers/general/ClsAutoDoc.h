#pragma once

#include "base/ContextoTrabalho.h"
#include "base/Currency.h"
#include "documents/AutoDocComum.h"
#include "documents/CabecalhoAutoDoc.h"
#include "documents/clsFichaEntidade.h"
#include "documents/clsGrupoIvas.h"
#include "documents/clsMoeda.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>

class Cls2004Numeracao;
class Connection;
class clsMoveStock;

// One line of a general document while it is kept in the writer's memory.
struct LinhaAutoDoc
{
    qint32 IdProduto = 0;
    QString RefProduto;
    QString DescProduto;
    double qt = 0;
    qint32 IdArmazem = 0;
    qint32 LoteID = 0;
    Currency Pvp;
    Currency TxD1;
    Currency TxD2;
    Currency ValD1;
    Currency ValD2;
    QString unidade;
    QString Observacoes;
    Currency TxIva;
    qint16 IvaInc = 0;
    Currency Iliquido;
    Currency DimY;
    Currency DimZ;
};

// What the writer tells its caller. The default does nothing; a change the handler makes to
// the text does not reach DocTexto.
class ClsAutoDocEventos
{
public:
    virtual ~ClsAutoDocEventos() = default;
    virtual void Concluido(QString & /*DocTexto*/) { }
};

// The general document writer: one internal (entity from Entidade, type of entity kind 0)
// or customer document (entity from Cliente, kind 1) per call, with its header, its product
// lines worked out by the line calculation, the VAT summary and totals, the stock posting
// and the mark that it was posted (Facturado 1).
//
// The caller makes the writer on its connection, puts the lines in with InserirLinha and calls one write
// operation inside its own transaction: true, commit; false, roll back (rows may have been
// written) and show MsgErro. The writer never begins, commits or rolls back, shows nothing
// and keeps its lines, entity, document type and running totals between calls (LimpaLinhas
// empties the lines). A lost connection is passed on as the DbError it is, once MsgErro
// says what failed; every other failure is false with MsgErro.
// User-interface thread only; the connection must outlive the writer.
class ClsAutoDoc : public CabecalhoAutoDoc
{
public:
    // `db` is the connection every statement runs on (borrowed), handed to the writer's
    // numbering object, stock poster and currency object too; `contexto` is the caller's work
    // context (operator and work date of what is written), handed to its stock poster too.
    ClsAutoDoc(Connection &db, const ContextoTrabalho &contexto);
    ~ClsAutoDoc();
    ClsAutoDoc(const ClsAutoDoc &) = delete;
    ClsAutoDoc &operator=(const ClsAutoDoc &) = delete;

    void setEventos(ClsAutoDocEventos *eventos) { m_eventos = eventos; }

    bool IgnoraStock() const { return m_IgnoraStock; }
    void setIgnoraStock(bool v) { m_IgnoraStock = v; }
    qint32 OrigemID() const { return m_OrigemID; }
    void setOrigemID(qint32 v) { m_OrigemID = v; }
    qint32 OrigemTipo() const { return m_OrigemTipo; }
    void setOrigemTipo(qint32 v) { m_OrigemTipo = v; }
    QString Notas() const { return m_Notas; }
    void setNotas(const QString &v) { m_Notas = v; }

    // The owned objects, for callers that read what the last write left in them.
    const clsGrupoIvas &GrupoIvas() const { return m_ivas; }
    const clsFichaEntidade &FichaEntidade() const { return m_entidade; }

    // Empties the line store and puts the document currency back to the base currency.
    void LimpaLinhas();
    // Stores a line at position Linha (1-based), growing the store as needed; positions
    // skipped stay empty and are not written. Always true. A Linha below 1 throws
    // RuntimeError 9 (subscript out of range).
    bool InserirLinha(const qint16 &Linha, const qint32 &IdProduto, const QString &RefProduto,
                      const QString &DescProduto, const Currency &qt, const Currency &Pvp, const Currency &TxIva,
                      const Currency &Iliquido, const QString &unidade, const QString &Observacoes,
                      const qint32 &IdArmazem, const qint32 &LoteID);
    // The lines in store, positions 1 to the highest (index 0 is position 1).
    const QList<LinhaAutoDoc> &Linhas() const { return m_linhas; }

    bool GravarDocumentoInterno(const QDate &DataEmi, const qint32 &IdTipoDoc, const qint32 &EntID,
                                const qint32 &TipoOrigem, const qint32 &IdOrigem);
    bool GravarDocumentoCliente(const QDate &DataEmi, const qint32 &IdTipoDoc, const qint32 &EntID,
                                const qint32 &TipoOrigem, const qint32 &IdOrigem);

private:
    bool gravar(qint16 destino, const QDate &DataEmi, qint32 IdTipoDoc, qint32 EntID, qint32 TipoOrigem,
                qint32 IdOrigem);
    bool leEntidade(qint16 destino, qint32 EntID);
    bool InserirCabecalho();
    bool GravarLinhas();
    void ActualizarTotais(qint32 IdDocumento);

    std::unique_ptr<Cls2004Numeracao> m_doc;
    std::unique_ptr<clsMoveStock> m_stock;
    const ContextoTrabalho m_Contexto;
    clsMoeda m_moeda;
    clsGrupoIvas m_ivas;
    clsFichaEntidade m_entidade;
    ClsAutoDocEventos *m_eventos = nullptr;

    QList<LinhaAutoDoc> m_linhas;
    bool m_tipoCarregado = false;

    bool m_IgnoraStock = true;
    qint32 m_OrigemID = 0;
    qint32 m_OrigemTipo = 0;
    QString m_Notas;
};
