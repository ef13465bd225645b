#pragma once

#include <QString>

// The demo's piece label: the listing file "ETIQPECA.txt" (printed at once, from the piece
// line of parameter 1) and its printer control file "IMPETIQ.txt", which writes to
// "etiquetas.prn" in the same folder. False when a file could not be written.
bool WriteDemoEtiquetas(const QString &folder);

// The model name the demo terminal prints its piece labels with.
inline QString DemoModeloEtiqueta()
{
    return QStringLiteral("ETIQPECA");
}
