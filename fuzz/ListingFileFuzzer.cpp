// The text listing file: the layout and template parser (LoadFicheiro reads the listing file
// and the printer file it names from the program folder), then every line expanded as a
// print would expand it (tokens, blanks, printer sequences, fields and their formats) against
// an empty record.

#include "FuzzSetup.h"

#include "textlistings/cls2004ListaDOS.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString pasta = FuzzSetup::ProgramFolder();
    {
        QFile f(QDir(pasta).filePath(QStringLiteral("fuzz.txt")));
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    cls2004ListaDOS lista;
    lista.Empresa[0] = QStringLiteral("Empresa");
    lista.LoadFicheiro(QStringLiteral("fuzz"));
    for (const LinhaListagem &linha : lista.LinhasDetalhe()) {
        try {
            lista.ExpandeLinha(linha);
        } catch (...) {
            // A line beyond a printer line's bound fails its print: the engine's error box.
        }
    }
    return 0;
}
