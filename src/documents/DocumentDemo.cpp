/*
 * Seeds the demo database: two warehouses, one currency and five document types, each type
 * inserted from the Tipos table and at once read back through Cls2004Numeracao. The statements run
 * in order on db and no transaction is opened here, so a throw leaves the rows already inserted.
 */
#include "DocumentDemo.h"

#include "Cls2004Numeracao.h"

#include "platform/db/Connection.h"
#include "platform/system/RuntimeError.h"

namespace {

// One document type: id, code, name, print title and the values for the TipoDocumento columns
// named beside each field.
struct TipoDemo
{
    int id;
    const char *codigo;
    const char *designacao;
    const char *impressao;
    int entidade; // DestTipoDoc
    int movimento; // TipoMovDoc
    int campo; // TipoStockDoc
    int quantidades; // ActQuantDoc
    int valores; // ActValorDoc
};

constexpr TipoDemo Tipos[] = {
    {1, "CPR", "Consumo de produção", "Consumo de Produção [0]", 4, 1, 0, 1, 0},
    {2, "EPR", "Entrada de produção", "Entrada de Produção [0]", 4, 0, 0, 1, 0},
    {3, "VSP", "Valorização de consumos", "Valorização de Consumos [0]", 4, 1, 0, 0, 1},
    {4, "VEP", "Valorização de entradas", "Valorização de Entradas [0]", 4, 0, 0, 0, 1},
    {5, "EC", "Encomenda de cliente", "Encomenda [0]", 1, 1, 2, 1, 0},
};

} // namespace

void SeedDemoDocuments(Connection &db)
{
    // Ids 1 and 2 are the values the type loop stores as each type's warehouse.
    db.Execute(QStringLiteral("INSERT INTO Armazem (IdArmazem, CodArmazem, DesArmazem) VALUES (?, ?, ?)"),
               {1, QStringLiteral("ARM"), QStringLiteral("Armazém geral")});
    db.Execute(QStringLiteral("INSERT INTO Armazem (IdArmazem, CodArmazem, DesArmazem) VALUES (?, ?, ?)"),
               {2, QStringLiteral("PA"), QStringLiteral("Produto acabado")});
    db.Execute(
        QStringLiteral("INSERT INTO Moeda (IdMoeda, CodMoeda, DesMoeda, TxConvEsc, TxConvEuro) VALUES (?, ?, ?, ?, ?)"),
        {1, QStringLiteral("EUR"), QStringLiteral("Euro"), 200.482, 1.0});

    // The first nine placeholders take a TipoDemo row, then come fixed values, then NValor2Doc,
    // Extra3Doc and OpcoesTipoDoc take the warehouse and the two zero strings; the value list
    // below must keep that order.
    const QString insere = QStringLiteral(
        "INSERT INTO TipoDocumento (IdTipoDoc, CodTipoDoc, DesTipoDoc, DescEmiDoc, DestTipoDoc, TipoMovDoc, "
        "TipoStockDoc, ActQuantDoc, ActValorDoc, MovStockDoc, ActExiDoc, NDigNumDoc, NumUltDoc, NumSeqProcDoc, "
        "ActivoDoc, TodosUsamDoc, TodasEntUsamDoc, NValor2Doc, Extra3Doc, OpcoesTipoDoc, TipoDoc, ServicoTipoDoc, "
        "EncTipoDoc, ProcDoc, PodeSerProc, IdEntDoc, IdDocAssDoc, NValor1Doc, TpPvpTipoDoc, SAFTTipoDoc, "
        "UsoLetraTipoDoc, ListagemTipoDoc, LoteTipoDoc) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0, 6, 0, 0, 1, 1, 1, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0)");
    // One '0' per position, at the lengths Cls2004Numeracao declares.
    const QString semFlags(Cls2004Numeracao::TamanhoFlagsExtra, u'0');
    const QString semOpcoes(Cls2004Numeracao::TamanhoOpcoes, u'0');
    for (const TipoDemo &t : Tipos) {
        // Production documents take from the general warehouse and put the output into
        // finished goods; the valuation documents move no quantities.
        const int armazem = (t.movimento == 0 && t.quantidades == 1) ? 2 : 1;
        db.Execute(insere,
                   {t.id, QString::fromLatin1(t.codigo), QString::fromUtf8(t.designacao),
                    QString::fromUtf8(t.impressao), t.entidade, t.movimento, t.campo, t.quantidades, t.valores, armazem,
                    semFlags, semOpcoes});
        Cls2004Numeracao tipo(db);
        // The reload's error text becomes the exception's message, so the failing type is reported
        // by its own description.
        if (!tipo.CarregaDocumento(0, QString::fromLatin1(t.codigo)))
            throw RuntimeError(RuntimeError::InvalidProcedureCall, tipo.DescErro());
    }
}
