#pragma once

#include "base/Currency.h"

#include <QString>
#include <QtGlobal>

// One document line as the stock poster posts it: the product, quantities and values, its
// origin, the switches its product and type set, and the phase it belongs to. ActualizarStockDoc
// fills one per line of the document and hands it down the posting routines; a component or
// associated product is posted as a copy that changes what it borrows, so the line itself is
// never saved and put back. Callers that post or undo a single line describe it through the
// poster's properties, which read and write the poster's own LinhaStock.
struct LinhaStock
{
    // The document and entity (the destination warehouse of a transfer, the production
    // order of a production line).
    qint32 DocActual = 0;
    qint32 Entidade = 0;

    qint16 Linha = 0;
    qint32 LinActual = 0;
    qint32 Produto = 0;
    QString RefProduto;
    qint32 ArmazemID = 0;
    bool TemArmazens = false;
    bool FazMovArmazem = false;
    bool CreditoArmOFF = false;
    double qt = 0;
    double ValorLiq = 0;
    double ValorIli = 0;
    double Preco = 0;
    double Desconto1 = 0;
    double Desconto2 = 0;
    Currency PrecoUltComp;
    bool PrecoUltCompIVA = false;
    Currency PMCVenda;
    bool GereStock = false;
    qint32 IdMoeda = 0;
    QString SiglaMoeda;
    double CambioMoeda = 0;
    double ValorLiqMd = 0;
    double ValorIliMd = 0;
    double PrecoMd = 0;
    double PrecoUltCompMd = 0;

    // The origin line and how it is processed.
    qint32 DocProc = 0;
    qint32 LinProc = 0;
    double qtProc = 0;
    bool FazProc = false;
    qint16 OpStockProc = 0;
    qint32 ArmazemProc = 0;
    bool ProcStock = false;
    bool ProcEncomenda = false;
    bool ReservaProc = false;
    bool ProcReserva = false;
    QString DataEntrega;

    // The product's own flag; ExistenciaNegativa() is what the guards read.
    bool ExistenciaNegativaProduto = false;
    // True whenever GereStock is false.
    bool ExistenciaNegativa() const { return !GereStock || ExistenciaNegativaProduto; }

    // Controls (all 0 under SemControlo).
    qint16 ControloCompra = 0;
    qint16 ControloMargem = 0;
    qint16 ControloPVP = 0;
    qint16 ControloStockMinimo = 0;
    Currency MargemMinima;
    // The minimum-price or minimum-margin check applies to the line. The controls are the
    // product of the product's flag and the type's multiplier, so a stored -1 or 2 gives
    // -1, 2 or -2: any value other than 0 is on.
    bool ControloPrecoLigado() const { return ControloPVP != 0 || ControloMargem != 0; }

    // Composite and associated products.
    bool Composto = false;
    qint32 ProdutoPai = 0;
    qint16 OperacaoComposto = 0;
    qint32 IdAssociado = 0;
    double QtAssociada = 0;
    Currency CustosAssociados;
    double QtBaseComposto = 0;
    // 1 when the stored base quantity is 0.
    double QtBaseproduto() const { return QtBaseComposto == 0 ? 1.0 : QtBaseComposto; }
    void setQtBaseproduto(double v) { QtBaseComposto = v; }

    // Batches, reservations, linear units and production phases.
    qint32 LoteID = 0;
    bool Reserva = false;
    QString DataEntregaEnc;
    bool UniLinear = false;
    double ElementoQt = 0;
    double ElementoDimX = 0;
    QString ElementoDesc;
    qint32 FaseControlo = 0;
    qint16 FaseOrigem = 0;
    qint32 FaseMovimento = 0;
    // The cost of sales of the movement row an undo of an issue reverses.
    double CustoVendaMov = 0;

    // What ActualizarStockDoc read for the line in one pass over the whole document, before
    // any line was posted and with the rows it reads held (claimed, or the database held by
    // the transaction). Only a line whose product no earlier posting of the document touched
    // carries it, so it is what the line's own statements would have read at their turn.
    struct Leitura
    {
        bool valida = false;
        bool armProdReclamado = false; // the warehouse row exists and is claimed (or the database held)
        bool minimoProduto = false; // the re-order test of the product row holds
        bool minimoArmazem = false; // the re-order test of the warehouse row holds
        double reservadoArmazem = 0; // reservations in the line's warehouse
        double reservadoProduto = 0; // reservations in every warehouse
        bool precoValido = true; // the minimum price and margin test passes
    };
    Leitura Lida;
};
