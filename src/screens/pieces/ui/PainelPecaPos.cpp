/*
 * Builds, colours and lays out the shared form of the work screens, and opens their drawings.
 * Constroi makes the widget tree on the screen and wires each key and option to the caller's
 * callbacks by index. Medir turns the screen's pixel size into a LayoutPecaPos in twips, Dispor
 * places the widgets from it, and DisporVistas lines up the list patterns' view tools against it.
 * Pinta takes colours and order texts from the station's configuration. Pinta and Dispor both need
 * the widgets Constroi made.
 */
#include "PainelPecaPos.h"

#include "frmListaDesenhos.h"

#include "base/MV2004RotinasBaseMensagens.h"
#include "platform/grid/GridView.h"
#include "screens/orders/ui/PadraoListaUi.h"
#include "screens/pieces/ListaDesenhos.h"
#include "platform/ui/OleColor.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/Twips.h"
#include "terminal/clsCfgVorta.h"
#include "touch/ui/MVFundoStar.h"
#include "gridviews/ui/PreparaGrelha.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>

namespace {

// Design tags and captions of the touch pad, by index.
struct DesenhoBotao
{
    const char *tag;
    const char *legenda;
};
// Index i here is key i of botao and the i passed to toque; an empty caption leaves the key with
// only its tag. LEFT, RIGHT and EDITOR each appear twice at different indices, so keys must be
// told apart by index, not by tag.
const DesenhoBotao Botoes[LayoutPecaPos::NumBotoes] = {{"EDITAR", "Alterar"},
                                                       {"EDITOR", "Registar"},
                                                       {"SAIR", "Abandonar"},
                                                       {"DOWN", ""},
                                                       {"UP", ""},
                                                       {"TOP", ""},
                                                       {"BOTTOM", ""},
                                                       {"LEFT", ""},
                                                       {"RIGHT", ""},
                                                       {"VISTO", "Seleccionar"},
                                                       {"VER", "Visualizar"},
                                                       {"LEFT", ""},
                                                       {"RIGHT", ""},
                                                       {"TUDO", "Concluir"},
                                                       {"ZOOM", ""},
                                                       {"EDITOR", "Ligar"},
                                                       {"MENOS", ""},
                                                       {"MAIS", ""},
                                                       {"DESENHO", "Desenho(s)"},
                                                       {"LISTA", "Lista"}};

// Captions of the three option buttons; the index passed to opcao is the position here, and option
// 0 starts checked.
const char *const Opcoes[3] = {"TUDO", "EM FALTA", "EXECUTADO"};

} // namespace

// Sets the Base and Text roles as well as the Window roles, so panels and input-style widgets both
// take the colours; without setAutoFillBackground a plain QWidget would not paint its Window
// colour.
void CoresPecaPos(QWidget *w, qint32 fundo, qint32 texto)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, OleColor::ToColor(fundo));
    p.setColor(QPalette::WindowText, OleColor::ToColor(texto));
    p.setColor(QPalette::Base, OleColor::ToColor(fundo));
    p.setColor(QPalette::Text, OleColor::ToColor(texto));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The label is parented to pai, which owns and deletes it; the size goes through
// Twips::FontPoints, and the text is bold unless negrito is false.
QLabel *EtiquetaPecaPos(QWidget *pai, const QString &texto, double pontos, bool negrito)
{
    auto *l = new QLabel(texto, pai);
    QFont f = l->font();
    f.setPointSizeF(Twips::FontPoints(pontos));
    f.setBold(negrito);
    l->setFont(f);
    return l;
}

void AjustarTextoPecaPos(TouchButton *b, bool descricao)
{
    // The design size is kept on the key under a separate property for the caption and for the
    // description, so each starts from its own base.
    const char *const chave = descricao ? "vortaPontosDescricao" : "vortaPontosLegenda";
    QFont f = descricao ? b->descriptionFont() : b->font();
    QVariant base = b->property(chave);
    // Only the first call records the size; later calls start again from it, so a key shrunk at a
    // narrow width gets the full size back when it is widened.
    if (!base.isValid()) {
        base = f.pointSizeF();
        b->setProperty(chave, base);
    }
    f.setPointSizeF(base.toDouble());
    const QString texto = descricao ? b->descriptionText() : b->caption();
    // The room for the text is the key's width less a 60-twip margin on each side.
    const int largura = b->width() - 2 * Twips::ToPixels(60);
    // Shrinks in half-point steps and stops at the first size of 6 points or less, even if the
    // text is still too wide; for example, a 10-point base whose text fits only at 8.5 ends after
    // three steps.
    while (f.pointSizeF() > 6 && QFontMetrics(f).horizontalAdvance(texto) > largura)
        f.setPointSizeF(f.pointSizeF() - 0.5);
    if (descricao)
        b->setDescriptionFont(f);
    else
        b->setFont(f);
}

