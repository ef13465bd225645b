/*
 * Builds the shared data for the grid report tests. CreateOrders fills a table, Grid() describes
 * how its columns print, group and total, Sql() is the list query that reads it, and Context()
 * holds the run settings. The query's aliases match the columns' dataField values. The row counts
 * and values here are what the report tests expect as subtotals, page breaks and colours, so a
 * change on either side changes those expectations.
 */
#include "GridReportFixture.h"

#include "platform/db/Connection.h"

void GridReportFixture::CreateOrders(Connection &db)
{
    db.Execute(QStringLiteral("CREATE TABLE Encomendas (Numero INTEGER, Cliente VARCHAR(40), Estado INTEGER, "
                              "Valor NUMERIC(19,4), Concluida INTEGER, VerCorLetra INTEGER)"));
    // Numbers run on across all groups: client A state 1 gets 1–12, A/2 13–24, B/1 25–36, B/2
    // 37–48, C/1 49–60 and C/2 61–62, 62 rows in all.
    int numero = 1;
    for (const char *cliente : {"Cliente A", "Cliente B", "Cliente C"})
        for (int estado = 1; estado <= 2; ++estado) {
            // Only the last client and state gets the short group, so it is the one that shows a
            // subtotal rounded from a value of three decimals.
            const bool metades = QLatin1String(cliente) == QLatin1String("Cliente C") && estado == 2;
            // Each full group sums to 12 × 10.5 = 126 and each full client to 252; client C sums
            // to 126 + 0.125 = 126.125, and all rows to 5 × 126 + 0.125 = 630.125.
            const int linhas = metades ? 2 : 12;
            for (int i = 0; i < linhas; ++i, ++numero)
                db.Execute(QStringLiteral("INSERT INTO Encomendas VALUES (?, ?, ?, ?, ?, ?)"),
                           {numero, QString::fromLatin1(cliente), estado, metades ? 0.0625 : 10.5, i % 2,
                            numero == 3 ? 1 : 0});
        }
}

GridPrintSource GridReportFixture::Grid()
{
    GridPrintSource g;
    // The reference returned points into g.columns, so it is only used until the next append,
    // which may move the list's storage.
    auto coluna = [&g](int index, const QString &caption, const QString &field, double width) -> GridPrintColumn & {
        GridPrintColumn c;
        c.index = index;
        c.position = index;
        c.caption = caption;
        c.dataField = field;
        c.width = width;
        g.columns.append(c);
        return g.columns.last();
    };
    // The client column is hidden but still the first grouping level and, with qualifier E, is
    // ordered as E.Cliente.
    GridPrintColumn &cliente = coluna(1, QStringLiteral("Cliente"), QStringLiteral("Cliente"), 2500);
    cliente.groupPrefix = QStringLiteral("Cliente: ");
    cliente.visible = false;
    cliente.sqlQualifier = QStringLiteral("E");
    GridPrintColumn &estado = coluna(2, QStringLiteral("Estado"), QStringLiteral("Estado"), 1800);
    estado.groupPrefix = QStringLiteral("Estado: ");
    estado.hasValueList = true;
    // The stored codes 1 and 2 print as their texts, both in cells and in the state's group
    // header.
    estado.valueList = {{QStringLiteral("Aberta"), 1, QString()}, {QStringLiteral("Fechada"), 2, QString()}};
    GridPrintColumn &numero = coluna(3, QStringLiteral("Número"), QStringLiteral("Numero"), 1200);
    numero.textAlignment = 2;
    // Numero totals as a count (12 per state) and Valor as a sum, as the report tests read them.
    numero.totalFunction = 1;
    numero.totalFormat = QStringLiteral("0");
    GridPrintColumn &valor = coluna(4, QStringLiteral("Valor"), QStringLiteral("Valor"), 1600);
    valor.format = QStringLiteral("0.00");
    valor.textAlignment = 2;
    valor.totalFunction = 2;
    GridPrintColumn &feita = coluna(5, QStringLiteral("Feita"), QStringLiteral("Concluida"), 800);
    feita.type = 3;
    // Each pair is a column index and an order; 1 is ascending, while -1 in the sort key makes
    // Número descending within each state.
    g.groups = {{1, 1}, {2, 1}};
    g.sortKeys = {{3, -1}};
    g.rowHeight = 285;
    g.headerHeight = 300;
    g.dataFont = QFont(QStringLiteral("DejaVu Sans"));
    g.dataFont.setPointSizeF(8);
    g.headerFont = g.dataFont;
    g.headerFont.setBold(true);
    // -1 draws all grid lines, horizontal and vertical.
    g.gridLines = -1;
    QString opcoes(40, u'0');
    // Flags are numbered from 1, so flag 3 sets character index 2 of the forty-character option
    // string.
    for (int flag : {3, 9, 11, 18, 20, 21})
        opcoes[flag - 1] = u'1';
    // The first and third strings carry the keys ![d] and ![U], which the report replaces with the
    // work date and the user.
    g.printerStrings = {QStringLiteral("\rENCOMENDAS ![d]"), opcoes, QStringLiteral("Utilizador ![U]")};
    return g;
}

QString GridReportFixture::Sql()
{
    return QStringLiteral("SELECT E.Numero AS Numero, E.Cliente AS Cliente, E.Estado AS Estado,\r\n"
                          "E.Valor AS Valor, E.Concluida AS Concluida, E.VerCorLetra AS VerCorLetra\r\n"
                          "FROM Encomendas E WHERE E.Numero > 0");
}

GridReportContext GridReportFixture::Context(const QString &connection, const QString &sql)
{
    GridReportContext c;
    c.connectionString = connection;
    c.sql = sql;
    c.empresa = QStringLiteral("Carpintaria Teste");
    c.programa = QStringLiteral("Vorta");
    c.fabricante = QStringLiteral("Marovell");
    c.utilizador = QStringLiteral("ANA");
    // The work date feeds ![d]; agora feeds ![S] and ![H], so the tests can compare fixed texts.
    c.dataTrabalho = QDate(2026, 12, 14);
    c.agora = QDateTime(QDate(2026, 12, 15), QTime(9, 5));
    // 567 twips on every side; tests add the left one to item positions read from finished pages.
    c.margens = QMarginsF(567, 567, 567, 567);
    return c;
}
