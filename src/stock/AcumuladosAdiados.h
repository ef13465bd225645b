#pragma once

#include "base/ActivaNaLigacao.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <functional>

class Connection;
class Recordset;

// The stock totals of a production registration, written last.
//
// While an object of this class lives on a connection, the postings on that connection hand
// their statements on the stock totals (a product's row in Produto, its row of a warehouse
// in ArmProd) to Executa, which keeps them instead of running them and answers the number of
// rows the caller expects. Fecha then claims every row they change in one locking statement
// in key order (where the dialect has one) and runs them in the order they were handed in,
// each with its guard and its refusal text: the first that does not change the rows it must
// refuses the whole registration with that text. So the rows every conclusion shares are
// held from the end of one registration to its commit only, and always taken in one order.
//
// What reads a total while statements wait for it first runs that product's statements
// (Descarrega, DescarregaLidos); a value the postings read from a total and copy into the
// ledger (the average cost of an issue) is read at once and put right by Depois, which runs
// at the statement's turn in Fecha. Statements that run outside the object's registration
// (no object on the connection) run at once, as Executa hands them straight to the
// connection.
//
// Nothing is committed or rolled back here: a refusal, or work stopped before Fecha, leaves
// everything to the caller's rollback. While one object is active on a connection a second
// one on it stays inactive and its Fecha answers true. The thread of the connection only;
// the connection must outlive the object.
class AcumuladosAdiados
{
public:
    explicit AcumuladosAdiados(Connection &db);
    ~AcumuladosAdiados();
    AcumuladosAdiados(const AcumuladosAdiados &) = delete;
    AcumuladosAdiados &operator=(const AcumuladosAdiados &) = delete;

    // The object active on the connection, or nullptr.
    static AcumuladosAdiados *Activa(const Connection &db);
    // Whether objects made from now on keep the totals for the end (the default) or stay
    // inactive, every statement running at its turn. For the whole program.
    static void Permite(bool adiar);
    static bool Permitido();

    // The rows a statement must change for the posting to go on.
    enum class Esperado { Um, PeloMenosUm, Qualquer };

    // Runs `sql` on the total of `produto` (armazem 0: its Produto row; else its ArmProd row
    // of that warehouse) now, answering the rows changed; or, while an object is active on
    // `db`, keeps it for Fecha and answers 1, the count that lets the caller go on.
    static int Executa(Connection &db, qint32 produto, qint32 armazem, const QString &sql, const QVariantList &valores,
                       Esperado esperado, const QString &texto);
    // Runs at once what waits for `produto` (both tables), before a read or a write that
    // does not go through Executa. Nothing when no object is active or nothing waits.
    static void Descarrega(Connection &db, qint32 produto);
    // For a read already made of price column `preco` (PUCProduto, PMCProduto, or both
    // as "PUCProduto|PMCProduto") of the
    // products in column `coluna` of `rs`: when a statement waiting for one of them sets
    // that price, runs that product's statements and answers true, and the caller reads
    // again. Nothing for an empty `preco` (a read of prices that no posting changes).
    static bool DescarregaLidos(Connection &db, Recordset &rs, const QString &coluna, const QString &preco);
    // Keeps `correcao` to run in Fecha right after the statements handed in so far for
    // `produto` (a read of the total they leave, written where a provisional value went).
    void Depois(qint32 produto, std::function<void(Connection &)> correcao);
    // Statements waiting for `produto`.
    bool Pendente(qint32 produto) const { return m_produtos.contains(produto); }

    // Claims and runs everything handed in (see above). False with DescErro when a
    // statement did not change the rows it must, or an earlier Descarrega failed so.
    bool Fecha();
    QString DescErro() const { return m_DescErro; }
    // Statements waiting.
    qsizetype Pendentes() const { return m_frases.size(); }

private:
    struct Frase
    {
        qint32 produto = 0;
        qint32 armazem = 0;
        QString sql;
        QVariantList valores;
        Esperado esperado = Esperado::Qualquer;
        QString texto;
        std::function<void(Connection &)> correcao; // set: a correction, not a statement
    };
    bool corre(const Frase &f);
    bool descarrega(qint32 produto);
    void reclama();

    Connection &m_db;
    ActivaNaLigacao<AcumuladosAdiados> m_registo;
    QList<Frase> m_frases; // in the order handed in
    QSet<qint32> m_produtos; // products with statements waiting
    QString m_DescErro;
};