// Gives no layout when DisporPecaPos reports none or the screen is under the layout's minimum. In
// the second case it first grows the short axis: 700 x 600 pixels against a minimum of 800 x 550
// becomes 800 x 600, and it still returns none.
std::optional<LayoutPecaPos> PainelPecaPos::Medir(QWidget *ecra, qint16 mapaEspecial)
{
    EntradaLayoutPecaPos e;
    e.largura = Twips::FromPixels(ecra->width());
    e.altura = Twips::FromPixels(ecra->height());
    e.tipo = CfgVorta().Tipo();
    e.mapaEspecial = mapaEspecial;
    e.minimizado = ecra->isMinimized();
    const LayoutPecaPos l = DisporPecaPos(e);
    if (!l.feito)
        return std::nullopt;
    const QSize minimo = Twips::ToPixels(QSizeF(l.largura, l.altura));
    if (ecra->width() < minimo.width() || ecra->height() < minimo.height()) {
        ecra->resize(std::max(ecra->width(), minimo.width()), std::max(ecra->height(), minimo.height()));
        return std::nullopt;
    }
    return l;
}

// Returns the pointers by value; ownership stays with ecra through Qt's parent chain, so the
// returned struct can be copied or dropped while the screen lives.
PainelPecaPos PainelPecaPos::Constroi(QWidget *ecra, const std::function<void(int)> &toque,
                                      const std::function<void(int)> &opcao)
{
    PainelPecaPos p;
    p.frDados = new QWidget(ecra);
    p.frFicha = new QWidget(p.frDados);
    p.frcab = new QWidget(p.frFicha);
    p.lblTitulo0 = EtiquetaPecaPos(p.frcab, QString(), 12);
    p.lblTitulo0->setFrameShape(QFrame::Box);
    p.frEnc = new QWidget(p.frcab);
    // UTF-8 literals, because the captions hold accented and ordinal characters.
    const char *titulos[3] = {"Nº Encomenda", " Semana / Data Entrega", " Cliente "};
    for (int i = 0; i < 3; ++i)
        p.lblGrelha[i] = EtiquetaPecaPos(p.frEnc, QString::fromUtf8(titulos[i]), 8, false);
    p.lblEnc = EtiquetaPecaPos(p.frEnc, QString(), 14);
    p.lblEntrega = EtiquetaPecaPos(p.frEnc, QString(), 11);
    p.lblCliente = EtiquetaPecaPos(p.frEnc, QString(), 11);
    p.lblClienteFinal = EtiquetaPecaPos(p.frEnc, QString(), 9, false);
    // The order panel's design places (twips, 9705 x 735).
    p.lblGrelha[0]->setGeometry(Twips::ToPixels(QRectF(0, 0, 2000, 280)));
    p.lblEnc->setGeometry(Twips::ToPixels(QRectF(0, 280, 2000, 455)));
    p.lblGrelha[1]->setGeometry(Twips::ToPixels(QRectF(2100, 0, 2600, 280)));
    p.lblEntrega->setGeometry(Twips::ToPixels(QRectF(2100, 280, 2600, 455)));
    // The client's two lines start higher than the other values: its caption ends there, and
    // the client's name ends where the final client's begins, so that none covers another.
    p.lblGrelha[2]->setGeometry(Twips::ToPixels(QRectF(4800, 0, 4900, 240)));
    p.lblCliente->setGeometry(Twips::ToPixels(QRectF(4800, 240, 4900, 280)));
    p.lblClienteFinal->setGeometry(Twips::ToPixels(QRectF(4800, 520, 4900, 215)));
    // Plain text, so an order number or client name containing markup characters is shown
    // literally rather than as rich text.
    for (QLabel *l : {p.lblEnc, p.lblEntrega, p.lblCliente, p.lblClienteFinal})
        l->setTextFormat(Qt::PlainText);

    p.grid1 = new GridView(p.frFicha);
    PreparaGrelha(*p.grid1);
    p.grid1->setObjectName(QStringLiteral("GridEX1"));
    p.grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // On a large screen the position's description takes the room the columns leave.
    p.grid1->SetStretchColumn(QStringLiteral("Notas"));

    p.frBotoes = new QWidget(p.frFicha);
    p.frOpV = new TouchButton(p.frBotoes);
    p.frOpV->setEnabled(false);
    for (int i = 0; i < 3; ++i) {
        auto *o = new TouchButton(p.frOpV);
        o->setCaption(QString::fromLatin1(Opcoes[i]));
        o->setCheckable(true);
        // Checkable, auto-exclusive siblings under frOpV act as a radio group: checking one clears
        // the others.
        o->setAutoExclusive(true);
        o->setFocusPolicy(Qt::NoFocus);
        // The pad is a disabled panel; its options stay live.
        o->setEnabled(true);
        // The lambda copies opcao and the index, so it outlives the reference passed in; with ecra
        // as context, the connection goes away when the screen is destroyed.
        QObject::connect(o, &TouchButton::clicked, ecra, [opcao, i] { opcao(i); });
        p.opV[i] = o;
    }
    p.opV[0]->setChecked(true);
    for (int i = 0; i < LayoutPecaPos::NumBotoes; ++i) {
        // Keys 16 and 17 (MENOS and MAIS) are made in the header; every other key starts on
        // frFicha.
        auto *b = new TouchButton((i == 16 || i == 17) ? p.frcab : p.frFicha);
        b->setTag(QString::fromLatin1(Botoes[i].tag));
        b->setCaption(QString::fromUtf8(Botoes[i].legenda));
        b->setFocusPolicy(Qt::NoFocus);
        // Same copy-and-context rule as the options; the index sent is the key's position in
        // Botoes.
        QObject::connect(b, &TouchButton::clicked, ecra, [toque, i] { toque(i); });
        p.botao[i] = b;
    }
    // Nine keys move to the bar. Dispor tells bar keys from the rest by this parent, hiding bar
    // keys without a slot and shrinking their descriptions.
    for (int i : {0, 1, 2, 9, 10, 13, 15, 18, 19})
        p.botao[i]->setParent(p.frBotoes);
    // The overlay starts hidden; Dispor gives it the grid's rect and raises it.
    p.estrela1 = new MVFundoStar(p.frFicha);
    p.estrela1->setMensagem(QStringLiteral("PROCESSAR DADOS"));
    p.estrela1->hide();
    return p;
}

