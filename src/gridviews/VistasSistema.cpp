#include "VistasSistema.h"

#include "base/cls2004MotorSQL.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/grid/GridLayout.h"

#include <QList>
#include <QStringList>

namespace {

struct Coluna
{
    const char *key;
    const char *caption;
    double width; // 0: hidden
    GridDataType type;
    const char *format;
};

// A view of the touch lists: rows high enough for a gloved finger, bold headers. A column the
// view does not name keeps the caption and visibility the grid gave it, so a view names
// every column of its list, with width 0 for those the operator does not read.
template <std::size_t N>
GridLayout Vista(const Coluna (&colunas)[N], const QStringList &ocultas = {})
{
    GridLayout l;
    for (const Coluna &c : colunas) {
        GridColumnLayout &col = l.AddColumn(QString::fromUtf8(c.key), QString::fromUtf8(c.caption),
                                            QString::fromUtf8(c.key), c.width, c.type);
        col.visible = c.width > 0;
        col.format = QString::fromUtf8(c.format);
    }
    for (const QString &k : ocultas)
        if (!l.ColumnByKey(k))
            l.AddColumn(k, QString(), k, 0, GridDataType::Text).visible = false;
    l.rowHeight = 1000;
    l.headerHeight = 285;
    l.headerFont.bold = true;
    l.dataFont.size = 12;
    return l;
}

// The columns of WorkPecaLinha as this database has them: the piece lists carry them all,
// and a plant's table may hold more than ours.
QStringList ColunasLinhasPeca(Connection &db)
{
    if (!cls2004MotorSQL::For(db).TableExists(db, QStringLiteral("WorkPecaLinha")))
        return {};
    return db.Query(QStringLiteral("SELECT * FROM WorkPecaLinha WHERE 1 = 0")).FieldNames();
}

// The piece lines of an order or a position: what the piece is, how many to do and done,
// and its state, in that order; then its material and cut measures, and the order's number
// where a group lists several orders.
GridLayout ListaPecas(const QStringList &colunasLinha)
{
    const Coluna colunas[] = {
        {"CodPeca", "Peça", 1100, GridDataType::Text, ""},
        {"DescPeca", "Descrição", 2000, GridDataType::Text, ""},
        {"Qt", "Quant.", 800, GridDataType::Number, ""},
        {"QtFeito", "Feito", 750, GridDataType::Number, ""},
        {"Estado", "Estado", 1200, GridDataType::Number, ""},
        {"CodProduto", "Material", 1000, GridDataType::Text, ""},
        {"CompCorte", "Comp.", 750, GridDataType::Number, ""},
        {"LargCorte", "Larg.", 750, GridDataType::Number, ""},
        {"NEnc", "Encomenda", 1050, GridDataType::Text, ""},
        {"Refproduto", "", 0, GridDataType::Text, ""},
        {"DescProduto", "", 0, GridDataType::Text, ""},
        {"DesignProduto", "", 0, GridDataType::Text, ""},
        {"ClienteFinal", "", 0, GridDataType::Text, ""},
        {"StatusOrdem", "", 0, GridDataType::Number, ""},
        {"DescOrdem", "", 0, GridDataType::Text, ""},
        {"Medidas", "", 0, GridDataType::Text, ""},
        {"Barra", "", 0, GridDataType::Text, ""},
    };
    GridLayout l = Vista(colunas, colunasLinha);
    l.print.printerStrings = {QStringLiteral("Peças no posto"), QString(40, QLatin1Char('0')), QString()};
    return l;
}

// The positions of an order at a station: which position and product, how many to do and
// done, and its state. The shipping screen lists its positions under the same screen ids,
// with the packing station's state beside its own; the position screen has no such column
// and skips it.
GridLayout ListaPosicoes()
{
    const Coluna colunas[] = {
        {"Posicao", "Posição", 900, GridDataType::Number, ""},
        {"CodProduto", "Artigo", 1400, GridDataType::Text, ""},
        {"Notas", "Descritivo", 2000, GridDataType::Text, ""},
        {"QT", "Quant.", 900, GridDataType::Number, ""},
        {"Qtfeito", "Feito", 900, GridDataType::Number, ""},
        {"Estado", "Estado", 1300, GridDataType::Number, ""},
        {"StateEmb", "Embalagem", 1300, GridDataType::Number, ""},
        {"NEnc", "Encomenda", 1050, GridDataType::Text, ""},
        {"DataExp", "", 0, GridDataType::Text, ""},
        {"QtFeitoEmb", "", 0, GridDataType::Number, ""},
        {"NomeProduto", "", 0, GridDataType::Text, ""},
        {"IdWPeca", "", 0, GridDataType::Number, ""},
        {"IdLinha", "", 0, GridDataType::Number, ""},
        {"IdDoc", "", 0, GridDataType::Number, ""},
        {"Tipo", "", 0, GridDataType::Number, ""},
        {"IdProd", "", 0, GridDataType::Number, ""},
        {"IdWPT", "", 0, GridDataType::Number, ""},
        {"StatusOrdem", "", 0, GridDataType::Number, ""},
        {"IdGLIN", "", 0, GridDataType::Number, ""},
    };
    GridLayout l = Vista(colunas);
    l.print.printerStrings = {QStringLiteral("Posições no posto"), QString(40, QLatin1Char('0')), QString()};
    return l;
}

// The orders at a station: the state first, then which order, for whom, when it is due;
// at 800 px wide enough for a client's name and a whole date. A type-3 station's list is also
// its shipping list, which puts its shipping state after the state and its shipping date after
// the week: there the client gives room to both and the priority is left to ALTERAR, so the
// shipping date is not pushed off an 800 px screen.
GridLayout ListaEncomendas(bool expedicao)
{
    const Coluna colunas[] = {
        {"MyState", "Estado", expedicao ? 1200.0 : 1300.0, GridDataType::Number, ""},
        {"Designacao", "Documento", expedicao ? 1500.0 : 1600.0, GridDataType::Text, ""},
        {"Cliente", "Cliente", expedicao ? 2000.0 : 3300.0, GridDataType::Text, ""},
        {"DataX", "Entrega", expedicao ? 1400.0 : 1600.0, GridDataType::Date, "dd-mm-yyyy"},
        {"Semana", "Semana", 800, GridDataType::Text, ""},
        {"DescWPrio", "Prioridade", expedicao ? 0.0 : 1200.0, GridDataType::Text, ""},
        {"IdDoc", "", 0, GridDataType::Number, ""},
        {"Numero", "Nº", 0, GridDataType::Number, "000000"},
        {"ClienteFinal", "Cliente Final", 0, GridDataType::Text, ""},
        {"IdWPrio", "", 0, GridDataType::Number, ""},
        {"CodWPrio", "", 0, GridDataType::Text, ""},
        {"NumWPrio", "", 0, GridDataType::Number, ""},
        {"StatusOrdem", "", 0, GridDataType::Number, ""},
        {"DtEndOrdem", "Fim", 0, GridDataType::Text, ""},
        {"Dias", "Dias", 0, GridDataType::Number, ""},
        {"IdGlin", "", 0, GridDataType::Number, ""},
        {"DataEmissao", "Emissão", 0, GridDataType::Date, "dd-mm-yyyy"},
        {"CodEntidade", "", 0, GridDataType::Text, ""},
        {"Atraso", "Atraso", 0, GridDataType::Number, ""},
        {"DiasMod", "", 0, GridDataType::Number, ""},
        {"Modificada", "", 0, GridDataType::Text, ""},
        {"VerCorLetra", "", 0, GridDataType::Number, ""},
    };
    GridLayout l = Vista(colunas);
    l.print.printerStrings = {QStringLiteral("Encomendas no posto"), QString(40, QLatin1Char('0')), QString()};
    return l;
}

// The columns of the group lists, as their query names them, and how the system view
// shows them: the state first, then what tells the operator which order or group it is.
GridLayout ListaGrupos(bool comPosto)
{
    const Coluna colunas[] = {
        // The state, what, for whom and when (a group's number stands in the week's column),
        // whole at 800 x 600 beside the station, but for a long client's name; the priority is
        // one column more than that screen holds, and ALTERAR shows it.
        {"MyState", "Estado", 2070, GridDataType::Number, ""},
        {"Designacao", "Designação", 1680, GridDataType::Text, ""},
        {"Cliente", "Cliente", 2415, GridDataType::Text, ""},
        {"DataX", "Entrega", 1320, GridDataType::Date, "dd-mm-yyyy"},
        {"Semana", "Semana", 1410, GridDataType::Text, ""},
        {"DescWPrio", "Prioridade", 0, GridDataType::Text, ""},
        {"ClienteFinal", "Cliente Final", 0, GridDataType::Text, ""},
        {"Numero", "Nº", 0, GridDataType::Number, "000000"},
        {"DescTipo", "Tipo", 0, GridDataType::Text, ""},
        {"TipoI", "", 0, GridDataType::Number, ""},
        {"IdGrp", "", 0, GridDataType::Number, ""},
        {"IdDoc", "", 0, GridDataType::Number, ""},
        {"Codigo", "Código", 0, GridDataType::Text, ""},
        {"StatusOrdem", "", 0, GridDataType::Number, ""},
        {"IdWPrio", "", 0, GridDataType::Number, ""},
        {"DtEndOrdem", "Fim", 0, GridDataType::Text, ""},
        {"Dias", "Dias", 0, GridDataType::Number, ""},
        {"IdGlin", "", 0, GridDataType::Number, ""},
        {"CodWPrio", "", 0, GridDataType::Text, ""},
        {"NumWPrio", "", 0, GridDataType::Number, ""},
        {"IdP", "IDWPT", 0, GridDataType::Number, ""},
        {"DescWPT", "", 0, GridDataType::Text, ""},
        {"TipoWPT", "", 0, GridDataType::Number, ""},
    };
    GridLayout l = Vista(colunas);
    // The type-0 list also shows the twin station's orders: the station tells them apart.
    if (comPosto)
        l.AddColumn(QStringLiteral("CodWPT"), QStringLiteral("Posto"), QStringLiteral("CodWPT"), 930,
                    GridDataType::Text);
    l.groups = {{9, QStringLiteral("DescTipo"), -1}};
    l.sortKeys = {{4, QStringLiteral("DataX"), 1}};
    l.print.printerStrings = {QStringLiteral("Grupos e encomendas no posto"), QString(40, QLatin1Char('0')), QString()};
    return l;
}

} // namespace

