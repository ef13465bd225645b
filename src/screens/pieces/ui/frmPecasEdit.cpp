/*
 * Implements the "CORRIGIR FEITOS" dialog. The constructor lays out a title, a grid and two touch
 * buttons in twips. The history is loaded once, by Executa before showing or else by showEvent,
 * through Carregar: it centres the dialog, clears `alterado`, sets the title and glyphs, and reads
 * the rows with HistoricoPecas::Ler, using a request built from the public fields. REMOVER sends
 * the current row to HistoricoPecas::Reverter on the caller's connection AdoCn and then reloads.
 * FECHAR, or a history left empty, hides the dialog. The public fields must be set before Executa
 * or show, because Pedido reads them when loading and when removing.
 */
#include "frmPecasEdit.h"

#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBase.h"
#include "config/ConfigBase.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridView.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "terminal/MsgBoxToque.h"
#include "terminal/Principal.h"
#include "touch/ui/TouchPictures.h"
#include "touch/ui/frmMain.h"
#include "gridviews/ui/PreparaGrelha.h"

#include <QLabel>

namespace {

// A function-local static, so the replaceable runner exists on first use whatever the static
// initialization order; it stays empty until DefineExecucao sets it.
std::function<void(frmPecasEdit &)> &execucao()
{
    static std::function<void(frmPecasEdit &)> e;
    return e;
}

} // namespace

void frmPecasEdit::DefineExecucao(std::function<void(frmPecasEdit &)> e)
{
    // Passing an empty function puts back the default exec() path in Executa.
    execucao() = std::move(e);
}

void frmPecasEdit::Executa(frmPecasEdit &dialogo)
{
    // The history is read before the dialog shows: another terminal may have corrected the
    // last entry away since the caller's row was read, and a dialog that hid itself while
    // showing would leave its modal loop running with nothing on the screen to end it.
    if (!dialogo.m_loaded)
        dialogo.Carregar();
    // The grid's row count is tested, not CarregarHistorico's result, so a dialog that was already
    // loaded before Executa is judged the same way.
    if (dialogo.m_grid->DataRowCount() == 0) {
        MsgBoxToque(QStringLiteral("Linha sem registos associados!"), 0, QString());
        return;
    }
    // A runner set by DefineExecucao replaces exec() entirely, so the dialog is then never run
    // modally here.
    if (execucao())
        execucao()(dialogo);
    else
        dialogo.exec();
}

