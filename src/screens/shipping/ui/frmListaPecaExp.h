#pragma once

#include "screens/orders/ui/ListagemEcra.h"
#include "screens/pieces/ListaPecaPosLayout.h"
#include "screens/pieces/ui/PainelPecaPos.h"
#include "screens/shipping/ExpedicaoTrabalho.h"

#include "base/Currency.h"
#include "terminal/ui/DialogScreen.h"

#include <QString>
#include <QTimer>
#include <QVariantList>

#include <array>
#include <memory>

class ClsArkivEditSys;
class Connection;
class GridView;
class MVFundoStar;
class PadraoListaUi;
class QLabel;
class QWidget;
class TouchButton;
class cls2004ViewGrelha;

// The shipping work screen: the positions of the order chosen on the shipping list, each
// with its packing state and packed quantity at the packing station beside what this
// station has shipped of it. The screen has no pieces level. On opening, PrepararExpedicao
// gives this station its own items of the order; the shipped quantities are registered,
// corrected and concluded through ExpedicaoTrabalho.h, one transaction each on the screen's
// own connection, never above what was packed, and no stock is ever processed here. Same
// header, touch pad, layout, option pad and view tools as the position work screen
// (PainelPecaPos, PadraoListaUi). Every handler runs inside
// GuardaHandler; a second tap while one runs does nothing. Answers 0 when it closes.
class frmListaPecaExp : public LoopDialog
{
    Q_OBJECT

public:
    explicit frmListaPecaExp(QWidget *owner = nullptr);
    ~frmListaPecaExp() override;

    // The load: connection, PrepararExpedicao, PreparaEcra, views and the first load.
    void Carregar();

    void Toque(int index);
    void OpcaoClick(int i);
    void CarregarPosicoes(bool aplicarVista);
    void RecarregarPosicoes();
    void Fechar();
    QString ValorColuna(const QString &coluna) const;

    GridView *GridEX1() const { return m_painel.grid1; }
    TouchButton *Botao(int index) const { return m_painel.botao[size_t(index)]; }
    TouchButton *OpV(int index) const { return m_painel.opV[size_t(index)]; }
    // The view tools of the positions list (tests).
    PadraoListaUi *Padrao() const { return m_padrao; }
    qint32 IdLinhaActual() const { return m_idLinhaActual; }

    // A stored listing run from this screen (VER, LISTA): parameters 1 the order, 2 the
    // packing station whose work this station ships, 3 the order line.
    using PedidoListagem = PedidoListagemEcra;
    // Installed by the listing engine at start-up; none: a listing is refused with a clear
    // text. Tests record the runs.
    static void DefineListagem(ExecutorListagem corre);

    static constexpr qint32 IdFormPosicoes = 305029;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private:
    void PreparaEcra();
    void Redimensionar();
    void Timer1Tick();
    void Executar(const QString &contexto, const std::function<void()> &trabalho);
    ContextoEcraExp Contexto() const;
    void Mostra(const ResultadoTrabalho &r);
    void ActualizarLinhaPosicao();

    void OpcaoRegistar();
    void OpcaoEditar();
    void OpcaoTudo();
    void RegistarProduto();
    void CorrigirFeitosProduto();
    void ConcluirEncomenda(bool pecas);

    void VisualizaEncomenda();
    void ImprimirMapaEspecial();
    void VerNotas();
    // As on the position work screen; empty `parametros`: the screen's three.
    bool ActivaListagem(qint32 num, QVariantList parametros = {});
    void CallListagem(const PedidoListagem &pedido);
    QVariantList ParametrosListagem() const;
    // The drawing probe looks at the packing station's items of the position; the list
    // shows what this station's items hold.
    void VerDesenhos();
    void MostrarDesenho(qint32 id);
    void ListarDesenhos(qint32 linha);
    // The twin label follows a committed piece-line registration, which this screen, having
    // no pieces level, never makes: there is never a piece line to label.
    void ImprimirGemeo();

    std::unique_ptr<Connection> m_cn;
    // The list-screen pattern of the positions grid: its views, header and group sort, keys.
    PadraoListaUi *m_padrao = nullptr;
    cls2004ViewGrelha *m_vistaPosicoes = nullptr;
    std::unique_ptr<ClsArkivEditSys> m_editorDocumentos;
    // The header, positions grid, touch pad and overlay, as on the position work screen.
    PainelPecaPos m_painel;
    QTimer m_timer1;

    bool m_ecraPronto = false;
    bool m_ocupado = false;
    qint16 m_opcaoLista = 0;
    qint16 m_mapaEspecial = 0;
    qint32 m_idLinhaActual = 0;
};
