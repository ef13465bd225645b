#pragma once

#include "screens/pieces/HistoricoPecas.h"

#include <QDialog>

#include <functional>

class Connection;
class GridView;
class QLabel;
class TouchButton;

// The history correction dialog "CORRIGIR FEITOS": the registrations of one piece line
// (TipoTab 0) or one position (TipoTab 1) at a station, newest first; REMOVER reverses the
// current entry through the production engine in a transaction on the caller's connection
// (the caller has none open). Set the public variables, show it modally (Executa), read
// `alterado` (and `recusado`). Executa reads the history first: an empty one is said ("Linha
// sem registos associados!") and the dialog does not open; once the last entry is reversed it
// closes. A refused reversal shows the engine's text and the history again as it now is
// (another terminal may have taken the entry away), and sets `alterado` and `recusado` so
// that the caller's list shows the line again too.
class frmPecasEdit : public QDialog
{
    Q_OBJECT
public:
    explicit frmPecasEdit(QWidget *owner = nullptr);

    Connection *AdoCn = nullptr;
    qint32 TipoTab = 0;
    qint32 TabID = 0;
    qint32 TopPecaID = 0;
    qint32 GrpID = 0;
    qint32 DocID = 0;
    qint32 WptID = 0;
    qint32 LinID = 0;
    bool Especial = false;
    // The caller's list tables on its connection, which the engine keeps up to date.
    QString TabelaPecas;
    QString TabelaProduto;
    bool alterado = false;
    // A reversal was refused: the history may have changed at another terminal, and a caller
    // whose list only this connection keeps up to date makes it again from the database.
    bool recusado = false;

    // Shows the dialog modally; tests replace how (the default runs exec()).
    static void Executa(frmPecasEdit &dialogo);
    static void DefineExecucao(std::function<void(frmPecasEdit &)> execucao);

    void Carregar();
    void PreparaEcra();
    // Loads the list; false when the item has no history entry.
    bool CarregarHistorico();
    QVariant ValorColuna(const QString &coluna) const;
    void RemoverRegisto();
    void BtClick(int index);

    GridView *GridEX1() const { return m_grid; }
    QLabel *lblTitulo() const { return m_titulo; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    PedidoHistorico Pedido() const;

    QLabel *m_titulo;
    GridView *m_grid;
    TouchButton *m_bt[2];
    bool m_loaded = false;
};
