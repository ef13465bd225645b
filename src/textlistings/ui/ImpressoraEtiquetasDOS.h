#pragma once

#include "screens/pieces/RegistoPecas.h"

#include "listings/ContextoListagem.h"

#include <QString>

#include <array>

class QWidget;

// Piece and twin labels through the text listings: loads the station's model; a listing that
// prints at once ("#AI:1") prints straight away on the screen's connection with the label's
// parameters, any other opens the print screen with them. The terminal installs one at
// start-up (ImpressoraEtiquetas::Define).
class ImpressoraEtiquetasDOS final : public ImpressoraEtiquetas
{
public:
    bool Imprimir(Connection &db, const EtiquetaPeca &etiqueta, QString &mensagem) override;

    // The run's context and company data, taken from the terminal when the label is printed.
    static ContextoListagem ContextoTerminal();
    static std::array<QString, 9> EmpresaTerminal();
};

// Installs the text-listing label printer behind the work screens' seam and reads the
// printing policy from the program's settings (section "TextListings": "AllowedFolders",
// folders an output file may lie in besides the program folder), and installs the text
// listing editor that the access screen opens on F5. Called once by main().
void RegistaImpressoraEtiquetas();
