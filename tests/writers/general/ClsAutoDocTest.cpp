// The general document writer: a document written and posted, then its figures; the
// refusals before anything is written; the state a writer keeps between documents.

#include "DocumentFixture.h"
#include "ScriptedPrompter.h"
#include "StatementLog.h"
#include "../LinhaDocumentoColunas.h"

#include "base/Cls2004DadosEmpresa.h"
#include "base/MV2004RotinasBase.h"
#include "base/SchemaCatalogue.h"
#include "config/ConfigBase.h"
#include "config/cls2004UserTarvo.h"
#include "documents/Cls2004Numeracao.h"
#include "documents/GeneralDocumentSchema.h"
#include "writers/general/ClsAutoDoc.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/system/Clock.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/RuntimeError.h"

#include <QFile>

namespace {

// Wraps a double in Currency so the many money arguments and expected totals below stay short.
Currency C(double v)
{
    return Currency(v);
}

// Records each text handed to Concluido, then overwrites the argument with "changed". The first
// test expects the recorded list to still equal the writer's DocTexto afterwards, so a listener
// rewriting its argument must not alter the writer's own number text.
struct Eventos : ClsAutoDocEventos
{
    QStringList concluidos;
    void Concluido(QString &texto) override
    {
        concluidos << texto;
        texto = QStringLiteral("changed");
    }
};

class AutoDoc : public DocumentTest
{
protected:
    // Builds on DocumentTest's schema: adds the general catalogue's missing columns, creates the
    // entity tables, pins the program folder, prompter and clock, and seeds warehouses, products,
    // types and entities before building the writer.
    void SetUp() override
    {
        DocumentTest::SetUp();
        // A skipped engine gets no schema, data or writer; TearDown still resets the process-wide
        // settings.
        if (IsSkipped())
            return;
        SchemaCatalogue c;
        AddGeneralDocumentTables(c);
        // Only what the document tables lack: the entity and request tables and the new
        // columns of Documento and Produto.
        for (const char *t : {"Documento", "Produto"}) {
            const TableDef *def = c.Find(QString::fromLatin1(t));
            for (const ColumnDef &col : def->Columns()) {
                // Only columns this engine's table lacks are added, so the ALTER never tries to
                // add a column DocumentTest already created.
                if (!Dialecto().ColumnExists(Db(), def->Name(), col.name))
                    Db().Execute(QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                                     .arg(def->Name(), col.name, Dialecto().ColumnTypeName(col.type, col.size)));
            }
        }
        // A separate catalogue holding only these four tables, so Create builds them and not the
        // document tables, which already exist.
        SchemaCatalogue entidades;
        for (const char *t : {"Entidade", "Cliente", "Fornecedor", "PedidoAssistencia"})
            entidades.Add(*c.Find(QString::fromLatin1(t)));
        entidades.Create(Db(), Dialecto());

        // The failed-line test reads LOG_AUTODOC_ERR.txt from this folder.
        ProgramFolder::SetPath(Folder());
        Prompter::Install(&prompter);
        // A fixed clock of 2026-03-10 08:05 makes the first test's HoraCarga "08:05" exact on
        // every run.
        Clock::SetSource([] { return QDateTime(QDate(2026, 3, 10), QTime(8, 5)); });
        // Base currency 2 makes TotDocEuros equal TotDoc in the first test. The escudo test
        // switches it to 1.
        DadosEmpresa().setMoedaBase(2);
        ConfigBase &cfg = ConfigGlobal();
        cfg.setVendasEuros(QStringLiteral("#,##0.00"));
        cfg.setVendasFormato(QStringLiteral("#,##0.00"));
        cfg.setPvpFormato(QStringLiteral("#,##0.00"));
        cfg.setCalculoIvaFinal(false);
        cfg.setPmcData(QStringLiteral("1900-01-01"));
        cfg.setIgnoraMesProc(true);

        exec("INSERT INTO Armazem (IdArmazem, CodArmazem) VALUES (1, 'A1')");
        exec("INSERT INTO Armazem (IdArmazem, CodArmazem) VALUES (2, 'A2')");
        // Product 1 starts with 10 in stock and weighs 2.5 a unit. After the first test posts 2
        // units, its stock is 12. Its weight joins product 2's to give PesoTotDoc 2 x 2.5 + 1 x 1
        // = 6.
        exec("INSERT INTO Produto (IdProduto, RefProduto, ControlaStock, QtStockProduto, PesoUnidProduto) "
             "VALUES (1, 'P1', 1, 10, 2.5)");
        exec("INSERT INTO Produto (IdProduto, RefProduto, ControlaStock, QtStockProduto, PesoUnidProduto) "
             "VALUES (2, 'P2', 1, 0, 1)");
        exec("INSERT INTO ArmProd (IdProduto, IdArmazem, QtStockProduto) VALUES (1, 1, 10)");
        // Product 2's row in warehouse 2 is given no quantity. Posting 1 unit there must leave
        // exactly 1.
        exec("INSERT INTO ArmProd (IdProduto, IdArmazem) VALUES (2, 2)");
        // 20: internal entry; 21: customer sale.
        exec("INSERT INTO TipoDocumento (IdTipoDoc, CodTipoDoc, DesTipoDoc, ActivoDoc, TodosUsamDoc, MovStockDoc, "
             "DestTipoDoc, TipoMovDoc, TipoStockDoc, ActQuantDoc, ActValorDoc, NumUltDoc) "
             "VALUES (20, 'EI', 'Entrada', 1, 1, 1, 0, 0, 0, 1, 1, 41)");
        // Type 20's last number 41 makes the first document 42 and the next 43. Type 21 must stay
        // at 7 when the refusal test is done.
        exec("INSERT INTO TipoDocumento (IdTipoDoc, CodTipoDoc, DesTipoDoc, ActivoDoc, TodosUsamDoc, MovStockDoc, "
             "DestTipoDoc, TipoMovDoc, TipoStockDoc, ActQuantDoc, ActValorDoc, NumUltDoc) "
             "VALUES (21, 'VD', 'Venda', 1, 1, 1, 1, 1, 0, 1, 1, 7)");
        // The name is padded with spaces and the tax number has twelve characters. The first test
        // expects "Carpintaria Demo" trimmed and "50012345678" cut to eleven characters.
        exec("INSERT INTO Entidade (IdEntidade, CodEntidade, NomeEntidade, MoraEntidade, LocaEntidade, "
             "CPostalEntidade, NCtrEntidade) VALUES (5, 'E5', '  Carpintaria Demo  ', 'Rua 1', 'Braga', "
             "'4700-001', '500123456789')");
        // Customer 7's IvaIsentoEntidade -1 and MercCEEEntidade 3 drive the customer test:
        // IsentoIva 1, no VAT, and MercCEEDoc 0.
        exec("INSERT INTO Cliente (IdEntidade, CodEntidade, NomeEntidade, IvaIsentoEntidade, MercCEEEntidade) "
             "VALUES (7, 'C7', 'Cliente Sete', -1, 3)");
        // The work date 2026-03-09 and operator "ANA" come back as Registo and MeioExpDocumento.
        // The writer is an optional so it is built after the data, fresh for each test.
        writer.emplace(Db(), ContextoTrabalho {QDate(2026, 3, 9), QStringLiteral("ANA")});
        writer->setEventos(&eventos);
    }
    // The clock, prompter and folder are reset before the base teardown, so no test leaves them
    // set for the next.
    void TearDown() override
    {
        Clock::SetSource({});
        Prompter::Install(nullptr);
        ProgramFolder::SetPath({});
        DocumentTest::TearDown();
    }
    void exec(const char *sql) { Db().Execute(QString::fromUtf8(sql)); }
    // valor reads one scalar as text. dinheiro parses that text into Currency, and doc reads a
    // column of the writer's last document.
    QString valor(const QString &sql) { return Recordset::ToText(Db().Scalar(sql)); }
    Currency dinheiro(const QString &sql) { return TextoParaValor(valor(sql)); }
    Currency doc(const char *coluna)
    {
        return dinheiro(QStringLiteral("SELECT %1 FROM Documento WHERE IdDocumento = %2")
                            .arg(QString::fromLatin1(coluna))
                            .arg(writer->DocID()));
    }
    // The lines sit at positions 1 and 3, leaving 2 empty. Position 1 holds 2 x 10.00 at 23 %,
    // which is 20 with 4.6 VAT. Position 3 holds 1 x 5.00 at 6 %, which is 5 with 0.3 VAT, in
    // warehouse 2.
    void duasLinhas()
    {
        writer->InserirLinha(1, 1, QStringLiteral("P1"), QStringLiteral("Painel"), C(2), C(10), C(23), C(0),
                             QStringLiteral("UN"), QStringLiteral("obs"), 1, 0);
        writer->InserirLinha(3, 2, QStringLiteral("P2"), QStringLiteral("Orla"), C(1), C(5), C(6), C(0),
                             QStringLiteral("M"), QString(), 2, 0);
    }

