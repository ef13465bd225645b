#pragma once

#include <QDialog>

#include <QStringList>

#include <functional>

class GridView;
class QBoxLayout;
class QComboBox;
class TouchButton;

// What the view dialogs share: touch-sized controls, Enter acting as Tab (the key is
// swallowed and a Tab is typed in its place), the general help file made the
// application's own when the dialog becomes active, and F1 opening the dialog's topic.
// User-interface thread only.
class DialogoGrelha : public QDialog
{
    Q_OBJECT

public:
    // `topicoAjuda` 0: the dialog has no topic of its own.
    DialogoGrelha(QWidget *parent, int topicoAjuda);

    // A touch button with the caption.
    TouchButton *Botao(const QString &caption);
    // A drop-down list with tall rows.
    static void TouchCombo(QComboBox *combo);
    // The bold heading line of the dialog, added to the layout.
    void Cabecalho(QBoxLayout *layout, const QString &texto);
    // A row of touch buttons named prefix0, prefix1...; a press calls `clique` with its index.
    QList<TouchButton *> Botoes(QBoxLayout *layout, const QStringList &captions, const QString &prefixo,
                                const std::function<void(int)> &clique);
    // The index of the grid's first column (in index order) whose caption is exactly the
    // text; 0 when none.
    static int IndiceTitulo(const GridView *grid, const QString &caption);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // What Esc does; by default it closes the dialog as cancelled.
    virtual void Escape() { reject(); }
    // Enter on these widgets moves the focus on.
    void EnterComoTab(QWidget *w);

private:
    int m_topico;
    bool m_ajustado = false;
};
