#pragma once

#include "listings/Cls2004ListaParSql.h"
#include "listings/ContextoListagem.h"
#include "listings/report/ar2004ListaCfg.h"

#include <QDialog>
#include <QList>

#include <functional>

class Connection;
class QListWidget;
class TouchButton;

// What a screen hands over to run a stored listing through the run window: the listing's row
// as the screen read it, found and allowed.
struct PedidoCorrerListagem
{
    QWidget *owner = nullptr;
    Connection *adoCn = nullptr;
    qint32 numero = 0;
    QString definicao; // ConfListagem
    QString impressora; // ImpressoraListagem
    Cls2004ListaParSql parametros;
    bool autoVer = true;
    ContextoListagem contexto;
    DadosImpressaoListagem dados;
};

// Opens the run window modally for a listing its caller has read, found allowed and of a kind
// that runs; what fails is the caller's to show. How the window is run can be replaced
// (tests).
void AbreJanelaListagem(const PedidoCorrerListagem &pedido);
void DefineExecucaoJanela(std::function<void(QDialog &)> executa);

// The touch chooser of the stored listings a screen offers: a fixed first entry named by the
// caller, then the listings of `Numeros` the operator may run, in number order. VER runs the
// chosen one through the run window; the chooser stays open until SAIR. UI thread only.
class frmSelMapa : public QDialog
{
    Q_OBJECT

public:
    explicit frmSelMapa(QWidget *parent = nullptr);

    Connection *AdoCn = nullptr;
    Cls2004ListaParSql Parametros;
    qint16 LocalUso = 0;
    QString NomeMapa;
    qint32 NumMapa = 0;
    // The numbers the terminal configuration gives the calling kind of screen (ListagemEC or
    // ListagemDT); the caller reads them.
    QList<qint32> Numeros;
    ContextoListagem Contexto;
    DadosImpressaoListagem Dados;

    void CarregarLista();
    bool ActivaListagem(qint32 NumLista);
    void VerListagem();
    void Botao_Click(int indice);
    QListWidget *ListaMapas() const { return m_lista; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QListWidget *m_lista = nullptr;
    bool m_carregada = false;
};
