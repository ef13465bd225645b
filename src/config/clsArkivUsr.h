#pragma once

#include "RegistoUtilizador.h"

#include <QString>

// The user of the document store as the store's own user table describes him. One
// instance is owned by each cls2004UserTarvo, which fills it in ConnectarUser.
//
// Right numbers below 1 are never held. Permissao throws RuntimeError::overflow() for a
// level code beyond 16 bits; SaveConfigUsr reports its failure in the error box. Nothing
// else fails.
class clsArkivUsr : public RegistoUtilizador
{
public:
    clsArkivUsr();

    // The user manages the store: the tens digit of his level code.
    bool GestorArkiv() const { return m_r.iva; }

    // Back to the values after creation.
    void Iniciar();
    // Writes the margins to the store's user table (ArkivTabelas().User()) through the
    // ERP connection (TextoLigacao).
    void SaveConfigUsr();
    // A supervisor holds every store right; otherwise character n of Propriedades.
    bool PropArkiv(qint32 n) const;
    void LogOff() { Iniciar(); }
};
