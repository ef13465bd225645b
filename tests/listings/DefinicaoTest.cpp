/*
 * Tests that a listing definition written by SaveDadosListagem into an ArmazemListagem comes back
 * whole through LoadDadosListagem into a fresh cls2004ListaProp built from the same context.
 * Damage to a sealed header or footer record, another number or other keys makes loading fail and
 * leaves cmdSQL empty. The store's text form must survive ParaTexto and DeTexto unchanged, and
 * malformed texts are refused whole. The engine-backed tests save definitions with
 * ListagensGuardadas, export them to a file and import them again. An import replaces an existing
 * listing only when asked to, and only with a complete report.
 */
#include "EngineFixture.h"

#include "base/SchemaCatalogue.h"
#include "base/cls2004MotorSQL.h"
#include "base/MV2004RotinasBaseFicheiros.h"
#include "listings/ArmazemListagem.h"
#include "listings/Cls2004ListaGet.h"
#include "listings/DesenhoListagem.h"
#include "listings/ListagensGuardadas.h"
#include "listings/ListingsSchema.h"
#include "listings/cls2004ListaProp.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The company and user names set here are what the first round-trip test expects back as
// AutorCopyright and AutorNome.
ContextoListagem contexto()
{
    ContextoListagem c;
    c.NomeEmpresa = QStringLiteral("Fabrica Demo");
    c.NomeUtilizador = QStringLiteral("Ana");
    return c;
}

// Fills every field the round-trip tests compare, so a field that save or load drops shows up as a
// mismatch.
cls2004ListaProp definicao()
{
    cls2004ListaProp d(contexto());
    d.Numero = 240011;
    d.Titulo = QStringLiteral("Mapa de Encomenda");
    d.Observacoes = QStringLiteral("Notas da listagem");
    d.Versao = QStringLiteral("1.01.0001");
    d.DATA = QDate(2026, 2, 3);
    d.Referente = QStringLiteral("REF");
    d.NomeMenu = QStringLiteral("Producao");
    d.Menu = 7;
    d.AutoVer = 1;
    d.EcraDestino = 12;
    // This is 8 + 60 = 68 characters, longer than the 50 that load back. The footer length check
    // adds all 68, so 532 + 68 = 600.
    d.Mensagem = QStringLiteral("Alerta: ") + QString(60, QLatin1Char('m'));
    d.SQLAlerta = QStringLiteral("SELECT 1");
    d.TemLogotipo = true;
    // The script contains the word Documento, which the sealed header must not show in plain text,
    // and it ends with a filter placeholder.
    d.cmdSQL = QStringLiteral(
        "#[CREATE TABLE [[F]1]] (A INT)\n]#\nSELECT * FROM Documento WHERE IdDocumento = [!N!x:=:y{P:1}]");
    return d;
}

TEST(Definicao, SavedAndLoadedComesBackWhole)
{
    cls2004ListaProp d = definicao();
    ArmazemListagem a;
    d.SaveDadosListagem(a, QStringLiteral("Listagens"));
    // These two checks pin the first footer record's layout: a fixed marker at offset 206, and a
    // fixed 532 characters plus the whole message.
    EXPECT_EQ(a.Rodape[0].at(206), QLatin1Char('?'));
    EXPECT_EQ(a.Rodape[0].size(), 532 + d.Mensagem.size());
    EXPECT_FALSE(a.Cabecalho[2].contains(QStringLiteral("Documento"))); // the script is sealed
    // The user name is written to the footer, but not as plain text.
    EXPECT_FALSE(a.Rodape[2].contains(QStringLiteral("Ana")));

    cls2004ListaProp l(contexto());
    ASSERT_TRUE(l.LoadDadosListagem(a)) << l.MSG().toStdString();
    EXPECT_EQ(l.cmdSQL, d.cmdSQL);
    EXPECT_EQ(l.Numero, 240011);
    EXPECT_EQ(l.Titulo, d.Titulo);
    EXPECT_EQ(l.Observacoes, d.Observacoes);
    EXPECT_EQ(l.Versao, d.Versao);
    EXPECT_EQ(l.DATA, d.DATA);
    EXPECT_EQ(l.Menu, 7);
    EXPECT_EQ(l.NomeMenu, d.NomeMenu);
    EXPECT_EQ(l.AutoVer, 1);
    EXPECT_EQ(l.EcraDestino, 12);
    // Only the first 50 characters of the message survive the round trip.
    EXPECT_EQ(l.Mensagem, d.Mensagem.left(50));
    EXPECT_EQ(l.SQLAlerta, d.SQLAlerta);
    EXPECT_EQ(l.AutorCopyright, QStringLiteral("Fabrica Demo"));
    EXPECT_EQ(l.AutorNome, QStringLiteral("Ana"));
    EXPECT_TRUE(l.TemLogotipo);
    EXPECT_FALSE(l.TemImagem);
    // A fresh save reads back as format 4, whereas an old-format record converted on load reads
    // back as 3.
    EXPECT_EQ(l.VerListagem, 4);
    EXPECT_EQ(l.CodigoSeguranca, d.CodigoSeguranca);
    // TipoUso is 1 for a definition without a password and 2 for one with a password.
    EXPECT_EQ(l.TipoUso(), 1);
}

