/*
 * Shows the drawings of order line LinhaID at this station in a frameless modal dialog and opens
 * the chosen one as a PDF. The first show runs Carregar once: colours, centring, opening m_cn and
 * setting up the list pattern, which was handed CarregarLista and Fechar as callbacks. Each load
 * fills the grid from SQL built by ListaDesenhos, adds the columns on the first load and reapplies
 * the view. It then starts a 50 ms single-shot timer whose Refind selects the remembered row
 * again. Keys 1 and 2 show the drawing and close; keys 3 to 6 move through the grid by tag.
 */
#include "frmListaDesenhos.h"

#include "ProcuraLinha.h"
#include "frmVerPDF.h"

#include "base/GuardaHandler.h"
#include "base/MVGlobais.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "config/ClsArkivEditSys.h"
#include "config/ClsArkivTabelas.h"
#include "platform/db/Connection.h"
#include "platform/grid/GridView.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "screens/orders/PadraoLista.h"
#include "screens/orders/ui/CarregaComReligacao.h"
#include "screens/orders/ui/PadraoListaUi.h"
#include "screens/pieces/ListaDesenhos.h"
#include "terminal/clsCfgVorta.h"
#include "terminal/ui/PintaBotoes.h"
#include "touch/ui/frmMain.h"
#include "gridviews/ui/PreparaGrelha.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace {

// Function-local static, made on first use and empty until DefineVisualizador sets it; it is
// shared by every list and by MostrarFicheiro.
frmListaDesenhos::Visualizador &visualizador()
{
    static frmListaDesenhos::Visualizador v;
    return v;
}

void mostrarPdf(QWidget *owner, const QString &ficheiro)
{
    // An empty std::function tests false, so the built-in modal frmVerPDF is used until a viewer
    // is set.
    if (visualizador()) {
        visualizador()(owner, ficheiro);
        return;
    }
    frmVerPDF viewer(owner);
    viewer.myFile = ficheiro;
    viewer.exec();
}

// Sets the Window roles only, unlike CoresPecaPos; auto-fill makes plain frames paint the colour.
void pintar(QWidget *w, qint32 fundo, qint32 texto)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, OleColor::ToColor(fundo));
    p.setColor(QPalette::WindowText, OleColor::ToColor(texto));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

} // namespace

void frmListaDesenhos::DefineVisualizador(Visualizador v)
{
    // Replaces any viewer set before; an empty function brings back the built-in one.
    visualizador() = std::move(v);
}

void frmListaDesenhos::MostrarFicheiro(QWidget *owner, const QString &ficheiro)
{
    mostrarPdf(owner, ficheiro);
}

