#pragma once

#include "EngineFixture.h"

#include "documents/Cls2004Numeracao.h"
#include "writers/production/ClsAutoDocProd.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <memory>

// A fresh database with the document, stock and production tables, the four production
// document types of the demo plant (1 CPR consumption, 2 EPR entry, 3 VSP and 4 VEP
// valuations), three products, and a production order "Armário d'canto" with one phase:
// - inputs still to consume: MDF19 2.5 (3.5 less 1 done, PUC 12.5) and ORL22 12 (PUC 0.35),
//   both from warehouse 1, beside four inputs that are no part of a consumption (flagged
//   off stock, not catalogued, of another origin, fully consumed);
// - output still to produce: ARM-COZ60, 2 into warehouse 2 (PUC 7.5).
// Every product has 200 in stock, 100 in each of warehouses 1 and 2; the open planned stock
// inputs are reserved for production in warehouse 1. The order was confirmed and its phase
// was brought into production by the stock poster, so ARM-COZ60 has 2 in production.
// The operator is ANA, the work date 2 March 2026, the clock 5 March 2026 09:07, values
// and cost prices have two decimals and the base currency is the Euro.
class ProducaoDocTest : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The document type of the code, loaded on the test's connection.
    std::unique_ptr<Cls2004Numeracao> Tipo(const QString &codigo);
    // A writer on the test's connection dated 4 March 2026.
    std::unique_ptr<ClsAutoDocProd> Escritor();
    // Runs GeraDocumentoProducao with a type loaded by code.
    bool Gera(ClsAutoDocProd &w, qint16 tipoDoc, const QString &codigo, Currency qt = Currency(), qint32 fase = -1);

    // Puts the phase (and its order) into production through the stock poster.
    void EmProducao(qint32 fase);

    qint32 Produto(const QString &ref, const QString &desc, const QString &unid, double puc, double pmc,
                   double peso = 0, double dimY = 0);
    // A phase of the order; situation 2 (in production) unless told otherwise.
    qint32 Fase(qint32 ordem, int situacao = 2);
    // An input line; what is open of a planned stock input is reserved for production.
    void Entrada(qint32 fase, qint32 produto, double qt, double real, int origem = 0, int nCat = 0, int offSt = 0);
    void Saida(qint32 fase, qint32 produto, double qt, double real);
    // A production document of the phase with one line and its stock movement: TipoOpMov 5
    // (consumption, quantity out) or 2 (entry, quantity in). Returns the movement's id.
    qint64 Movimento(qint32 fase, int tipoOp, qint32 produto, double qt, double valorSaida = 0, qint32 docValor = 0,
                     int pcOp = 0);

    QString Texto(const QString &sql, const QVariantList &params = {});
    Currency Valor(const QString &sql, const QVariantList &params = {});
    int Contagem(const QString &tabela);
    qint32 UltimoNumero(qint32 idTipo);

    qint32 mdf = 0, orl = 0, arm = 0;
    qint32 ordem = 0, fase = 0;

private:
    QDate m_dataTrabalho;
    QString m_vendas, m_prFin;
    qint16 m_moedaBase = 0;
};