    // Scripted answers for any dialog the code raises; the filter test counts its ErrorBox calls.
    ScriptedPrompter prompter;
    Eventos eventos;
    // The operator DocumentTest logs in.
    std::optional<ClsAutoDoc> writer;
};

TEST_P(AutoDoc, AnInternalDocumentIsWrittenPostedAndTotalled)
{
    duasLinhas();
    // The test owns the transaction the writer works in, and commits it only after the writer
    // reports success.
    Transaction t(Db());
    ASSERT_TRUE(writer->GravarDocumentoInterno(QDate(2026, 3, 10), 20, 5, 3, 77)) << qPrintable(writer->MsgErro());
    t.Commit();

    EXPECT_EQ(writer->DocNumero(), 42);
    EXPECT_EQ(eventos.concluidos, QStringList {writer->DocTexto()});
    Recordset d = Db().Query(QStringLiteral("SELECT * FROM Documento WHERE IdDocumento = ?"), {writer->DocID()});
    ASSERT_FALSE(d.IsEmpty());
    EXPECT_EQ(d.Int(QStringLiteral("TipoDestDocumento")), 0);
    EXPECT_EQ(d.Int(QStringLiteral("NumDocumento")), 42);
    EXPECT_EQ(d.Text(QStringLiteral("TxtNumDocumento")), QStringLiteral("EI Nº 00000042"));
    EXPECT_EQ(d.Int(QStringLiteral("IdEntidade")), 5);
    EXPECT_EQ(d.Text(QStringLiteral("NomeCliente")), QStringLiteral("Carpintaria Demo"));
    EXPECT_EQ(d.Text(QStringLiteral("NContribuinteCliente")), QStringLiteral("50012345678"));
    EXPECT_EQ(d.Text(QStringLiteral("LocalCarga")), QStringLiteral("AUTOMÁTICO"));
    EXPECT_EQ(d.Text(QStringLiteral("HoraCarga")), QStringLiteral("08:05"));
    EXPECT_EQ(d.Text(QStringLiteral("MeioExpDocumento")), QStringLiteral("ANA"));
    EXPECT_EQ(d.Text(QStringLiteral("Registo")), QStringLiteral("2026-03-09"));
    EXPECT_EQ(d.Int(QStringLiteral("TipoPvpDocumento")), -1);
    EXPECT_EQ(d.Int(QStringLiteral("Facturado")), 1);
    EXPECT_EQ(d.Int(QStringLiteral("IdArmazemRef")), 1);
    EXPECT_EQ(d.Int(QStringLiteral("TipoOriDocumento")), 3);
    EXPECT_EQ(d.Int(QStringLiteral("IdOriDocumento")), 77);
    // 2 x 10.00 at 23 % and 1 x 5.00 at 6 %.
    EXPECT_EQ(doc("TotIli"), C(25));
    EXPECT_EQ(doc("TotDesc"), C(0));
    // 4.6 + 0.3; TotDoc is then 25 + 4.9 = 29.9.
    EXPECT_EQ(doc("TotIva"), C(4.9));
    EXPECT_EQ(doc("TotDoc"), C(29.9));
    EXPECT_EQ(doc("TotDocEuros"), C(29.9));
    // The 6 % rate fills slot 1 although its line was inserted second. An unused slot such as Iva3
    // holds -1.
    EXPECT_EQ(doc("Iva1"), C(6));
    EXPECT_EQ(doc("IncIva1"), C(5));
    EXPECT_EQ(doc("ValIva1"), C(0.3));
    EXPECT_EQ(doc("Iva2"), C(23));
    EXPECT_EQ(doc("IncIva2"), C(20));
    EXPECT_EQ(doc("ValIva2"), C(4.6));
    EXPECT_EQ(doc("Iva3"), C(-1));
    EXPECT_EQ(doc("PesoTotDoc"), C(6));

    Recordset l = Db().Query(QStringLiteral("SELECT * FROM LinhaDocumento WHERE IdDocumento = ? ORDER BY NumLinhaDoc"),
                             {writer->DocID()});
    // Two rows, not three: the empty position 2 writes nothing, and the third line keeps its
    // position as NumLinhaDoc 3.
    ASSERT_EQ(l.RecordCount(), 2);
    EXPECT_EQ(l.Int(QStringLiteral("NumLinhaDoc")), 1);
    EXPECT_EQ(TextoParaValor(l.Text(QStringLiteral("IliquidoLinhaDoc"))), C(20));
    EXPECT_EQ(TextoParaValor(l.Text(QStringLiteral("TotIvaLinhaDoc"))), C(4.6));
    EXPECT_EQ(l.Text(QStringLiteral("UnidLinhaDoc")), QStringLiteral("UN"));
    EXPECT_EQ(l.Text(QStringLiteral("DtLimiteEncLinhaDoc")), QStringLiteral("2026-03-10"));
    l.MoveNext();
    EXPECT_EQ(l.Int(QStringLiteral("NumLinhaDoc")), 3);
    EXPECT_EQ(l.Int(QStringLiteral("IdArmazemLinhaDoc")), 2);

    // Posted: the entry raised the stock of both products in their warehouses.
    EXPECT_EQ(dinheiro(QStringLiteral("SELECT QtStockProduto FROM Produto WHERE IdProduto = 1")), C(12));
    EXPECT_EQ(dinheiro(QStringLiteral("SELECT QtStockProduto FROM ArmProd WHERE IdProduto = 2 AND IdArmazem = 2")),
              C(1));
    // The type's last number advanced to the document's 42.
    EXPECT_EQ(valor(QStringLiteral("SELECT NumUltDoc FROM TipoDocumento WHERE IdTipoDoc = 20")), QStringLiteral("42"));
}

// Every column of the table reaches the general writer's lines, the lot among them.
TEST_P(AutoDoc, TheLinesCarryEveryColumnOfTheCatalogue)
{
    duasLinhas();
    LinhaDocumentoColunas::Diferenca d;
    {
        const StatementLog log;
        ASSERT_TRUE(writer->GravarDocumentoInterno(QDate(2026, 3, 10), 20, 5, 3, 77)) << qPrintable(writer->MsgErro());
        // Compara runs inside the block, while the log still holds the statements the writer sent.
        d = LinhaDocumentoColunas::Compara(log.Statements());
    }
    // Unlike the production writer, this one also writes the lot column, so only the six defaults
    // stay unwritten.
    EXPECT_EQ(d.porEscrever, LinhaDocumentoColunas::DeixadasAoPadrao());
    EXPECT_TRUE(d.foraDoCatalogo.isEmpty()) << qPrintable(QStringList(d.foraDoCatalogo.values()).join(u' '));
}

TEST_P(AutoDoc, ACustomerDocumentTakesTheCustomersExemption)
{
    writer->InserirLinha(1, 1, QStringLiteral("P1"), QStringLiteral("Painel"), C(1), C(10), C(23), C(0), QString(),
                         QString(), 1, 0);
    ASSERT_TRUE(writer->GravarDocumentoCliente(QDate(2026, 3, 10), 21, 7, 0, 0)) << qPrintable(writer->MsgErro());
    // Type 21 is the customer type, so TipoDestDocumento is 1. The customer's exemption leaves 1 x
    // 10 with no VAT, so the total is 10.
    EXPECT_EQ(doc("TipoDestDocumento"), C(1));
    EXPECT_EQ(doc("IsentoIva"), C(1));
    EXPECT_EQ(doc("MercCEEDoc"), C(0)) << "an EU-market code above 2 is 0";
    EXPECT_EQ(doc("TotIva"), C(0));
    EXPECT_EQ(doc("TotDoc"), C(10));
}

TEST_P(AutoDoc, WithAnEscudoBaseTheTotalInEurosIsConvertedInBothRows)
{
    DadosEmpresa().setMoedaBase(1);
    ConfigGlobal().setVendasEscudos(QStringLiteral("#,##0"));
    ConfigGlobal().setPvpFormato(QStringLiteral("#,##0"));
    writer->LimpaLinhas();
    writer->InserirLinha(1, 1, QStringLiteral("P1"), QString(), C(1), C(1002.41), C(0), C(0), QString(), QString(), 1,
                         0);
    ASSERT_TRUE(writer->GravarDocumentoInterno(QDate(2026, 3, 10), 20, 5, 0, 0)) << qPrintable(writer->MsgErro());
    // With the escudo formats set above, 1002.41 is stored as 1002.
    EXPECT_EQ(doc("TotDoc"), C(1002));
    // 1002 / 200.482 = 4.998: five euros, not the escudo total.
    EXPECT_EQ(doc("TotDocEuros"), C(5));
}

TEST_P(AutoDoc, ATypeOfAnotherKindIsRefusedBeforeAnythingIsWrittenEveryTime)
{
    duasLinhas();
    // The same refusal on a second attempt shows the first left no state that changes the outcome.
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        EXPECT_FALSE(writer->GravarDocumentoInterno(QDate(2026, 3, 10), 21, 5, 0, 0));
        EXPECT_EQ(writer->MsgErro(), QStringLiteral("Documento indicado não é um documento interno."));
    }
    EXPECT_FALSE(writer->GravarDocumentoCliente(QDate(2026, 3, 10), 20, 7, 0, 0));
    EXPECT_EQ(writer->MsgErro(), QStringLiteral("Documento indicado não é um documento de cliente."));
    // Refused before numbering: type 21's last number is still 7 and no document exists.
    EXPECT_EQ(valor(QStringLiteral("SELECT NumUltDoc FROM TipoDocumento WHERE IdTipoDoc = 21")), QStringLiteral("7"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Documento")), QStringLiteral("0"));
}

TEST_P(AutoDoc, AnUnknownEntityOrTypeIsRefused)
{
    duasLinhas();
    // Entity 6 exists in no table in this test.
    EXPECT_FALSE(writer->GravarDocumentoInterno(QDate(2026, 3, 10), 20, 6, 0, 0));
    EXPECT_EQ(writer->MsgErro(), QStringLiteral("Entidade Inválida"));
    // A new writer's type id 0 is loaded like any other, not taken as loaded.
    EXPECT_FALSE(writer->GravarDocumentoInterno(QDate(2026, 3, 10), 0, 5, 0, 0));
    EXPECT_EQ(writer->MsgErro(), QStringLiteral("Tipo de Documento não existe."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Documento")), QStringLiteral("0"));
}

TEST_P(AutoDoc, ASecondDocumentKeepsTheEntityAndGetsItsOwnTotals)
{
    duasLinhas();
    ASSERT_TRUE(writer->GravarDocumentoInterno(QDate(2026, 3, 10), 20, 5, 0, 0)) << qPrintable(writer->MsgErro());
    const qint32 primeiro = writer->DocID();
    exec("UPDATE Entidade SET NomeEntidade = 'Outro Nome' WHERE IdEntidade = 5");
    writer->InserirLinha(1, 1, QStringLiteral("P1"), QString(), C(1), C(100), C(23), C(0), QString(), QString(), 1, 0);
    ASSERT_TRUE(writer->GravarDocumentoInterno(QDate(2026, 3, 11), 20, 5, 0, 0)) << qPrintable(writer->MsgErro());
    // A new document with the next number, not a rewrite of the first.
    EXPECT_NE(writer->DocID(), primeiro);
    EXPECT_EQ(writer->DocNumero(), 43);
    // The renamed entity still shows its old name. The writer keeps what it loaded for entity 5
    // when the same id is given again.
    EXPECT_EQ(valor(QStringLiteral("SELECT NomeCliente FROM Documento WHERE IdDocumento = %1").arg(writer->DocID())),
              QStringLiteral("Carpintaria Demo"));
    // 1 x 100.00 at 23 % and 1 x 5.00 at 6 %.
    EXPECT_EQ(doc("TotIli"), C(105));
    EXPECT_EQ(doc("TotIva"), C(23.3));
    EXPECT_EQ(doc("TotDoc"), C(128.3));
}

TEST_P(AutoDoc, ADocumentWithoutProductLinesIsRefusedBeforeANumberIsTaken)
{
    // Product 0 in position 2 is the only line, so the document has no product line.
    writer->InserirLinha(2, 0, QString(), QStringLiteral("text line"), C(0), C(0), C(0), C(0), QString(), QString(), 0,
                         0);
    EXPECT_FALSE(writer->GravarDocumentoInterno(QDate(2026, 3, 10), 20, 5, 0, 0));
    EXPECT_EQ(writer->MsgErro(), QStringLiteral("O Documento [EI] não tem linhas de produtos para gravar."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Documento")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LinhaDocumento")), QStringLiteral("0"));
    // Refused before numbering: type 20's last number stays at 41.
    EXPECT_EQ(valor(QStringLiteral("SELECT NumUltDoc FROM TipoDocumento WHERE IdTipoDoc = 20")), QStringLiteral("41"));
}

TEST_P(AutoDoc, ADocumentWithAFifthVatRateIsRefusedBeforeAnythingIsWritten)
{
    const double taxas[] = {0, 6, 13, 23, 5};
    // Five lines at 0, 6, 13, 23 and 5 % give five distinct rates, one more than the four slots.
    for (qint16 i = 1; i <= 5; ++i)
        writer->InserirLinha(i, 1, QStringLiteral("P1"), QString(), C(1), C(10), C(taxas[i - 1]), C(0), QString(),
                             QString(), 1, 0);
    EXPECT_FALSE(writer->GravarDocumentoInterno(QDate(2026, 3, 10), 20, 5, 0, 0));
    EXPECT_EQ(writer->MsgErro(), QStringLiteral("Documento com mais de quatro taxas de IVA."));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Documento")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NumUltDoc FROM TipoDocumento WHERE IdTipoDoc = 20")), QStringLiteral("41"));