// Clearing both author fields must not move the option fields that follow them. TemIcon is set so
// that a flag stored after them can be checked.
TEST(Definicao, EmptyAuthorDataDoNotShiftTheOptionsAndTheScriptStillOpens)
{
    cls2004ListaProp d = definicao();
    d.AutorCopyright.clear();
    d.AutorNome.clear();
    d.TemIcon = true;
    ArmazemListagem a;
    d.SaveDadosListagem(a, QStringLiteral("Listagens"));
    cls2004ListaProp l(contexto());
    ASSERT_TRUE(l.LoadDadosListagem(a)) << l.MSG().toStdString();
    EXPECT_EQ(l.cmdSQL, d.cmdSQL);
    EXPECT_EQ(l.VerListagem, 4);
    EXPECT_TRUE(l.TemIcon);
    EXPECT_TRUE(l.TemLogotipo);
    EXPECT_TRUE(l.AutorCopyright.isEmpty());
}

TEST(Definicao, ThePasswordKeepsEightCharactersAndTheScriptOpensOnlyWithIt)
{
    cls2004ListaProp d = definicao();
    d.Senha = QStringLiteral("  segredo123 "); // the header keeps "  segred"

    ArmazemListagem a;
    d.SaveDadosListagem(a, QStringLiteral("MAPAS"));
    // The password is stored in the footer, but never as plain text.
    EXPECT_FALSE(a.Rodape[0].contains(QStringLiteral("segredo")));
    cls2004ListaProp l(contexto());
    ASSERT_TRUE(l.LoadDadosListagem(a));
    // The first eight characters, "  segred", are kept, and loading trims the leading spaces.
    EXPECT_EQ(l.Senha, QStringLiteral("segred"));
    EXPECT_EQ(l.cmdSQL, d.cmdSQL);
    EXPECT_EQ(l.TipoUso(), 2);
    // With any other password, DescodificaSQL cannot open the sealed script and returns an empty
    // string.
    l.Senha = QStringLiteral("outra");
    EXPECT_TRUE(l.DescodificaSQL(a.Cabecalho[2]).isEmpty());
}

TEST(Definicao, ScrambledPasswordsOpen)
{
    cls2004ListaProp d(contexto());
    // A blank password encodes to nothing, and a password longer than eight characters decodes to
    // its first eight. Text that CodificaSenha did not produce decodes to a null QString.
    EXPECT_TRUE(d.CodificaSenha(QStringLiteral("   ")).isEmpty());
    EXPECT_EQ(d.DescodificaSenha(d.CodificaSenha(QStringLiteral("abc"))), QStringLiteral("abc"));
    EXPECT_EQ(d.DescodificaSenha(d.CodificaSenha(QStringLiteral("abcdefghij"))), QStringLiteral("abcdefgh"));
    EXPECT_EQ(d.DescodificaSenha(QStringLiteral("damaged")), QString());
}

// One damage case: the record to corrupt and the MSG() text that loading must then report.
struct Dano
{
    const char *nome;
    // Slots 0 to 2 index Cabecalho, and slots 3 to 5 index Rodape at slot minus 3, so slot 5 is
    // Rodape[2].
    int slot; // 0..2 header, 3..5 footer
    const char *mensagem;
};

class Danos : public ::testing::TestWithParam<Dano>
{
};

