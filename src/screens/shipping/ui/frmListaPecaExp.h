#pragma once

#include "screens/pieces/ui/EcraPecaPosComum.h"
#include "screens/shipping/ExpedicaoTrabalho.h"

#include <QString>
#include <QVariantList>

class GridView;

// The shipping work screen: the positions of the order chosen on the shipping list, each
// with its packing state and packed quantity at the packing station beside what this
// station has shipped of it. The screen has no pieces level. On opening, PrepararExpedicao
// gives this station its own items of the order; the shipped quantities are registered,
// corrected and concluded through ExpedicaoTrabalho.h, one transaction each on the screen's
// own connection, never above what was packed, and no stock is ever processed here. Its
// header, touch pad, option pad, view tools, keys and listings are those of the position
// work screen (EcraPecaPosComum). Answers 0 when it closes.
class frmListaPecaExp : public EcraPecaPosComum
{
    Q_OBJECT

public:
    explicit frmListaPecaExp(QWidget *owner = nullptr);
    ~frmListaPecaExp() override;

    // The load: connection, PrepararExpedicao, PreparaEcra, views and the first load.
    void Carregar();

    void OpcaoClick(int i) override;
    void CarregarPosicoes(bool aplicarVista) override;

    // The run window of the screen's listings (VER, LISTA), whose parameters are 1 the order,
    // 2 the packing station whose work this station ships, 3 the order line. The terminal's
    // (ExecutorListagemTerminal) unless tests put one that records the runs in its place; an
    // empty one puts the terminal's back.
    static void DefineListagem(ExecutorListagem corre);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ToqueEcra(int index, GridView &grid) override;
    const ExecutorListagem &Listagem() const override;
    void PreparaEcra();
    void Redimensionar() override;
    void Timer1Tick() override;
    ContextoEcraExp Contexto() const;

    void OpcaoRegistar() override;
    void OpcaoEditar() override;
    void OpcaoTudo() override;
    void RegistarProduto();
    void CorrigirFeitosProduto();
    void ConcluirEncomenda(bool pecas);

    void VisualizaEncomenda();
    void VerNotas() override;
    QVariantList ParametrosListagem() const override;
    // The drawing probe looks at the packing station's items of the position; the list
    // shows what this station's items hold.
    void VerDesenhos() override;
    // The twin label follows a committed piece-line registration, which this screen, having
    // no pieces level, never makes: there is never a piece line to label.
    void ImprimirGemeo();
};