void PainelPecaPos::Pinta(const clsCfgVorta &cfg) const
{
    // The header panels and the title use colour slot 12, the same as the order labels further
    // down.
    for (QWidget *w : {frDados, frFicha, frBotoes, frcab, frEnc, static_cast<QWidget *>(lblTitulo0)})
        CoresPecaPos(w, cfg.Cor(12), cfg.TextoCor(12));
    lblEnc->setText(cfg.DocNumero());
    lblCliente->setText(cfg.DocCliente());
    lblClienteFinal->setText(cfg.DocClienteFinal());
    // Week and delivery date share one label, separated by three spaces.
    lblEntrega->setText(cfg.DocSemana() + QStringLiteral("   ") + cfg.DocEntrega());
    CoresPecaPos(frOpV, cfg.Cor(10), cfg.TextoCor(10));
    // The pad's face takes slot 10 and each option's face and text slot 11, set through
    // TouchButton's own colours as well as the palette.
    frOpV->setFaceColor(OleColor::ToColor(cfg.Cor(10)));
    for (TouchButton *o : opV) {
        o->setFaceColor(OleColor::ToColor(cfg.Cor(11)));
        o->setTextColor(OleColor::ToColor(cfg.TextoCor(11)));
    }
    for (QLabel *l : {lblEnc, lblCliente, lblClienteFinal, lblEntrega, lblGrelha[0], lblGrelha[1], lblGrelha[2]})
        CoresPecaPos(l, cfg.Cor(12), cfg.TextoCor(12));
    // The overlay matches the header: slot 12 for back and border, slot 12's text colour for the
    // message, and a border one wide.
    estrela1->setMensagemCor(cfg.TextoCor(12));
    estrela1->setMensagemFundo(cfg.Cor(12));
    estrela1->setBorderColor(cfg.Cor(12));
    estrela1->setBorderWidth(1);
}

