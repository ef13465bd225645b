/*
 * Shows a station's groups and orders, for pieces or for positions, in a grid with touch buttons,
 * three mode options, view tools and a periodic refresh, and hands the chosen order or group over
 * to a work screen. The constructor builds the widgets, buttons, timers and list pattern. Carrega
 * colours the screen, opens the connection and starts the views; CarregaLista then fills the grid
 * and arms a short single-shot timer that moves back to the remembered row. That row is kept as a
 * document id and a group flag in the terminal configuration: Actualizar, ColocaEmLinha and Sair
 * write it, and the timer reads it. Button, key and timer handlers run inside GuardaHandler, and
 * Redimensionar places the widgets from a computed layout on each resize.
 */
#include "ListaGruposEcra.h"

#include "ListagensTerminal.h"

#include "CarregaComReligacao.h"
#include "PadraoListaUi.h"
#include "frmEncStatus.h"
#include "frmMudaDados.h"

#include "base/GuardaHandler.h"
#include "base/LeadingNumber.h"
#include "base/MV2004RotinasBase.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/Prompter.h"
#include "base/cls2004MotorSQL.h"
#include "config/cls2004UserTarvo.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/report/ui/SystemPrinters.h"
#include "platform/grid/GridView.h"
#include "platform/system/Printers.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "screens/orders/EscolhaListaGrupos.h"
#include "screens/orders/LayoutListaGrupos.h"
#include "terminal/MsgBoxToque.h"
#include "terminal/Principal.h"
#include "terminal/clsCfgVorta.h"
#include "terminal/ui/FabricaEcrasTerminal.h"
#include "touch/ui/MVFundoStar.h"
#include "touch/ui/frmMain.h"
#include "gridviews/ui/PreparaGrelha.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QTimer>
#include <QFontMetrics>

#include <limits>

namespace {

// The caption of the plain message boxes this screen shows.
const QString Marovell = QStringLiteral("Marovell");

// The touch buttons by index: their tags (the pictures) and captions.
struct BotaoDef
{
    const char *tag;
    const char *legenda;
};
// Indexed by button number: Botao_Click, the constructor's parenting and the layout's button
// rectangles all rely on this order. Navigation buttons 3 to 6 have empty captions and show only
// their tag's picture.
const BotaoDef Botoes[] = {
    {"PROCURAR", "PROCURAR"},
    {"VISTO", "VISTO"},
    {"SAIR", "SAIR"},
    {"DOWN", ""},
    {"UP", ""},
    {"TOP", ""},
    {"BOTTOM", ""},
    {"VER", "VER"},
    {"GOENC", "Nº ENC."},
    {"GET", "LINHA"},
    {"REFRESH", ""},
    {"EDITOR", "ALTERAR"},
    {"GOENC", "ESTADO"},
};

// The list's columns in the order of its statement.
QStringList Colunas(ListaGruposEcra::Tipo tipo)
{
    // The order must match the list statement's fields, since DefineColumns adds the grid columns
    // in this order before any data arrives.
    QStringList c {QStringLiteral("DescTipo"),    QStringLiteral("TipoI"),   QStringLiteral("IdGrp"),
                   QStringLiteral("IdDoc"),       QStringLiteral("MyState"), QStringLiteral("Codigo"),
                   QStringLiteral("Designacao"),  QStringLiteral("DataX"),   QStringLiteral("Semana"),
                   QStringLiteral("Cliente"),     QStringLiteral("Numero"),  QStringLiteral("ClienteFinal"),
                   QStringLiteral("StatusOrdem"), QStringLiteral("IdWPrio"), QStringLiteral("DtEndOrdem"),
                   QStringLiteral("Dias")};
    // Only the pieces list carries IDP and the three WPT columns; the positions list carries
    // IdGlin in IDP's place.
    c << (tipo == ListaGruposEcra::Tipo::Pecas ? QStringLiteral("IDP") : QStringLiteral("IdGlin"));
    c << QStringLiteral("CodWPrio") << QStringLiteral("DescWPrio") << QStringLiteral("NumWPrio");
    if (tipo == ListaGruposEcra::Tipo::Pecas)
        c << QStringLiteral("CodWPT") << QStringLiteral("DescWPT") << QStringLiteral("TipoWPT");
    return c;
}

// Columns the list carries for its commands but shows only when a view asks for them.
bool Escondida(const QString &c)
{
    // IdGrp and IdDoc are not in this set; CarregaLista hides them through the layout on every
    // load.
    static const QStringList escondidas {QStringLiteral("TipoI"),   QStringLiteral("StatusOrdem"),
                                         QStringLiteral("IdWPrio"), QStringLiteral("DtEndOrdem"),
                                         QStringLiteral("IdGlin"),  QStringLiteral("NumWPrio"),
                                         QStringLiteral("TipoWPT"), QStringLiteral("DescWPT")};
    return escondidas.contains(c);
}

// Slot colours come from the terminal configuration as OLE colours and are converted for Qt
// palettes.
QColor Cor(int slot)
{
    return OleColor::ToColor(CfgVorta().Cor(slot));
}

QColor TextoCor(int slot)
{
    return OleColor::ToColor(CfgVorta().TextoCor(slot));
}

// A slot's colour as red, green and blue: the grid's styles take no system colours.
qint32 CorConcreta(qint32 ole)
{
    // The OLE value may name a system colour; converting it to a QColor and back to plain RGB
    // keeps the grid style's colour fixed.
    const QColor c = OleColor::ToColor(ole);
    return OleColor::Rgb(c.red(), c.green(), c.blue());
}

// The options' captions in one size, the largest up to `base` in which every word of them fits
// its button; never below 6 points.
void AjustaLetra(const QList<TouchButton *> &botoes, const QFont &base)
{
    // With no visible button the width stays at the int maximum and no words are collected, so the
    // first test passes and the base font is kept.
    int largura = std::numeric_limits<int>::max();
    QStringList palavras;
    for (TouchButton *b : botoes) {
        if (b->isHidden())
            continue;
        // The narrowest visible button, less a 90-twip margin, bounds every word, because the
        // buttons share one font.
        largura = std::min(largura, b->width() - Twips::ToPixels(90));
        palavras << b->text().split(u' ', Qt::SkipEmptyParts);
    }
    QFont f = base;
    // The size drops half a point per pass: a 12-point base whose longest word is too wide tries
    // 11.5, then 11, and so on, stopping at the first size where the widest word fits.
    while (f.pointSizeF() > 6) {
        const QFontMetrics fm(f);
        int maior = 0;
        for (const QString &p : palavras)
            maior = std::max(maior, fm.horizontalAdvance(p));
        // Words are measured one by one because a caption may wrap between words but not inside
        // one.
        if (maior <= largura)
            break;
        f.setPointSizeF(f.pointSizeF() - 0.5);
    }
    for (TouchButton *b : botoes)
        b->setFont(f);
}

qint64 Numero(const QString &texto)
{
    // LeadingNumber reads the number at the start of the text; a cell that is empty or starts with
    // no digit yields 0 here, which callers treat as no row.
    try {
        return qint64(LeadingNumber(texto));
    } catch (...) {
        // A cell that is no number: no row.
        return 0;
    }
}

} // namespace

