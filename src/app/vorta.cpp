/*
 * Starts the terminal program. It answers --version first, then sets the application's name,
 * organisation and version, arms screen capture and screen description from the environment, calls
 * clsMoveStockProducao::Instala, registers the screen libraries and the export installer, and
 * returns the exit code of ExecutaTerminal.
 */
#include "export/ui/frm07Export.h"
#include "platform/ui/ScreenCapture.h"
#include "platform/ui/ScreenDescription.h"
#include "screens/orders/ui/RegistaEcrasEncomendas.h"
#include "production/clsMoveStockProducao.h"
#include "screens/pieces/ui/RegistaEcraPosicoes.h"
#include "screens/pieces/ui/frmListaPecaPeca.h"
#include "screens/shipping/ui/RegistaEcrasExpedicao.h"
#include "terminal/ui/ArranquePrograma.h"
#include "textlistings/ui/ImpressoraEtiquetasDOS.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    // Scans the raw argv before QApplication exists, so --version in any position prints and exits
    // without creating the application.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("vorta %s\n", VORTA_VERSION);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vorta"));
    QApplication::setOrganizationName(QStringLiteral("Marovell"));
    QApplication::setApplicationVersion(QStringLiteral(VORTA_VERSION));

    ScreenCapture::ArmFromEnvironment();
    ScreenDescription::ArmFromEnvironment();
    clsMoveStockProducao::Instala();
    // The list and work screens, one line per screen library.
    RegistaEcrasEncomendas();
    RegistaEcrasPecas();
    RegistaEcraPosicoes();
    RegistaEcrasExpedicao();
    RegistaImpressoraEtiquetas();
    // The previews export through the export screen.
    frm07Export::Instalar();
    return ExecutaTerminal();
}
