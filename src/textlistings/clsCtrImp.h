#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

// The contents of one printer control file (<program folder>/<name>.txt): the byte sequences
// that the tokens of a text listing name, where the output goes, how lines end, the empty
// lines before and after a listing, the command run after printing and the closing message.
//
// A new object holds the built-in ESC/P defaults; LoadImpressora restores them and reads the
// file over them. Lines are KEY=value; a line ends at CR LF, CR or LF alone. An invalid code
// list is reported once per line through the touch message box and the key then holds "ERRO";
// a file that cannot be read (or an "ESQ" value that is negative or wider than MaximoColunas,
// or a "TOPO" or "FINAL" count beyond 16 bits) shows the error box "Impressora sem
// configurações." and the load answers false.
// User-interface thread only.
class clsCtrImp
{
public:
    // The widest line a character printer is asked for: the widest field a listing line can
    // give (a 16-bit width). Blanks beyond it are refused, never built.
    static constexpr qint32 MaximoColunas = 32767;

    clsCtrImp();

    QByteArray DuplaAltura() const { return m_duplaAltura; }
    void setDuplaAltura(const QByteArray &v) { m_duplaAltura = v; }
    QByteArray Corte() const { return m_corte; }
    void setCorte(const QByteArray &v) { m_corte = v; }
    QByteArray Bold() const { return m_bold; }
    void setBold(const QByteArray &v) { m_bold = v; }
    bool GUIAOFF() const { return m_guiaOff; }
    void setGUIAOFF(bool v) { m_guiaOff = v; }
    bool DescEspLinha() const { return m_descEspLinha; }
    void setDescEspLinha(bool v) { m_descEspLinha = v; }
    QByteArray CRLF() const { return m_crlf; }
    void setCRLF(const QByteArray &v) { m_crlf = v; }
    bool CRLFOFF() const { return m_crlfOff; }
    void setCRLFOFF(bool v) { m_crlfOff = v; }
    bool MsgBegin() const { return m_msgBegin; }
    void setMsgBegin(bool v) { m_msgBegin = v; }
    bool CtrImpOFF() const { return m_ctrImpOff; }
    void setCtrImpOFF(bool v) { m_ctrImpOff = v; }
    bool ResetOFF() const { return m_resetOff; }
    void setResetOFF(bool v) { m_resetOff = v; }
    bool SemLinhas() const { return m_semLinhas; }
    void setSemLinhas(bool v) { m_semLinhas = v; }
    bool Resumo() const { return m_resumo; }
    void setResumo(bool v) { m_resumo = v; }
    // The drawer: bytes of a code list, or the text after "#" (then GavetaExterna).
    QByteArray Gaveta() const { return m_gaveta; }
    void setGaveta(const QByteArray &v) { m_gaveta = v; }
    bool GavetaExterna() const { return m_gavetaExterna; }
    void setGavetaExterna(bool v) { m_gavetaExterna = v; }
    // Index 0 to 20; any other index throws RuntimeError 9 (subscript out of range).
    QByteArray Especial(qint16 indice) const;
    void setEspecial(qint16 indice, const QByteArray &v);
    QByteArray SublinhadoEnd() const { return m_sublinhadoEnd; }
    void setSublinhadoEnd(const QByteArray &v) { m_sublinhadoEnd = v; }
    QByteArray Sublinhado() const { return m_sublinhado; }
    void setSublinhado(const QByteArray &v) { m_sublinhado = v; }
    bool CancelMsg() const { return m_cancelMsg; }
    void setCancelMsg(bool v) { m_cancelMsg = v; }
    bool ContaLinhas() const { return m_contaLinhas; }
    void setContaLinhas(bool v) { m_contaLinhas = v; }
    // The number of empty lines after the footer, as the text of the number.
    QString FINAL() const { return m_final; }
    void setFINAL(const QString &v) { m_final = v; }
    QString Comando() const { return m_comando; }
    void setComando(const QString &v) { m_comando = v; }
    QByteArray LargeEnd() const { return m_largeEnd; }
    void setLargeEnd(const QByteArray &v) { m_largeEnd = v; }
    QByteArray Large() const { return m_large; }
    void setLarge(const QByteArray &v) { m_large = v; }
    QString MargemEsq() const { return m_margemEsq; }
    void setMargemEsq(const QString &v) { m_margemEsq = v; }
    QByteArray LinhaNormal() const { return m_linhaNormal; }
    void setLinhaNormal(const QByteArray &v) { m_linhaNormal = v; }
    QByteArray LinhaJunta() const { return m_linhaJunta; }
    void setLinhaJunta(const QByteArray &v) { m_linhaJunta = v; }
    // The output path as written in the file (see SaidaImpressora for what it may name).
    QString Printer() const { return m_printer; }
    void setPrinter(const QString &v) { m_printer = v; }
    // The number of empty lines before the header, as the text of the number.
    QString Topo() const { return m_topo; }
    void setTopo(const QString &v) { m_topo = v; }
    QByteArray SaltoPagina() const { return m_saltoPagina; }
    void setSaltoPagina(const QByteArray &v) { m_saltoPagina = v; }
    QByteArray FimCondensado() const { return m_fimCondensado; }
    void setFimCondensado(const QByteArray &v) { m_fimCondensado = v; }
    QByteArray Condensado() const { return m_condensado; }
    void setCondensado(const QByteArray &v) { m_condensado = v; }
    QByteArray Normal() const { return m_normal; }
    void setNormal(const QByteArray &v) { m_normal = v; }
    QByteArray Reset() const { return m_reset; }
    void setReset(const QByteArray &v) { m_reset = v; }

