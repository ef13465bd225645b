/*
 * Implements the access screen. build() makes every widget once, layoutScreen() places them from
 * the twip rectangles of Arrange at each resize, and Carregar runs the load only once, guarded by
 * m_loaded, whether it is called directly or from the first show. The touch buttons, the on-screen
 * keyboard, the user list and the function keys all run inside GuardaHandler. They share
 * m_campoActivo (the box that keyboard input goes to), m_codigoActivo (which box is highlighted)
 * and m_enterMudouCampo. Login checks go through ValidaUtilizador on m_cn. Confirma and every exit
 * path end in FechaAcesso, which drops the connection and answers with CfgVorta().StatusSaida().
 */
#include "FrmAcesso.h"

#include "FonteEcra.h"
#include "ListaUtilizadoresModel.h"
#include "frmCFGRecolha.h"
#include "frmLogo.h"
#include "frmSenhaTouch.h"
#include "frmStop.h"

#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBaseLigacao.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/Prompter.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/system/ProgramFolder.h"
#include "platform/system/QuitRequest.h"
#include "platform/system/RuntimeError.h"
#include "platform/system/WindowActivation.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchScrollBars.h"
#include "platform/ui/Twips.h"
#include "terminal/AcessoUtilizador.h"
#include "terminal/MsgBoxToque.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"
#include "touch/ui/MVTecladoIncCtrl.h"
#include "touch/ui/TouchPictures.h"
#include "touch/ui/cls2004Keyboard.h"
#include "touch/ui/frmMain.h"
#include "base/RegionalSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QProcess>
#include <QTimer>

#include <cmath>
#include <exception>
#include <utility>

namespace {

// Tags of the six buttons in m_bt order. Indexes 0–3 navigate the list and sit in the list panel,
// 4 is OK and 5 is MENU. toqueBotao dispatches on these tags, and the lowercase tag names each
// button's glyph.
const char *const Tags[6] = {"TOP", "UP", "DOWN", "BOTTOM", "OK", "MENU"};

// Heights of the panels, twips.
constexpr double PanelHeight = 3900;
// Width of the user-list panel. The entry panel gets what is left of the keyboard's width after
// this and Gap.
constexpr double ListaWidth = 3960;
constexpr double HeaderHeight = 480;
constexpr double Gap = 60;
constexpr double BarraHeight = 420;
// Width of the column of four navigation buttons at the right edge of the list panel.
constexpr double NavWidth = 1050;
// How long MENU waits for the menu's window to appear.
constexpr int EsperaJanelaMenuMs = 3000;

// The form's colour, converted from the OLE value BackColor. It is used for the palette and as the
// buttons' outer background, so their rounded corners blend into the form.
QColor corForm()
{
    return OleColor::ToColor(FrmAcesso::BackColor);
}

// Date text in the current regional settings, shown in the status bar's right panel.
QString textoData(const QDate &d)
{
    return RegionalSettings::Current().Date(d);
}

} // namespace

// With no parent given, the main window becomes the parent. Only widgets are built here: nothing
// is loaded until Carregar.
FrmAcesso::FrmAcesso(QWidget *parent)
    : LoopDialog(parent ? parent : frmMain::Instance(), Qt::Dialog | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("Acesso"));
    setProperty("BackColor", BackColor);
    setProperty("ForeColor", OleColor::Rgb(255, 255, 255));
    build();
}

// m_cn may already be empty here, because FechaAcesso resets it.
FrmAcesso::~FrmAcesso()
{
    FechaLigacao(m_cn);
    // The hidden grid form lives from one access screen to the next at most.
    frmLogo::Descarrega();
}

namespace {
// Function-local static that holds the F5 editor. It is process-wide, shared by every access
// screen, and empty until DefineEditorListagens fills it.
FrmAcesso::AbreEditor &editorListagens()
{
    static FrmAcesso::AbreEditor abre;
    return abre;
}
} // namespace

// Replaces any earlier editor. An empty function brings back the "not available" notice for F5.
void FrmAcesso::DefineEditorListagens(AbreEditor abre)
{
    editorListagens() = std::move(abre);
}

QString FrmAcesso::TextoEditorIndisponivel()
{
    return QStringLiteral("O EDITOR DE LISTAGENS AINDA NÃO ESTÁ DISPONÍVEL NESTA VERSÃO DO TERMINAL.");
}

// --- Layout ----------------------------------------------------------------------------------