frmPecasEdit::frmPecasEdit(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
    , m_titulo(new QLabel(QStringLiteral("CORRIGIR FEITOS"), this))
    , m_grid(new GridView(this))
{
    // The shared grid setup is applied before the geometry and object name below.
    PreparaGrelha(*m_grid);
    setWindowTitle(QStringLiteral("CORRIGIR FEITOS"));
    setFixedSize(Twips::ToPixels(QSizeF(4710, 4860)));
    m_titulo->setGeometry(Twips::ToPixels(QRectF(0, 0, 4695, 465)));
    m_titulo->setAlignment(Qt::AlignCenter);
    m_titulo->setFrameShape(QFrame::Box);
    QFont f = m_titulo->font();
    f.setBold(true);
    f.setPointSizeF(Twips::FontPoints(13.5));
    m_titulo->setFont(f);
    m_grid->setGeometry(Twips::ToPixels(QRectF(0, 480, 4695, 3495)));
    m_grid->setObjectName(QStringLiteral("GridEX1"));
    // Index 0 (FECHAR) takes the right half of the bottom and index 1 (REMOVER) the left; BtClick
    // dispatches on this same index.
    const QRectF lugares[2] = {QRectF(2460, 4020, 2235, 765), QRectF(30, 4020, 2355, 765)};
    const char *const chaves[2] = {"FECHAR", "REMOVER"};
    for (int i = 0; i < 2; ++i) {
        m_bt[i] = new TouchButton(QString::fromLatin1(chaves[i]), this);
        m_bt[i]->setGeometry(Twips::ToPixels(lugares[i]));
        m_bt[i]->setFocusPolicy(Qt::NoFocus);
        // i is captured by value, so each button reports its own index.
        connect(m_bt[i], &TouchButton::clicked, this, [this, i] { BtClick(i); });
    }
}

void frmPecasEdit::showEvent(QShowEvent *event)
{
    // Skipped when Executa has already loaded the history, so the database is not read twice.
    if (!m_loaded)
        Carregar();
    QDialog::showEvent(event);
}

void frmPecasEdit::Carregar()
{
    // Set first, so a show triggered while loading does not enter Carregar again.
    m_loaded = true;
    if (frmMain *main = frmMain::Instance())
        main->CentrarForm(this);
    // Cleared on each load, so `alterado` only reports reversals made during this showing;
    // `recusado` is not cleared here.
    alterado = false;
    PreparaEcra();
    CarregarHistorico();
}

void frmPecasEdit::PreparaEcra()
{
    // Any nonzero TipoTab gives the products title; only 0 gives the pieces title.
    m_titulo->setText(TipoTab != 0 ? QStringLiteral("PRODUTOS FEITOS") : QStringLiteral("PEÇAS FEITAS"));
    m_bt[0]->setPicture(TouchPictures::Glyph(QStringLiteral("exit")));
    m_bt[1]->setPicture(TouchPictures::Glyph(QStringLiteral("trash")));
    for (TouchButton *b : m_bt) {
        b->setFaceColor(OleColor::ToColor(OleColor::WindowBackground));
        b->setBackgroundColor(OleColor::ToColor(OleColor::System(1)));
    }
}

// Copies the public fields at call time, so later changes to them reach the next history read or
// reversal.
PedidoHistorico frmPecasEdit::Pedido() const
{
    PedidoHistorico p;
    p.TipoTab = TipoTab;
    p.TabID = TabID;
    p.TopPecaID = TopPecaID;
    p.GrpID = GrpID;
    p.DocID = DocID;
    p.WptID = WptID;
    p.LinID = LinID;
    p.Especial = Especial;
    p.TabelaPecas = TabelaPecas;
    p.TabelaProduto = TabelaProduto;
    return p;
}

bool frmPecasEdit::CarregarHistorico()
{
    // Reads through AdoCn, which must be set; the new recordset replaces whatever the grid held.
    m_grid->SetRecordset(HistoricoPecas::Ler(*AdoCn, Pedido()));
    // The column layout is built only while the grid has no columns, so reloads after a reversal
    // keep the layout already applied.
    if (m_grid->ColumnCount() == 0) {
        GridLayout l = m_grid->CurrentLayout();
        auto coluna = [&](const char *campo, const char *titulo, double largura,
                          int alinhamento) -> GridColumnLayout & {
            GridColumnLayout &c =
                l.AddColumn(QLatin1String(campo), QString::fromUtf8(titulo), QLatin1String(campo), largura);
            c.headerAlignment = 1;
            c.textAlignment = alinhamento;
            return c;
        };
        // The entry id is kept as a hidden column so that RemoverRegisto can read it from the
        // current row.
        coluna("IdWHT", "", 0, 0).visible = false;
        GridColumnLayout &op = coluna("OpWHT", "Operação", 800, 1);
        // Shows the stored operation code as text: 1 reads "Feito", 0 reads "Anular".
        op.valueList = {{QStringLiteral("Feito"), 1, {}}, {QStringLiteral("Anular"), 0, {}}};
        coluna("QtWHT", "Feito", 950, 2).format = ConfigGlobal().QuantidadeFormato();
        coluna("ControloUser", "UT.", 900, 1);
        coluna("Controlodata", "Data", 950, 1);
        coluna("ControloHora", "Hora", 650, 1);
        l.rowHeight = 500;
        l.headerHeight = 300;
        m_grid->ApplyLayout(l);
    }
    if (m_grid->DataRowCount() == 0)
        return false;
    // The first row becomes current, and that is the entry REMOVER acts on until the user moves.
    m_grid->MoveFirst();
    return true;
}

QVariant frmPecasEdit::ValorColuna(const QString &coluna) const
{
    const QVariant v = m_grid->Value(coluna);
    // A missing column or row gives an invalid QVariant, which is turned into an empty string so
    // that callers' toString() still works.
    return v.isValid() ? v : QVariant(QString());
}

void frmPecasEdit::RemoverRegisto()
{
    EntradaHistorico e;
    // Id and operation are read as text, converted by TextoParaValor, and truncated to integers by
    // the casts.
    e.IdWHT = qint32(TextoParaValor(ValorColuna(QStringLiteral("IdWHT")).toString()).toDouble());
    e.QtWHT = TextoParaValor(ValorColuna(QStringLiteral("QtWHT")).toString());
    e.OpWHT = qint16(TextoParaValor(ValorColuna(QStringLiteral("OpWHT")).toString()).toDouble());
    QString mensagem;
    // Reverter receives the terminal's work context, the request and the entry, and it fills
    // `mensagem` when it refuses.
    switch (HistoricoPecas::Reverter(*AdoCn, ContextoTrabalhoTerminal(), Pedido(), e, mensagem)) {
    // Nothing was reversed: the dialog stays as it is and no flag changes.
    case HistoricoPecas::Resultado::Nada: return;
    case HistoricoPecas::Resultado::Revertido:
        alterado = true;
        // The last entry reversed: nothing is left to correct and the caller goes on.
        if (!CarregarHistorico())
            hide();
        return;
    case HistoricoPecas::Resultado::Recusado:
        MsgBoxToque(mensagem, 16, QString());
        // Nothing was written, but the history may have changed at another terminal (the
        // entry taken away there): it is shown again as it is, and the caller's list with it.
        alterado = true;
        recusado = true;
        // The history is shown again as it now is; if it became empty, the dialog closes as it
        // does after a successful reversal.
        if (!CarregarHistorico())
            hide();
        return;
    }
}

void frmPecasEdit::BtClick(int index)
{
    // Both actions run inside GuardaHandler under the dialog's title; any other index does
    // nothing.
    GuardaHandler(QStringLiteral("CORRIGIR FEITOS"), [&] {
        if (index == 0)
            hide();
        else if (index == 1)
            RemoverRegisto();
    });
}
