/*
 * Lets an operator pick a stored listing on a touch screen and run it in the preview window. The
 * constructor builds a list and six touch buttons, and each button calls Botao_Click with its own
 * index. The first show fills the list once from NumMapa, NomeMapa and the allowed listings of
 * Numeros read through AdoCn. VER passes the selected row's number to ActivaListagem. That method
 * reads the listing's row, refuses unknown, unallowed or type 0 listings with a touch message, and
 * otherwise packs a PedidoCorrerListagem for AbreJanelaListagem. The runner of that window is kept
 * in one static that DefineExecucaoJanela can replace.
 */
#include "frmSelMapa.h"

#include "frm2004ListaPreview.h"

#include "base/GuardaHandler.h"
#include "base/MV2004RotinasBaseMensagens.h"
#include "base/Prompter.h"
#include "listings/ListagensGuardadas.h"
#include "platform/ui/TouchButton.h"
#include "platform/ui/TouchScrollBars.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QListWidget>

namespace {

// A function-local static, built on first use, that holds how AbreJanelaListagem runs its window.
// By default it runs the window modally with exec().
std::function<void(QDialog &)> &Execucao()
{
    static std::function<void(QDialog &)> executa = [](QDialog &d) { d.exec(); };
    return executa;
}

// Shows a touch message through the current Prompter, passing an empty third text. No caller here
// uses the answer.
int Toque(const QString &texto, int botoes)
{
    return Prompter::Current().TouchMessage(texto, botoes, QString());
}

} // namespace

void DefineExecucaoJanela(std::function<void(QDialog &)> executa)
{
    // An empty function restores the modal default, so there is always something to call.
    Execucao() = executa ? std::move(executa) : [](QDialog &d) { d.exec(); };
}

void AbreJanelaListagem(const PedidoCorrerListagem &pedido)
{
    // The window lives on this stack frame and is gone once the runner returns. An exception
    // thrown while it runs reaches the caller.
    frm2004ListaPreview janela(pedido.owner);
    janela.AdoCn = pedido.adoCn;
    janela.ListagemLayout = pedido.definicao;
    janela.Parametros = pedido.parametros;
    janela.AutoVer = pedido.autoVer;
    janela.Impressora = pedido.impressora;
    janela.NumeroListagem = pedido.numero;
    janela.Contexto = pedido.contexto;
    janela.Dados = pedido.dados;
    Execucao()(janela);
}

frmSelMapa::frmSelMapa(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(Twips::ToPixels(QSizeF(8805, 6000)));
    m_lista = new QListWidget(this);
    TouchScrollBars(m_lista);
    QFont f = font();
    f.setPointSizeF(Twips::FontPoints(18));
    f.setBold(true);
    m_lista->setFont(f);
    m_lista->setGeometry(Twips::ToPixels(QRectF(240, 300, 7215, 4500)));
    // A row is a finger high.
    m_lista->setStyleSheet(QStringLiteral("QListWidget::item { min-height: %1px; }").arg(Twips::ToPixels(600)));
    struct B
    {
        int indice;
        const char *tag;
        QRectF rect;
    };
    // indice is both the caption's position in legendas and the code that Botao_Click switches on:
    // 0 down, 1 up, 2 first row, 3 last row, 4 close, 5 run.
    const B botoes[] = {{2, "TOP", {7530, 300, 1185, 1035}},   {1, "UP", {7530, 1455, 1185, 1035}},
                        {0, "DOWN", {7530, 2610, 1185, 1035}}, {3, "BOTTOM", {7530, 3765, 1185, 1035}},
                        {5, "VER", {240, 4860, 4005, 1065}},   {4, "SAIR", {4320, 4860, 3135, 1065}}};
    const char *const legendas[] = {"▼", "▲", "▲▲", "▼▼", "SAIR", "VER"};
    for (const B &b : botoes) {
        auto *t = new TouchButton(QString::fromUtf8(legendas[b.indice]), this);
        t->setTag(QString::fromLatin1(b.tag));
        t->setObjectName(QStringLiteral("Botao%1").arg(b.indice));
        t->setGeometry(Twips::ToPixels(b.rect));
        const int i = b.indice;
        connect(t, &TouchButton::clicked, this, [this, i] { Botao_Click(i); });
    }
}