    // Four rates, one of them twice, make a document whose total is the sum of its lines.
    writer->InserirLinha(5, 1, QStringLiteral("P1"), QString(), C(1), C(10), C(23), C(0), QString(), QString(), 1, 0);
    // Position 5 is replaced by a second 23 % line, leaving four distinct rates. Five lines of 10
    // give TotIli 50.
    ASSERT_TRUE(writer->GravarDocumentoInterno(QDate(2026, 3, 10), 20, 5, 0, 0)) << qPrintable(writer->MsgErro());
    EXPECT_EQ(doc("TotDoc"),
              dinheiro(QStringLiteral("SELECT SUM(LiquidoLinhaDoc + TotIvaLinhaDoc) FROM LinhaDocumento")));
    EXPECT_EQ(doc("TotIli"), C(50));
}

TEST_P(AutoDoc, ANewDocumentIsNotClosed)
{
    duasLinhas();
    ASSERT_TRUE(writer->GravarDocumentoInterno(QDate(2026, 3, 10), 20, 5, 0, 0)) << qPrintable(writer->MsgErro());
    // An empty DataFimDocumento is what the test treats as an open document.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Documento WHERE DataFimDocumento = ''")), QStringLiteral("1"));
}

TEST_P(AutoDoc, AnEntityFilterOfTheTypeIsCheckedOnEveryEntityTable)
{
    exec("INSERT INTO TipoDocumento (IdTipoDoc, CodTipoDoc, DesTipoDoc, ActivoDoc, TodosUsamDoc, DestTipoDoc) "
         "VALUES (22, 'CF', 'Compra', 1, 1, 2)");
    exec("INSERT INTO Fornecedor (IdEntidade, CodEntidade, NomeEntidade) VALUES (9, 'F9', 'Fornecedor')");
    exec("INSERT INTO Entidade (IdEntidade, CodEntidade, NomeEntidade) VALUES (6, 'E6', 'Outra')");
    exec("INSERT INTO Cliente (IdEntidade, CodEntidade, NomeEntidade) VALUES (8, 'C8', 'Outro')");
    struct Caso
    {
        const char *nome;
        qint32 tipo, dentro, fora;
        const char *filtro;
    };
    // For suppliers, the entity outside the filter is id 10, which is no row at all.
    const Caso casos[] = {
        {"internal entities", 20, 5, 6, "CodEntidade = ´E5´"},
        {"customers", 21, 7, 8, "CodEntidade = ´C7´"},
        {"suppliers", 22, 9, 10, "CodEntidade LIKE ´F%´"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Db().Execute(QStringLiteral("UPDATE TipoDocumento SET FiltroSQLDoc = ? WHERE IdTipoDoc = ?"),
                     {QString::fromUtf8(c.filtro), c.tipo});
        // A fresh Cls2004Numeracao for each case reloads the type with the filter just stored.
        Cls2004Numeracao t(Db());
        ASSERT_TRUE(t.CarregaDocumento(c.tipo)) << qPrintable(t.DescErro());
        EXPECT_TRUE(t.EntidadeValida(c.dentro));
        EXPECT_FALSE(t.EntidadeValida(c.fora));
    }
    // The filters must be checked without raising any error dialog.
    EXPECT_EQ(prompter.Count(QStringLiteral("ErrorBox")), 0);
}

TEST_P(AutoDoc, AHeaderOrLinesTheDatabaseDidNotWriteFailTheDocumentWithTheirText)
{
    const QString depois = QStringLiteral("\rEfectue a gravação posteriormente.");
    struct Caso
    {
        const char *nome;
        QStringList preparacao;
        QString texto;
    };
    const Caso casos[] = {
        {"header refused",
         {QStringLiteral("ALTER TABLE Documento DROP COLUMN ST1Doc")},
         QStringLiteral("Documentos em uso por outro utilizador.") + depois},
        {"header not written", SkipInsertsInto(QStringLiteral("Documento")),
         QStringLiteral("Documentos nao foi inserido.") + depois},
        {"lines not written", SkipInsertsInto(QStringLiteral("LinhaDocumento")),
         QStringLiteral("Total de Linhas a gravar é diferente do nº linhas gravadas.") + depois},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case re-inserts positions 1 and 3, replacing the previous case's lines.
        duasLinhas();
        Db().BeginTrans();
        for (const QString &sql : c.preparacao)
            Db().Execute(sql);
        EXPECT_FALSE(writer->GravarDocumentoInterno(QDate(2026, 3, 10), 20, 5, 0, 0));
        EXPECT_EQ(writer->MsgErro(), c.texto);
        // Rolling back undoes both the case's preparation and whatever the writer wrote, so the
        // next case starts from the same schema and no Documento row survives.
        Db().RollbackTrans();
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM Documento")), QStringLiteral("0"));
}

TEST_P(AutoDoc, ManyLinesAreAllWrittenAcrossBatches)
{
    const QString longa(400, QLatin1Char('x'));
    for (qint16 i = 1; i <= 60; ++i)
        writer->InserirLinha(i, 1, QStringLiteral("P1"), QStringLiteral("Painel %1").arg(i), C(1), C(1), C(23), C(0),
                             QStringLiteral("UNIDADES-LONGAS"), longa, 1, 0);
    ASSERT_TRUE(writer->GravarDocumentoInterno(QDate(2026, 3, 10), 20, 5, 0, 0)) << qPrintable(writer->MsgErro());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LinhaDocumento")), QStringLiteral("60"));
    // 1 + 2 + ... + 60 = 1830 proves every position arrived once.
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(NumLinhaDoc) FROM LinhaDocumento")), QStringLiteral("1830"));
    // The unit is stored cut to ten characters, while the 400-character observation is stored
    // whole.
    EXPECT_EQ(valor(QStringLiteral("SELECT MAX(UnidLinhaDoc) FROM LinhaDocumento")), QStringLiteral("UNIDADES-L"));
    EXPECT_EQ(valor(QStringLiteral("SELECT MIN(ObsLinhaDoc) FROM LinhaDocumento")), longa);
    EXPECT_EQ(doc("TotIli"), C(60));
    // Sixty lines of 1.00 at 23 % give 60 x 0.23 = 13.8.
    EXPECT_EQ(doc("TotIva"), C(13.8));
}

TEST_P(AutoDoc, AFailedLineWriteNamesThePositionAndLogsThePendingLines)
{
    duasLinhas();
    exec("DROP TABLE LinhaDocumento");
    EXPECT_FALSE(writer->GravarDocumentoInterno(QDate(2026, 3, 10), 20, 5, 0, 0));
    EXPECT_TRUE(writer->MsgErro().startsWith(QStringLiteral("Erro na Linha Nº4 - "))) << qPrintable(writer->MsgErro());
    // The writer logs the statement it failed on in the program folder SetUp pinned.
    QFile log(Folder() + QStringLiteral("/LOG_AUTODOC_ERR.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("INSERT INTO LinhaDocumento"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("'Orla'"))) << qPrintable(texto);
}

TEST(AutoDocLinhas, LinesAreStoredByPositionAndPositionZeroIsASubscriptError)
{
    // The line store needs no database.
    Connection notOpen {QString()};
    // A connection that was never opened is enough, since only the in-memory line store is used
    // here.
    ClsAutoDoc writer(notOpen, ContextoTrabalho {});
    writer.InserirLinha(3, 9, QStringLiteral("R"), QString(), Currency(2.5), Currency(), Currency(), Currency(),
                        QString(), QString(), 1, 0);
    // Inserting at position 3 grows the store to three slots. The two slots below it are default
    // lines, whose IdProduto is 0.
    ASSERT_EQ(writer.Linhas().size(), 3);
    EXPECT_EQ(writer.Linhas().at(0).IdProduto, 0);
    EXPECT_EQ(writer.Linhas().at(2).qt, 2.5);
    try {
        writer.InserirLinha(0, 9, QStringLiteral("R"), QString(), Currency(), Currency(), Currency(), Currency(),
                            QString(), QString(), 1, 0);
        FAIL() << "no error";
    } catch (const RuntimeError &e) {
        // Position 0 throws a RuntimeError numbered 9.
        EXPECT_EQ(e.Number(), 9);
    }
    writer.LimpaLinhas();
    EXPECT_TRUE(writer.Linhas().isEmpty());
}

// Instantiates the parameterised AutoDoc suite; the TEST_P cases above run only for the parameters
// it supplies.
VORTA_INSTANTIATE_ENGINES(AutoDoc);

} // namespace