FrmAcesso::Arrangement FrmAcesso::Arrange(const QSizeF &inner, const QSizeF &teclado, bool menu)
{
    Arrangement a;
    const double width = teclado.width();
    // Total height: the panel row, 30 twips, the keyboard, Gap, then the status bar. The
    // keyboard's width sets the width of the whole block.
    const double height = PanelHeight + 30 + teclado.height() + Gap + BarraHeight;
    // Centres the block in the form, truncated to whole twips. For example, an inner width of
    // 12000 and a keyboard width of 11000 give a left edge of 500. When the form is smaller than
    // the block, the offsets go negative.
    a.ref = QRectF(std::trunc((inner.width() - width) / 2), std::trunc((inner.height() - height) / 2), width, height);
    a.lista = QRectF(0, 0, ListaWidth, PanelHeight);
    // The entry panel is right-aligned. With width 11000 its width is 11000 − 3960 − 60 = 6980,
    // and its left edge is 4020, which is ListaWidth + Gap.
    a.in = QRectF(width - (width - ListaWidth - Gap), 0, width - ListaWidth - Gap, PanelHeight);
    a.teclado = QRectF(0, a.lista.bottom() + 30, teclado.width(), teclado.height());
    a.barra = QRectF(0, height - BarraHeight, width, BarraHeight);

    a.cabecalhoLista = QRectF(0, 0, a.lista.width(), HeaderHeight);
    const double gridTop = HeaderHeight + Gap;
    const double gridHeight = PanelHeight - gridTop;
    a.grelha = QRectF(0, gridTop, a.lista.width() - NavWidth - Gap, gridHeight);
    // Four buttons share the grid's height with three gaps between them. The grid height is 3900 −
    // 540 = 3360, so each button is (3360 − 180) / 4 = 795 high. The tops are 540, 1395, 2250 and
    // 3105, and the last bottom lands exactly on 3900.
    const double navHeight = (gridHeight - 3 * Gap) / 4;
    for (int i = 0; i < 4; ++i)
        a.nav[i] = QRectF(a.lista.width() - NavWidth, gridTop + i * (navHeight + Gap), NavWidth, navHeight);

    a.cabecalhoUser = QRectF(0, 0, a.in.width(), HeaderHeight);
    a.senha = QRectF(0, gridTop, a.in.width(), gridHeight);

    const double pad = 150;
    const double rowHeight = 1050;
    const double labelWidth = 1500;
    const double buttonWidth = 1500;
    const double fieldLeft = pad + labelWidth + Gap;
    // The field fills the space between the label column and the button column. With a panel width
    // of 6980, fieldLeft is 1710 and fieldWidth is 6980 − 1710 − 60 − 1500 − 150 = 3560. The
    // field's right edge is then 5270, one Gap before the buttons at 5330.
    const double fieldWidth = a.senha.width() - fieldLeft - Gap - buttonWidth - pad;
    a.lblCod = QRectF(pad, pad, labelWidth, rowHeight);
    a.codigo = QRectF(fieldLeft, pad, fieldWidth, rowHeight);
    a.lblSenha = QRectF(pad, pad + rowHeight + 2 * Gap, labelWidth, rowHeight);
    a.visor = QRectF(fieldLeft, a.lblSenha.top(), fieldWidth, rowHeight);
    const double buttonLeft = a.senha.width() - pad - buttonWidth;
    a.ok = QRectF(buttonLeft, pad, buttonWidth, rowHeight);
    a.menu = QRectF(buttonLeft, a.lblSenha.top(), buttonWidth, rowHeight);
    // Without MENU, OK stretches down to MENU's bottom edge. MENU's top is 150 + 1050 + 120 = 1320
    // and its bottom is 2370, so OK becomes 2220 high.
    if (!menu)
        a.ok.setHeight(a.menu.top() + a.menu.height() - a.ok.top());
    // The name label fills the rest of the panel below the password. With a panel height of 3360
    // the label starts at 2490 and is 3360 − 2370 − 120 − 150 = 720 high.
    a.nome = QRectF(pad, a.visor.bottom() + 2 * Gap, a.senha.width() - 2 * pad,
                    a.senha.height() - a.visor.bottom() - 2 * Gap - pad);
    return a;
}