int RecriaVistasSistema(Connection &db)
{
    struct VistaEcra
    {
        qint32 idForm;
        const char *nome;
        GridLayout layout;
    };
    const QStringList linhas = ColunasLinhasPeca(db);
    QList<VistaEcra> vistas = {
        {305001, "Geral", ListaGrupos(true)}, // piece groups and orders of a type-0 station
        {305010, "Geral", ListaGrupos(false)}, // production groups of a type-3 station
        {305003, "Geral", ListaPecas(linhas)}, // the piece screen on an order
        {305004, "Geral", ListaPecas(linhas)}, // the piece screen on a production group
    };
    for (qint32 tipo = 0; tipo <= 3; ++tipo) {
        vistas.append({305029 + tipo, "Geral", ListaPosicoes()}); // the position screen's positions
        vistas.append({305034 + tipo, "Geral", ListaPecas(linhas)}); // and its pieces of a position
    }
    // The order list of types 1 to 3 (type 0 works through the group list; 305004 is the
    // piece screen's).
    for (qint32 tipo = 1; tipo <= 3; ++tipo)
        vistas.append({305004 + tipo, "Geral", ListaEncomendas(tipo == 3)});
    int n = 0;
    for (const VistaEcra &v : vistas) {
        db.Execute(QStringLiteral("DELETE FROM Layout WHERE IdForm = ? AND CodUsr = 'ACMV'"), {v.idForm});
        db.InsertReturningId(QStringLiteral("INSERT INTO Layout (IdForm, UsoLayout, CodUsr, DescLayout, TxtLayout)"
                                            " VALUES (?, 0, 'ACMV', ?, ?)"),
                             {v.idForm, QString::fromUtf8(v.nome), v.layout.BytesToStore()},
                             QStringLiteral("IdLayout"));
        ++n;
    }
    return n;
}
