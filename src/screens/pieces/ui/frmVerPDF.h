#pragma once

#include "platform/pdf/PdfDocument.h"

#include <QDialog>
#include <QHash>
#include <QString>

class PdfView;
class QFrame;
class QLineEdit;
class QPrinter;
class TouchButton;

// The drawing viewer "Visualizar PDF": one PDF file over the main window, with a top tool
// bar (redraw, print, turn, zoom to width / page / 100 %, zoom in and out, first, previous,
// next and last page, exit) and a bottom one that scrolls the page (top, up, down, bottom,
// left, right), a zoom indicator and a page indicator.
//
// Set myFile (the file's full path; empty: "File.PDF" of the program folder) and show it
// modally. It only reads the file. A file that cannot be shown leaves the viewer empty with
// the reason written in it; the tool bars still work. Esc does not close it; EXIT does.
class frmVerPDF : public QDialog
{
    Q_OBJECT
public:
    explicit frmVerPDF(QWidget *owner = nullptr);
    ~frmVerPDF() override;

    QString myFile;

    // Opens myFile again, fitted to the page width and scrolled to the top.
    void Recarregar();

    // The load steps (run when first shown; tests may call them earlier).
    void Carregar();

    // A tool-bar button by its key ("ZWIDTH", "MUP", ...); nullptr for an unknown key.
    TouchButton *Botao(const QString &key) const { return m_botoes.value(key); }
    // Runs a tool-bar button's action by its key, as a touch on it does.
    void Accao(const QString &key);
    PdfView *Viewer() const { return m_viewer; }
    QLineEdit *txtZoom() const { return m_txtZoom; }
    QLineEdit *TxtPages() const { return m_txtPages; }

    // Prints pages first..last (from 0, -1: to the end) on the printer given; false, after
    // telling the operator why ("Não foi possível imprimir o desenho: ..."), when the printer
    // cannot print or a page cannot be drawn.
    bool Imprimir(QPrinter &printer, int primeira = 0, int ultima = -1);

    // The zoom indicator's text for a ratio: the whole per cent, cut ("75%" for 0.756).
    static QString TextoZoom(double ratio);
    // What the empty viewer says about a file that cannot be shown.
    static QString TextoFalha(PdfDocument::Failure failure, const QString &file);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QFrame *barra(const QStringList &keys, int indicatorAfter, QLineEdit *&indicator, const QString &design);
    void Imprimir();
    void Abrir();

    PdfView *m_viewer = nullptr;
    QFrame *m_frTBar1 = nullptr;
    QFrame *m_frTBar2 = nullptr;
    QLineEdit *m_txtZoom = nullptr;
    QLineEdit *m_txtPages = nullptr;
    QHash<QString, TouchButton *> m_botoes;
    bool m_loaded = false;
};
