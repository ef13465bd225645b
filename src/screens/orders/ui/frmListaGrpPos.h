#pragma once

#include "ListaGruposEcra.h"

// frmListaGrpPos: the group list of a type-3 station with groups shown: production groups and single orders with position work there.
class frmListaGrpPos : public ListaGruposEcra
{
    Q_OBJECT

public:
    explicit frmListaGrpPos(QWidget *parent = nullptr);
};
