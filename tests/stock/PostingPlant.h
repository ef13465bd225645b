#pragma once

#include "base/ContextoTrabalho.h"

// A small plant for the stock poster's tests: warehouses 1 and 2, product 1 ("P1") with
// stock in warehouse 1, document types made to order, documents with explicit ids, and a
// snapshot of every figure the poster keeps, so that a test can state exactly what a
// posting changed.

#include "EngineFixture.h"
#include "ScriptedPrompter.h"

#include "platform/db/Connection.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>

class clsMoveStock;
class clsProcessa;

struct TipoDoc
{
    qint16 dest = 0; // entity kind of the type
    qint16 mov = 0; // TipoMovDoc
    qint16 stock = 0; // TipoStockDoc
    bool actQt = true;
    bool actVal = true;
    bool actExi = false;
    qint16 servico = 0; // requisition kind
    bool movStock = true;
    bool encSemStock = false;
};

struct LinhaDoc
{
    qint32 id = 1000;
    qint16 num = 1;
    qint32 produto = 1;
    QString ref = QStringLiteral("P1");
    double qt = 2;
    double valor = 8;
    qint32 armazem = 1;
    qint32 lote = 0;
    qint32 docOrigem = 0;
    qint32 linOrigem = 0;
    double qtOrigem = 0;
    bool processa = false;
    bool reserva = false;
    QString extra = QString(); // further "Column = value" pairs, comma separated, for an UPDATE after the insert
};

class PostingPlant : public EngineTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Removes every row and seeds the plant again.
    void Reset();
    void Exec(const QString &sql) { Db().Execute(sql); }
    void Tipo(qint32 id, const TipoDoc &t);
    void Documento(qint32 id, qint32 tipo, qint32 entidade, const QString &data = QStringLiteral("2025-03-10"));
    void Linha(qint32 doc, const LinhaDoc &l);
    // The logged-in operator, no work date: what a poster of the plant is made with.
    static ContextoTrabalho Operador();
    // Posts the stored document on Db() (or `db`) with a fresh poster unless one is given.
    bool Posta(qint32 doc, qint32 tipo, qint16 entidade, clsMoveStock *ms = nullptr, clsProcessa *proc = nullptr,
               Connection *db = nullptr);

    // Order 50 of customer 5 (type 8, a customer order type the caller made), dated
    // 2025-03-01: line 500 of 6 worth 24, reserved for 2025-03-20; posted.
    void EncomendaReservada();
    // Describes stored line `linha` of document `doc` (type `tipo`, entity kind `entidade`) on
    // `ms` as a document writer does before posting or undoing it, on Db().
    void Descreve(clsMoveStock &ms, qint32 doc, qint32 tipo, qint16 entidade, qint32 linha);
    // Undoes that line with `ms` (a fresh poster unless one is given); lastMsg gets its text.
    bool Desfaz(qint32 doc, qint32 tipo, qint16 entidade, qint32 linha, clsMoveStock *ms = nullptr);

    // Every figure of the stock and document tables, by "Table[key].Column".
    QMap<QString, QString> Snapshot();
    // What changed between two snapshots, sorted: "key=value" (new rows without their zero
    // and empty values), "key=<gone>" for removed values.
    static QStringList Diff(const QMap<QString, QString> &antes, const QMap<QString, QString> &depois);
    // A Diff without the last prices and dates (and the supplier's last purchase terms):
    // an undo keeps those of the posting it takes back; every other figure must come back.
    static QStringList Figuras(const QStringList &diff);
    QString Valor(const QString &sql) { return Recordset::ToText(Db().Scalar(sql)); }
    double Numero(const QString &sql) { return Db().Scalar(sql).toDouble(); }

    ScriptedPrompter prompter;
    QString lastMsg;
};