void frmSelMapa::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_carregada)
        return;
    m_carregada = true;
    // The list is filled on the first show only, and the load is handed to GuardaHandler under
    // this title.
    GuardaHandler(QStringLiteral("PESQUISA DE LISTAGEM"), [&] { CarregarLista(); });
}

void frmSelMapa::CarregarLista()
{
    m_lista->clear();
    // Each row keeps its listing number in Qt::UserRole. For example, with NumMapa 7 and two
    // allowed listings, the list has three rows and row 0, which carries 7, is selected.
    if (NumMapa > 0) {
        auto *item = new QListWidgetItem(NomeMapa, m_lista);
        item->setData(Qt::UserRole, NumMapa);
    }
    if (AdoCn) {
        for (const auto &[numero, titulo] : ListagensGuardadas::Escolhiveis(*AdoCn, Contexto.CodigoOperador, Numeros)) {
            auto *item = new QListWidgetItem(titulo, m_lista);
            item->setData(Qt::UserRole, numero);
        }
    }
    if (m_lista->count() > 0)
        m_lista->setCurrentRow(0);
}

bool frmSelMapa::ActivaListagem(qint32 NumLista)
{
    try {
        const std::optional<ListagensGuardadas::ListagemPermitida> l =
            AdoCn ? ListagensGuardadas::LerPermitida(*AdoCn, NumLista, Contexto.CodigoOperador) : std::nullopt;
        if (!l) {
            Toque(QStringLiteral("LISTAGEM Nº %1 NÃO EXISTE OU NÃO TEM AUTORIZAÇÃO").arg(NumLista), 0);
            return false;
        }
        if (l->tipo == 0) {
            Toque(QStringLiteral("TIPO DE LISTAGEM NÃO AUTORIZADA"), 0);
            // A type 0 listing is refused with a message but still answers true, the same as one
            // that ran.
            return true;
        }
        PedidoCorrerListagem p;
        p.owner = this;
        p.adoCn = AdoCn;
        p.numero = NumLista;
        p.definicao = l->definicao;
        p.impressora = l->impressora;
        p.parametros = Parametros;
        p.contexto = Contexto;
        p.dados = Dados;
        // The inner catch gives a failing window its own message and still answers true. The outer
        // catch covers the reading and answers false.
        try {
            AbreJanelaListagem(p);
        } catch (...) {
            // The window's failure, told apart from the reading's.
            MostraErro(QStringLiteral("FALHA AO CARREGAR NOVO ECRÃ"), 0);
        }
        return true;
    } catch (...) {
        // The row could not be read: the error box with its cause.
        MostraErro(QStringLiteral("PESQUISA DE LISTAGEM"), 0);
        return false;
    }
}

void frmSelMapa::VerListagem()
{
    QListWidgetItem *item = m_lista->currentItem();
    if (!item) {
        Toque(QStringLiteral("TEM DE SELECIONAR UM MAPA/LISTAGEM"), 64);
        return;
    }
    ActivaListagem(item->data(Qt::UserRole).toInt());
}

void frmSelMapa::Botao_Click(int indice)
{
    const int n = m_lista->count();
    const int atual = m_lista->currentRow();
    switch (indice) {
    case 4:
        hide();
        reject();
        break;
    case 5: VerListagem(); break;
    case 1:
        // currentRow is -1 when nothing is selected. In that case up does nothing, while down
        // moves to row 0 if the list has any row.
        if (atual > 0)
            m_lista->setCurrentRow(atual - 1);
        break;
    case 0:
        if (atual < n - 1)
            m_lista->setCurrentRow(atual + 1);
        break;
    case 2:
        if (n > 0)
            m_lista->setCurrentRow(0);
        break;
    case 3:
        if (n > 0)
            m_lista->setCurrentRow(n - 1);
        break;
    default: break;
    }
}