void FrmAcesso::build()
{
    // Without auto-fill the palette's Window colour would not be painted behind the child frames.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, corForm());
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    m_ref = new QWidget(this);
    m_lista = new QWidget(m_ref);
    m_in = new QWidget(m_ref);
    m_senha = new QWidget(m_in);
    m_senha->setObjectName(QStringLiteral("FrSenha"));
    // The object-name selector keeps the rounded red background on the frame and off its child
    // widgets.
    m_senha->setStyleSheet(QStringLiteral("#FrSenha { background: rgb(160, 52, 0); border-radius: 10px; }"));

    const QString cabecalho = QStringLiteral("QLabel { background: rgb(120, 36, 0); color: white; border-radius: 8px;"
                                             " padding-left: 12px; }");
    m_cabecalhoLista = new QLabel(QStringLiteral("Lista de Utilizadores"), m_lista);
    m_cabecalhoLista->setFont(FonteEcra(13));
    m_cabecalhoLista->setStyleSheet(cabecalho);
    m_cabecalhoUser = new QLabel(QStringLiteral("Seleccionar utilizador"), m_in);
    m_cabecalhoUser->setFont(FonteEcra(13));
    m_cabecalhoUser->setStyleSheet(cabecalho);

    m_model = new ListaUtilizadoresModel(this);
    // List rows get the height RowHeight, converted from twips to pixels.
    m_model->setRowHeight(Twips::ToPixels(RowHeight));
    m_grid = new QListView(m_lista);
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setUniformItemSizes(true);
    m_grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setFont(FonteEcra(20));
    m_grid->setStyleSheet(QStringLiteral(
        "QListView { background: white; color: black; border: 2px solid rgb(120, 36, 0); border-radius: 8px; }"
        "QListView::item { padding-left: 14px; border-bottom: 1px solid rgb(230, 200, 180); }"
        "QListView::item:selected { background: rgb(255, 255, 0); color: black; }"));
    TouchScrollBars(m_grid);
    // A touch on a row picks it in the same way the navigation buttons do, through EscolheLinha.
    connect(m_grid, &QListView::clicked, this, [this](const QModelIndex &i) {
        GuardaHandler(QStringLiteral("SELECCIONAR UTILIZADOR"), [&] { EscolheLinha(i.row()); });
    });

    for (int i = 0; i < 6; ++i) {
        // The first four buttons go in the list panel. OK and MENU go in the password frame.
        auto *b = new TouchButton(i < 4 ? m_lista : m_senha);
        b->setTag(QString::fromLatin1(Tags[i]));
        b->setPicture(TouchPictures::Glyph(QString::fromLatin1(Tags[i]).toLower()));
        b->setFaceColor(QColor(255, 244, 236));
        b->setBackgroundColor(corForm());
        b->setTextColor(QColor(70, 24, 0));
        b->setCornerRadius(10);
        b->setFocusPolicy(Qt::NoFocus);
        if (i >= 4) {
            b->setCaption(i == 4 ? QStringLiteral("OK") : QStringLiteral("MENU"));
            b->setFont(FonteEcra(16));
            b->setPictureSize(QSize(44, 44));
        } else {
            b->setPictureSize(QSize(40, 40));
        }
        connect(b, &TouchButton::clicked, this,
                [this, i] { GuardaHandler(QStringLiteral("ACESSO"), [&] { toqueBotao(i); }); });
        m_bt[i] = b;
    }
    // Set after the loop, this overrides the shared face colour for OK only.
    m_bt[4]->setFaceColor(QColor(120, 220, 90));
    // OK and MENU sit on the password frame, so their outer corners take that frame's colour
    // instead of the form's.
    for (int i = 4; i < 6; ++i)
        m_bt[i]->setBackgroundColor(QColor(160, 52, 0));

    const QString caixa = QStringLiteral("QLabel { background: rgb(120, 36, 0); color: white; border: 2px solid white;"
                                         " border-radius: 8px; }");
    m_lblCod = new QLabel(QStringLiteral("CÓDIGO"), m_senha);
    m_lblSenha = new QLabel(QStringLiteral("SENHA "), m_senha);
    for (QLabel *l : {m_lblCod, m_lblSenha}) {
        l->setAlignment(Qt::AlignCenter);
        l->setFont(FonteEcra(14));
        l->setStyleSheet(caixa);
        // Through the filter, a press on either label clears the matching box and moves focus to
        // it (see eventFilter).
        l->installEventFilter(this);
    }
    m_codigo = new QLineEdit(m_senha);
    m_codigo->setObjectName(QStringLiteral("EcrCodigo"));
    m_codigo->setFont(FonteEcra(24));
    m_visor = new QLineEdit(m_senha);
    m_visor->setObjectName(QStringLiteral("Visor"));
    m_visor->setFont(FonteEcra(24));
    m_visor->setEchoMode(QLineEdit::Password);
    m_visor->setMaxLength(TamanhoMaximoSenha);
    for (QLineEdit *e : {m_codigo, m_visor}) {
        // The filter tracks which box gained focus, and it sends F3–F12 to TeclaFuncao.
        e->installEventFilter(this);
        e->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        e->setTextMargins(10, 0, 10, 0);
    }
    // Function keys still work while the user list has focus.
    m_grid->installEventFilter(this);
    m_nome = new QLabel(m_senha);
    m_nome->setAlignment(Qt::AlignCenter);
    m_nome->setFont(FonteEcra(16));
    m_nome->setStyleSheet(QStringLiteral("QLabel { color: rgb(255, 236, 200); }"));
    m_nome->setWordWrap(true);

    m_teclado = new MVTecladoIncCtrl(m_ref);
    connect(m_teclado, &MVTecladoIncCtrl::OnCaracter, this,
            [this](const QString &c) { GuardaHandler(QStringLiteral("TECLADO"), [&] { caracter(c); }); });
    connect(m_teclado, &MVTecladoIncCtrl::OnKeyDown, this,
            [this](int keyCode, int) { GuardaHandler(QStringLiteral("TECLADO"), [&] { teclaDown(keyCode); }); });
    connect(m_teclado, &MVTecladoIncCtrl::OnReturn, this, [this] {
        // The keyboard's ENTER sends its key code and then Return: when the key code has just
        // taken the operator from the code to the password, the password is still to come.
        if (std::exchange(m_enterMudouCampo, false))
            return;
        // A Return that did not just switch fields confirms the login.
        GuardaHandler(QStringLiteral("FALHA NA LIGAÇÃO"), [&] { Confirma(); });
    });
    connect(m_teclado, &MVTecladoIncCtrl::OnAnula, this,
            [this] { GuardaHandler(QStringLiteral("TECLADO"), [&] { anula(); }); });

    m_barra = new QWidget(m_ref);
    m_barra->setObjectName(QStringLiteral("InfoBarra"));
    m_barra->setStyleSheet(QStringLiteral("#InfoBarra { background: rgb(240, 240, 240); border-radius: 6px; }"
                                          " QLabel { color: black; padding: 0 12px; }"));
    m_barra1 = new QLabel(m_barra);
    m_barra2 = new QLabel(m_barra);
    m_barra1->setFont(FonteEcra(11));
    m_barra2->setFont(FonteEcra(11));
    m_barra2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Started at the end of Carregar, this puts focus on the code box 50 ms later, not during the
    // load itself.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, [this] { m_codigo->setFocus(Qt::OtherFocusReason); });

    // The starting size is the main window's default size in twips. The resulting resizeEvent then
    // runs layoutScreen.
    resize(Twips::ToPixels(QSizeF(frmMain::DefaultWidth, frmMain::DefaultHeight)));
}

