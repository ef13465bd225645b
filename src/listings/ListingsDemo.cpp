/*
 * Seeds the demo plant's production data and listings in one transaction. It looks up three
 * products that earlier seeding must have written, finds or adds a door product, and adds two
 * production sheets: the door from MDF and a handle, and the wardrobe from two doors and MDF. It
 * then writes each listing through the local gravar helper, which calls
 * ListagensGuardadas::Gravar. The order map's script and layout are shared by several listing
 * numbers. A missing product or a refused definition throws before the commit, so a failed run
 * leaves none of its rows.
 */
#include "ListingsDemo.h"

#include "DesenhoListagem.h"
#include "ListagensGuardadas.h"
#include "cls2004ListaProp.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/system/RuntimeError.h"

namespace {

// Pure lookup by reference. It throws when there is no row or the id is NULL, so this seeding only
// works after the base products exist.
qint32 idProduto(Connection &db, const QString &ref)
{
    const QVariant v = db.Scalar(QStringLiteral("SELECT IdProduto FROM Produto WHERE RefProduto = ?"), {ref});
    if (!v.isValid() || v.isNull())
        throw RuntimeError(RuntimeError::InvalidProcedureCall,
                           QStringLiteral("Produto de demonstração em falta: ") + ref);
    return v.toInt();
}

// Finds or creates the product. A rerun reuses the existing row instead of adding a second product
// with the same reference. A new row is written with TipoProdProduto 1.
qint32 produto(Connection &db, const QString &ref, const QString &desc)
{
    const QVariant v = db.Scalar(QStringLiteral("SELECT IdProduto FROM Produto WHERE RefProduto = ?"), {ref});
    if (v.isValid() && !v.isNull())
        return v.toInt();
    return static_cast<qint32>(db.InsertReturningId(
        QStringLiteral("INSERT INTO Produto (RefProduto, DescProduto, TipoProdProduto) VALUES (?, ?, 1)"), {ref, desc},
        QStringLiteral("IdProduto")));
}

// A production sheet that makes one unit of `feito` from the inputs given.
void folha(Connection &db, const QString &codigo, qint32 feito, const QList<std::pair<qint32, double>> &entradas)
{
    // Writes one sheet with a single phase numbered 1. The inputs become FolhaFase_IN rows with
    // Origem 0, which is the only origin the requirements calculation reads. The final-output row
    // is what makes the calculation treat `feito` as produced, and IdFolhaRef on the product is
    // the link it follows to find this sheet.
    const qint64 id =
        db.InsertReturningId(QStringLiteral("INSERT INTO FolhaProducao (CodFolha, DescFolha) VALUES (?, ?)"),
                             {codigo, QString(QStringLiteral("Folha ") + codigo)}, QStringLiteral("IDFolha"));
    const qint64 fase = db.InsertReturningId(QStringLiteral("INSERT INTO FolhaFase (IdFolha, NumFase) VALUES (?, 1)"),
                                             {id}, QStringLiteral("IdFase"));
    int linha = 0;
    for (const auto &[p, q] : entradas)
        db.Execute(
            QStringLiteral("INSERT INTO FolhaFase_IN (IdFase, IdProduto, Qt, Origem, NumLinha) VALUES (?, ?, ?, 0, ?)"),
            {fase, p, q, ++linha});
    db.Execute(QStringLiteral("INSERT INTO FolhaSaidas_FINAIS (IdFolha, IdProduto, QT) VALUES (?, ?, 1)"), {id, feito});
    db.Execute(QStringLiteral("UPDATE Produto SET IdFolhaRef = ? WHERE IdProduto = ?"), {id, feito});
}

// A listing that runs at once, or with `pergunta` one that asks its prompts first however
// it is opened (every screen asks for a run at once).
void gravar(Connection &db, qint32 numero, const QString &titulo, const QString &script,
            const ArmazemListagem &desenho = {}, bool pergunta = false)
{
    // Every demo listing shares the same version, date and authorship, and differs only in number,
    // title, script, layout and prompt mode.
    cls2004ListaProp d;
    d.Numero = numero;
    d.Titulo = titulo;
    d.Versao = QStringLiteral("1.00.0001");
    d.DATA = QDate(2026, 1, 5);
    d.AutorCopyright = QStringLiteral("Marovell");
    d.AutorNome = QStringLiteral("Demonstração");
    // With `pergunta` set, AutoVer is 0 and AutoVerDisable is 1; without it, AutoVer is 1 and
    // AutoVerDisable is 0.
    d.AutoVer = pergunta ? 0 : 1;
    d.AutoVerDisable = pergunta ? 1 : 0;
    d.cmdSQL = script;
    QString erro;
    // A refusal becomes an exception carrying Gravar's reason, which abandons SeedDemoListings'
    // transaction.
    if (!ListagensGuardadas::Gravar(db, d, desenho, &erro))
        throw RuntimeError(RuntimeError::InvalidProcedureCall, erro);
}

} // namespace

