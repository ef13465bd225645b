/*
 * Writes the demo's piece label into `folder` as two files: a listing that selects one piece line
 * and lays it out, and the printer control file that the listing names. Both are written as
 * windows-1252 text with CR LF line ends.
 */
#include "TextListingsDemo.h"

#include "platform/system/WholeFile.h"

#include <QDir>
#include <QStringEncoder>

namespace {

bool escreve(const QString &caminho, const QString &texto)
{
    // Listing files are read as windows-1252, so the accented text ("Peça", "demonstração") is
    // written in that encoding and not as UTF-8.
    QStringEncoder enc("windows-1252");
    return WriteWholeFile(caminho, enc(texto));
}

} // namespace

bool WriteDemoEtiquetas(const QString &folder)
{
    const QDir dir(folder);
    // The "#PI:IMPETIQ" entry names the printer control file written below as IMPETIQ.txt, so
    // renaming either file means changing both.
    const QString listagem =
        QStringLiteral("# Etiqueta de peça da demonstração: impressa logo após o pedido, para etiquetas.prn\r\n"
                       "#PT:Etiqueta de Peça\r\n"
                       "#PN:1\r\n"
                       "#PD:2026-01-01\r\n"
                       "#AI:1\r\n"
                       "#PI:IMPETIQ\r\n"
                       "#SL:SELECT L.IdWPecaLin, L.IdDoc, L.Qt, L.QtFeito, L.CompCorte, L.LargCorte, P.CodWPT\r\n"
                       "#SL:FROM WorkPecaLinha L LEFT JOIN WorkPT P ON P.IdWPT = L.IdWPT\r\n"
                       "#SL:WHERE [!N!L.IdWPecaLin:=:Peça{P:1}]\r\n"
                       "#C0:«[RESET]»«[LARGO]»«0:E01:E:24»«[FIMLARGO]»\r\n"
                       "#L0:Peça «S:IdWPecaLin:E:8» Posto «S:CodWPT:E:8»\r\n"
                       "#L0:Documento «S:IdDoc:E:8»\r\n"
                       "#L0:Medidas «N:CompCorte:D:8:0.0» x «N:LargCorte:D:8:0.0»\r\n"
                       "#L0:Feito «N:QtFeito:D:6:0» de «N:Qt:D:6:0»\r\n"
                       "#R0:«0:D01:E:10» «0:H01:E:5»«[SALTO]»\r\n");
    // PRINTER is a plain relative file name, which the print output resolves against the program
    // folder.
    const QString impressora = QStringLiteral("# Impressora de etiquetas da demonstração (ESC/P)\r\n"
                                              "PRINTER=etiquetas.prn\r\n"
                                              "LARGO=027,087,001\r\n"
                                              "FIMLARGO=027,087,000\r\n"
                                              "CANCELMSG=1\r\n");
    // The && stops at the first failure, so the printer file is not tried when the listing could
    // not be written.
    return escreve(dir.filePath(QStringLiteral("ETIQPECA.txt")), listagem) &&
        escreve(dir.filePath(QStringLiteral("IMPETIQ.txt")), impressora);
}
