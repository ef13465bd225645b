#pragma once

#include "screens/orders/PadraoLista.h"

#include <QObject>
#include <QList>
#include <QString>

#include <functional>

class Connection;
class DataCombo;
class GridView;
class QDialog;
class QFrame;
class QLabel;
class QTimer;
class QWidget;
class TouchButton;

// The widgets of the list-screen pattern, shared by the order lists, the group lists, the
// piece and position work screens and the drawings list: the view tool bar and the views
// combo with their dialogs, the grid's navigation, header sort, group sort and group change,
// the grid's keys, the right-click on the header labels that shows the view tools, and the
// skinning of the touch buttons. A screen creates one PadraoListaUi after its grid, places
// the frames it creates (they are children of `Ecra::barra`), and calls:
//
//   at load:    IniciaVistas(connection, station code, LastVista)    -- element (a)
//               PreparaBotoes(its Botao array); then its own visibility  -- element (g)
//   buttons:    Navega(tag) for "TOP", "BOTTOM", "UP", "DOWN"             -- element (b)
//   labels:     LigaEtiqueta(label) for the title and message labels      -- element (e)
//
// The grid's events (element (c)) and keys (element (d)) are wired by the constructor.
// Every handler runs inside GuardaHandler with the screen's context text, so none throws.
// The object belongs to the screen (QObject child of `Ecra::ecra`). User-interface thread.
class PadraoListaUi : public QObject
{
    Q_OBJECT

public:
    struct Ecra
    {
        QWidget *ecra = nullptr; // the screen: parent of the dialogs
        QWidget *barra = nullptr; // parent of frBotoesVistas and frVistas (the title bar area)
        GridView *grelha = nullptr;
        qint32 idForm = 0;
        int tipoPintura = 0; // 0 order screens, 1 position screens, 2 part screens
        // CarregaLista(bool AplicarVista) of the screen.
        std::function<void(bool)> carregaLista;
        // The screen's leave routine (Sair): Esc in the grid.
        std::function<void()> sair;
        // Paused around the view dialogs (the refresh and re-find timers).
        QList<QTimer *> temporizadores;
        // The context text of the error box when a handler fails.
        QString contexto = QStringLiteral("LISTA");
    };

    explicit PadraoListaUi(Ecra ecra);

    // --- (a)
    QFrame *frBotoesVistas() const { return m_frBotoesVistas; }
    TouchButton *btVistas(int index) const { return m_btVistas.value(index); }
    QList<TouchButton *> btVistas() const { return m_btVistas; }
    QFrame *frVistas() const { return m_frVistas; }
    DataCombo *cbViews() const { return m_cbViews; }
    VistasLista &Vistas() { return m_vistas; }
    // Design sizes, twips.
    static constexpr double LadoBotaoVista = 540;
    static constexpr double LarguraVistas = 3000;

    // Steps 1 to 3 of the views set-up (VistasLista::Inicia) on this screen's grid and combo.
    void IniciaVistas(Connection *cn, const QString &posto, const QString &ultimaVista);
    // A click on btVistas(index): the view dialog of that index, run modally with the
    // timers paused. Indexes out of 0..4 do nothing.
    void btVistas_Click(int index);
    // How a view dialog is run; by default QDialog::exec(). Tests replace it to answer the
    // dialog without showing it.
    std::function<int(QDialog &)> ExecutaDialogo;

    // --- (b) "TOP", "BOTTOM", "UP", "DOWN": focus to the grid and move. Other tags: nothing.
    void Navega(const QString &tag);

    // --- (c) The grid's events, public for the tests.
    void ColumnHeaderClick(int columnIndex);
    void GroupHeaderClick(int level);
    // `acrescentado` true: a group on that column was added (the column hides); false:
    // removed (it shows again).
    void GroupChange(int columnIndex, bool acrescentado);

    // The grid's column headers take a tap (sort, group): after the list's view is applied they
    // are made a gloved finger high at least; a view with higher headers keeps its own.
    void CabecalhoParaToque();

    // --- (e)
    void LigaEtiqueta(QWidget *etiqueta);
    // The right-click on a header label, for the tests.
    void EtiquetaBotaoDireito();

    // --- (g) Every btVistas visible, PintaVistas and PintaBotoes with the screen's kind.
    void PreparaBotoes(const QList<TouchButton *> &botoes);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ecra m_ecra;
    VistasLista m_vistas;
    QFrame *m_frBotoesVistas;
    QList<TouchButton *> m_btVistas;
    QFrame *m_frVistas;
    DataCombo *m_cbViews;
    QList<QWidget *> m_etiquetas;
};

// The width a label's text needs, in twips (0 for an empty text): what the list layouts are
// given so that the title bar's two texts share it without lying over each other.
double LarguraTexto(const QLabel *etiqueta);
