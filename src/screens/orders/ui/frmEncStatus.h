#pragma once

#include <QDialog>

#include <memory>

class ClsEncControlo;
class Connection;
class GridView;
class QFrame;
class QLabel;
class QTimer;
class TouchButton;

// The status window of one order: the matrix of its lines against the stations of its
// route, each cell coloured by the state of the line's work there, with the order's header
// and a legend. The caller sets AdoCn (its own connection) and DocID, then shows it
// modally; the build runs 50 ms after showing (PreparaDados, also public for the tests)
// and "Fechar" drops the scratch table and closes. User-interface thread only.
class frmEncStatus : public QDialog
{
    Q_OBJECT

public:
    explicit frmEncStatus(QWidget *parent = nullptr);
    ~frmEncStatus() override;

    Connection *AdoCn = nullptr;
    qint32 DocID = 0;

    void PreparaDados();
    void ExitForm();

    QLabel *lblTitulo() const { return m_titulo; }
    QLabel *NotasDoc() const { return m_notas; }
    GridView *GridEX1() const { return m_grelha; }
    TouchButton *OKButton() const { return m_ok; }
    // The style name of a matrix value: "VAZIO", "ESPERA", "LINHA", "PARCIAL", "CONCLUIDA",
    // "ANULADA"; empty for any other value.
    static QString EstiloCelula(int valor);
    // A date as the ERP stores it ("yyyy-MM-dd", a time may follow) in the terminal's short
    // date form; any other text as it is (the class's "  -  -   " for none).
    static QString DataMostrada(const QString &guardada);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void MostraDados();
    // The matrix on AdoCn: made on first use, since the caller sets AdoCn after
    // construction, and re-pointed at AdoCn each time after that.
    ClsEncControlo &Controlo();
    std::unique_ptr<ClsEncControlo> m_controlo;
    QFrame *m_base;
    QLabel *m_titulo;
    QLabel *m_notas;
    GridView *m_grelha;
    QLabel *m_tapa;
    QFrame *m_legenda;
    TouchButton *m_ok;
    QTimer *m_timer;
};