// The title bar is a QLabel that also parents the two message labels and the refresh button, so
// they move with it.
ListaGruposEcra::ListaGruposEcra(Tipo tipo, QWidget *parent)
    : LoopDialog(parent)
    , m_tipo(tipo)
    , m_fundo(new QFrame(this))
    , m_titulo(new QLabel(m_fundo))
    , m_msg0(new QLabel(m_titulo))
    , m_msg1(new QLabel(m_titulo))
    , m_grelha(new GridView(m_fundo))
    , m_frBotoes(new QFrame(m_fundo))
    , m_frOpV(new QFrame(m_frBotoes))
    , m_estrela(new MVFundoStar(m_fundo))
    , m_timerAct(new QTimer(this))
    , m_timer1(new QTimer(this))
{
    // Prepares the grid before any column is added, so the columns and the stretch column land on
    // a prepared grid.
    PreparaGrelha(*m_grelha);
    // On a large screen the client's name takes the room the columns leave.
    m_grelha->SetStretchColumn(QStringLiteral("Cliente"));
    // The object name differs by list type and stays fixed for the dialog's life.
    setObjectName(m_tipo == Tipo::Pecas ? QStringLiteral("frmListaGrpEnc") : QStringLiteral("frmListaGrpPos"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_titulo->setObjectName(QStringLiteral("lblTitulo0"));
    m_titulo->setFrameShape(QFrame::Box);
    m_titulo->setAlignment(Qt::AlignCenter);
    m_msg0->setObjectName(QStringLiteral("LblMsg0"));
    m_msg1->setObjectName(QStringLiteral("LblMsg1"));
    m_msg1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Both message labels sit on the title and keep receiving mouse events, so PadraoListaUi can
    // link them below.
    for (QLabel *l : {m_msg0, m_msg1}) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(Twips::FontPoints(13.5));
        l->setFont(f);
        l->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }
    m_grelha->setObjectName(QStringLiteral("GridEX1"));
    QFont fg = m_grelha->font();
    fg.setBold(true);
    m_grelha->setFont(fg);
    m_estrela->setObjectName(QStringLiteral("Estrela"));
    m_estrela->setMensagem(QStringLiteral("PROCESSAR DADOS"));
    m_estrela->hide();

    // Only as many buttons as Botoes has entries are made, so m_botoes indexes match the table's.
    const int n = int(std::size(Botoes));
    for (int i = 0; i < n; ++i) {
        // Button 10 (refresh) goes in the title bar; the navigation buttons 3 to 6 and buttons 11
        // and 12 sit on the background frame; the rest go in the bottom bar.
        QWidget *pai = i == 10                         ? static_cast<QWidget *>(m_titulo)
            : (i >= 3 && i <= 6) || i == 11 || i == 12 ? static_cast<QWidget *>(m_fundo)
                                                       : static_cast<QWidget *>(m_frBotoes);
        auto *b = new TouchButton(QString::fromUtf8(Botoes[i].legenda), pai);
        b->setObjectName(QStringLiteral("Botao%1").arg(i));
        b->setTag(QString::fromLatin1(Botoes[i].tag));
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &TouchButton::clicked, this, [this, i] { Botao_Click(i); });
        m_botoes.append(b);
    }
    // Button 9 puts a row in line and makes sense only in the in-line mode; Carrega and OpV_Click
    // show it for that mode.
    m_botoes[9]->hide();

    m_frOpV->setObjectName(QStringLiteral("frOpV"));
    // Option i maps to ModoListaGrupos(i), and OpV_Click indexes m_opv by int(modo), so this order
    // must follow the enum's.
    const QStringList modos {QStringLiteral("POSTO"), QStringLiteral("EM LINHA"), QStringLiteral("FEITAS")};
    for (int i = 0; i < 3; ++i) {
        auto *o = new TouchButton(modos[i], m_frOpV);
        o->setObjectName(QStringLiteral("OpV%1").arg(i));
        o->setCheckable(true);
        o->setAutoExclusive(true);
        o->setFocusPolicy(Qt::NoFocus);
        QFont f = o->font();
        f.setBold(true);
        o->setFont(f);
        // Each pass stores the same bold font; AjustaLetra shrinks the options from this base on
        // every relayout.
        m_letraOpcoes = f;
        connect(o, &TouchButton::clicked, this, [this, i] { OpV_Click(ModoListaGrupos(i)); });
        m_opv.append(o);
    }
    // The screen starts in the station mode, which is m_modo's starting value, since Carrega makes
    // button 9 visible from m_modo.
    m_opv[0]->setChecked(true);

    // The list pattern gets the screen, the title bar and the grid, plus callbacks for reloading
    // and exiting. Only the refresh timer is listed among its timers; the 50 ms timer is not.
    PadraoListaUi::Ecra e;
    e.ecra = this;
    e.barra = m_titulo;
    e.grelha = m_grelha;
    e.idForm = IdFormVistas();
    e.tipoPintura = 0;
    // The pattern passes whether a new view was chosen, and CarregaLista uses that to decide
    // whether the previous layout is put back.
    e.carregaLista = [this](bool nova) { CarregaLista(nova); };
    e.sair = [this] { Sair(); };
    e.temporizadores = {m_timerAct};
    e.contexto = QStringLiteral("LISTA DE GRUPOS");
    m_padrao = new PadraoListaUi(e);
    for (QWidget *l :
         {static_cast<QWidget *>(m_titulo), static_cast<QWidget *>(m_msg0), static_cast<QWidget *>(m_msg1)})
        m_padrao->LigaEtiqueta(l);

    // A 60-second tick; Timer_Act_Timer decides through the refresh counter whether a tick
    // reloads.
    m_timerAct->setInterval(60000);
    // After a load, the re-find of the remembered row waits 50 ms, so it runs once control is back
    // in the event loop.
    m_timer1->setInterval(50);
    m_timer1->setSingleShot(true);
    connect(m_timerAct, &QTimer::timeout, this, [this] { Timer_Act_Timer(); });
    connect(m_timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });

    // The five row styles, coloured from the terminal's slots.
    for (const char *nome : EstilosLinha) {
        const QString estilo = QString::fromLatin1(nome);
        // One style per row-style name, coloured from that style's configuration slot; the
        // trailing -1 is passed as given.
        m_grelha->AddFormatStyle({estilo, CorConcreta(CfgVorta().Cor(SlotEstilo(estilo))),
                                  CorConcreta(CfgVorta().TextoCor(SlotEstilo(estilo))), -1});
    }
    // Runs for each row painted; it looks up the StatusOrdem and MyState fields by name, so a list
    // without either column keeps the default look.
    m_grelha->SetStyleHandler([this](int linha, GridTreeModel::RowStyle &estilo) {
        try {
            const Recordset &r = m_grelha->Rows();
            const int s = r.FieldIndex(QStringLiteral("StatusOrdem"));
            const int m = r.FieldIndex(QStringLiteral("MyState"));
            if (s < 0 || m < 0)
                return;
            estilo.row = EstiloLinha(Recordset::ToText(r.At(linha, s)), Recordset::ToText(r.At(linha, m)));
        } catch (...) {
            // A row that cannot be styled keeps the grid's look.
        }
    });
    // Columns are defined once here; each load only adjusts their layout.
    DefineColunas();
    resize(Twips::ToPixels(QSizeF(frmMain::MinWidth, frmMain::MinHeight)));
}

