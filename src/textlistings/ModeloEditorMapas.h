#pragma once

#include <QString>
#include <QStringList>

#include <array>

// What the text listing editor shows of one listing file, area by area, and the file's
// reader and writer. Headless, so that the file format is tested without widgets; the editor
// window binds its controls to it.
//
// Every entry of a file comes back on save: the entries the editor has no control for ("PV",
// "C1", "C2", "L4" to "L9", "R1", "R2") are kept as they were read and written in their
// sections, and the SQL area loses its final line end on reading like every other area, so
// a file written by the editor, opened and saved again is the same file byte for byte (the
// "# em" line aside, which carries the time of saving).
struct ModeloEditorMapas
{
    // 0 title (PT), 1 date (PD), 2 number (PN), 3 author (PA), 4 comments (PR).
    std::array<QString, 5> Ecrtxt;
    bool EcrFlag = false; // AI
    QString EcrImp; // PI, trimmed
    QString EcrSQL; // SL lines joined by CR LF
    // 0 the listing header (C0), 1 to 3 the group headers (G1 to G3).
    std::array<QString, 4> EditCab;
    // 1 to 3: the group columns (H1 to H3); 0 unused.
    std::array<QString, 4> EcrGrupo;
    // 0 the general totals (TT), 1 to 3 per group level: entries "T01-COLUNA".
    std::array<QStringList, 4> EditTot;
    // 0 to 3: the detail lines of level 0 to 3.
    std::array<QString, 4> EditLinha;
    // 0 the listing footer (R0), 1 to 3 the group footers (F1 to F3).
    std::array<QString, 4> EditRoda;
    // The printer control file's text.
    QString EditImpressora;

    // Entries without a control, as read ("#PV:..." and the like), by section.
    QStringList OutrosInfo; // PV
    QStringList OutrosCabecalho; // C1, C2
    QStringList OutrosDetalhe; // L4 to L9
    QStringList OutrosRodape; // R1, R2

    // The printer control text of a new listing.
    static QString ImpressoraDefeito();
    // A new listing: every area empty, the default printer control text.
    void Limpar();

    // Loads a listing file into the areas (after Limpar), then <program folder>/<PI>.txt into
    // EditImpressora when it can be read. False with `porque` when the listing file cannot
    // be read (the areas keep what was read).
    bool LerFicheiro(const QString &caminho, QString *porque = nullptr);
    // The text of the listing file (windows-1252 on disk, CR LF line ends).
    QString TextoFicheiro() const;
    // Writes the listing file whole, then the printer control file as
    // <program folder>/<EcrImp>.txt when EcrImp is not blank. A name with a folder in it is
    // refused. False with `porque` when a file was not written.
    bool GravarFicheiro(const QString &caminho, QString *porque = nullptr) const;

    // The total entry "T" + two-digit number + "-" + column.
    static QString EntradaTotal(int numero, const QString &coluna);
    // Renumbers a totals list after a deletion.
    static void Renumerar(QStringList &lista);
    // A printer control file name without folder, or false.
    static bool NomeImpressoraValido(const QString &nome);
};
