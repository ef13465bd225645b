#pragma once

#include "screens/pieces/ListaPecaPosLayout.h"
#include "screens/shipping/ExpedicaoTrabalho.h"

#include "base/Currency.h"
#include "terminal/ui/DialogScreen.h"

#include <QString>
#include <QTimer>

#include <array>
#include <memory>

class ClsArkivEditSys;
class Connection;
class GridView;
class MVFundoStar;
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
// touch pad, layout and option pad as the position work screen. Every handler runs inside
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

    GridView *GridEX1() const { return m_grid1; }
    TouchButton *Botao(int index) const { return m_botao[size_t(index)]; }
    qint32 IdLinhaActual() const { return m_idLinhaActual; }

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
    bool ActivaListagem(qint32 num);
    void VerDesenhos();

    std::unique_ptr<Connection> m_cn;
    std::unique_ptr<cls2004ViewGrelha> m_vistaPosicoes;
    std::unique_ptr<ClsArkivEditSys> m_editorDocumentos;

    QWidget *m_frDados = nullptr;
    QWidget *m_frFicha = nullptr;
    QWidget *m_frcab = nullptr;
    QLabel *m_lblTitulo0 = nullptr;
    QWidget *m_frEnc = nullptr;
    QLabel *m_lblEnc = nullptr;
    QLabel *m_lblEntrega = nullptr;
    QLabel *m_lblCliente = nullptr;
    QLabel *m_lblClienteFinal = nullptr;
    std::array<QLabel *, 3> m_lblGrelha {};
    GridView *m_grid1 = nullptr;
    QWidget *m_frBotoes = nullptr;
    TouchButton *m_frOpV = nullptr;
    std::array<TouchButton *, 3> m_opV {};
    std::array<TouchButton *, LayoutPecaPos::NumBotoes> m_botao {};
    MVFundoStar *m_estrela1 = nullptr;
    QTimer m_timer1;

    bool m_ecraPronto = false;
    bool m_ocupado = false;
    qint16 m_opcaoLista = 0;
    qint16 m_mapaEspecial = 0;
    qint32 m_idLinhaActual = 0;
};