ListaGruposEcra::~ListaGruposEcra() = default;

qint32 ListaGruposEcra::IdFormVistas() const
{
    // The pieces and positions lists keep their saved grid views under different form ids.
    return m_tipo == Tipo::Pecas ? 305001 : 305010;
}

// Must run before the first CarregaLista, since the views and the load both need the connection
// opened here.
void ListaGruposEcra::Carrega()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Cor(3));
    pal.setColor(QPalette::WindowText, TextoCor(3));
    setPalette(pal);
    setAutoFillBackground(true);
    QPalette pt = m_titulo->palette();
    pt.setColor(QPalette::Window, Cor(3));
    pt.setColor(QPalette::WindowText, TextoCor(3));
    m_titulo->setPalette(pt);
    m_titulo->setAutoFillBackground(true);
    QPalette po = m_frOpV->palette();
    po.setColor(QPalette::Window, Cor(9));
    m_frOpV->setPalette(po);
    m_frOpV->setAutoFillBackground(true);
    for (TouchButton *o : m_opv) {
        o->setBackgroundColor(Cor(8));
        o->setFaceColor(Cor(8));
        o->setTextColor(TextoCor(8));
    }
    // With a refresh time of 0 or less the refresh timer never starts, so the list reloads only on
    // demand.
    if (CfgVorta().TempoRefresh() > 0)
        m_timerAct->start();
    m_contador.Reinicia();
    if (frmMain *m = frmMain::Instance())
        m->PosicionarForm(this);
    // The views are handed m_cn.get() next, so the connection is opened first; per the base class
    // notes, a failure here throws.
    AbreLigacao(m_cn);
    m_padrao->IniciaVistas(m_cn.get(), CfgVorta().CODIGO(), QString());
    m_padrao->PreparaBotoes(m_botoes);
    // Repeats OpV_Click's rule for button 9 because PreparaBotoes runs after the constructor's
    // hide and may show it.
    m_botoes[9]->setVisible(m_modo == ModoListaGrupos::EmLinha);
    Redimensionar();
}

