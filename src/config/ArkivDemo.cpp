/*
 * Writes a small two-page PDF by hand and stores it in the drawings table. Pagina accumulates
 * content-stream operators as text: rectangles, lines, width and dash changes, escaped text,
 * dimensions and the sheet frame. vistaFrontal and vistaLateral each draw one page. DesenhoDemoPdf
 * numbers the objects, appends them while recording byte offsets, then writes the cross-reference
 * table and a trailer that points back at them. SeedDemoDesenho inserts the bytes with a name and
 * revision note and returns the new row's id.
 */
#include "ArkivDemo.h"

#include "ClsArkivTabelas.h"

#include "platform/db/Connection.h"

#include <QList>
#include <QStringConverter>

namespace {

// A page's content stream, in PDF points from the page's lower left corner.
class Pagina
{
public:
    void rect(double x, double y, double w, double h)
    {
        // The "re" operator takes the lower-left corner plus width and height, and "S" strokes the
        // outline. The numbers are written with QString::arg's default formatting, so 160 prints
        // as "160".
        m_s += QStringLiteral("%1 %2 %3 %4 re S\n").arg(x).arg(y).arg(w).arg(h);
    }
    void linha(double x1, double y1, double x2, double y2)
    {
        m_s += QStringLiteral("%1 %2 m %3 %4 l S\n").arg(x1).arg(y1).arg(x2).arg(y2);
    }
    // A width stays in force until it is changed again, which is why drawing code sets a width and
    // then restores 1.
    void espessura(double w) { m_s += QStringLiteral("%1 w\n").arg(w); }
    // The first pattern draws dashes 6 on and 3 off; the empty array returns to solid lines.
    void tracejado(bool sim) { m_s += sim ? QStringLiteral("[6 3] 0 d\n") : QStringLiteral("[] 0 d\n"); }
    // Text at (x, y); `negrito` picks the bold face. The text is Windows-1252, the fonts'
    // WinAnsiEncoding, so that the accents of Portuguese print.
    void texto(double x, double y, double tamanho, const QString &t, bool negrito = false)
    {
        // Parentheses and backslash delimit and escape PDF literal strings, so each gets a
        // backslash: "a(b)" becomes "a\(b\)".
        QString escapado;
        for (const QChar c : t) {
            if (c == u'(' || c == u')' || c == u'\\')
                escapado += u'\\';
            escapado += c;
        }
        // F1 and F2 are the resource names that every page maps to font objects 3 and 4. Td places
        // the text start at (x, y).
        m_s += QStringLiteral("BT /%1 %2 Tf %3 %4 Td (%5) Tj ET\n")
                   .arg(negrito ? QStringLiteral("F2") : QStringLiteral("F1"))
                   .arg(tamanho)
                   .arg(x)
                   .arg(y)
                   .arg(escapado);
    }
    // A dimension: the line with its end ticks and the measure written beside its middle.
    void cota(double x1, double y1, double x2, double y2, const QString &medida)
    {
        espessura(0.5);
        linha(x1, y1, x2, y2);
        // A dimension is horizontal only when both ends share y; any other line is treated as
        // vertical, with 8-point ticks across it at each end.
        const bool horizontal = y1 == y2;
        for (const auto &[x, y] : {std::pair {x1, y1}, std::pair {x2, y2}})
            horizontal ? linha(x, y - 4, x, y + 4) : linha(x - 4, y, x + 4, y);
        // For cota(160, 60, 340, 60, "900"), the text lands at (240, 65), 10 points left of the
        // middle and 5 above the line.
        texto(horizontal ? (x1 + x2) / 2 - 10 : x1 + 6, horizontal ? y1 + 5 : (y1 + y2) / 2, 9, medida);
        espessura(1);
    }
    // The sheet's frame and title block.
    void folha(const QString &vista, int numero)
    {
        // The 842 x 595 page gets a frame with a 20-point margin (20 + 802 = 822). A 280 x 96
        // title block sits at the lower right, split into four 24-point rows by lines at 44, 68
        // and 92.
        espessura(1.5);
        rect(20, 20, 802, 555);
        espessura(1);
        rect(542, 20, 280, 96);
        linha(542, 92, 822, 92);
        linha(542, 68, 822, 68);
        linha(542, 44, 822, 44);
        texto(550, 98, 11, QStringLiteral("Carpintaria Demo, Lda"), true);
        texto(550, 74, 10, QStringLiteral("Roupeiro 2 portas (ROUP2P)"));
        texto(550, 50, 10, vista);
        texto(550, 26, 10,
              QStringLiteral("Medidas em mm - Escala 1:5 - Folha %1 de %2").arg(numero).arg(DemoDesenho::Paginas));
    }
    // The encoding happens here, so the PDF's stream lengths are counted in Windows-1252 bytes.
    QByteArray bytes() const { return QStringEncoder("windows-1252").encode(m_s); }

private:
    QString m_s;
};

Pagina vistaFrontal()
{
    Pagina p;
    p.folha(QStringLiteral("Vista frontal, portas fechadas"), 1);
    // 900 x 2000 mm at 0.2 points a millimetre.
    const double x = 160, y = 90, w = 180, h = 400;
    p.espessura(2);
    p.rect(x, y, w, h);
    p.espessura(1);
    // Two doors of 445 mm with their gaps, and a handle on each.
    p.rect(x + 2, y + 8, 89, 384);
    p.rect(x + 89 + 2 + 2, y + 8, 85, 384);
    p.rect(x + 80, y + 180, 4, 26);
    p.rect(x + 100, y + 180, 4, 26);
    p.tracejado(true);
    p.linha(x, y + 8, x + w, y + 8);
    p.tracejado(false);
    // Dimensions sit 30 points outside the carcass: the width below, the height to the left and
    // the left door's width above.
    p.cota(x, y - 30, x + w, y - 30, QStringLiteral("900"));
    p.cota(x - 30, y, x - 30, y + h, QStringLiteral("2000"));
    p.cota(x + 2, y + h + 25, x + 91, y + h + 25, QStringLiteral("445"));
    p.texto(420, 520, 16, QStringLiteral("ROUPEIRO 2 PORTAS"), true);
    p.texto(420, 496, 11, QStringLiteral("Lacado branco mate"));
    p.texto(420, 470, 10, QStringLiteral("Puxadores de 128 mm a meia altura das portas."));
    p.texto(420, 454, 10, QStringLiteral("Folga entre portas: 2 mm. Dobradiças de 110º."));
    return p;
}

Pagina vistaLateral()
{
    Pagina p;
    p.folha(QStringLiteral("Vista lateral e lista de corte"), 2);
    // 580 x 2000 mm.
    const double x = 160, y = 90, w = 116, h = 400;
    p.espessura(2);
    p.rect(x, y, w, h);
    p.espessura(1);
    p.tracejado(true);
    p.linha(x + 4, y + 4, x + 4, y + h - 4);
    // The dashed horizontal line is at y + 200, half the 400-point height.
    p.linha(x, y + 200, x + w, y + 200);
    p.tracejado(false);
    p.cota(x, y - 30, x + w, y - 30, QStringLiteral("580"));
    p.cota(x - 30, y, x - 30, y + h, QStringLiteral("2000"));
    // The cut list of one wardrobe.
    const double tx = 380;
    // The heading goes 20 points above ty and the rule 6 below it; each cut-list row then moves 20
    // points down.
    double ty = 500;
    p.texto(tx, ty + 20, 14, QStringLiteral("LISTA DE CORTE - MDF 19 mm"), true);
    p.texto(tx, ty, 10, QStringLiteral("Peça"), true);
    p.texto(tx + 170, ty, 10, QStringLiteral("Qt."), true);
    p.texto(tx + 220, ty, 10, QStringLiteral("Comp. x Larg."), true);
    p.linha(tx, ty - 6, tx + 340, ty - 6);
    const struct
    {
        const char *peca;
        int qt;
        const char *medidas;
    } corte[] = {{"Lateral", 2, "2000 x 580"}, {"Tampo / base", 2, "900 x 580"}, {"Porta", 4, "1960 x 445"}};
    for (const auto &c : corte) {
        ty -= 20;
        p.texto(tx, ty, 10, QString::fromUtf8(c.peca));
        p.texto(tx + 170, ty, 10, QString::number(c.qt));
        p.texto(tx + 220, ty, 10, QString::fromLatin1(c.medidas));
    }
    return p;
}

} // namespace