void FrmAcesso::layoutScreen()
{
    // isHidden is used, not isVisible, because the dialog may not be shown yet, and an unshown
    // MENU would otherwise count as absent.
    const Arrangement a =
        Arrange(Twips::FromPixels(size()), Twips::FromPixels(m_teclado->size()), !m_bt[5]->isHidden());
    m_ref->setGeometry(Twips::ToPixels(a.ref));
    m_lista->setGeometry(Twips::ToPixels(a.lista));
    m_in->setGeometry(Twips::ToPixels(a.in));
    // The keyboard keeps its own size and is only moved.
    m_teclado->move(Twips::ToPixels(a.teclado.topLeft()));
    m_barra->setGeometry(Twips::ToPixels(a.barra));
    // The status bar is split two thirds and one third, in pixels. The right part takes the
    // remainder so no gap is left: a width of 1000 gives 666 and 334.
    m_barra1->setGeometry(0, 0, m_barra->width() * 2 / 3, m_barra->height());
    m_barra2->setGeometry(m_barra->width() * 2 / 3, 0, m_barra->width() - m_barra->width() * 2 / 3, m_barra->height());
    m_cabecalhoLista->setGeometry(Twips::ToPixels(a.cabecalhoLista));
    m_grid->setGeometry(Twips::ToPixels(a.grelha));
    for (int i = 0; i < 4; ++i)
        m_bt[i]->setGeometry(Twips::ToPixels(a.nav[i]));
    m_cabecalhoUser->setGeometry(Twips::ToPixels(a.cabecalhoUser));
    m_senha->setGeometry(Twips::ToPixels(a.senha));
    m_lblCod->setGeometry(Twips::ToPixels(a.lblCod));
    m_codigo->setGeometry(Twips::ToPixels(a.codigo));
    m_lblSenha->setGeometry(Twips::ToPixels(a.lblSenha));
    m_visor->setGeometry(Twips::ToPixels(a.visor));
    m_bt[4]->setGeometry(Twips::ToPixels(a.ok));
    m_bt[5]->setGeometry(Twips::ToPixels(a.menu));
    m_nome->setGeometry(Twips::ToPixels(a.nome));
}

// --- Loading ---------------------------------------------------------------------------------

void FrmAcesso::Carregar()
{
    if (m_loaded)
        return;
    // The flag is set before the steps run, so a throw in them does not lead to a second load at
    // the show.
    m_loaded = true;
    NovaCfgVorta();
    ConfigInicial();
    if (frmMain *main = frmMain::Instance())
        main->PosicionarForm(this);
    // No box takes keyboard input until one gains focus.
    m_campoActivo = nullptr;
    TecladoVirtual().PressKeyVK(cls2004Keyboard::VK_CONTROL);
    m_timer->start();
}