    // Loads <program folder>/<sModelo>.txt over the defaults. False (after the error box)
    // when the file cannot be read; the keys read before the failure keep their values.
    bool LoadImpressora(const QString &sModelo);
    // The file the last LoadImpressora read; empty before one.
    QString Ficheiro() const { return m_ficheiro; }
    // Reads the lines of a printer control file given as text, over the defaults (what
    // LoadImpressora does once the file is read). False as LoadImpressora.
    bool LerTexto(const QString &texto);
    // The sequence a «[NAME]» token names; empty for an unknown name. A numbered special
    // beyond 16 bits throws RuntimeError::overflow().
    QByteArray SequenciaEscape(const QString &sChave) const;

    // The lines of a text as the printer control and listing files cut them: at CR LF, CR
    // or LF.
    static QStringList Linhas(const QString &texto);
    // Reads a file in the system's code page (windows-1252). False, with the file named in
    // `porque`, when it cannot be read or is no regular file of at most MaxTextFileBytes.
    static bool LerFicheiroTexto(const QString &caminho, QString &texto, QString *porque = nullptr);

private:
    void ValoresDefeito();
    void LerLinhaConfig(const QString &linha);
    // Bytes of a code list; false when a group is above 255.
    static bool DescodificaSequencia(const QString &valor, QByteArray &bytes);

    QByteArray m_reset;
    bool m_resetOff = true;
    QByteArray m_normal;
    QByteArray m_condensado;
    QByteArray m_fimCondensado;
    QByteArray m_saltoPagina;
    QString m_topo;
    QString m_final;
    QString m_printer;
    QByteArray m_linhaJunta;
    QByteArray m_linhaNormal;
    QString m_margemEsq;
    QByteArray m_large;
    QByteArray m_largeEnd;
    QString m_comando;
    bool m_contaLinhas = false;
    bool m_cancelMsg = false;
    QByteArray m_sublinhado;
    QByteArray m_sublinhadoEnd;
    std::array<QByteArray, 21> m_especial;
    QByteArray m_gaveta;
    bool m_gavetaExterna = false;
    bool m_resumo = false;
    bool m_semLinhas = false;
    bool m_ctrImpOff = false;
    bool m_guiaOff = false;
    bool m_msgBegin = false;
    bool m_crlfOff = false;
    QByteArray m_crlf;
    bool m_descEspLinha = true;
    QByteArray m_corte;
    QByteArray m_bold;
    QByteArray m_duplaAltura;
    QString m_ficheiro;
};
