#include "VistasSistema.h"

#include "platform/db/Connection.h"
#include "platform/grid/GridLayout.h"

namespace {

struct Coluna
{
    const char *key;
    const char *caption;
    double width; // 0: hidden
    GridDataType type;
    const char *format;
};

// The columns of the group lists, as their query names them, and how the system view
// shows them: the state first, then what tells the operator which order or group it is.
GridLayout ListaGrupos(bool comPosto)
{
    const Coluna colunas[] = {
        {"MyState", "Estado", 1800, GridDataType::Number, ""},
        {"Designacao", "Designação", 2400, GridDataType::Text, ""},
        {"Cliente", "Cliente", 3000, GridDataType::Text, ""},
        {"ClienteFinal", "Cliente Final", 2400, GridDataType::Text, ""},
        {"DataX", "Entrega", 1300, GridDataType::Date, "dd-mm-yyyy"},
        {"Semana", "Semana", 1000, GridDataType::Text, ""},
        {"DescWPrio", "Prioridade", 1500, GridDataType::Text, ""},
        {"Numero", "Nº", 900, GridDataType::Number, "000000"},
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
    };
    GridLayout l;
    for (const Coluna &c : colunas) {
        GridColumnLayout &col = l.AddColumn(QString::fromUtf8(c.key), QString::fromUtf8(c.caption),
                                            QString::fromUtf8(c.key), c.width, c.type);
        col.visible = c.width > 0;
        col.format = QString::fromUtf8(c.format);
    }
    // The type-0 list also shows the twin station's orders: the station tells them apart.
    if (comPosto)
        l.AddColumn(QStringLiteral("CodWPT"), QStringLiteral("Posto"), QStringLiteral("CodWPT"), 1100,
                    GridDataType::Text);
    l.groups = {{9, QStringLiteral("DescTipo"), -1}};
    l.sortKeys = {{5, QStringLiteral("DataX"), 1}};
    l.rowHeight = 1000;
    l.headerHeight = 285;
    l.headerFont.bold = true;
    l.dataFont.size = 12;
    l.print.printerStrings = {QStringLiteral("Grupos e encomendas no posto"), QString(40, QLatin1Char('0')), QString()};
    return l;
}

} // namespace

int RecriaVistasSistema(Connection &db)
{
    struct Vista
    {
        qint32 idForm;
        const char *nome;
        GridLayout layout;
    };
    const Vista vistas[] = {
        {305001, "Geral", ListaGrupos(true)}, // piece groups and orders of a type-0 station
        {305010, "Geral", ListaGrupos(false)}, // production groups of a type-3 station
    };
    int n = 0;
    for (const Vista &v : vistas) {
        db.Execute(QStringLiteral("DELETE FROM Layout WHERE IdForm = ? AND CodUsr = 'ACMV'"), {v.idForm});
        db.InsertReturningId(QStringLiteral("INSERT INTO Layout (IdForm, UsoLayout, CodUsr, DescLayout, TxtLayout)"
                                            " VALUES (?, 0, 'ACMV', ?, ?)"),
                             {v.idForm, QString::fromUtf8(v.nome), v.layout.BytesToStore()},
                             QStringLiteral("IdLayout"));
        ++n;
    }
    return n;
}