void ListaGruposEcra::DefineColunas()
{
    // Every column starts 1200 wide; CarregaLista and the views change widths later.
    const QStringList colunas = Colunas(m_tipo);
    for (const QString &c : colunas) {
        GridDataType tipo = GridDataType::Text;
        // Numeric columns sort and compare as numbers; any name starting with "Id" is numeric,
        // including IdGrp, IdDoc, IdWPrio and IdGlin.
        if (c.startsWith(QLatin1String("Id")) || c == QLatin1String("TipoI") || c == QLatin1String("MyState") ||
            c == QLatin1String("Numero") || c == QLatin1String("StatusOrdem") || c == QLatin1String("Dias") ||
            c == QLatin1String("NumWPrio") || c == QLatin1String("IDP") || c == QLatin1String("TipoWPT"))
            tipo = GridDataType::Number;
        GridColumnLayout &col = m_grelha->AddColumn(c, c, c, 1200, tipo);
        col.visible = !Escondida(c);
    }
    // Marks the layout as the screen's own, built before any data arrives.
    m_grelha->MarkOwnLayout();
}

ParametrosListaGrupos ListaGruposEcra::Parametros() const
{
    const clsCfgVorta &cfg = CfgVorta();
    ParametrosListaGrupos p;
    p.idPosto = cfg.ID();
    // Only the pieces list filters by the associated station; the positions list passes 0.
    p.idAss = m_tipo == Tipo::Pecas ? cfg.IdAss() : 0;
    p.mostraGrupo = cfg.MostraGrupo();
    p.juntaPostoLinha = cfg.JuntaPostoLinha();
    p.diasVisiveis = cfg.DiasVisiveis();
    p.modo = m_modo;
    return p;
}

void ListaGruposEcra::CarregaLista(bool novaVista)
{
    // The screens' one load rule; TERMINAR, and a server that stays away, leave through Sair.
    const FimCarga fim = CarregaComReligacao(
        QStringLiteral("FALHA AO CARREGAR LISTA DE ENCOMENDAS"),
        [&] {
            // The view's filter is added here and not in Parametros, so VaiParaEncomenda searches
            // without the view's filter.
            ParametrosListaGrupos p = Parametros();
            p.filtroVista = m_padrao->Vistas().SQLFiltro();
            // Taken before the load replaces the layout, so a reload under the same view keeps the
            // operator's column changes.
            const QString mantida = m_grelha->LayoutString();
            m_titulo->setText(QString());
            m_msg0->setText(LegendaModo(m_modo));
            m_msg1->setText(CfgVorta().Titulo());
            // The message texts were just changed, and their widths decide how they share the
            // title bar.
            Redimensionar(); // the texts share the title bar by their widths
            const Recordset r =
                AbreListaGrupos(*m_cn, m_tipo == Tipo::Pecas ? ListaGrupos::Pecas : ListaGrupos::Posicoes, p, &m_sql);
            m_grelha->SetSourceText(m_sql);
            GridLayout layout = m_grelha->CurrentLayout();
            layout.rowHeight = 1000;
            auto chave = [&](const QString &c, const QString &legenda, double largura, int posicao, bool visivel) {
                if (GridColumnLayout *col = layout.ColumnByKey(c)) {
                    col->caption = legenda;
                    col->width = largura;
                    col->position = posicao;
                    col->visible = visivel;
                }
            };
            // The group and document ids stay in the recordset for the commands and the re-find,
            // but are always hidden and zero width.
            chave(QStringLiteral("IdDoc"), QString(), 0, 1, false);
            chave(QStringLiteral("IdGrp"), QString(), 0, 1, false);
            // The state column is forced to position 2 and made visible, and its numbers are shown
            // through the value list below.
            chave(QStringLiteral("MyState"), QStringLiteral("Estado"), 5000, 2, true);
            if (GridColumnLayout *estado = layout.ColumnByKey(QStringLiteral("MyState"))) {
                // The list is cleared first, so repeated loads do not append duplicate entries.
                estado->valueList.clear();
                for (const ValorEstado &v : ValoresEstadoGrupos())
                    estado->valueList.append({v.legenda, v.valor, {}});
            }
            if (m_tipo == Tipo::Pecas)
                chave(QStringLiteral("IDP"), QStringLiteral("IDWPT"), 500, 3, false);
            // The layout is applied before the recordset is set, so the data arrives in the
            // adjusted columns.
            m_grelha->ApplyLayout(layout);
            m_grelha->SetRecordset(r);
            cls2004ViewGrelha &vista = m_padrao->Vistas().Controlador();
            // With an active view, a reload under the same view puts back the layout taken before
            // the load, and a new view applies its own configuration. With no view, the grid's
            // layout is stored as the view's layout.
            if (vista.Activa()) {
                if (!novaVista)
                    vista.setStringLayout(mantida);
                vista.ConfiguraGrelha();
            } else {
                vista.setStringLayout(m_grelha->LayoutString());
            }
            m_padrao->CabecalhoParaToque();
        },
        // A try the operator asks for after any failure runs on a connection made anew.
        ReligacaoDe(
            m_cn, [this] { m_padrao->Vistas().Controlador().setAdoCn(m_cn.get()); }, true));
    // Any outcome but a completed load leaves the screen, with the same exit Sair gives to Escape.
    if (fim != FimCarga::Carregada) {
        Sair();
        return;
    }
    // Arms the single-shot re-find of the remembered order or group.
    m_timer1->start();
}

QString ListaGruposEcra::ValorColuna(const QString &coluna) const
{
    try {
        // The value is read from the grid's current row; a missing column throws and becomes an
        // empty string.
        return Recordset::ToText(m_grelha->Value(coluna));
    } catch (...) {
        // No such column in the grid: an empty value.
        return {};
    }
}