TEST_P(Danos, ADamagedSealedRecordRefusesTheDefinitionWithAnEmptyScript)
{
    cls2004ListaProp d = definicao();
    ArmazemListagem a;
    d.SaveDadosListagem(a, QStringLiteral("Listagens"));
    QString &alvo = GetParam().slot < 3 ? a.Cabecalho[GetParam().slot] : a.Rodape[GetParam().slot - 3];
    // Flipping between 'a' and 'b' always changes the character at offset 10, whatever it was.
    alvo[10] = alvo.at(10) == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a');
    cls2004ListaProp l(contexto());
    const bool abriu = l.LoadDadosListagem(a);
    // Damage to header record 2, which holds the sealed script, still lets the definition load;
    // only the script is lost. Every other slot refuses the whole definition with its own message.
    if (GetParam().slot == 2) {
        EXPECT_TRUE(abriu);
    } else {
        EXPECT_FALSE(abriu);
        EXPECT_EQ(l.MSG(), QString::fromUtf8(GetParam().mensagem));
    }
    // In every case, including the one that still loads, cmdSQL stays empty.
    EXPECT_TRUE(l.cmdSQL.isEmpty());
}

const Dano danos[] = {
    {"Security", 0, "Listagem com validação inválida"},
    {"TitleSeal", 1, "Listagem com título inválido"},
    {"Script", 2, ""},
    {"Options", 5, "Listagem com opções inválidas"},
};
INSTANTIATE_TEST_SUITE_P(Table, Danos, ::testing::ValuesIn(danos),
                         [](const auto &caso) { return std::string(caso.param.nome); });

TEST(Definicao, AnotherNumberOrOtherKeysDoNotOpen)
{
    cls2004ListaProp d = definicao();
    ArmazemListagem a;
    d.SaveDadosListagem(a, QStringLiteral("Listagens"));
    ArmazemListagem mudada = a;
    // This overwrites nine characters at offset 447 of the first footer record with another
    // nine-digit value. The seals must then refuse the record.
    mudada.Rodape[0].replace(447, 9, QStringLiteral("000000001"));
    cls2004ListaProp l(contexto());
    EXPECT_FALSE(l.LoadDadosListagem(mudada));
    EXPECT_TRUE(l.cmdSQL.isEmpty());

    // Changing only MarcaSeguranca in otherwise default keys is enough to fail the security
    // validation on a record saved with the default keys.
    ChavesListagem outras = ChavesListagem::Padrao();
    outras.MarcaSeguranca = QStringLiteral("ZZ");
    cls2004ListaProp k(contexto(), outras);
    ArmazemListagem copia = a;
    EXPECT_FALSE(k.LoadDadosListagem(copia));
    EXPECT_EQ(k.MSG(), QStringLiteral("Listagem com validação inválida"));
}

// A title of spaces saves and loads as an empty title. A titled definition whose title record is
// blanked is still refused, so an empty title record is not read as "no title".
TEST(Definicao, ABlankTitleLoadsAsAnEmptyTitleAndABlankedSealIsStillRefused)
{
    cls2004ListaProp d = definicao();
    d.Titulo = QStringLiteral("   ");
    ArmazemListagem a;
    d.SaveDadosListagem(a, QStringLiteral("Listagens"));
    cls2004ListaProp l(contexto());
    ASSERT_TRUE(l.LoadDadosListagem(a)) << l.MSG().toStdString();
    EXPECT_TRUE(l.Titulo.isEmpty());
    EXPECT_EQ(l.cmdSQL, d.cmdSQL);

    // A titled definition whose title seal is blanked does not pass for an untitled one.
    cls2004ListaProp t = definicao();
    ArmazemListagem b;
    t.SaveDadosListagem(b, QStringLiteral("Listagens"));
    b.Cabecalho[1].clear();
    cls2004ListaProp m(contexto());
    EXPECT_FALSE(m.LoadDadosListagem(b));
    EXPECT_TRUE(m.cmdSQL.isEmpty());
}

