#pragma once

#include "listings/Cls2004ListaParSql.h"
#include "listings/ContextoListagem.h"
#include "listings/cls2004ListaFazSQL.h"

#include <QDialog>

#include <array>
#include <memory>

class Connection;
class FiltroListagem;
class PainelFiltro;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QSpinBox;
class TouchButton;
class cls2004ListaDOS;

// The text listing print screen: loads the listing file NomeFile with its own engine, shows
// its number, version, date and title, builds the listing engine's touch prompts for the
// placeholders of its script, and prints on Botao(1) with a connection of its own, as many times
// as the operator asks. The caller sets Parametros, NomeFile and Contexto, calls Carregar and
// shows it modally; nothing comes back. User-interface thread only.
class frm2004ImpDOS : public QDialog, private ProgressoComandos
{
    Q_OBJECT

public:
    explicit frm2004ImpDOS(QWidget *parent = nullptr);
    ~frm2004ImpDOS() override;

    Cls2004ListaParSql Parametros;
    QString NomeFile;
    ContextoListagem Contexto;
    // The company data of the field codes E01 to E09.
    std::array<QString, 9> Empresa;
    // The connection string of the print connection (TextoLigacao by default).
    QString Ligacao;

    // Form_Load: loads the listing and builds the inputs.
    void Carregar();
    // 1 print, 2 close, 3 previous, 4 next, 5 picker, 6 up, 7 down, 8 help.
    void Botao_Click(int indice);
    // The final SQL for the current inputs.
    QString ConstruirSQLFinal();

    TouchButton *Botao(int i) const { return m_botao[size_t(i)]; }
    QLabel *lblMsg() const { return m_lblMsg; }
    QLabel *lblTitulo() const { return m_lblTitulo; }
    QLineEdit *LisNum() const { return m_lisNum; }
    // The focus ring: the prompts' inputs, then the emission date and the connection time.
    int NumeroControlos() const;
    int ControloActual() const;
    FiltroListagem *Filtro() const { return m_filtro.get(); }
    PainelFiltro *Painel() const { return m_painel; }

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    bool CarregarListagem();
    void CriarCamposFiltro();
    void Imprimir();
    void OnOpenBarra(qint32 &blocos) override;
    void OnGoBarra(qint32 &passo) override;
    void OnCloseBarra() override;

    std::unique_ptr<cls2004ListaDOS> m_lista;
    std::unique_ptr<cls2004ListaFazSQL> m_clsSQL;
    std::unique_ptr<FiltroListagem> m_filtro;
    PainelFiltro *m_painel = nullptr;
    std::unique_ptr<Connection> m_cn;
    QString m_sql;
    QWidget *m_frFiltro = nullptr;
    QLabel *m_lblTitulo = nullptr;
    QLabel *m_lblMsg = nullptr;
    QLineEdit *m_lisNum = nullptr;
    QLineEdit *m_lisVer = nullptr;
    QLineEdit *m_lisData = nullptr;
    QProgressBar *m_barra = nullptr;
    QDateEdit *m_dtEmi = nullptr;
    QSpinBox *m_tmpCn = nullptr;
    std::array<TouchButton *, 9> m_botao {};
};
