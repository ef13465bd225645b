#pragma once

#include "ListaGruposEcra.h"

// frmListaGrpEnc: the group list of a type-0 station: piece groups and single orders with piece lines there, and the orders of its associated station (twin work, handed over with Gemeo set).
class frmListaGrpEnc : public ListaGruposEcra
{
    Q_OBJECT

public:
    explicit frmListaGrpEnc(QWidget *parent = nullptr);
};
