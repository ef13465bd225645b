/*
 * Prints the grid's rows on a printer, laid out by the layout's print settings. Paper size,
 * orientation and margins are given in twips. The visible columns in display order become the
 * printed columns. The model's rows are walked depth-first into flat lines, group headers
 * included, and then split into pages. Each page gets the titles, a row of captions, as many lines
 * as fit, and then the footer texts once the footer handler has run. The result is the page count,
 * or 0 when painting cannot begin.
 */
#include "GridView.h"

#include "platform/system/FontFamilies.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace {

// Twips per inch. Dividing twips by it gives inches, and dividing the printer resolution by it
// gives dots per twip.
constexpr double TwipsPorPolegada = 1440;

// The layout's font as printed: its own size in points, not the screen's touch scale.
QFont FontOfPrint(const GridFont &g)
{
    QFont f;
    // An empty name keeps QFont's default family, and a size of zero or less falls back to 8.25
    // points.
    if (!g.name.isEmpty())
        f.setFamily(MetricFontFamily(g.name));
    f.setPointSizeF(g.size > 0 ? g.size : 8.25);
    f.setBold(g.bold);
    f.setItalic(g.italic);
    f.setUnderline(g.underline);
    f.setStrikeOut(g.strikeout);
    return f;
}

// One printed line: a group header across the page, or a data row's cells.
struct Linha
{
    bool grupo = false;
    QStringList celulas;
};

} // namespace