void FrmAcesso::ConfigInicial()
{
    // The keyboard's look: numbers first, letters yellow, function keys green.
    m_teclado->setNumerico(true);
    m_teclado->setLetraCor(OleColor::Rgb(0, 0, 0));
    m_teclado->setLetraFundo(OleColor::Rgb(255, 255, 0));
    m_teclado->setFuncaoCor(OleColor::Rgb(0, 0, 0));
    m_teclado->setFuncaoFundo(OleColor::Rgb(0, 255, 0));
    m_teclado->setFuncaoSimbPretos(true);
    m_teclado->setPontuaCor(OleColor::Rgb(0, 0, 0));
    m_teclado->setPontuaFundo(OleColor::Rgb(255, 255, 255));
    m_teclado->setEspecialFundo(OleColor::System(17));
    m_teclado->setEspecialSimbPretos(false);
    m_teclado->setBackColor(BackColor);
    // Called after every colour setter above.
    m_teclado->ConfiguraBotoes();

    m_codigo->clear();
    m_visor->clear();
    // May throw. It runs before the MENU visibility and layout steps, which come after it.
    IniciaAcesso();
    MostraEstadoPostos();
    // MENU's visibility must be set before layoutScreen, because Arrange sizes OK from it.
    m_bt[5]->setVisible(CfgVorta().MenuOutros());
    layoutScreen();
}

// The code comes through the model's Codigo and the name through NomeRole. Column names are
// compared case-insensitively, so "codusr" matches as well.
QString FrmAcesso::ValorColunaUtilizador(const QString &coluna) const
{
    const QModelIndex index = m_grid->currentIndex();
    if (!index.isValid())
        return {};
    if (coluna.compare(QLatin1String("CodUsr"), Qt::CaseInsensitive) == 0)
        return m_model->Codigo(index.row());
    if (coluna.compare(QLatin1String("NomeUsr"), Qt::CaseInsensitive) == 0)
        return index.data(ListaUtilizadoresModel::NomeRole).toString();
    // Passwords, levels, seals and rights never reach the list.
    return {};
}

void FrmAcesso::IniciaAcesso()
{
    clsCfgVorta &cfg = CfgVorta();
    // Only a connected terminal loads its stations and users. Either way, the local collection
    // settings are loaded.
    if (LigaServidor(m_cn)) {
        cfg.LoadCfgRecolha();
        cfg.LoadDadosPontos(*m_cn);
        CarregaUtilizadores();
    } else {
        cfg.LoadCfgRecolha();
        // The opener has just told the operator that the terminal restarts: it does.
        if (ReiniciarPrograma)
            SairParaReiniciar();
    }
    // Stops here once the screen already holds an answer, as it does after a restart exit.
    if (Resposta())
        return;
    // The work date is taken from the server only while it is unset. Without an open connection
    // this throws 3704, so the failure reaches whoever called Carregar.
    if (DataTrabalho <= DataTrabalhoVazia()) {
        if (!m_cn || !m_cn->IsOpen())
            throw RuntimeError(3704, QStringLiteral("Operation is not allowed when the object is closed."));
        DataTrabalho = DataServidor(*m_cn);
    }
    if (frmMain *main = frmMain::Instance())
        main->MostraDataTrabalho(DataTrabalho);
}

void FrmAcesso::CarregaUtilizadores()
{
    // The list is read on a connection proved just now; when the server has gone, the
    // opener says so, and a restart it announces happens at once.
    if (!LigaServidor(m_cn)) {
        if (ReiniciarPrograma)
            SairParaReiniciar();
        return;
    }
    try {
        // Only code and name reach the screen: passwords, levels, seals and rights stay in
        // the database.
        m_model->setUtilizadores(::CarregaUtilizadores(*m_cn, CfgVorta().LoadLista()));
    } catch (const std::exception &) {
        // A failure while reading leaves the list untouched and shows the connection failure.
        MostraErro(QStringLiteral("FALHA NA LIGAÇÃO"), 0);
    }
}

void FrmAcesso::MostraEstadoPostos()
{
    const clsCfgVorta &cfg = CfgVorta();
    // One station shows its title, several stations show a general text, and zero (or any lower
    // count) shows "not defined".
    if (cfg.NumLocais() == 1)
        m_barra1->setText(cfg.Titulo());
    else if (cfg.NumLocais() > 1)
        m_barra1->setText(QStringLiteral("RECOLHA DE VÁRIOS PONTOS DE TRABALHO"));
    else
        m_barra1->setText(QStringLiteral("PONTO DE TRABALHO NÃO DEFINIDO"));
    m_barra2->setText(textoData(DataTrabalho));
}

// --- Entry boxes and keyboard ----------------------------------------------------------------