frmListaDesenhos::frmListaDesenhos(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("LISTA DE DESENHOS"));
    // Design size in twips; Redimensionar grows it further when it is under the minimum that
    // Redimensionar reads.
    resize(Twips::ToPixels(QSizeF(10650, 6315)));
    m_frDados = new QFrame(this);
    m_frFicha = new QFrame(m_frDados);
    m_lblTitulo = new QLabel(QStringLiteral("LISTA DE DESENHOS"), m_frFicha);
    m_lblTitulo->setAlignment(Qt::AlignCenter);
    m_lblTitulo->setFrameShape(QFrame::Box);
    QFont f = m_lblTitulo->font();
    f.setBold(true);
    f.setPointSizeF(Twips::FontPoints(13.5));
    m_lblTitulo->setFont(f);
    // Only the height is fixed here; Redimensionar gives the title the frame's full width.
    m_lblTitulo->resize(m_lblTitulo->width(), Twips::ToPixels(615));
    m_grid = new GridView(m_frFicha);
    PreparaGrelha(*m_grid);
    m_grid->setObjectName(QStringLiteral("GridEX1"));
    m_frBotoes = new QFrame(m_frFicha);
    // Index 0 is unused, so button numbers run from 1 to 6, the same numbers BotaoClick and Botao
    // use.
    const char *const tags[] = {"", "DESENHO", "SAIR", "DOWN", "UP", "TOP", "BOTTOM"};
    for (int i = 1; i <= 6; ++i) {
        auto *b = new TouchButton(i <= 2 ? m_frBotoes : m_frFicha);
        b->setTag(QString::fromLatin1(tags[i]));
        b->setCaption(i == 1 ? QStringLiteral("Desenho") : i == 2 ? QStringLiteral("Sair") : QString());
        // Desenho and Sair are 1485 x 1125 twips; the four navigation keys are 1125 x 1095.
        b->resize(Twips::ToPixels(QSizeF(i <= 2 ? 1485 : 1125, i <= 2 ? 1125 : 1095)));
        b->setFocusPolicy(Qt::NoFocus);
        // Each button reports its number; the grid's double-click below counts as button 1.
        connect(b, &TouchButton::clicked, this, [this, i] { BotaoClick(i); });
        m_botao[i] = b;
    }
    m_timer1 = new QTimer(this);
    // Single-shot, so each load schedules one Refind, which runs from the event loop after the
    // load returns, wrapped by GuardaHandler with its context text.
    m_timer1->setSingleShot(true);
    m_timer1->setInterval(50);
    connect(m_timer1, &QTimer::timeout, this,
            [this] { GuardaHandler(QStringLiteral("TIMER: LISTA DADOS"), [this] { Refind(); }); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { BotaoClick(1); });

    PadraoListaUi::Ecra ecra;
    ecra.ecra = this;
    ecra.barra = m_frFicha;
    ecra.grelha = m_grid;
    ecra.idForm = 306000;
    ecra.tipoPintura = 0;
    // The pattern calls back to reload and to close; with reporVista set, the reload does not put
    // back the grid's last arrangement.
    ecra.carregaLista = [this](bool reporVista) { CarregarLista(reporVista); };
    ecra.sair = [this] { Fechar(); };
    ecra.contexto = QStringLiteral("LISTA DE DESENHOS");
    m_padrao = new PadraoListaUi(ecra);
    m_padrao->LigaEtiqueta(m_lblTitulo);
    // The views combo and the view buttons stand together, hidden until the title is
    // right-clicked, whatever the terminal's personalised views say.
    m_padrao->frVistas()->hide();
}

frmListaDesenhos::~frmListaDesenhos()
{
    // A destructor is noexcept by default, so an escaping exception would end the program; any
    // failure to close is therefore swallowed.
    try {
        if (m_cn)
            m_cn->Close();
    } catch (...) {
        // Unloading passes over a connection that will not close.
    }
}

TouchButton *frmListaDesenhos::Botao(int index) const
{
    // Index 0 and anything outside 1 to 6 give null.
    return index >= 1 && index <= 6 ? m_botao[index] : nullptr;
}

void frmListaDesenhos::showEvent(QShowEvent *event)
{
    // Runs Carregar only once, before the dialog is first painted.
    if (!m_loaded)
        Carregar();
    QDialog::showEvent(event);
}

void frmListaDesenhos::Carregar()
{
    // Set first, so a load that throws part way is not tried again on the next show.
    m_loaded = true;
    const clsCfgVorta &cfg = CfgVorta();
    for (QWidget *w :
         {static_cast<QWidget *>(this), static_cast<QWidget *>(m_frDados), static_cast<QWidget *>(m_frFicha),
          static_cast<QWidget *>(m_frBotoes), static_cast<QWidget *>(m_lblTitulo)})
        pintar(w, cfg.Cor(3), cfg.TextoCor(3));
    if (frmMain *main = frmMain::Instance())
        main->CentrarForm(this);
    // m_cn is opened here only; CarregarLista and MostrarDesenho use it without reopening.
    AbreLigacao(m_cn);
    m_padrao->IniciaVistas(m_cn.get(), CfgVorta().CODIGO(), QString());
    // Hands the six buttons to the pattern in number order, with index 0 left out.
    m_padrao->PreparaBotoes({m_botao[1], m_botao[2], m_botao[3], m_botao[4], m_botao[5], m_botao[6]});
    // No filter button on this list.
    m_padrao->btVistas(4)->hide();
    Redimensionar();
}