// The order map's report: title, parameters and "page n of N" at the head, the lines with
// their quantities and free text, the total of the quantities at the end.
ArmazemListagem DesenhoMapaEncomenda()
{
    using DesenhoListagem::Objeto;
    // The store starts empty and gets the heights of sections 2, 6 and 11. The objects below are
    // then appended one by one.
    ArmazemListagem a;
    DesenhoListagem::Iniciar(a);
    DesenhoListagem::Seccao(a, 2, 900);
    DesenhoListagem::Seccao(a, 6, 280);
    DesenhoListagem::Seccao(a, 11, 400);
    const auto add = [&a](const Objeto &o) { DesenhoListagem::Acrescentar(a, o); };
    Objeto o;
    o.seccao = 1, o.largura = 7000, o.altura = 320, o.cmdSQL = QStringLiteral("$NL"), o.especial = true,
    o.negrito = true, o.letra = 12;
    add(o);
    // Resetting `o` before each object stops fields such as bold or the font size of the title
    // from leaking into the next object.
    o = {};
    o.seccao = 1, o.topo = 340, o.largura = 7000, o.cmdSQL = QStringLiteral("$RL"), o.especial = true;
    add(o);
    o = {};
    o.seccao = 1, o.esquerda = 8000, o.largura = 500, o.texto = QStringLiteral("Pág.");
    add(o);
    o = {};
    // The two total-type-4 fields sit either side of the "de" text and form the "page n of N"
    // group. Only the first carries totaisResumo 2 and right alignment.
    o.seccao = 1, o.esquerda = 8500, o.largura = 400, o.totaisTipo = 4, o.totaisResumo = 2, o.alinhamento = 1;
    add(o);
    o = {};
    o.seccao = 1, o.esquerda = 8950, o.largura = 300, o.texto = QStringLiteral("de");
    add(o);
    o = {};
    o.seccao = 1, o.esquerda = 9250, o.largura = 400, o.totaisTipo = 4;
    add(o);
    o = {};
    // A 20-twip-high line across the full 9600 width, below the title and parameter rows, closing
    // the head.
    o.seccao = 1, o.topo = 850, o.largura = 9600, o.altura = 20, o.linha = true;
    add(o);
    o = {};
    // These objects set no section, so they stay in Objeto's default one. Their field names match
    // the four columns that both ScriptMapaEncomenda and ScriptMapaGrupo return.
    o.campo = QStringLiteral("NumLinhaDoc"), o.largura = 600, o.alinhamento = 1;
    add(o);
    o = {};
    o.campo = QStringLiteral("DesProduto"), o.esquerda = 800, o.largura = 4200;
    add(o);
    o = {};
    o.campo = QStringLiteral("QuantLinhaDoc"), o.esquerda = 5000, o.largura = 1000, o.formato = QStringLiteral("0.00"),
    o.alinhamento = 1;
    add(o);
    o = {};
    o.campo = QStringLiteral("DESCRITIVO"), o.esquerda = 6200, o.largura = 3400;
    add(o);
    o = {};
    o.seccao = 10, o.esquerda = 800, o.largura = 4200, o.texto = QStringLiteral("Total de unidades"), o.negrito = true;
    add(o);
    o = {};
    // The total shares the line quantity's left edge, width and format, so it prints under that
    // column; totaisTipo 1 turns the field into a total.
    o.seccao = 10, o.campo = QStringLiteral("QuantLinhaDoc"), o.esquerda = 5000, o.largura = 1000,
    o.formato = QStringLiteral("0.00"), o.alinhamento = 1, o.totaisTipo = 1, o.negrito = true;
    add(o);
    return a;
}

QString ScriptMapaEncomenda()
{
    // The first block creates a scratch table. The second fills it from the order's lines and
    // declares the Encomenda prompt, which the final SELECT reads as {Encomenda}. The LEFT JOIN
    // keeps lines that have no text, and IdProduto > 0 keeps only product lines.
    return QStringLiteral(
        "/* Mapa da encomenda: linhas com o descritivo que as segue */\n"
        "#[CREATE TABLE [[F]1]] (IDLINHA INT, DESCRITIVO VARCHAR(1000))\n]#\n"
        "#[GETENC [[F]1]] END SELECT IdLinhaDoc AS IdLinha, IdProduto, DesProduto AS Descritivo FROM LinhaDocumento "
        "WHERE IdDocumento = [!N!:: Encomenda{P:1}] ORDER BY NumLinhaDoc\n]#\n"
        "SELECT L.NumLinhaDoc, L.DesProduto, L.QuantLinhaDoc, T.DESCRITIVO FROM LinhaDocumento L "
        "LEFT JOIN [[F]1]] T ON T.IDLINHA = L.IdLinhaDoc WHERE L.IdDocumento = {Encomenda} AND L.IdProduto > 0 "
        "ORDER BY L.NumLinhaDoc");
}