QByteArray DesenhoDemoPdf()
{
    // The list order is the page order in the file.
    const QList<Pagina> paginas {vistaFrontal(), vistaLateral()};
    // Objects: 1 catalogue, 2 page tree, 3 and 4 the fonts, then a page and its content per page.
    QList<QByteArray> objectos;
    // Page i becomes object 5 + 2i and its content 6 + 2i, so two pages give the kids "5 0 R 7 0 R
    // ".
    QByteArray filhos;
    for (qsizetype i = 0; i < paginas.size(); ++i)
        filhos += QByteArray::number(5 + 2 * i) + " 0 R ";
    objectos << "<< /Type /Catalog /Pages 2 0 R >>";
    objectos << "<< /Type /Pages /Kids [ " + filhos + "] /Count " + QByteArray::number(paginas.size()) + " >>";
    // Helvetica must come first and Helvetica-Bold second, because the pages map F1 to object 3
    // and F2 to object 4.
    for (const char *face : {"Helvetica", "Helvetica-Bold"})
        objectos << QByteArray("<< /Type /Font /Subtype /Type1 /BaseFont /") + face + " /Encoding /WinAnsiEncoding >>";
    for (qsizetype i = 0; i < paginas.size(); ++i) {
        objectos << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 842 595] /Resources << /Font << /F1 3 0 R "
                    "/F2 4 0 R >> >> /Contents " +
                QByteArray::number(6 + 2 * i) + " 0 R >>";
        const QByteArray conteudo = paginas.at(i).bytes();
        // /Length must equal the stream's byte count, so it is taken from the already encoded
        // content.
        objectos << "<< /Length " + QByteArray::number(conteudo.size()) + " >>\nstream\n" + conteudo + "endstream";
    }
    QByteArray pdf("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n");
    QList<qsizetype> posicoes;
    for (qsizetype i = 0; i < objectos.size(); ++i) {
        // The offset is recorded before the object is appended, because the cross-reference table
        // needs each object's first byte.
        posicoes << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objectos.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // There is one entry per object plus entry 0, the head of the free list. Every entry is
    // exactly 20 bytes including its trailing space and newline.
    pdf += "xref\n0 " + QByteArray::number(objectos.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype p : posicoes)
        pdf += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
    // startxref holds the byte offset of the "xref" keyword, captured before the table was
    // written.
    pdf += "trailer\n<< /Size " + QByteArray::number(objectos.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
        QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

qint32 SeedDemoDesenho(Connection &db)
{
    // ZipObjGLin is written as a literal 0. The three placeholders take the name, the note and the
    // PDF bytes in that order, and the id read back from IdGLin is narrowed to qint32.
    return qint32(
        db.InsertReturningId(QStringLiteral("INSERT INTO ") + ClsArkivTabelas().Desenhos() +
                                 QStringLiteral(" (NomeGLin, ObsGLin, ObjGLin, ZipObjGLin) VALUES (?, ?, ?, 0)"),
                             {QString::fromLatin1(DemoDesenho::Nome), QStringLiteral("Rev. A"), DesenhoDemoPdf()},
                             QStringLiteral("IdGLin")));
}
