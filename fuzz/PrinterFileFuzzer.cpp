// The printer control file reader: any text is read line by line into the printer's settings,
// and every sequence name a listing line can ask for is looked up.

#include "FuzzSetup.h"

#include "textlistings/clsCtrImp.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSetup::ProgramFolder();
    const QString texto = FuzzSetup::Text(data, size);
    clsCtrImp c;
    c.LerTexto(texto);
    // The names of the text's own lines too, as a listing line would write them.
    QStringList nomes {QStringLiteral("RESET"), QStringLiteral("ESP7"),   QStringLiteral("ESP99999"),
                       QStringLiteral("ESPP"),  QStringLiteral("GAVETA"), QStringLiteral("CRLF")};
    for (const QString &linha : clsCtrImp::Linhas(texto))
        nomes << linha.left(linha.indexOf(QLatin1Char('=')));
    for (const QString &nome : std::as_const(nomes)) {
        try {
            c.SequenciaEscape(nome);
        } catch (...) {
            // A number out of range is the caller's error to report (the print fails).
        }
    }
    return 0;
}