QString ScriptMapaGrupo()
{
    // TxtNumDocumento is aliased DESCRITIVO so that this script fits the order map's layout, which
    // prints the order's number where the order map prints the line's text.
    return QStringLiteral(
        "/* Mapa do grupo: as linhas das encomendas do grupo de produção, cada uma com a sua encomenda */\n"
        "SELECT L.NumLinhaDoc, L.DesProduto, L.QuantLinhaDoc, D.TxtNumDocumento AS DESCRITIVO FROM LinhaDocumento L "
        "INNER JOIN Documento D ON D.IdDocumento = L.IdDocumento WHERE L.IdProduto > 0 AND L.IdDocumento IN "
        "(SELECT IdEntidade FROM OrdemProducao WHERE TipoDestOrdem = 2 AND IdGrupo = [!N!:: Grupo{P:1}]) "
        "ORDER BY D.TxtNumDocumento, L.NumLinhaDoc");
}

QString ScriptListaProdutos()
{
    // COALESCE makes a product with no qualifying order lines show 0 instead of NULL. The three
    // prompts are a date on the load date, a text on the reference and a number on the type.
    return QStringLiteral(
        "SELECT P.RefProduto AS Referencia, P.DescProduto AS Descricao, "
        "(SELECT COALESCE(SUM(L.QuantLinhaDoc), 0) FROM LinhaDocumento L INNER JOIN Documento D "
        "ON D.IdDocumento = L.IdDocumento WHERE L.IdProduto = P.IdProduto AND "
        "[!D!D.DataCarga:<=:Carga até{}]) AS Encomendado FROM Produto P WHERE "
        "[!T!P.RefProduto:>=:Referência desde{A}] AND [!N!P.TipoProdProduto:>=:Tipo mínimo{0}] ORDER BY P.RefProduto");
}

void SeedDemoListings(Connection &db)
{
    // Everything below runs in this transaction; it is committed only at the end, after every
    // write has succeeded.
    Transaction t(db);
    const qint32 roupeiro = idProduto(db, QStringLiteral("ROUP2P"));
    const qint32 mdf = idProduto(db, QStringLiteral("MDF19"));
    const qint32 puxador = idProduto(db, QStringLiteral("PUX128"));
    const qint32 porta = produto(db, QStringLiteral("PORTA-RP"), QStringLiteral("Porta de roupeiro"));
    folha(db, QStringLiteral("FF-PORTA"), porta, {{mdf, 1.5}, {puxador, 1}});
    // The wardrobe sheet takes the door as an input, and the door has its own sheet. A
    // requirements run from FF-ROUP2P therefore explodes two levels, for example 2 doors × 1.5 MDF
    // = 3 MDF under the doors, next to the 4 MDF used directly.
    folha(db, QStringLiteral("FF-ROUP2P"), roupeiro, {{porta, 2}, {mdf, 4}});

    const QString mapa = ScriptMapaEncomenda();
    // Writes numbers 240010 to 240013, one per station type, all with the same script and layout.
    for (int tipo = 0; tipo <= 3; ++tipo)
        gravar(db, DemoListagens::MapaEncomenda + tipo, QStringLiteral("Mapa da encomenda"), mapa,
               DesenhoMapaEncomenda());
    // The group lists' own numbers: CORTE's (type 0) and EMBAL's (type 3, which shows groups).
    for (int tipo : {0, 3}) {
        // For type 0 this writes 240001 (group map) and 240002 (order map); for type 3 it writes
        // 240004 and 240005, so the two sets never overlap.
        gravar(db, DemoListagens::MapaGrupoLista + tipo, QStringLiteral("Mapa do grupo"), ScriptMapaGrupo(),
               DesenhoMapaEncomenda());
        gravar(db, DemoListagens::MapaEncomendaLista + tipo, QStringLiteral("Mapa da encomenda"), mapa,
               DesenhoMapaEncomenda());
    }

    // The only listing that asks its prompts first, and the only one written without a layout.
    gravar(db, DemoListagens::ListaProdutos, QStringLiteral("Lista de produtos"), ScriptListaProdutos(), {}, true);

    // The prompt Cópias defaults to 2 and is stored as QT on every row for products with
    // TipoProdProduto 1.
    gravar(db, DemoListagens::Etiquetas, QStringLiteral("Etiquetas dos produtos fabricados"),
           QStringLiteral("#[CREATE TABLE [[F]1]] (IDP VARCHAR(30), CTR INT, QT INT)\n]#\n"
                          "#[REPEAT [[F]1]] END SELECT RefProduto AS IDP, IdProduto AS CTR, [!N!::Cópias{2}] AS QT "
                          "FROM Produto WHERE TipoProdProduto = 1\n]#\n"
                          "SELECT IDP, QT FROM [[F]1]] ORDER BY IDP, QT"));

    // The Folha prompt defaults to the sheet seeded above and feeds both the block, as {Folha},
    // and the WHERE term, which holds for every answer except 'x'. Ordering by the identity column
    // keeps the order in which the rows were written.
    gravar(db, DemoListagens::Necessidades, QStringLiteral("Necessidades de produção"),
           QStringLiteral("#[PRODUÇÃO 0, '{Folha}', 0, [[F]1]]\n]#\n"
                          "SELECT N.Nivel, P.RefProduto, P.DescProduto, N.Qt, N.Item FROM [[F]1]] N "
                          "LEFT JOIN Produto P ON P.IdProduto = N.IdCompoe WHERE [!T!'x':<>:Folha{FF-ROUP2P}] "
                          "ORDER BY N.IdNecessidade"));
    t.Commit();
}