int GridView::Print(QPrinter &printer, const PageFooterHandler &onFooter)
{
    const GridPrintSettings &ps = m_layout.print;
    // With full-page mode and zero margins, painter coordinates start at the paper's corner, so
    // the layout's margins are placed by hand below.
    printer.setFullPage(true);
    // ExactMatch keeps the stored size rather than snapping to a named paper; for example, 11906 x
    // 16838 twips gives about 8.27 x 11.69 inches.
    printer.setPageSize(QPageSize(QSizeF(ps.paperWidth / TwipsPorPolegada, ps.paperHeight / TwipsPorPolegada),
                                  QPageSize::Inch, QString(), QPageSize::ExactMatch));
    printer.setPageOrientation(ps.orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));

    // The columns shown, in display order; the rows as shown, group headers included.
    QList<const GridColumnLayout *> colunas;
    // Hidden or zero-width columns are left out, so a data line's cells line up with this list by
    // position.
    for (const GridColumnLayout *c : m_layout.InDisplayOrder())
        if (c->visible && c->width > 0)
            colunas << c;
    QList<Linha> linhas;
    // Each row's line is added before its children, so a group header directly precedes the rows
    // it holds. std::function lets the lambda call itself.
    const std::function<void(const QModelIndex &)> percorre = [&](const QModelIndex &pai) {
        for (int r = 0; r < m_model->rowCount(pai); ++r) {
            const QModelIndex i = m_model->index(r, 0, pai);
            const auto tipo = GridTreeModel::Kind(i.data(GridTreeModel::KindRole).toInt());
            Linha l;
            if (tipo == GridTreeModel::Kind::Group) {
                l.grupo = true;
                l.celulas << i.data(Qt::DisplayRole).toString();
            } else {
                for (const GridColumnLayout *c : colunas) {
                    const QModelIndex celula = m_model->index(r, m_model->ModelColumnOf(c->index), pai);
                    const QVariant marca = celula.data(Qt::CheckStateRole);
                    // A cell that has a check state prints "X" when checked and nothing otherwise;
                    // other cells print their display text.
                    l.celulas << (marca.isValid() ? (marca.toInt() == Qt::Checked ? QStringLiteral("X") : QString())
                                                  : celula.data(Qt::DisplayRole).toString());
                }
            }
            linhas << l;
            percorre(i);
        }
    };
    percorre(QModelIndex());

    QPainter p;
    if (!p.begin(&printer))
        return 0;
    // Twips to the printer's dots.
    const double escala = printer.resolution() / TwipsPorPolegada;
    auto px = [escala](double twips) { return twips * escala; };
    const double esquerda = px(ps.marginLeft), topo = px(ps.marginTop);
    const double largura = px(ps.paperWidth - ps.marginLeft - ps.marginRight);
    const double fundo = px(ps.paperHeight - ps.marginBottom);
    double total = 0;
    for (const GridColumnLayout *c : colunas)
        total += c->width;
    // Columns wider than the page together are narrowed alike.
    const double porTwip = total > 0 ? std::min(escala, largura / total) : escala;
    const QFont letraDados = FontOfPrint(m_layout.dataFont);
    QFont letraCabecalho = FontOfPrint(m_layout.headerFont);
    letraCabecalho.setBold(true);
    p.setFont(letraDados);
    const double alturaTexto = p.fontMetrics().height();
    // A row is never shorter than the data font's height, so its text is not clipped.
    const double alturaLinha = std::max(px(m_layout.rowHeight), alturaTexto);
    p.setFont(letraCabecalho);
    const double alturaCabecalho = std::max(px(m_layout.headerHeight), double(p.fontMetrics().height()));
    // At least one line per page even when none fit. The ceiling division also gives at least one
    // page, so an empty grid still prints its captions.
    const int porPagina = std::max(1, int(std::floor((fundo - topo - alturaCabecalho) / alturaLinha)));
    const int paginas = std::max<int>(1, int((linhas.size() + porPagina - 1) / porPagina));

    auto celula = [&](double x, double y, double w, double h, const QString &texto, Qt::Alignment a) {
        // Text is inset 30 twips from each side of the cell, and the width never drops below zero.
        p.drawText(QRectF(x + px(30), y, std::max(0.0, w - px(60)), h), int(a | Qt::AlignVCenter), texto);
    };
    for (int pagina = 1; pagina <= paginas; ++pagina) {
        if (pagina > 1)
            printer.newPage();
        // Page titles: printer string 1 centred, string 3 at the right, above the list.
        const QRectF titulos(esquerda, px(ps.headerDistance), largura, topo - px(ps.headerDistance));
        p.setFont(letraCabecalho);
        p.drawText(titulos, Qt::AlignHCenter | Qt::AlignTop, ps.printerStrings[0]);
        p.drawText(titulos, Qt::AlignRight | Qt::AlignTop, ps.printerStrings[2]);
        double x = esquerda, y = topo;
        for (const GridColumnLayout *c : colunas) {
            const double w = c->width * porTwip;
            p.drawRect(QRectF(x, y, w, alturaCabecalho));
            celula(x, y, w, alturaCabecalho, c->caption, Qt::AlignLeft);
            x += w;
        }
        y += alturaCabecalho;
        p.setFont(letraDados);
        const int fim = std::min<int>(int(linhas.size()), pagina * porPagina);
        // Page n shows lines (n-1)*porPagina up to n*porPagina, cut at the last line.
        for (int k = (pagina - 1) * porPagina; k < fim; ++k) {
            const Linha &l = linhas[k];
            if (l.grupo) {
                QFont negrito = letraDados;
                negrito.setBold(true);
                p.setFont(negrito);
                // A group header spans the whole printable width in the bold data font.
                celula(esquerda, y, largura, alturaLinha, l.celulas.value(0), Qt::AlignLeft);
                p.setFont(letraDados);
            } else {
                x = esquerda;
                for (qsizetype c = 0; c < colunas.size(); ++c) {
                    const double w = colunas[c]->width * porTwip;
                    const int a = colunas[c]->textAlignment;
                    celula(x, y, w, alturaLinha, l.celulas.value(c),
                           a == 1       ? Qt::AlignHCenter
                               : a == 2 ? Qt::AlignRight
                                        : Qt::AlignLeft);
                    x += w;
                }
            }
            y += alturaLinha;
        }
        // The footer event may change the footer texts; the page shows them as they are then.
        if (onFooter)
            onFooter(pagina, paginas);
        // The footer texts are read after the handler, so its changes appear on this page.
        const GridPrintSettings &rodape = m_layout.print;
        // The footer's foot stands the footer distance above the paper's foot.
        const double pe = px(ps.paperHeight - ps.footerDistance);
        // The band is three text lines high, its foot at pe; carriage returns become line breaks.
        const QRectF faixa(esquerda, pe - 3 * alturaTexto, largura, 3 * alturaTexto);
        p.drawText(faixa, Qt::AlignLeft | Qt::AlignBottom, QString(rodape.footerTexts[0]).replace(u'\r', u'\n'));
        p.drawText(faixa, Qt::AlignHCenter | Qt::AlignBottom, QString(rodape.footerTexts[1]).replace(u'\r', u'\n'));
        p.drawText(faixa, Qt::AlignRight | Qt::AlignBottom, QString(rodape.footerTexts[2]).replace(u'\r', u'\n'));
    }
    p.end();
    return paginas;
}