void frmListaDesenhos::CarregarLista(bool reporVista)
{
    // Taken before the reload, so the user's column arrangement can be put back afterwards.
    const QString arranjo = m_grid->LayoutString();
    // Filtered by the order line, the station's ID, the drawings table and the current view's
    // filter.
    const QString sql =
        ListaDesenhos::SQLLista(LinhaID, CfgVorta().ID(), ArkivTabelas().Desenhos(), m_padrao->Vistas().SQLFiltro());
    // The screens' one load rule, without opening the connection again: the drawings list
    // opens its connection once, at its load, and never after a failure. A failure, a lost
    // connection too, is offered again until TERMINAR, which keeps what the grid showed.
    const FimCarga fim = CarregaComReligacao(QStringLiteral("FALHA AO CARREGAR LISTA DE DESENHOS"),
                                             [&] { m_grid->SetRecordset(m_cn->Query(sql)); }, {});
    if (fim != FimCarga::Carregada)
        return;
    m_grid->SetSourceText(sql);
    // The columns are added only after the first successful load; later loads keep them and any
    // arrangement made since.
    if (m_grid->ColumnCount() == 0) {
        // IdGLin is kept, hidden and zero wide, as the key for the re-find and for fetching the
        // drawing.
        m_grid->AddColumn(QStringLiteral("IdGLin"), QString(), QStringLiteral("IdGLin"), 0).visible = false;
        m_grid->AddColumn(QStringLiteral("Pos"), QStringLiteral("Global"), QStringLiteral("Pos"), 750,
                          GridDataType::Boolean);
        m_grid->AddColumn(QStringLiteral("NomeGLin"), QStringLiteral("Descrição"), QStringLiteral("NomeGLin"), 5000);
        m_grid->AddColumn(QStringLiteral("ObsGLin"), QStringLiteral("Observações"), QStringLiteral("ObsGLin"), 5000)
            .visible = false;
        // Taller rows and bold data, stored as the grid's own layout.
        GridLayout l = m_grid->CurrentLayout();
        l.rowHeight = 1000;
        l.dataFont.bold = true;
        m_grid->ApplyLayout(l);
        m_grid->MarkOwnLayout();
    }
    cls2004ViewGrelha &vista = m_padrao->Vistas().Controlador();
    // An active view gets back the arrangement saved above, unless reporVista is set or nothing
    // was saved, and then configures the grid; otherwise the view records the grid's layout as it
    // stands.
    if (vista.Activa()) {
        if (!reporVista && !arranjo.isEmpty())
            vista.setStringLayout(arranjo);
        vista.ConfiguraGrelha();
    } else {
        vista.setStringLayout(m_grid->LayoutString());
    }
    // Starting it again while a shot is pending delays that shot, so a burst of loads runs one
    // Refind.
    m_timer1->start();
}

QVariant frmListaDesenhos::ValorColuna(const QString &coluna) const
{
    // An empty string when no row is current or the column has no value, so toInt then gives 0.
    if (m_grid->CurrentRow() < 1)
        return QString();
    const QVariant v = m_grid->Value(coluna);
    return v.isValid() ? v : QVariant(QString());
}

void frmListaDesenhos::Actualizar()
{
    // Remembers the current drawing before reloading, so Refind can select it again.
    m_idLembrado = ValorColuna(QStringLiteral("IdGLin")).toInt();
    CarregarLista(false);
}

void frmListaDesenhos::Refind()
{
    // The first row stays current whenever the remembered id is not found, since ProcuraLinha
    // leaves the row as it was.
    m_grid->MoveFirst();
    // The re-find and the focus happen only when the station's document ID is above 0.
    if (CfgVorta().DocID() > 0) {
        ProcuraLinha(*m_grid, QStringLiteral("IdGLin"), m_idLembrado);
        m_grid->setFocus();
    }
}

void frmListaDesenhos::MostrarDesenho()
{
    // 0 when no row is current.
    const qint32 id = ValorColuna(QStringLiteral("IdGLin")).toInt();
    QString ficheiro, mensagem;
    // Without an editor nothing can be fetched, so a message is shown instead of the drawing.
    if (!ObEditar) {
        MostraMensagem(QStringLiteral("Não existe desenho para mostrar."), QStringLiteral("Marovell"), 4, 0, this);
        return;
    }
    if (!ListaDesenhos::ObterDesenho(*ObEditar, *m_cn, id, ficheiro, mensagem)) {
        MostraMensagem(mensagem, QStringLiteral("Marovell"), 4, 0, this);
        return;
    }
    // Only std::exception is caught; a viewer failure is reported under its own title.
    try {
        mostrarPdf(this, ficheiro);
    } catch (const std::exception &) {
        MostraErro(QStringLiteral("CARREGAR VISUALIZADOR DE PDF's"), 0);
    }
}

