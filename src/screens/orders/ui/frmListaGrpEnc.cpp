/*
 * A ListaGruposEcra group list built with the Pecas type.
 */
#include "frmListaGrpEnc.h"

frmListaGrpEnc::frmListaGrpEnc(QWidget *parent)
    : ListaGruposEcra(Tipo::Pecas, parent)
{
}