TEST(Definicao, AnOldFormatDefinitionIsConvertedAndOpensAgain)
{
    ArmazemListagem a;
    QString h = QStringLiteral("REF");
    // The old layout: the reference padded to 102 characters, then a date and a version, padded to
    // 147, then a nine-digit number. That gives 147 + 9 = 156 characters.
    h = h.leftJustified(102, QLatin1Char(' ')) + QStringLiteral("1999-05-05") + QStringLiteral("2.0");
    h = h.leftJustified(147, QLatin1Char(' ')) + QStringLiteral("000000042");
    a.Rodape[0] = h;
    a.Rodape[1] = QStringLiteral("N/D");
    a.Cabecalho[1] = QStringLiteral("Titulo Antigo");
    a.Cabecalho[0] = QStringLiteral("SELECT 1");
    cls2004ListaProp l(contexto());
    // The number preset here must be overwritten by the 42 read from the old record.
    l.Numero = 7;
    ASSERT_TRUE(l.LoadDadosListagem(a));
    EXPECT_TRUE(l.OldVersao);
    EXPECT_EQ(l.Numero, 42);
    EXPECT_EQ(l.Titulo, QStringLiteral("Titulo Antigo"));
    // The loaded date is not the 1999 date written into the record.
    EXPECT_EQ(l.DATA, QDate(2001, 12, 31));
    // The old script comes back followed by 20 spaces.
    EXPECT_EQ(l.cmdSQL, QStringLiteral("SELECT 1") + QString(20, QLatin1Char(' ')));
    // Loading converted the store in place, which is why a non-const ArmazemListagem is passed:
    // the footer now carries the same marker as a fresh save.
    EXPECT_EQ(a.Rodape[0].at(206), QLatin1Char('?'));

    cls2004ListaProp outra(contexto());
    // A second load reads the converted record as format 3 and no longer as OldVersao, while
    // number, title and script are unchanged.
    ASSERT_TRUE(outra.LoadDadosListagem(a)) << outra.MSG().toStdString();
    EXPECT_FALSE(outra.OldVersao);
    EXPECT_EQ(outra.VerListagem, 3);
    EXPECT_EQ(outra.Titulo, QStringLiteral("Titulo Antigo"));
    EXPECT_EQ(outra.Numero, 42);
    EXPECT_EQ(outra.cmdSQL, QStringLiteral("SELECT 1") + QString(20, QLatin1Char(' ')));
}

TEST(Armazem, TextRoundTripsByteForByte)
{
    cls2004ListaProp d = definicao();
    ArmazemListagem a;
    // Binary image bytes, including a NUL byte, and columns with only properties or only style
    // must all survive the text form.
    a.Imagens.insert(QStringLiteral("LOGO"), QByteArray("\x89PNG\0\1", 6));
    a.Colunas.append({QStringLiteral("E1"), {{QStringLiteral("Dimensoes"), QStringLiteral("0 0 100 200")}}, {}});
    a.Colunas.append({QStringLiteral("E2"), {}, {{QStringLiteral("Fonte"), QStringLiteral("Arial")}}});
    d.SaveDadosListagem(a, QStringLiteral("Listagens"));
    const QString texto = a.ParaTexto();
    QString erro;
    const auto lido = ArmazemListagem::DeTexto(texto, &erro);
    ASSERT_TRUE(lido) << erro.toStdString();
    // Both the parsed store and its re-serialised text must equal the originals exactly.
    EXPECT_EQ(*lido, a);
    EXPECT_EQ(lido->ParaTexto(), texto);
}

// A named text that DeTexto must refuse.
struct Recusa
{
    const char *nome;
    const char *texto;
};

class Recusas : public ::testing::TestWithParam<Recusa>
{
};

TEST_P(Recusas, TheReaderRefusesWhole)
{
    QString erro;
    // Refusal must return no store and must always fill the error message.
    EXPECT_FALSE(ArmazemListagem::DeTexto(QString::fromUtf8(GetParam().texto), &erro));
    EXPECT_FALSE(erro.isEmpty());
}

// Apart from the first case, each text differs from a valid empty store in one way: another
// formato, a later versao, only two footer records, columns that start at E2, or an image value
// that cannot be decoded.
const Recusa recusas[] = {
    {"NotJson", "ceci n'est pas"},
    {"OtherFormat", R"({"formato":"grelha","versao":1})"},
    {"LaterVersion",
     R"({"formato":"vorta-listagem","versao":2,"cabecalho":["","",""],"rodape":["","",""],"textoGrelha":"","imagens":{},"colunas":[]})"},
    {"TwoFooters",
     R"({"formato":"vorta-listagem","versao":1,"cabecalho":["","",""],"rodape":["",""],"textoGrelha":"","imagens":{},"colunas":[]})"},
    {"GapInColumns",
     R"({"formato":"vorta-listagem","versao":1,"cabecalho":["","",""],"rodape":["","",""],"textoGrelha":"","imagens":{},"colunas":[{"chave":"E2","propriedades":{},"estilo":{}}]})"},
    {"BadPicture",
     R"({"formato":"vorta-listagem","versao":1,"cabecalho":["","",""],"rodape":["","",""],"textoGrelha":"","imagens":{"LOGO":"@@"},"colunas":[]})"},
};
INSTANTIATE_TEST_SUITE_P(Table, Recusas, ::testing::ValuesIn(recusas),
                         [](const auto &caso) { return std::string(caso.param.nome); });