void frmListaDesenhos::Fechar()
{
    // Stopped first, so a pending Refind does not run on the closed list.
    m_timer1->stop();
    hide();
    // Accepted ends exec for the caller, whichever path closed the list: Sair, Escape or the
    // pattern.
    done(QDialog::Accepted);
}

void frmListaDesenhos::BotaoClick(int index)
{
    GuardaHandler(QStringLiteral("LISTA DE DESENHOS"), [&] {
        switch (index) {
        case 1: MostrarDesenho(); break;
        case 2: Fechar(); break;
        case 3:
        case 4:
        case 5:
        // The button's tag (DOWN, UP, TOP or BOTTOM) is the direction passed to the pattern.
        case 6: m_padrao->Navega(m_botao[index]->tag()); break;
        default: break;
        }
    });
}

void frmListaDesenhos::keyPressEvent(QKeyEvent *event)
{
    // Escape goes through Fechar instead of QDialog's reject, so the timer stops and the result is
    // the same as Sair.
    if (event->key() == Qt::Key_Escape) {
        Fechar();
        return;
    }
    if (event->key() == Qt::Key_F5) {
        GuardaHandler(QStringLiteral("LISTA DE DESENHOS"), [this] { Actualizar(); });
        return;
    }
    // Swallowed so that QDialog does not act on them; otherwise Return and Enter would reach its
    // default-button handling.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_F12)
        return;
    QDialog::keyPressEvent(event);
}

void frmListaDesenhos::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Every resize comes back here, including the one Redimensionar itself asks for.
    Redimensionar();
}

void frmListaDesenhos::Redimensionar()
{
    if (isMinimized())
        return;
    const QSize minimo = Twips::ToPixels(QSizeF(myWidth, myHeight));
    // Under the minimum, grows only the short axis to it and stops; the resize returns here
    // through resizeEvent to lay out at the new size.
    if (width() < minimo.width() || height() < minimo.height()) {
        resize(std::max(width(), minimo.width()), std::max(height(), minimo.height()));
        return;
    }
    // A 60-twip margin round the frame and 30-twip gaps between parts.
    const int m = Twips::ToPixels(60), g = Twips::ToPixels(30);
    m_frDados->setGeometry(0, 0, width(), height());
    m_frFicha->setGeometry(m, m, width() - 2 * m, height() - 2 * m);
    const int W = m_frFicha->width();
    m_lblTitulo->setGeometry(0, 0, W, m_lblTitulo->height());
    // The view tool bar in the title's bottom-right corner: the buttons, the combo before them.
    QFrame *botoes = m_padrao->frBotoesVistas();
    QFrame *vistas = m_padrao->frVistas();
    // The view buttons are right-aligned one gap in from the title's right edge, with their bottom
    // half a gap above the title's bottom; the combo sits one gap to their left at the same
    // height.
    botoes->move(W - botoes->width() - g, m_lblTitulo->height() - botoes->height() - g / 2);
    vistas->move(botoes->x() - vistas->width() - g, botoes->y());
    botoes->raise();
    vistas->raise();
    TouchButton *top = m_botao[5], *up = m_botao[4], *down = m_botao[3], *bottom = m_botao[6];
    const int alturaBarra = Twips::ToPixels(1125);
    // The bar spans the bottom 1125 twips; Desenho keeps its width at the left and Sair at the
    // right.
    m_frBotoes->setGeometry(0, m_frFicha->height() - alturaBarra, W, alturaBarra);
    m_botao[1]->setGeometry(0, 0, m_botao[1]->width(), alturaBarra);
    m_botao[2]->setGeometry(W - m_botao[2]->width(), 0, m_botao[2]->width(), alturaBarra);
    const int gridTop = m_lblTitulo->height() + g;
    const int gridW = W - g - bottom->width();
    // The grid fills from below the title to one margin above the bar, leaving the width of a
    // navigation key plus a gap for the column of keys.
    m_grid->setGeometry(0, gridTop, gridW, m_frBotoes->y() - m - gridTop);
    const int navX = gridW + m;
    // TOP and UP stack down from the grid's top; BOTTOM and DOWN stack up from one margin above
    // the bar.
    top->move(navX, gridTop);
    up->move(navX, top->y() + top->height() + g);
    bottom->move(navX, m_frBotoes->y() - m - bottom->height());
    down->move(navX, bottom->y() - bottom->height() - g);
}
