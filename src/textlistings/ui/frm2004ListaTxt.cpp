/*
 * A frameless dialog that shows a text file in a fixed-pitch editor and can replace that text with
 * the SQL lines of another text file. Carregar reads the file named by NomeFile into the editor.
 * The import button asks for a .txt file and keeps only its "#SL:" lines, with the prefix removed.
 * resizeEvent places the editor and the button row in twips every time the size changes.
 */
#include "frm2004ListaTxt.h"

#include "EstiloToque.h"

#include "base/MV2004RotinasBaseMensagens.h"
#include "base/Prompter.h"
#include "platform/system/FontFamilies.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "textlistings/clsCtrImp.h"

#include <QPlainTextEdit>

frm2004ListaTxt::frm2004ListaTxt(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Visualizador para Texto"));
    m_editor = new QPlainTextEdit(this);
    QFont fixo(MetricFontFamily(QStringLiteral("Courier New")));
    fixo.setPointSizeF(Twips::FontPoints(9));
    m_editor->setFont(fixo);
    m_importar = new TouchButton(QStringLiteral("Importar SQL(Dos)"), this);
    m_cancelar = new TouchButton(QStringLiteral("Cancel"), this);
    connect(m_importar, &TouchButton::clicked, this, [this] { ImportarSQL(); });
    connect(m_cancelar, &TouchButton::clicked, this, [this] {
        hide();
        done(Rejected);
    });
    resize(Twips::ToPixels(QSizeF(11500, 8400)));
}

void frm2004ListaTxt::Carregar()
{
    QString texto, porque;
    // On a read failure the editor is cleared, so no text from an earlier load stays on screen
    // after the error.
    if (!clsCtrImp::LerFicheiroTexto(NomeFile, texto, &porque)) {
        MostraErro(QStringLiteral("Falha a editar texto."), 0, 53, porque);
        m_editor->clear();
        return;
    }
    m_editor->setPlainText(texto);
}

QString frm2004ListaTxt::LinhasSQL(const QString &texto)
{
    QString r;
    const QStringList linhas = clsCtrImp::Linhas(texto);
    for (const QString &l : linhas)
        if (l.left(4).toUpper() == QLatin1String("#SL:"))
            r += l.mid(4) + QStringLiteral("\r\n");
    return r;
}

void frm2004ListaTxt::ImportarSQL()
{
    FileDialogRequest pedido;
    pedido.Filter = QStringLiteral("Ficheiro Texto(*.txt)|*.txt");
    pedido.MustExist = true;
    pedido.Owner = this;
    const FileDialogAnswer r = Prompter::Current().AskFile(pedido);
    // A cancelled choice leaves the editor as it was.
    if (!r.Ok)
        return;
    QString texto, porque;
    if (!clsCtrImp::LerFicheiroTexto(r.Path, texto, &porque)) {
        MostraErro(QStringLiteral("Falha a editar texto."), 0, 53, porque);
        // Unlike Carregar, a failed read here keeps the text already shown.
        return;
    }
    m_editor->setPlainText(LinhasSQL(texto));
}

void frm2004ListaTxt::showEvent(QShowEvent *e)
{
    OcupaAreaDeTrabalho(this);
    QDialog::showEvent(e);
}

void frm2004ListaTxt::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    const QSizeF area = Twips::FromPixels(size());
    const double altoBotao = 780;
    // The margin is 120 twips on each side, and the button row's height plus a 60-twip gap is kept
    // below the editor. For a height of 8400, the editor runs from 120 to 7440 and the buttons
    // start at 7470, 30 twips lower.
    m_editor->setGeometry(Twips::ToPixels(QRectF(120, 120, area.width() - 240, area.height() - 240 - 60 - altoBotao)));
    const double y = 120 + area.height() - 240 - 60 - altoBotao + 30;
    // Cancel is right-aligned, 120 twips from the right edge. Import sits at the left margin.
    m_cancelar->setGeometry(Twips::ToPixels(QRectF(area.width() - 120 - 2200, y, 2200, altoBotao)));
    m_importar->setGeometry(Twips::ToPixels(QRectF(120, y, 2800, altoBotao)));
}