// Creates the listing tables in the current engine's dialect before each test. An engine that is
// skipped returns before any table is created.
class Guardadas : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        cls2004MotorSQL m;
        m.Iniciar(cls2004MotorSQL::KindFor(Db().Engine()));
        SchemaCatalogue c;
        AddListingTables(c);
        c.Create(Db(), m);
    }
};

TEST_P(Guardadas, ExportedAndImportedDefinitionsOpenAndStayTheSame)
{
    cls2004ListaProp d = definicao();
    QString erro;
    ASSERT_TRUE(ListagensGuardadas::Gravar(Db(), d, {}, &erro)) << erro.toStdString();
    const QString ficheiro = Folder() + QStringLiteral("/mapa.vlst");
    const QString semPasta = Folder() + QStringLiteral("/nenhuma/mapa.vlst");
    // Exporting into a folder that does not exist fails, and the message names the full path.
    EXPECT_FALSE(ListagensGuardadas::Exportar(Db(), 240011, semPasta, &erro));
    EXPECT_EQ(erro, QStringLiteral("Não foi possível escrever %1: o ficheiro ou a pasta não existe").arg(semPasta));
    ASSERT_TRUE(ListagensGuardadas::Exportar(Db(), 240011, ficheiro, &erro)) << erro.toStdString();
    const auto antes = ListagensGuardadas::Ler(Db(), 240011);
    // All rows are deleted so that the import must recreate the listing from the file alone.
    Db().Execute(QStringLiteral("DELETE FROM Listagens"));
    EXPECT_EQ(ListagensGuardadas::Importar(Db(), ficheiro, contexto(), false, &erro), 240011) << erro.toStdString();
    const auto depois = ListagensGuardadas::Ler(Db(), 240011);
    ASSERT_TRUE(antes && depois);
    // The store read back after the import must equal the one read before the export.
    EXPECT_EQ(*antes, *depois);
    cls2004ListaProp l(contexto());
    ArmazemListagem a = *depois;
    ASSERT_TRUE(l.LoadDadosListagem(a));
    EXPECT_EQ(l.cmdSQL, d.cmdSQL);
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT DescListagem FROM Listagens WHERE NumListagem = 240011")).toString(),
              d.Titulo);

    // A file damaged on the way is refused and nothing is written.
    QFile f(ficheiro);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    // Rewriting the format version to 9 makes the reader treat the file as a later format. The
    // import must return 0 and write no row.
    bytes.replace("\"versao\": 1", "\"versao\": 9");
    f.resize(0);
    f.write(bytes);
    f.close();
    Db().Execute(QStringLiteral("DELETE FROM Listagens"));
    EXPECT_EQ(ListagensGuardadas::Importar(Db(), ficheiro, contexto(), false, &erro), 0);
    EXPECT_TRUE(erro.contains(QStringLiteral("posterior")));
    EXPECT_EQ(Db().Scalar(QStringLiteral("SELECT COUNT(*) FROM Listagens")).toInt(), 0);
}

