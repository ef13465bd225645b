#pragma once

#include "base/DestinoExportacao.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportExport.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class Cls07Email;

// What the export screen knows of an export kind (the key compared in upper case).
struct TipoExportacao
{
    QString Chave; // "EXCEL", "RTF", "PDF", "HTML", "TXT", "TXT2"
    QString Titulo; // the screen's title
    QString Extensao; // appended to the proposed name
    QString TituloDialogo; // the save dialog's title
    // The save dialog's default extension as the screen gives it; the touch dialog adds
    // Extensao to a bare name.
    QString ExtensaoOmissao;
    QString Filtro; // the save dialog's filter
    report::ExportKind Kind = report::ExportKind::Pdf;
};

// The kind of a key in any case; null for an unknown key.
const TipoExportacao *ProcuraTipoExportacao(const QString &tipo);
inline constexpr auto TituloSemDefinicao = "EXPORTAR SEM DEFINIÇÃO";

// Which pages are exported: OptPag 0, 1, 2.
enum class PaginasExportar { Todas = 0, Intervalo = 1, Actual = 2 };

// The pages (counted from 0, in document order) that a choice takes from a document of
// `numPaginas` pages. A range has its ends rounded, a first below 1 taken as 1 and a last
// above the count as the count; an empty range gives no page. The current page (counted
// from 1) outside 1..count gives no page. `progresso` is told the percentage after each
// page of a range is taken, last page first, as the copy runs.
QList<int> PaginasAExportar(PaginasExportar escolha, double pagInf, double pagSup, qint32 pagActual, int numPaginas,
                            const std::function<void(int)> &progresso = {});

// The document holding only those pages (its caption and paper kept).
report::ReportDocument CopiarPaginas(const report::ReportDocument &documento, const QList<int> &paginas);

// The file the save dialog proposes: a path with a folder is kept as it is; a bare name goes
// into the program folder's export folder; no name gets one made from the moment, as
// "Exportacao-2026-12-15-1956" followed by `extensao` (".pdf").
QString CaminhoPropostoExportacao(const QString &caminho, const QString &extensao, const QString &pastaPrograma,
                                  const QDateTime &agora);

// The archive path of an export file: the path without its extension, then ".zip".
QString CaminhoZip(const QString &caminho);
// True when writing to one path would write the other's file: the same path in any letter
// case, or a symbolic link (followed as far as it leads, also to a file not there yet) that
// ends where the other path does.
bool MesmoFicheiro(const QString &a, const QString &b);

// Said when the pages chosen hold no page of the document.
inline constexpr auto AvisoSemPaginas = "Não há páginas para exportar nas páginas escolhidas: nada foi gravado nem "
                                        "enviado.";

// The export of one previewed document: the file written, the optional ZIP archive and the
// optional e-mail. Shows its failures through the prompter (error box / information box)
// as the export screen documents; nothing else is shown. User-interface thread only.
class ExportacaoDocumento
{
public:
    QString TipoExport; // as the caller passed it
    QString CaminhoExportacao;
    QString NomeExportacao;
    report::ReportDocument FolhasOrigem;
    QString FicheiroEnviar;

    // Told the progress bar's percentage and text while a run goes on.
    std::function<void(int percentagem, const QString &texto)> Barra;

    // A whole run: takes the chosen pages of `folhas` into FolhasOrigem, writes the file,
    // compresses it when `zip`, and sends it with `mensagem` when given. True when the run
    // counts as done (see ExportarFicheiro and EnviarMail). Pages that hold no page of the
    // document write and send nothing: the information box AvisoSemPaginas, and false. A
    // ZIP whose archive would be the export file itself ("Mapa.zip") writes and sends
    // nothing either: the error box "FALHA AO COMPRIMIR FICHEIRO" says why, and false.
    bool ExecutarExportacao(const report::ReportDocument &folhas, PaginasExportar escolha, double pagInf, double pagSup,
                            qint32 pagActual, bool zip, Cls07Email *mensagem);

    // Writes FolhasOrigem in the kind to CaminhoExportacao. True when written, and when
    // there was nothing to write (no page, unknown kind). False after the error box
    // "FALHA AO EXPORTAR FICHEIRO" with the reason, among them a path where an operator's
    // file may not go (DestinoExportacaoPermitido), which is left untouched.
    bool ExportarFicheiro(const QString &tipo);
    bool GravarExcel(const QString &caminho);
    bool GravarRTF(const QString &caminho);
    bool GravarPDF(const QString &caminho);
    // Mode 1 ";"-delimited, mode 2 plain.
    bool GravarTexto(qint16 modo, const QString &caminho);
    // Writes the page under the chosen path itself, whatever the case of its extension;
    // the file name part is read, never changed, so a second run writes the same file.
    bool GravarHTML(const QString &caminho, const QString &nome);

    // Compresses CaminhoExportacao into CaminhoZip of it. An older archive is replaced only
    // by a new one written whole. On success the export file is deleted and FicheiroEnviar
    // names the archive; on failure the error box "FALHA AO COMPRIMIR FICHEIRO" says why,
    // and the export file and any older archive stay as they were. An export whose archive
    // would be the export itself (MesmoFicheiro), or where an operator's file may not go,
    // fails so, touching neither; so does an export this object did not write. The archive is
    // made of what the export wrote (PastaExportacaoAberta::Feito), never of what stands at
    // the export's name by then, and it is written and the export removed in the folder the
    // export was written to, as it was opened then: a folder of the path swapped for a link
    // since leads neither elsewhere, and a file put at the export's name since stays.
    bool CompactarFicheiro();
    // An archive `arquivo` holding the export `ficheiro` under its bare name, both names of
    // the folder `pasta` the export was written to: made of the bytes the terminal wrote
    // there as `ficheiro` (Feito), in a private folder, and written into `pasta` as an export
    // is (Grava). False with `erro` set, also when the terminal wrote no such file there.
    static bool CriarZip(const QString &arquivo, const QString &ficheiro, const PastaExportacaoAberta &pasta,
                         QString *erro = nullptr);

    // Hands the file to the message: subject " ENVIAR " + bare name, body "Documento em
    // anexo", through the desktop's mail program. A send that fails and was not cancelled
    // shows the message's text in the information box; the result is true either way.
    // ExecutarExportacao hands it a private copy of the export (PastaExportacaoAberta::
    // CopiaPrivada), never the shared name: the mail program opens the file later, by its path.
    static bool EnviarMail(Cls07Email &mensagem, const QString &ficheiro);

private:
    bool grava(report::ExportKind kind, const QString &caminho);
    void barra(int percentagem, const QString &texto);
    // The folder the export was last written to, for the archive and the mail that follow.
    std::shared_ptr<PastaExportacaoAberta> pastaDaExportacao(QString *porque);

    std::shared_ptr<PastaExportacaoAberta> m_pasta;
    QString m_caminhoPasta; // the export that m_pasta was opened for
};

// Tests only: runs in ExecutarExportacao once the export is written, before the archive and
// the mail's copy are made, with the export's path, so that a test can change the folder as a
// second user of a shared folder could. Empty: nothing.
void DefineIntervaloAposExportacao(std::function<void(const QString &caminho)> intervalo);
