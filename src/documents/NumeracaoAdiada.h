#pragma once

#include "base/ActivaNaLigacao.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <map>

class Cls2004Numeracao;
class Connection;

// The numbers of the documents written on a connection, taken last.
//
// While an object of this class lives on a connection, the production document writer on
// that connection writes each document with number 0 and an empty number text and hands it
// here (Junta); Numera then takes every number at once, as the last work before the
// caller commits: the counters in ascending order of their keys (the type's own, or the
// one it shares through DocAssociado), each claimed and moved once for all its documents,
// the numbers given in the order the documents were written. They are written into the
// documents (NumDocumento, TxtNumDocumento and, per entity, NumSeqEntidadeDoc) and into the
// one copy the writers make of a document's number before it is final: the origin text
// (DescDocOrigem) of the valuation lines written meanwhile (Copiada). So a counter that
// every registration shares is held only from the end of one registration to its commit,
// and no two registrations take two counters in opposite orders.
//
// Nothing is committed or rolled back here. Numera answers false with DescErro (the
// numbering object's text) when a number cannot be taken; documents left unnumbered that
// way, or because the work stopped before Numera, are the caller's to roll back, as it does
// for every failed operation. While one object is active on a connection a second one on
// it stays inactive: its documents go to the first, and its Numera does nothing and
// answers true. The thread of the connection only; the connection must outlive the object.
class NumeracaoAdiada
{
public:
    explicit NumeracaoAdiada(Connection &db);
    ~NumeracaoAdiada();
    NumeracaoAdiada(const NumeracaoAdiada &) = delete;
    NumeracaoAdiada &operator=(const NumeracaoAdiada &) = delete;

    // The object active on the connection, or nullptr.
    static NumeracaoAdiada *Activa(const Connection &db);

    // A document written unnumbered: its id and its type as the writer loaded it (a copy is
    // kept per type, with the entity a per-entity type numbers for).
    void Junta(qint32 idDocumento, const Cls2004Numeracao &tipo);
    // Lines of document `idCopia` copied the number text of document `idDocumento`;
    // nothing when that document is not waiting for its number here.
    void Copiada(qint32 idDocumento, qint32 idCopia);

    // Takes and writes the numbers of every document handed in so far (see above).
    bool Numera();
    QString DescErro() const { return m_DescErro; }
    // Documents waiting for their numbers.
    qsizetype Pendentes() const { return m_documentos.size(); }

private:
    struct Documento
    {
        qint32 id = 0;
        qint32 tipo = 0;
        qint32 entidade = 0;
    };
    bool numeraSerie(const QList<Documento> &serie);
    bool escreve(const Documento &d, qint32 numero, const Cls2004Numeracao &tipo);

    Connection &m_db;
    ActivaNaLigacao<NumeracaoAdiada> m_registo;
    QList<Documento> m_documentos; // in the order written
    std::map<qint32, Cls2004Numeracao> m_tipos; // by IdTipoDoc
    QSet<QPair<qint32, qint32>> m_copiadas; // (document, document whose lines copied its number text)
    QHash<qint32, QString> m_textos; // the number texts written, by document
    QString m_DescErro;
};
