#pragma once

#include "base/ActivaNaLigacao.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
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
// A read of a price is answered without running anything where the price the waiting
// statements leave is known exactly from what their callers said of them (Efeito): a price
// they set to a bound value is the last such value, as the column stores it; an average
// cost last set by a recomputation, before which the waiting statements that move its
// formula's figures move them only by bound values (col = col + ?, col = col - ?), must
// change their row and come before the first of its recomputations, is the formula over
// the row as it is plus those moves, each sum as the column stores it (where the guard
// fails over those figures, the price the row has). So the row is claimed in Fecha, not at
// the read. Anything else (a statement handed in without its Efeito that may set the
// price, a figure set by an expression, a move between two recomputations, the average cost
// over the cost of sales) runs the product's statements first, as before. Both
// answers read committed values without a lock, as every read of a price that no waiting
// statement sets always has: a price another terminal commits between the read and Fecha
// is not the one the writer used.
//
// Nothing is committed or rolled back here: a refusal, or work stopped before Fecha, leaves
// everything to the caller's rollback. While one object is active on a connection a second
// one on it stays inactive and its Fecha answers true. The thread of the connection only;
// the connection must outlive the object.
class AcumuladosAdiados
{
public:
    // With `activa` false the object stays inactive: every statement runs at its turn, as
    // where none lives (for comparing the two).
    explicit AcumuladosAdiados(Connection &db, bool activa = true);
    ~AcumuladosAdiados();
    AcumuladosAdiados(const AcumuladosAdiados &) = delete;
    AcumuladosAdiados &operator=(const AcumuladosAdiados &) = delete;

    // The object active on the connection, or nullptr.
    static AcumuladosAdiados *Activa(const Connection &db);

    // The rows a statement must change for the posting to go on.
    enum class Esperado { Um, PeloMenosUm, Qualquer };

    // What a statement on a product's row does, as its caller knows it: the columns it sets
    // and, of those, the ones it sets to a bound value, with the value, and the ones it moves
    // by a bound value (col = col + ?, col = col - ?), with the sign and value; or that it is
    // the average cost's recomputation by FormulaPMC (RecalculaPMC's default mode). Left
    // empty, the statement is not known: a read of a price its text sets runs it first.
    struct Efeito
    {
        // Spelt out so that the default argument below can make one inside the class.
        Efeito()
            : recalculaPMC(false)
        {
        }
        struct Soma
        {
            QString coluna;
            bool menos = false;
            QVariant valor;
        };
        QStringList colunas;
        QVariantHash valores;
        QList<Soma> somas;
        bool recalculaPMC;

        bool Conhecido() const { return recalculaPMC || !colunas.isEmpty(); }
        // Sets `coluna` to `valor` (a bound value), or by an expression when `valor` is null.
        Efeito &Define(const QString &coluna, const QVariant &valor = {});
        // Moves `coluna` by `valor` (bound): col = col + ?, or col = col - ? when `menos`.
        Efeito &Move(const QString &coluna, const QVariant &valor, bool menos = false);
        Efeito &operator+=(const Efeito &o);
        static Efeito RecalculoPMC();
    };
    // A product's price columns and the values a read of them takes instead of the row's.
    using Precos = QHash<qint32, QVariantHash>;

    // Runs `sql` on the total of `produto` (armazem 0: its Produto row; else its ArmProd row
    // of that warehouse) now, answering the rows changed; or, while an object is active on
    // `db`, keeps it for Fecha and answers 1, the count that lets the caller go on.
    static int Executa(Connection &db, qint32 produto, qint32 armazem, const QString &sql, const QVariantList &valores,
                       Esperado esperado, const QString &texto, const Efeito &efeito = {});
    // Runs at once what waits for `produto` (both tables), before a read or a write that
    // does not go through Executa. Nothing when no object is active or nothing waits.
    static void Descarrega(Connection &db, qint32 produto);
    // For a read already made of price column `preco` (PUCProduto, PMCProduto, or both
    // as "PUCProduto|PMCProduto") of the
    // products in column `coluna` of `rs`: when a statement waiting for one of them sets
    // that price, runs that product's statements and answers true, and the caller reads
    // again. Nothing for an empty `preco` (a read of prices that no posting changes).
    // Given `precos`, a price known without running them (see above) is answered there
    // instead, by product and column, and the caller takes it where it took the column read.
    static bool DescarregaLidos(Connection &db, Recordset &rs, const QString &coluna, const QString &preco,
                                Precos *precos = nullptr);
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

    // While one lives, the refusal text of each statement handed in on `db` is put in the
    // words of the caller that wraps the posting (`antes`, the poster's text, `depois`), as
    // that caller words the poster's refusal when the statement runs at its turn. Nothing
    // where no object is active on `db`. Scopes nest, the outer words around the inner.
    class Moldura
    {
    public:
        Moldura(const Connection &db, const QString &antes, const QString &depois);
        ~Moldura();
        Moldura(const Moldura &) = delete;
        Moldura &operator=(const Moldura &) = delete;

    private:
        AcumuladosAdiados *m_a;
        QString m_antes, m_depois; // the words of the scope outside
    };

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
        Efeito efeito;
    };
    // What a read of price `preco` of `produto` takes after the statements waiting: true
    // with nothing in `valor` when none sets it; true with a value (bound, or the average
    // cost's formula to read, `formula`) when it is known; false when they must run.
    // The average cost's formula is read over the figures moved by `somas` (in order).
    bool conhecido(qint32 produto, const QString &preco, QVariant &valor, bool &formula,
                   QList<Efeito::Soma> &somas) const;
    void lePrecos(const QHash<qint32, QVariantHash> &ligados, const QHash<qint32, QList<Efeito::Soma>> &formula,
                  Precos &precos);
    bool corre(const Frase &f);
    bool descarrega(qint32 produto);
    void reclama();

    Connection &m_db;
    ActivaNaLigacao<AcumuladosAdiados> m_registo;
    QList<Frase> m_frases; // in the order handed in
    QSet<qint32> m_produtos; // products with statements waiting
    QString m_DescErro;
    QString m_antes, m_depois; // around every refusal text handed in now (Moldura)
};
