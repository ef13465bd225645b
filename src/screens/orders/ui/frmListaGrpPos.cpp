/*
 * A ListaGruposEcra group list built with the Posicoes type.
 */
#include "frmListaGrpPos.h"

frmListaGrpPos::frmListaGrpPos(QWidget *parent)
    : ListaGruposEcra(Tipo::Posicoes, parent)
{
}