TEST_P(Guardadas, AnImportReplacesAListingOnlyWhenAskedAndOnlyWithAWholeReport)
{
    ArmazemListagem desenho;
    // Builds a small report design with a section and one object bound to the field Nome, saved
    // together with the definition.
    DesenhoListagem::Iniciar(desenho);
    DesenhoListagem::Seccao(desenho, 6, 250);
    DesenhoListagem::Objeto o;
    o.campo = QStringLiteral("Nome");
    DesenhoListagem::Acrescentar(desenho, o);
    cls2004ListaProp d = definicao();
    QString erro;
    ASSERT_TRUE(ListagensGuardadas::Gravar(Db(), d, desenho, &erro)) << erro.toStdString();
    const QString ficheiro = Folder() + QStringLiteral("/mapa.vlst");
    ASSERT_TRUE(ListagensGuardadas::Exportar(Db(), 240011, ficheiro, &erro)) << erro.toStdString();
    const auto titulo = [this] {
        return Db().Scalar(QStringLiteral("SELECT DescListagem FROM Listagens WHERE NumListagem = 240011")).toString();
    };

    // A local edit is not overwritten unless the import is asked to replace it.
    Db().Execute(QStringLiteral("UPDATE Listagens SET DescListagem = 'Editada aqui' WHERE NumListagem = 240011"));
    // Without replace, an import over an existing listing returns 0. The message names the listing
    // number and the --replace option, leaves the local edit in place and leaves no transaction
    // open.
    EXPECT_EQ(ListagensGuardadas::Importar(Db(), ficheiro, contexto(), false, &erro), 0);
    EXPECT_TRUE(erro.contains(QStringLiteral("240011")) && erro.contains(QStringLiteral("--replace")))
        << erro.toStdString();
    EXPECT_EQ(titulo(), QStringLiteral("Editada aqui"));
    EXPECT_FALSE(Db().InTransaction());
    EXPECT_EQ(ListagensGuardadas::Importar(Db(), ficheiro, contexto(), true, &erro), 240011) << erro.toStdString();
    EXPECT_EQ(titulo(), d.Titulo);

    // A report cut short is refused whole, even when asked to replace, and nothing changes.
    struct Corte
    {
        const char *nome;
        std::function<void(ArmazemListagem &)> cortar;
        const char *motivo;
    };
    // Each cut yields a report that is incomplete in one way, together with the text the refusal
    // must contain.
    const Corte cortes[] = {
        {"three of the eleven sections", [](ArmazemListagem &a) { a.Colunas.resize(3); }, "3 das 11"},
        {"a section without its dimensions",
         [](ArmazemListagem &a) { a.Colunas[5].propriedades.remove(QStringLiteral("GroupPrefix")); }, "secção 6"},
        {"an object without its section",
         [](ArmazemListagem &a) { a.Colunas[11].propriedades.remove(QStringLiteral("GroupFormat")); }, "E12"},
    };
    // A snapshot of the whole stored report, taken before the title is edited. An import that
    // wrote anything would change either the title or this store.
    const auto inteiro = ListagensGuardadas::Ler(Db(), 240011);
    ASSERT_TRUE(inteiro);
    Db().Execute(QStringLiteral("UPDATE Listagens SET DescListagem = 'Editada aqui' WHERE NumListagem = 240011"));
    for (const Corte &c : cortes) {
        SCOPED_TRACE(c.nome);
        ArmazemListagem a = *inteiro;
        c.cortar(a);
        const QString cortado = Folder() + QStringLiteral("/cortado.vlst");
        QFile f(cortado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(a.ParaTexto().toUtf8());
        f.close();
        // Even with replace, a cut report is refused, and both the edited title and the stored
        // report stay as they were.
        EXPECT_EQ(ListagensGuardadas::Importar(Db(), cortado, contexto(), true, &erro), 0);
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.motivo))) << erro.toStdString();
        EXPECT_EQ(titulo(), QStringLiteral("Editada aqui"));
        EXPECT_EQ(*ListagensGuardadas::Ler(Db(), 240011), *inteiro);
    }
}

TEST_P(Guardadas, TheRowReaderReadsTheApplicationsTableByNumber)
{
    // The table the application's number names: Mapas here, Listagens for other numbers.
    Db().Execute(
        QStringLiteral("INSERT INTO ") + TabelaListagens(QString()) +
        QStringLiteral(
            " (NumListagem, DescListagem, TemListagem, DataListagem, ConfListagem, "
            "MenuListagem, VersaoListagem, FormListagem) VALUES (5, ' Mapa ', 2, NULL, '  {x}  ', 3, '1.0', 4)"));
    // Cls2004ListaGet reads through the connection it is given, so AdoCn must be set first.
    Cls2004ListaGet g;
    g.AdoCn = &Db();
    EXPECT_FALSE(g.GetListagem(6));
    // A missing number fails and leaves a message that names it.
    EXPECT_EQ(g.Mensagem, QStringLiteral("Listagem Nº 6 não existe no sistema."));
    ASSERT_TRUE(g.GetListagem(5)) << g.Mensagem.toStdString();
    // Name and layout come back trimmed; with TemListagem 2, Especial reads false.
    EXPECT_EQ(g.nome, QStringLiteral("Mapa"));
    EXPECT_FALSE(g.Especial);
    EXPECT_EQ(g.Layout, QStringLiteral("{x}"));
    EXPECT_EQ(g.MenuNumero, 3);
    EXPECT_EQ(g.FormNumero, 4);
    // A successful read clears the message left by the failed one.
    EXPECT_TRUE(g.Mensagem.isEmpty());
}

// Runs the Guardadas tests once for each configured database engine.
VORTA_INSTANTIATE_ENGINES(Guardadas);

} // namespace
