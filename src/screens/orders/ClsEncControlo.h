#pragma once

#include <QList>
#include <QString>

class Connection;

// The status matrix of one customer order: one row per order line, one column per station
// of its production route in route order, each cell the highest state of the line's work
// steps at that station (-5 where the line has no work there). Built into a scratch table
// of the connection (a temporary table: two terminals, even of one operator, never meet),
// inside one transaction of its own on the given connection; GetSQL reads it.
//
// PrepararDados answers false with Mensagem set when the order or its route is missing (an
// order without its U_Documento row is there: its ClienteFinal stays "N/D");
// database errors are thrown (DbError) after the transaction has been rolled back.
// User-interface thread only.
class ClsEncControlo
{
public:
    // The connection is borrowed; setAdoCn re-points it after a reconnect.
    explicit ClsEncControlo(Connection &AdoCn);

    QString ClienteFinal() const { return m_clienteFinal; }
    QString Cliente() const { return m_cliente; }
    QString DataEntrega() const { return m_dataEntrega; }
    QString DataEmissao() const { return m_dataEmissao; }
    QString txtDocumento() const { return m_txtDocumento; }
    qint32 EncomendaID() const { return m_encomendaID; }
    void setEncomendaID(qint32 v) { m_encomendaID = v; }
    QString Mensagem() const { return m_mensagem; }
    void setMensagem(const QString &v) { m_mensagem = v; }
    // The scratch table's name in statements.
    QString TabelaE() const;
    Connection *AdoCn() const { return m_adoCn; }
    void setAdoCn(Connection &cn) { m_adoCn = &cn; }

    // Drops the scratch table; false when that failed (nothing is thrown).
    bool RemoverTabela();
    bool PrepararDados(qint32 idDoc);
    // SELECT Posicao, Designacao, then one column per station (named by ColunasPostos).
    QString GetSQL() const;

    // The stations of the matrix, in route order: the column name and the station's
    // description (the column's title).
    struct Posto
    {
        QString coluna;
        QString titulo;
    };
    QList<Posto> Postos() const { return m_postos; }

private:
    bool CriaTabela(qint32 idDoc);
    bool PreencheTabela();

    QString m_clienteFinal, m_cliente, m_dataEntrega, m_dataEmissao, m_txtDocumento, m_mensagem;
    qint32 m_encomendaID = 0;
    Connection *m_adoCn;
    QList<Posto> m_postos;
    QList<qint32> m_idPostos;
};
