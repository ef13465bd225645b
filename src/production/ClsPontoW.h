#pragma once

#include <QString>
#include <QtGlobal>

class Connection;

// The piece listing of one customer order: the cut-list pieces of the first phase of the
// order's production orders, summed per piece, notes and size, with their product, piece
// and order data.
//
// Gerardados fills the scratch table Z_PROD_WORK and returns the query that lists it. The
// table belongs to the connection (a temporary table, "#Z_PROD_WORK" on SQL Server), so two
// terminals listing at once never see each other's pieces, and the caller must run the
// query on the same connection before it closes. The class opens no transaction and has no
// error handler of its own: a database error is thrown to the caller (DbError), with the
// table left as far as it got. User-interface thread only.
class ClsPontoW
{
public:
    // Borrowed; must be open when Gerardados runs.
    explicit ClsPontoW(Connection &AdoCn);
    Connection *AdoCn() const { return m_adoCn; }
    // Emptied by Gerardados and never set otherwise.
    QString Mensagem() const { return m_mensagem; }
    // Set to 0 by Gerardados and never set otherwise.
    qint16 Erro() const { return m_erro; }

    // Rebuilds Z_PROD_WORK for the customer orders (type 'EC') numbered NumeroEncomenda and
    // returns the listing query: one row per piece, notes and size, ordered by product,
    // cut size and piece code. NumeroEncomenda is not changed.
    QString Gerardados(qint32 &NumeroEncomenda);

    // The name statements give this connection's scratch table.
    static QString NomeTabela(const Connection &db);

private:
    Connection *m_adoCn;
    QString m_mensagem;
    qint16 m_erro = 0;
};