void ListaGruposEcra::Actualizar()
{
    // The row is remembered before the reload: TipoI of 1 marks a group row, whose key is IdGrp,
    // otherwise IdDoc. Timer1_Timer later finds that key again.
    CfgVorta().setGrupo(Numero(ValorColuna(QStringLiteral("TipoI"))) == 1);
    CfgVorta().setDocID(
        qint32(Numero(ValorColuna(CfgVorta().Grupo() ? QStringLiteral("IdGrp") : QStringLiteral("IdDoc")))));
    // False keeps the current view's layout across the reload.
    CarregaLista(false);
}

void ListaGruposEcra::GridEX1_PrintPageFooter(int pagina, int paginas)
{
    // Called for each printed page with its number and the page count, and rewrites the footer
    // into the layout before the page prints.
    m_grelha->ApplyLayout(RodapePagina(m_grelha->CurrentLayout(), pagina, paginas));
}

int ListaGruposEcra::ImprimeGrelha(QPrinter &printer)
{
    // The scoped object holds both timers while printing, so neither a refresh nor a re-find moves
    // the grid mid-print.
    PausaTemporizadores pausa({m_timerAct, m_timer1});
    return m_grelha->Print(printer, [this](int pagina, int paginas) { GridEX1_PrintPageFooter(pagina, paginas); });
}

