/*
 * Collects documents written unnumbered on a connection and numbers them in one pass. Junta
 * records each document with a per-type copy of its numbering object. Copiada records which
 * documents' lines copied another document's number text. Numera groups the documents by counter
 * key, numbers each group through numeraSerie and escreve, then fills the copied origin texts. The
 * lists are cleared only when all of this succeeds, so Junta and Copiada come first and Numera
 * last.
 */
#include "NumeracaoAdiada.h"

#include "AutoDocComum.h"
#include "Cls2004Numeracao.h"

#include "base/ComErro.h"
#include "config/Tarvo2004Rotinas.h"
#include "platform/db/Connection.h"

NumeracaoAdiada::NumeracaoAdiada(Connection &db)
    : m_db(db)
    , m_registo(db, this)
{
}

NumeracaoAdiada::~NumeracaoAdiada() = default;

NumeracaoAdiada *NumeracaoAdiada::Activa(const Connection &db)
{
    return ActivaNaLigacao<NumeracaoAdiada>::Na(db);
}

void NumeracaoAdiada::Junta(qint32 idDocumento, const Cls2004Numeracao &tipo)
{
    // try_emplace keeps the first copy seen for a type id, and later documents of that type reuse
    // it. The entity is therefore stored per document, and numeraSerie sets it on the copy before
    // each per-entity number.
    m_tipos.try_emplace(tipo.IdTipoDoc(), tipo);
    m_documentos.append({idDocumento, tipo.IdTipoDoc(), tipo.EntidadeID()});
}

void NumeracaoAdiada::Copiada(qint32 idDocumento, qint32 idCopia)
{
    // A linear search: only a document still waiting here is recorded, and a repeated pair is kept
    // once by the set.
    for (const Documento &d : std::as_const(m_documentos)) {
        if (d.id == idDocumento) {
            m_copiadas.insert({idDocumento, idCopia});
            return;
        }
    }
}

bool NumeracaoAdiada::Numera()
{
    if (!m_registo.Activa())
        return true;
    m_DescErro.clear();
    try {
        // Each counter's documents in the order written; the counters by key.
        std::map<qint32, QList<Documento>> series;
        for (const Documento &d : std::as_const(m_documentos)) {
            const Cls2004Numeracao &tipo = m_tipos.at(d.tipo);
            // Types sharing a counter through DocAssociado fall into one series. For example,
            // types 7 and 9 that both have DocAssociado 3 go into series 3, in the order written.
            // std::map then walks the keys in ascending order.
            series[tipo.DocAssociado() > 0 ? tipo.DocAssociado() : tipo.IdTipoDoc()].append(d);
        }
        for (const auto &[chave, serie] : series) {
            // A failing series stops Numera with DescErro already set. Numbers written by earlier
            // series stay in place and nothing is cleared.
            if (!numeraSerie(serie))
                return false;
        }
        // This runs after every number is written, so m_textos holds each origin's final text. The
        // `DescDocOrigem = ''` condition fills only the lines still left empty.
        for (const auto &[origem, copia] : std::as_const(m_copiadas)) {
            // The copy is made as the valuation's line builder makes it from the stored text;
            // the lines are found by their own document (the origin's index holds the plant's).
            m_db.Execute(QStringLiteral("UPDATE ") + TbLinhaDocumento +
                             QStringLiteral(" SET DescDocOrigem = ? WHERE IdDocumento = ? AND IdDocOrigem = ? "
                                            "AND DescDocOrigem = ''"),
                         {AutoDoc::Texto(m_textos.value(origem).trimmed(), 30), copia, origem});
        }
        m_documentos.clear();
        m_copiadas.clear();
        m_textos.clear();
        return true;
    } catch (const std::exception &e) {
        // Any std::exception, including std::out_of_range from m_tipos.at, ends up here with its
        // description.
        m_DescErro = QStringLiteral("FALHA AO NUMERAR DOCUMENTOS:") + DescricaoErro(e);
        PassaLigacaoPerdida(e);
        return false;
    }
}

bool NumeracaoAdiada::numeraSerie(const QList<Documento> &serie)
{
    // Consecutive documents of one type take their numbers in one move of the counter; a
    // type numbered per entity takes them one by one, each for its entity.
    for (qsizetype i = 0; i < serie.size();) {
        Cls2004Numeracao &tipo = m_tipos.at(serie.at(i).tipo);
        qsizetype fim = i + 1;
        if (tipo.NumeraEntidade())
            tipo.setEntidadeID(serie.at(i).entidade);
        else
            while (fim < serie.size() && serie.at(fim).tipo == serie.at(i).tipo)
                ++fim;
        // Asks for fim-i numbers at once. The first document gets NumeroGerado and each later one
        // gets one more: a first number of 41 for two documents gives 41 and 42.
        if (!tipo.CarregaNovosNumeros(qint32(fim - i))) {
            m_DescErro = tipo.DescErro();
            return false;
        }
        for (qsizetype k = i; k < fim; ++k) {
            if (!escreve(serie.at(k), tipo.NumeroGerado() + qint32(k - i), tipo))
                return false;
        }
        i = fim;
    }
    return true;
}

bool NumeracaoAdiada::escreve(const Documento &d, qint32 numero, const Cls2004Numeracao &tipo)
{
    // The number is formatted by the type's FormatoDoc and cut to 50 characters. The stored form
    // is kept in m_textos for Copiada's lines.
    const QString texto = Cls2004Numeracao::FormataNumero(numero, tipo.FormatoDoc()).left(50);
    QString sql =
        QStringLiteral("UPDATE ") + TbDocumento + QStringLiteral(" SET NumDocumento = ?, TxtNumDocumento = ?");
    const QVariant guardado = AutoDoc::Texto(texto, 50);
    m_textos.insert(d.id, guardado.toString());
    QVariantList valores {numero, guardado};
    if (tipo.NumeraEntidade()) {
        sql += QStringLiteral(", NumSeqEntidadeDoc = ?");
        // Only per-entity groups, which always hold one document, write the entity sequence the
        // type just took.
        valores << tipo.NumeroGeradoEntidade();
    }
    valores << d.id;
    // Exactly one row must change; zero rows yields an error naming the document id.
    if (m_db.Execute(sql + QStringLiteral(" WHERE IdDocumento = ?"), valores) == 1)
        return true;
    m_DescErro = QStringLiteral("FALHA AO NUMERAR O DOCUMENTO ") + QString::number(d.id);
    return false;
}