void FrmAcesso::RealcaCampoActivo()
{
    const QString activo = QStringLiteral("QLineEdit { background: rgb(255, 255, 0); color: black;"
                                          " border: 3px solid rgb(40, 40, 40); border-radius: 8px; }");
    const QString outro = QStringLiteral("QLineEdit { background: white; color: black;"
                                         " border: 2px solid rgb(120, 36, 0); border-radius: 8px; }");
    // The highlight follows m_codigoActivo, not actual focus: the active box is yellow and the
    // other is white.
    m_codigo->setStyleSheet(m_codigoActivo ? activo : outro);
    m_visor->setStyleSheet(m_codigoActivo ? outro : activo);
}

bool FrmAcesso::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // F3–F12 from any filtered control go to TeclaFuncao. The event is consumed only when
        // handled, so F7–F10 pass on.
        if (k->key() >= Qt::Key_F3 && k->key() <= Qt::Key_F12) {
            bool handled = false;
            GuardaHandler(QStringLiteral("ACESSO"), [&] { handled = TeclaFuncao(k->key()); });
            if (handled)
                return true;
        }
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == m_codigo) {
            m_campoActivo = m_codigo;
            m_codigoActivo = true;
            RealcaCampoActivo();
        } else if (watched == m_visor) {
            // The password box cannot become active while the code is empty. Focus is sent back to
            // the code box on a zero-time timer, not inside this FocusIn.
            if (m_codigo->text().trimmed().isEmpty()) {
                QTimer::singleShot(0, m_codigo, [this] { m_codigo->setFocus(Qt::OtherFocusReason); });
            } else {
                m_campoActivo = m_visor;
                m_codigoActivo = false;
                RealcaCampoActivo();
            }
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        // Touching the CÓDIGO label clears the code for typing again.
        if (watched == m_lblCod) {
            m_codigo->clear();
            m_codigo->setFocus(Qt::MouseFocusReason);
            return true;
        }
        if (watched == m_lblSenha) {
            // Touching the SENHA label clears the password, unless there is no code yet, in which
            // case focus goes to the code box.
            if (m_codigo->text().trimmed().isEmpty()) {
                m_codigo->setFocus(Qt::MouseFocusReason);
            } else {
                m_visor->clear();
                m_visor->setFocus(Qt::MouseFocusReason);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FrmAcesso::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    GuardaHandler(QStringLiteral("ACESSO"), [&] { handled = TeclaFuncao(event->key()); });
    // Unhandled keys, Esc among them, reach QDialog, whose reject does nothing here.
    if (!handled)
        QDialog::keyPressEvent(event);
}

void FrmAcesso::caracter(const QString &c)
{
    // After a button touch m_campoActivo is null, so characters are dropped until a box gains
    // focus again.
    if (!m_campoActivo)
        return;
    // Focus is put back on the active box first, because the characters arrive as simulated key
    // presses.
    m_campoActivo->setFocus(Qt::OtherFocusReason);
    TecladoVirtual().PressString(c, true);
}

void FrmAcesso::teclaDown(int keyCode)
{
    if (m_campoActivo) {
        m_campoActivo->setFocus(Qt::OtherFocusReason);
        // Return on the code moves to the password and sets the flag that makes OnReturn skip its
        // confirm. On the password, Return does nothing here, and OnReturn confirms.
        if (keyCode == cls2004Keyboard::VK_RETURN) {
            // Enter moves from the code to the password and does nothing there.
            if (m_campoActivo == m_codigo) {
                m_visor->setFocus(Qt::OtherFocusReason);
                m_enterMudouCampo = true;
            }
            return;
        }
    }
    // Every other key, and every key while no box is active, is passed on as a virtual-key press.
    TecladoVirtual().PressKeyVK(keyCode);
}

void FrmAcesso::anula()
{
    // Only clears something when the active widget is a line edit.
    if (auto *e = qobject_cast<QLineEdit *>(m_campoActivo)) {
        e->setFocus(Qt::OtherFocusReason);
        e->clear();
    }
}

// --- Buttons and the user list ---------------------------------------------------------------

void FrmAcesso::toqueBotao(int i)
{
    // Input from the on-screen keyboard is ignored until a box gains focus again.
    m_campoActivo = nullptr;
    const QString tag = m_bt[i]->tag().toUpper();
    if (tag == u"OK")
        Confirma();
    else if (tag == u"MENU")
        AbreMenu();
    else
        navega(tag);
}

void FrmAcesso::navega(const QString &tag)
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    // Examples with 5 rows and no current row: UP and DOWN both pick row 0. With the current row
    // at 4, DOWN stays at 4. An unknown tag keeps the current row, or −1.
    const int current = m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : -1;
    int row = current;
    if (tag == u"TOP")
        row = 0;
    else if (tag == u"BOTTOM")
        row = rows - 1;
    else if (tag == u"UP")
        row = current < 0 ? 0 : qMax(0, current - 1);
    else if (tag == u"DOWN")
        row = current < 0 ? 0 : qMin(rows - 1, current + 1);
    EscolheLinha(row);
}

void FrmAcesso::EscolheLinha(int row)
{
    // A row out of range gives an invalid index, which clears the current row and leaves code and
    // name empty.
    const QModelIndex index = m_model->index(row);
    m_grid->setCurrentIndex(index);
    if (index.isValid())
        m_grid->scrollTo(index);
    const QString codigo = ValorColunaUtilizador(QStringLiteral("CodUsr")).trimmed();
    m_codigo->setText(codigo);
    m_nome->setText(ValorColunaUtilizador(QStringLiteral("NomeUsr")));
    // Only a real code moves the operator on to a cleared password box.
    if (codigo.isEmpty())
        return;
    m_codigoActivo = false;
    RealcaCampoActivo();
    m_visor->clear();
    m_visor->setFocus(Qt::OtherFocusReason);
}

// --- Login -----------------------------------------------------------------------------------

bool FrmAcesso::ValidaUtilizador(bool testaPostos)
{
    m_mensagemAcesso.clear();
    // Reconnects only when there is no open connection. A failed reconnect may trigger the
    // announced restart.
    if (!m_cn || !m_cn->IsOpen()) {
        if (!LigaServidor(m_cn)) {
            if (ReiniciarPrograma)
                SairParaReiniciar();
            return false;
        }
    }
    ResultadoLogin r;
    try {
        r = ValidaLogin(*m_cn, m_codigo->text(), m_visor->text(), testaPostos, CfgVorta().LoadLista(), UserTarvo(),
                        m_mensagemAcesso);
    } catch (const DbError &e) {
        // A lost connection is told as a restart, flagged, and left with −1 at once. Other
        // database errors are only shown.
        if (!e.IsConnectionLost()) {
            MostraErro(QStringLiteral("FALHA NA LIGAÇÃO"), 0);
            return false;
        }
        MostraMensagem(TextoReinicio(), QStringLiteral("Marovell"), 1, 0);
        ReiniciarPrograma = true;
        // Restarted as the box has just said, not at some later touch.
        SairParaReiniciar();
        return false;
    } catch (const std::exception &) {
        MostraErro(QStringLiteral("FALHA NA LIGAÇÃO"), 0);
        return false;
    }
    switch (r) {
    case ResultadoLogin::Aceite: return true;
    // A missing code is shown with style 16 and no title. A refusal is shown with the title
    // "Acesso recusado".
    case ResultadoLogin::SemCodigo: MsgBoxToque(m_mensagemAcesso, 16, QString()); return false;
    case ResultadoLogin::Recusado: break;
    }
    MsgBoxToque(m_mensagemAcesso, 0, QStringLiteral("Acesso recusado"));
    return false;
}

void FrmAcesso::Confirma()
{
    clsCfgVorta &cfg = CfgVorta();
    // A station number of zero stops the login before any server check.
    if (cfg.NumeroPosto() == 0) {
        MostraMensagem(QStringLiteral("Tem de indicar o nº Interno de cada Posto"), QStringLiteral("Marovell"), 1, 0);
        return;
    }
    if (!ValidaUtilizador(true))
        return;
    // 4 asks yes/no and 6 is yes. DataServidor is safe to call on m_cn here because
    // ValidaUtilizador has just succeeded on it.
    if (DataTrabalho != DataServidor(*m_cn) &&
        MsgBoxToque(QStringLiteral("Data de trabalho diferente da data do sistema. Continua?"), 4, QString()) != 6)
        return;
    // With no stations the login succeeds but the screen stays open, silently.
    if (cfg.NumLocais() == 0)
        return;
    if (cfg.NumLocais() == 1) {
        // A single station must have a type, and then the answer is 1. With several stations the
        // answer is 2, which leads to the station choice.
        if (cfg.Tipo() < 0) {
            MostraMensagem(QStringLiteral("Ponto de Trabalho não seleccionado!"), QStringLiteral("Marovell"), 1, 0);
            return;
        }
        cfg.setStatusSaida(1);
    } else {
        cfg.setStatusSaida(2);
    }
    FechaAcesso();
}

void FrmAcesso::FechaAcesso()
{
    // The connection is closed and dropped before the answer. The answer is read back from
    // StatusSaida, so every caller sets it first.
    FechaLigacao(m_cn);
    m_cn.reset();
    Responde(CfgVorta().StatusSaida());
}

void FrmAcesso::SairParaReiniciar()
{
    CfgVorta().setStatusSaida(-1);
    FechaAcesso();
}

// --- Function keys ---------------------------------------------------------------------------

bool FrmAcesso::TeclaFuncao(int key)
{
    switch (key) {
    case Qt::Key_F3: AbreConfiguracao(); return true;
    case Qt::Key_F4: MudaDataTrabalho(); return true;
    case Qt::Key_F5: AbreEditorListagens(); return true;
    case Qt::Key_F6: MudaSenha(); return true;
    case Qt::Key_F11:
        // Moves the main window, then places this form again on it.
        if (frmMain *main = frmMain::Instance()) {
            main->MoverForm();
            main->PosicionarForm(this);
        }
        return true;
    case Qt::Key_F12: PedidoSaida(); return true;
    default: return false;
    }
}

void FrmAcesso::AbreConfiguracao()
{
    if (!ValidaUtilizador(false))
        return;
    frmCFGRecolha::Mostra(m_cn.get(), this);
    // The status bar is rebuilt because the editor may have changed the stations.
    MostraEstadoPostos();
}

void FrmAcesso::MudaDataTrabalho()
{
    if (ValidaUtilizador(false)) {
        const DateAnswer a = Prompter::Current().AskMonthDate(DataTrabalho);
        if (a.Ok && a.Date.isValid()) {
            DataTrabalho = a.Date;
            if (frmMain *main = frmMain::Instance())
                main->MostraDataTrabalho(DataTrabalho);
        }
    }
    // The date panel is refreshed even after a refused login or a cancel.
    m_barra2->setText(textoData(DataTrabalho));
}

void FrmAcesso::AbreEditorListagens()
{
    if (!ValidaUtilizador(false))
        return;
    // The editor gets this form as owner and the login's connection.
    if (editorListagens())
        editorListagens()(this, m_cn.get());
    else
        MsgBoxToque(TextoEditorIndisponivel(), 64, QString());
}

void FrmAcesso::MudaSenha()
{
    if (!ValidaUtilizador(false))
        return;
    bool mudou = false;
    {
        frmSenhaTouch dlg(this);
        dlg.LastSenha = m_visor->text();
        dlg.AdoCn = m_cn.get();
        dlg.exec();
        mudou = dlg.MudouSenha;
    }
    update();
    if (mudou) {
        MostraMensagem(QStringLiteral("SENHA ALTERADA COM SUCESSO!"), QStringLiteral("Marovell"), 1, 0);
        m_visor->clear();
        m_visor->setFocus(Qt::OtherFocusReason);
    }
}

void FrmAcesso::PedidoSaida()
{
    const qint16 resposta = PerguntaParagem(this);
    // Zero or a negative answer cancels.
    if (resposta <= 0)
        return;
    // Answer 2 leaves the loop with −1. Any other positive answer tries to shut Windows down, and
    // only on success is the program asked to quit.
    if (resposta == 2) {
        CfgVorta().setStatusSaida(-1);
        FechaAcesso();
        return;
    }
    QString mensagem;
    if (DesligaWindows(3, mensagem)) {
        // The system is going down: leave the loop and the program at once.
        CfgVorta().setStatusSaida(-1);
        FechaAcesso();
        QuitRequest::Request();
        return;
    }
    MostraMensagem(mensagem, QStringLiteral("Marovell"), 1, 0);
}

void FrmAcesso::AbreMenu()
{
    // menu.exe is looked for in the program's folder.
    const QString programa = QDir(ProgramFolder::Path()).filePath(QStringLiteral("menu.exe"));
    QString erro;
    // Started with an argument list, never through a shell; the menu runs on its own. Its
    // window may take a moment to appear after the start.
    if (!QProcess::startDetached(programa, {}))
        erro = QStringLiteral("File not found: ") + programa;
    else
        ActivateWindowByTitle(QStringLiteral("MENU"), EsperaJanelaMenuMs, {}, &erro);
    if (!erro.isEmpty())
        MostraErro(QStringLiteral("CHAMADA INVÁLIDA"), 0, 5, erro);
}

// --- Window ----------------------------------------------------------------------------------

void FrmAcesso::showEvent(QShowEvent *event)
{
    // A load failure is handled by GuardaHandler here and is not thrown to the caller.
    GuardaHandler(QStringLiteral("FALHA NA LIGAÇÃO"), [&] { Carregar(); });
    QDialog::showEvent(event);
    // When the load has already produced an answer (a restart), the dialog closes on the next
    // event-loop turn, not inside showEvent.
    if (Resposta())
        QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
    DefineFicheiroAjudaAplicacao(FicheiroAjuda);
}

void FrmAcesso::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // Every resize re-runs the whole layout from the current sizes in twips.
    layoutScreen();
}

void FrmAcesso::reject()
{
    // No control box: Esc and the window's close leave the screen open.
}
