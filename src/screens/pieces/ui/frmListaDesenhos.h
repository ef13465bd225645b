#pragma once

#include <QDialog>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class ClsArkivEditSys;
class Connection;
class GridView;
class PadraoListaUi;
class QFrame;
class QLabel;
class QTimer;
class TouchButton;

// The drawings list "LISTA DE DESENHOS" of one position at the station: the position's own
// drawing and its piece lines' drawings, with their names and notes from the document store;
// DESENHO shows the current one in the PDF viewer. It never writes to the database.
//
// Set ObEditar (the opener's document-store object, which records the temporary files; the
// opener deletes them) and LinhaID (the position's order line), then show it modally. It
// opens its own connection (TextoLigacao) when it loads.
class frmListaDesenhos : public QDialog
{
    Q_OBJECT
public:
    explicit frmListaDesenhos(QWidget *owner = nullptr);
    ~frmListaDesenhos() override;

    ClsArkivEditSys *ObEditar = nullptr;
    qint32 LinhaID = 0;
    double myWidth = 5000;
    double myHeight = 4000;

    // How a drawing's file is shown; the default opens frmVerPDF modally over the list.
    using Visualizador = std::function<void(QWidget *owner, const QString &ficheiro)>;
    static void DefineVisualizador(Visualizador v);
    // Shows a drawing's file as the list does (through the viewer set above); other screens
    // that show one drawing use it too.
    static void MostrarFicheiro(QWidget *owner, const QString &ficheiro);

    // The load steps (run when first shown; tests may call them earlier).
    void Carregar();
    // Builds and runs the drawings query; `reporVista` applies the stored view's layout, else
    // the grid keeps its arrangement.
    void CarregarLista(bool reporVista);
    // The named column of the current row; an empty text without one.
    QVariant ValorColuna(const QString &coluna) const;
    // Reloads and comes back to the drawing that was current.
    void Actualizar();
    void MostrarDesenho();
    void Fechar();

    GridView *GridEX1() const { return m_grid; }
    TouchButton *Botao(int index) const;
    // Runs a touch button's action by its index, as a touch does.
    void BotaoClick(int index);
    Connection *AdoCn() const { return m_cn.get(); }
    PadraoListaUi *Padrao() const { return m_padrao; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Redimensionar();
    void Refind();

    std::unique_ptr<Connection> m_cn;
    QFrame *m_frDados = nullptr;
    QFrame *m_frFicha = nullptr;
    QLabel *m_lblTitulo = nullptr;
    GridView *m_grid = nullptr;
    QFrame *m_frBotoes = nullptr;
    TouchButton *m_botao[7] = {};
    QTimer *m_timer1 = nullptr;
    PadraoListaUi *m_padrao = nullptr;
    qint32 m_idLembrado = 0;
    bool m_loaded = false;
};
