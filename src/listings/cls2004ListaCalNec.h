#pragma once

#include "ContextoListagem.h"

#include "base/Currency.h"

#include <QList>
#include <QString>

class Connection;

// The production requirements of a production order or a production sheet exploded into a
// requirements table (PRODUÇÃO), the resources summary of a product (RECURSOS), and the
// composition check that keeps a product from becoming part of itself.
//
// Works on the caller's connection, inside no transaction of its own; refusals are left
// in MsgErro. A composition that contains itself stops the explosion with MsgErro naming
// the product. Database errors of the explosion reach the caller (the script processor);
// the resources summary shows its own through the error box, but for a lost connection
// (DbError::IsConnectionLost), which reaches the caller too.
class cls2004ListaCalNec
{
public:
    cls2004ListaCalNec(Connection &db, ContextoListagem contexto = {});

    QString MsgErro() const { return m_msgErro; }
    void setMsgErro(const QString &v) { m_msgErro = v; }
    Connection &AdoCn() const { return m_db; }
    QString sTabela() const { return m_tabela; }
    void setsTabela(const QString &v) { m_tabela = v; }

    // The PRODUÇÃO command: tipo 0 production sheet, 1 production order; `num` unused.
    // False when the calculation could not be made, with the reason in MsgErro; the rows
    // written before a composition cycle was met stay in the table.
    bool ChamadaListador(qint16 tipo, const QString &codFl, qint32 num, QString &tabela);
    // The explosion. CriaTab: create the table (TipoTabela 1: named NomeTabela, else a
    // generated name) and look the root up by CODIGO; else mId is the root and the rows go
    // to the previous table. True when the table was made and the root found.
    bool CalculoNecessidades(qint16 iTipo, qint32 mId, const QString &CODIGO, qint16 &TipoTabela, QString &NomeTabela,
                             bool &CriaTab);
    // The earlier form: no sub-orders.
    bool CalculoNecessidadesOLD(qint16 iTipo, qint32 mId, const QString &CODIGO, qint16 &TipoTabela,
                                QString &NomeTabela);
    // True when idCompoe may be placed under idComposto without closing a cycle.
    bool ValidaComposicao(qint32 idComposto, qint32 idCompoe);
    // The resources summary of `qt` of the product: equipment time, people time and the
    // materials down the production sheets, into a table (IDPROD, QTNEC, Tipo). False when
    // the summary could not be made whole (a table name that is no plain name, a product
    // unknown or without a production sheet, a database failure), with the reason in MsgErro.
    bool CriarResumoNecessidades(const QString &refProduto, Currency qt, QString &tabela);
    // True when the last summary has shown the error box of a database failure itself.
    bool ErroMostrado() const { return m_erroMostrado; }

private:
    bool calcular(qint16 iTipo, qint32 mId, const QString &codigo, qint16 tipoTabela, QString &nomeTabela, bool criaTab,
                  bool comSubOrdens);
    void ApagarTabela();
    bool CriarTabelaNecessidades(QString &nome);
    qint32 ObterIdRaiz(qint16 iTipo, const QString &codigo);
    qint64 InserirNecessidade(qint16 tipoRaiz, qint32 idRaiz, qint32 idNo, qint32 nivel, qint32 idComposto,
                              qint32 idCompoe, qint16 item, double qt, const QString &data, qint32 idFase,
                              qint32 faseMove);
    bool ExplodirComposicao(qint32 idNo, qint32 produto, qint32 nivel, qint16 tipoRaiz, qint32 idRaiz, double qt,
                            qint16 ramo, qint64 linhaPropria, QList<qint32> &caminho);
    void marcarFolha(qint64 linha);
    QString referencia(qint32 idProduto);

    bool CalcularRecursos(qint32 produto, Currency quantidade, Currency multiplicador, QList<qint32> &caminho);
    bool RegistarNecessidade(qint32 id, Currency quantidade, qint16 tipo);
    bool LerProduto(qint32 id, QString &ref, QString &desc, QString &codFolha, Currency &racio);
    qint32 ObterIdProduto(const QString &ref);

    bool PercorrerComposicao(qint32 produto, const QString &tabela, QList<qint32> &caminho);
    bool ExisteCiclo(const QString &tabela, qint32 composto, qint32 compoe, qint16 nivel);

    Connection &m_db;
    ContextoListagem m_ctx;
    QString m_msgErro;
    QString m_tabela;
    QString m_resumo;
    qint32 m_proposto = 0;
    bool m_erroMostrado = false;
};