void ListaGruposEcra::ImprimeGrelhaPredefinida()
{
    // Printing goes to the default printer without a dialog; with none set, only a message
    // appears.
    const QString nome = Printers::Current().Default();
    if (nome.isEmpty()) {
        MostraMensagem(QStringLiteral("NÃO EXISTE IMPRESSORA PREDEFINIDA."), Marovell, 1, 0);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    SelectPrinter(printer, nome);
    // A screen without a window title prints under its object name.
    printer.setDocName(windowTitle().isEmpty() ? objectName() : windowTitle());
    // A result of 0 from the grid's print is treated as a failed print.
    if (ImprimeGrelha(printer) == 0)
        MostraMensagem(QStringLiteral("NÃO FOI POSSÍVEL IMPRIMIR EM ") + nome, Marovell, 1, 0);
}

void ListaGruposEcra::OpV_Click(ModoListaGrupos modo)
{
    // The mode and the checked option are set here as well, so a call from code, as ColocaEmLinha
    // makes, looks the same as a tap.
    m_modo = modo;
    m_opv[int(modo)]->setChecked(true);
    // In line, button 9 (LINHA) replaces buttons 1 (VISTO) and 8 (order number), which pick work
    // and do not apply in that mode.
    m_botoes[9]->setVisible(modo == ModoListaGrupos::EmLinha);
    m_botoes[8]->setVisible(modo != ModoListaGrupos::EmLinha);
    m_botoes[1]->setVisible(modo != ModoListaGrupos::EmLinha);
    Redimensionar();
    // Only the reload runs in GuardaHandler; the mode and buttons above are already switched when
    // it fails.
    GuardaHandler(QStringLiteral("FALHA AO CARREGAR LISTA DE ENCOMENDAS"), [this] { CarregaLista(false); });
}

void ListaGruposEcra::Botao_Click(int i)
{
    const QString contexto = QStringLiteral("LISTA DE GRUPOS");
    GuardaHandler(contexto, [&] {
        switch (i) {
        case 0: ApontaEncomenda(); break;
        case 1:
        case 8:
            // Buttons 1 and 8 share the in-line refusal; outside it, 1 hands over the grid's row
            // and 8 asks for an order number.
            if (m_modo == ModoListaGrupos::EmLinha)
                MostraMensagem(QStringLiteral("Está a visualizar as encomendas em Linha"), Marovell, 1, 0);
            else if (i == 1)
                SeleccionaEncomenda();
            else
                VaiParaEncomenda();
            break;
        case 2: Sair(); break;
        case 3:
        case 4:
        case 5:
        // The tag, such as DOWN or TOP, tells the pattern which way to move.
        case 6: m_padrao->Navega(m_botoes[i]->tag()); break;
        case 7: VisualizaEncomenda(); break;
        case 9: ColocaEmLinha(); break;
        case 10: Actualizar(); break;
        case 11: MudaDadosEncomenda(); break;
        case 12: MostraStatusEncomenda(); break;
        default: break;
        }
    });
}

void ListaGruposEcra::keyPressEvent(QKeyEvent *event)
{
    // Escape leaves like the exit button; F5 reloads like the refresh button, keeping the current
    // row.
    if (event->key() == Qt::Key_Escape) {
        GuardaHandler(QStringLiteral("LISTA DE GRUPOS"), [this] { Sair(); });
        return;
    }
    if (event->key() == Qt::Key_F5) {
        GuardaHandler(QStringLiteral("LISTA DE GRUPOS"), [this] { Actualizar(); });
        return;
    }
    // The standard Print key prints straight to the default printer.
    if (event->matches(QKeySequence::Print)) {
        GuardaHandler(QStringLiteral("IMPRIMIR LISTA"), [this] { ImprimeGrelhaPredefinida(); });
        return;
    }
    // Other keys go to the base dialog, which handles its own keys.
    LoopDialog::keyPressEvent(event);
}

void ListaGruposEcra::Sair()
{
    // A document id of -1 leaves nothing for the next load's re-find, which skips ids of 0 or
    // less.
    CfgVorta().setDocID(-1);
    Fechar();
    // Answer 0 marks a plain exit; Entrega answers 2 after a hand-over.
    Responde(0);
}

void ListaGruposEcra::Fechar()
{
    // Both timers stop, so no refresh or re-find fires after the screen has answered.
    m_timer1->stop();
    m_timerAct->stop();
}

bool ListaGruposEcra::TrabalhoDisponivel(bool gemeo)
{
    // Only a non-twin pieces row goes to the piece work screen; twin rows and every positions row
    // go to the position work screen.
    const WorkScreen ecra =
        m_tipo == Tipo::Pecas && !gemeo ? WorkScreen::frmListaPecaPeca : WorkScreen::frmListaPecaPos;
    if (EcraRegistado(ecra))
        return true;
    // A work screen that is not registered refuses the choice with a touch message, and the caller
    // hands nothing over.
    MsgBoxToque(QStringLiteral("O ECRÃ DE TRABALHO %1 AINDA NÃO EXISTE NESTA VERSÃO DO TERMINAL: "
                               "NÃO É POSSÍVEL TRABALHAR ESTA ESCOLHA.")
                    .arg(ScreenName(ecra)),
                48, QString());
    return false;
}

void ListaGruposEcra::Entrega(const EntregaLista &e)
{
    // The choice is written into the terminal configuration before the timers stop and the screen
    // answers.
    AplicaEntrega(CfgVorta(), e);
    Fechar();
    Responde(2);
}

void ListaGruposEcra::SeleccionaEncomenda()
{
    // The row's columns are read through ValorColuna, so missing columns read as empty strings.
    const LeitorColuna valor = [this](const QString &c) { return ValorColuna(c); };
    const qint32 idAss = m_tipo == Tipo::Pecas ? CfgVorta().IdAss() : 0;
    const std::optional<EntregaLista> e = EntregaDaLinha(valor, idAss);
    // No row: nothing to hand over.
    if (!e)
        return;
    // A row whose station no longer exists is refused before the work screen is checked.
    if (LinhaDePostoInexistente(valor, idAss)) {
        MsgBoxToque(TextoPostoAssociadoInexistente(), 48, QString());
        return;
    }
    // A row without a twin flag counts as not a twin.
    if (!TrabalhoDisponivel(e->gemeo.value_or(false)))
        return;
    Entrega(*e);
}

qint32 ListaGruposEcra::PedeNumeroEncomenda()
{
    try {
        // The star covers the grid while the number pad is open and is hidden on both the normal
        // and the error path.
        m_estrela->setGeometry(m_grelha->geometry());
        m_estrela->show();
        m_estrela->raise();
        NumberRequest pedido;
        pedido.Titulo = QStringLiteral("Nº ENCOMENDA");
        pedido.ValorIN = QStringLiteral("0");
        const NumberAnswer r = Prompter::Current().AskNumber(pedido);
        m_estrela->hide();
        repaint();
        // A cancelled request returns -1, and the callers act only on positive numbers.
        if (!r.Valido)
            return -1;
        // The typed value is made whole and kept within 0 and the qint32 maximum.
        return qint32(RoundedWhole(r.ValorOUT.toDouble(), 0, std::numeric_limits<qint32>::max()));
    } catch (const std::exception &) {
        // A failure is reported and returns 0, which the callers also treat as no number.
        m_estrela->hide();
        MostraErro(QStringLiteral("NUMERO DA ENCOMENDA"), 0);
        return 0;
    }
}

void ListaGruposEcra::VaiParaEncomenda()
{
    // Done orders cannot be reopened by number, so the request is ignored in that mode.
    if (m_modo == ModoListaGrupos::Feitas)
        return;
    const qint32 n = PedeNumeroEncomenda();
    if (n < 1)
        return;
    try {
        QString recusa;
        // The search uses the station parameters without the view's filter and fills `recusa` with
        // the reason when no order is found.
        const std::optional<EntregaLista> e =
            ProcuraEncomendaPosto(*m_cn, Parametros(), m_tipo == Tipo::Pecas, n, recusa);
        if (!e) {
            MsgBoxToque(recusa, 0, QString());
            repaint();
            return;
        }
        if (!TrabalhoDisponivel(false))
            return;
        Entrega(*e);
    } catch (const DbError &e) {
        // A lost connection is rethrown for the surrounding handler; other database errors are
        // shown and the screen stays.
        if (e.IsConnectionLost())
            throw;
        MostraErro(QStringLiteral("EDITAR A ENCOMENDA"), 0, e.Number(), e.Description());
    }
}

void ListaGruposEcra::ApontaEncomenda()
{
    PausaTemporizadores pausa({m_timerAct});
    const qint32 n = PedeNumeroEncomenda();
    // The search starts at the first row, so the whole list is searched by order number.
    if (n > 0) {
        m_grelha->MoveFirst();
        if (const GridColumnLayout *c = m_grelha->ColumnByKey(QStringLiteral("Numero")))
            m_grelha->Find(c->index, 0, n, {}, 0, 1);
    }
    repaint();
}

void ListaGruposEcra::VisualizaEncomenda()
{
    PausaTemporizadores pausa({m_timerAct});
    // A group row shows the group's map and any other row shows the order's map, each from the
    // terminal configuration.
    const bool grupo = Numero(ValorColuna(QStringLiteral("TipoI"))) == 1;
    qint32 num = grupo ? CfgVorta().MapaGrupo() : CfgVorta().MapaEncomenda();
    // When no map is configured, a default is built from the terminal type: a group with type 3
    // gets 240001 + 3 = 240004.
    if (num <= 0)
        num = (grupo ? 240001 : 240002) + CfgVorta().Tipo();
    ActivaListagem(num, grupo);
}

bool ListaGruposEcra::ActivaListagem(qint32 num, bool bGrupo)
{
    // A database without the listings table refuses every listing number.
    try {
        // A database without the listings' table has none of them to run.
        if (!cls2004MotorSQL::For(*m_cn).TableExists(*m_cn, QStringLiteral("Listagens"))) {
            ListagemEcra::Recusa(num);
            return false;
        }
    } catch (const DbError &e) {
        // A lost connection is rethrown, and any other error in the table check ends with a
        // message and false.
        if (e.IsConnectionLost())
            throw;
        MostraErro(QStringLiteral("Actualizar a versão para Listagem Configuráveis"), 0, e.Number(), e.Description());
        return false;
    }
    // The stored listings of the group lists read the row (its group, or its order) as
    // parameter 1 and the station as parameter 2.
    PedidoListagemEcra p;
    p.owner = this;
    p.adoCn = m_cn.get();
    p.numero = num;
    // A non-numeric or missing id becomes 0 through Numero.
    p.parametros = {double(Numero(ValorColuna(bGrupo ? QStringLiteral("IdGrp") : QStringLiteral("IdDoc")))),
                    CfgVorta().ID()};
    // The run and its refusals are left to ListagemEcra::Activa, whose answer is returned.
    return ListagemEcra::Activa(p, ExecutorListagemTerminal(0));
}

void ListaGruposEcra::ColocaEmLinha()
{
    PausaTemporizadores pausa({m_timerAct});
    // Both ids are read; a row with neither is not a group or an order and is ignored.
    const qint32 g = qint32(Numero(ValorColuna(QStringLiteral("IdGrp"))));
    const qint32 d = qint32(Numero(ValorColuna(QStringLiteral("IdDoc"))));
    if (g <= 0 && d <= 0)
        return;
    // A positive group id takes priority, so a row holding both puts the group in line.
    const bool grupo = g > 0;
    // The grid stays disabled and the star with its bar stays shown until Repoe's destructor
    // restores them on every return below.
    m_grelha->setEnabled(false);
    m_estrela->setGeometry(m_grelha->geometry());
    m_estrela->setBarVisible(true);
    m_estrela->show();
    m_estrela->raise();
    struct Repoe
    {
        ListaGruposEcra *e;
        ~Repoe()
        {
            e->m_estrela->setBarVisible(false);
            e->m_estrela->hide();
            e->m_grelha->setEnabled(true);
            e->repaint();
        }
    } repoe {this};
    AuthorizationRequest pedido;
    pedido.Titulo = grupo ? QStringLiteral("COLOCAR GRUPO EM LINHA") : QStringLiteral("COLOCAR ENCOMENDA EM LINHA?");
    pedido.AdoCn = m_cn.get();
    // Permission 449 is asked for only when the user's own status lacks it.
    pedido.PedeAutorizacao = !UserTarvo().StatusProp(449);
    pedido.Autorizacao = 449;
    if (!Prompter::Current().Authorize(pedido).Confirmou)
        return;
    // Written before the action, so the reload after success returns to this group or order.
    CfgVorta().setDocID(grupo ? g : d);
    QString mensagem;
    // The positions flag chooses the list kind, and the id is the group's or the order's per
    // `grupo`.
    if (ColocarEmLinhaLista(*m_cn, ContextoTrabalhoTerminal(), grupo, m_tipo == Tipo::Posicoes, grupo ? g : d,
                            CfgVorta().ID(), CfgVorta().Tipo(), mensagem)) {
        // After success the list switches to the station mode and reloads.
        OpV_Click(ModoListaGrupos::Posto);
        return;
    }
    // On refusal, the message filled in by ColocarEmLinhaLista is shown under a caption for a
    // group or an order.
    MostraMensagem(mensagem,
                   grupo ? QStringLiteral("Colocar Grupo em Linha") : QStringLiteral("Colocar encomenda em Linha"), 4,
                   0);
}

void ListaGruposEcra::MudaDadosEncomenda()
{
    PausaTemporizadores pausa({m_timerAct});
    // Changing data needs a row with a real order; group rows with an IdDoc of 0 or less are
    // refused.
    const qint32 d = qint32(Numero(ValorColuna(QStringLiteral("IdDoc"))));
    if (d <= 0) {
        MostraMensagem(QStringLiteral("Encomenda não seleccionada"), Marovell, 1, 0);
        return;
    }
    // The dialog belongs to the main form when one exists, otherwise to this screen.
    frmMudaDados dlg(frmMain::Instance() ? static_cast<QWidget *>(frmMain::Instance()) : this);
    dlg.AdoCn = m_cn.get();
    dlg.DocEncID = d;
    dlg.InfoEncomenda = ValorColuna(QStringLiteral("Designacao")).trimmed();
    // The dialog gets the row's description, load date and priority as initial values.
    dlg.DataCargaEnc = TextoParaData(ValorColuna(QStringLiteral("DataX")));
    dlg.PrioID = qint32(Numero(ValorColuna(QStringLiteral("IdWPrio"))));
    dlg.Carrega();
    dlg.exec();
    m_grelha->setFocus();
    // A reload shows the changed data, and Actualizar first records this row so the re-find lands
    // on it again.
    Actualizar();
}

void ListaGruposEcra::MostraStatusEncomenda()
{
    PausaTemporizadores pausa({m_timerAct});
    // Same row check as MudaDadosEncomenda; the status dialog only shows data, so no reload
    // follows.
    const qint32 d = qint32(Numero(ValorColuna(QStringLiteral("IdDoc"))));
    if (d <= 0) {
        MostraMensagem(QStringLiteral("Encomenda não seleccionada"), Marovell, 1, 0);
        return;
    }
    frmEncStatus estado(frmMain::Instance() ? static_cast<QWidget *>(frmMain::Instance()) : this);
    estado.AdoCn = m_cn.get();
    estado.DocID = d;
    estado.exec();
    m_grelha->setFocus();
}

void ListaGruposEcra::Timer_Act_Timer()
{
    GuardaHandler(QStringLiteral("TIMER: DADOS"), [this] {
        // The timer stops while it works, so a slow reload does not let ticks pile up, and it
        // restarts even when no reload happens.
        m_timerAct->stop();
        // The counter decides from the configured refresh time whether this tick reloads, and
        // Actualizar keeps the current row across it.
        if (m_contador.Tick(CfgVorta().TempoRefresh()))
            Actualizar();
        m_timerAct->start();
    });
}

void ListaGruposEcra::Timer1_Timer()
{
    GuardaHandler(QStringLiteral("TIMER - ACTUALIZAR LISTA DE DADOS"), [this] {
        m_timer1->stop();
        // A row touched since the load is the operator's newer choice; only an untouched
        // list goes back to the remembered order or group.
        if (m_grelha->RowChosenByOperator())
            return;
        // The move to the first row comes before the id check, so an untouched list without a
        // remembered id still starts at its top.
        m_grelha->MoveFirst();
        const qint32 id = CfgVorta().DocID();
        if (id <= 0)
            return;
        // The group flag written by Actualizar, or the row's ids, picks the column to search.
        const QString chave = CfgVorta().Grupo() ? QStringLiteral("IdGrp") : QStringLiteral("IdDoc");
        if (const GridColumnLayout *c = m_grelha->ColumnByKey(chave))
            m_grelha->Find(c->index, 0, id, {}, 0, 1);
    });
}

void ListaGruposEcra::resizeEvent(QResizeEvent *event)
{
    // The base handles the event first, and then every child is placed for the new size.
    LoopDialog::resizeEvent(event);
    Redimensionar();
}

void ListaGruposEcra::Redimensionar()
{
    // A minimized window has no useful size to lay out.
    if (isMinimized())
        return;
    const QSize minimo = Twips::ToPixels(QSizeF(LayoutListaGrupos::MinLargura, LayoutListaGrupos::MinAltura));
    // Below the minimum the window grows instead, and the new size arrives as another resize that
    // lays the screen out.
    if (width() < minimo.width() || height() < minimo.height()) {
        resize(std::max(width(), minimo.width()), std::max(height(), minimo.height()));
        return; // the resize lays the screen out again
    }
    LayoutListaGrupos::Entrada e;
    const QSizeF tamanho = Twips::FromPixels(size());
    e.largura = tamanho.width();
    e.altura = tamanho.height();
    e.pecas = m_tipo == Tipo::Pecas;
    e.juntaPostoLinha = CfgVorta().JuntaPostoLinha();
    QFrame *vistas = m_padrao->frVistas();
    QFrame *barraVistas = m_padrao->frBotoesVistas();
    e.larguraVistas = Twips::FromPixels(vistas->width());
    e.alturaVistas = Twips::FromPixels(vistas->height());
    e.larguraBarraVistas = Twips::FromPixels(barraVistas->width());
    // The message height is the label font's line height plus 4 pixels, in twips.
    e.alturaMsg = Twips::FromPixels(QFontMetrics(m_msg0->font()).height() + 4);
    // The measured text widths let the layout share the title bar between the two messages.
    e.larguraTexto0 = LarguraTexto(m_msg0);
    e.larguraTexto1 = LarguraTexto(m_msg1);
    const LayoutListaGrupos l = LayoutListaGrupos::Calcula(e);

    m_fundo->setGeometry(Twips::ToPixels(l.frFicha));
    m_titulo->setGeometry(Twips::ToPixels(l.titulo));
    m_msg0->setGeometry(Twips::ToPixels(l.msg[0]));
    m_msg1->setGeometry(Twips::ToPixels(l.msg[1]));
    vistas->move(Twips::ToPixels(l.frVistas.topLeft()));
    barraVistas->move(Twips::ToPixels(l.frBotoesVistas.topLeft()));
    m_grelha->setGeometry(Twips::ToPixels(l.grelha));
    m_frBotoes->setGeometry(Twips::ToPixels(l.frBotoes));
    m_frOpV->setGeometry(Twips::ToPixels(l.frOpV));
    // The layout may hide options, for example when the station and the line are joined, so only
    // the visible ones are placed.
    for (int i = 0; i < m_opv.size(); ++i) {
        m_opv[i]->setVisible(l.opvVisivel[size_t(i)]);
        if (l.opvVisivel[size_t(i)])
            m_opv[i]->setGeometry(Twips::ToPixels(l.opv[size_t(i)]));
    }
    // The option captions are resized after their buttons, because the font depends on their
    // widths.
    AjustaLetra(m_opv, m_letraOpcoes);
    for (int i = 0; i < m_botoes.size(); ++i)
        m_botoes[i]->setGeometry(Twips::ToPixels(l.botao[size_t(i)]));
    // The star follows the grid, so an overlay shown later covers it exactly.
    m_estrela->setGeometry(m_grelha->geometry());
    // The texts under the title-bar buttons and the view tools.
    m_msg0->lower();
    // The messages go under their title-bar siblings, and the refresh button and the view tools
    // are raised so overlapping text cannot cover them.
    m_msg1->lower();
    m_botoes[10]->raise();
    vistas->raise();
    barraVistas->raise();
}