void PainelPecaPos::Dispor(const LayoutPecaPos &l) const
{
    // Every rect in the layout is in twips and is converted here.
    frDados->setGeometry(Twips::ToPixels(l.frDados));
    frFicha->setGeometry(Twips::ToPixels(l.frFicha));
    frcab->setGeometry(Twips::ToPixels(l.frcab));
    frEnc->setGeometry(Twips::ToPixels(l.frEnc));
    lblTitulo0->setGeometry(Twips::ToPixels(l.lblTitulo0));
    // Lowered below its siblings in frcab, so the boxed title is drawn behind the order panel and
    // the MENOS and MAIS keys.
    lblTitulo0->lower();
    grid1->setGeometry(Twips::ToPixels(l.grid1));
    frBotoes->setGeometry(Twips::ToPixels(l.frBotoes));
    // The option pad keeps its design places whatever the screen's size.
    const LayoutPecaPos desenho = DisporPecaPos(EntradaLayoutPecaPos());
    frOpV->setGeometry(Twips::ToPixels(desenho.frOpV));
    frOpV->show();
    for (int i = 0; i < 3; ++i) {
        opV[i]->setGeometry(Twips::ToPixels(desenho.opV[i]));
        // The options shrink their captions, while the bar keys shrink their descriptions.
        AjustarTextoPecaPos(opV[i], false);
    }
    for (int i = 0; i < LayoutPecaPos::NumBotoes; ++i) {
        // The parent set in Constroi decides whether a key is a bar key.
        const bool naBarra = botao[i]->parentWidget() == frBotoes;
        if (naBarra && !l.temLugar[i]) {
            // A button without a slot is never seen.
            botao[i]->setGeometry(QRect());
            continue;
        }
        // An empty rect leaves the key where it was, so keys the layout does not place keep their
        // current geometry.
        if (!l.botao[i].isEmpty())
            botao[i]->setGeometry(Twips::ToPixels(l.botao[i]));
        if (naBarra)
            AjustarTextoPecaPos(botao[i], true);
    }
    // Same rect as the grid, raised last so the overlay covers the grid when shown.
    estrela1->setGeometry(Twips::ToPixels(l.grid1));
    estrela1->raise();
}

// For each pattern, the view buttons end 60 twips left of MAIS (key 17) and the combo sits 30
// twips to their left, both aligned to the bottom of frCfg; both are raised so that neither lies
// under other widgets.
void PainelPecaPos::DisporVistas(const LayoutPecaPos &l, std::initializer_list<PadraoListaUi *> padroes) const
{
    const QRect cfgRect = Twips::ToPixels(l.frCfg);
    const int direita = Twips::ToPixels(l.botao[17]).left() - Twips::ToPixels(60);
    for (PadraoListaUi *p : padroes) {
        QFrame *botoes = p->frBotoesVistas();
        QFrame *vistas = p->frVistas();
        botoes->move(direita - botoes->width(), cfgRect.bottom() - botoes->height());
        vistas->move(botoes->x() - vistas->width() - Twips::ToPixels(30), cfgRect.bottom() - vistas->height());
        botoes->raise();
        vistas->raise();
    }
}

// The store fills either ficheiro or mensagem; on failure the message is shown in a box without
// the owner and nothing is opened.
void MostrarDesenhoPecaPos(QWidget *owner, ClsArkivEditSys &editor, Connection &cn, qint32 id)
{
    QString ficheiro, mensagem;
    if (!ListaDesenhos::ObterDesenho(editor, cn, id, ficheiro, mensagem)) {
        MostraMensagem(mensagem, QStringLiteral("Marovell"), 4, 0);
        return;
    }
    // Goes through frmListaDesenhos, so a viewer set with DefineVisualizador is used here too.
    frmListaDesenhos::MostrarFicheiro(owner, ficheiro);
}

// Modal: exec returns once the list is closed. A null editor is allowed; the list then answers
// Desenho with a message instead of a drawing.
void ListarDesenhosPecaPos(QWidget *owner, ClsArkivEditSys *editor, qint32 linha)
{
    frmListaDesenhos lista(owner);
    lista.ObEditar = editor;
    lista.LinhaID = linha;
    lista.exec();
}
