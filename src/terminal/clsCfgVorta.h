#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Connection;

// The terminal configuration: the settings of this terminal kept in CFGVORTA.txt, its work
// stations loaded from WorkPT, the station the operator selected and the hand-over fields
// through which one screen tells the next what the operator chose.
//
// One global instance (CfgVorta()); the access screen replaces it at every visit
// (NovaCfgVorta()), so every hand-over field starts from its default at each login.
// Used on the user-interface thread only.
//
// Failures of the file and of the station loaders are shown with the error box and answered
// with false; nothing here throws.
class clsCfgVorta
{
public:
    // Number of colour slots, numbered 1 to NumCores.
    static constexpr int NumCores = 18;
    // The file name in the program folder.
    static const QString NomeFicheiro;

    // A new object holds the defaults (runs Limpar).
    clsCfgVorta();

    // --- Terminal settings (CFGVORTA.txt) ----------------------------------------------------
    qint32 NumeroPosto() const { return m_numeroPosto; }
    void setNumeroPosto(qint32 v) { m_numeroPosto = v; }
    bool Expedicao() const { return m_expedicao; }
    void setExpedicao(bool v) { m_expedicao = v; }
    QString EmbalagemPosto() const { return m_embalagemPosto; }
    void setEmbalagemPosto(const QString &v) { m_embalagemPosto = v; }
    bool MostraGrupo() const { return m_mostraGrupo; }
    void setMostraGrupo(bool v) { m_mostraGrupo = v; }
    bool MenuOutros() const { return m_menuOutros; }
    void setMenuOutros(bool v) { m_menuOutros = v; }
    bool JuntaPostoLinha() const { return m_juntaPostoLinha; }
    void setJuntaPostoLinha(bool v) { m_juntaPostoLinha = v; }
    bool PersonalizaVistas() const { return m_personalizaVistas; }
    void setPersonalizaVistas(bool v) { m_personalizaVistas = v; }
    bool ImpLista() const { return m_impLista; }
    void setImpLista(bool v) { m_impLista = v; }
    bool FiltraLista() const { return m_filtraLista; }
    void setFiltraLista(bool v) { m_filtraLista = v; }
    qint32 TempoRefresh() const { return m_tempoRefresh; }
    void setTempoRefresh(qint32 v) { m_tempoRefresh = v; }
    qint32 DiasVisiveis() const { return m_diasVisiveis; }
    void setDiasVisiveis(qint32 v) { m_diasVisiveis = v; }
    bool AutoImp() const { return m_autoImp; }
    void setAutoImp(bool v) { m_autoImp = v; }
    bool AutoImpGemeo() const { return m_autoImpGemeo; }
    void setAutoImpGemeo(bool v) { m_autoImpGemeo = v; }
    QString ModeloPecas() const { return m_modeloPecas; }
    void setModeloPecas(const QString &v) { m_modeloPecas = v; }
    QString ModeloGemeo() const { return m_modeloGemeo; }
    void setModeloGemeo(const QString &v) { m_modeloGemeo = v; }
    qint32 MapaEncomenda() const { return m_mapaEncomenda; }
    void setMapaEncomenda(qint32 v) { m_mapaEncomenda = v; }
    qint32 MapaGrupo() const { return m_mapaGrupo; }
    void setMapaGrupo(qint32 v) { m_mapaGrupo = v; }
    qint32 MapaVistas() const { return m_mapaVistas; }
    void setMapaVistas(qint32 v) { m_mapaVistas = v; }
    qint32 MapaEspNumero() const { return m_mapaEspNumero; }
    void setMapaEspNumero(qint32 v) { m_mapaEspNumero = v; }
    QString MapaEspDesign() const { return m_mapaEspDesign; }
    void setMapaEspDesign(const QString &v) { m_mapaEspDesign = v; }

    // Colour slots 1 to 18: back colour (Cor) and text colour (TextoCor), stored 32-bit
    // values (&H00BBGGRR, or &H800000nn for system colour nn). A slot outside 1 to 18 reads
    // and writes slot 1.
    qint32 Cor(int slot) const;
    void setCor(int slot, qint32 cor);
    qint32 TextoCor(int slot) const;
    void setTextoCor(int slot, qint32 cor);
    // The defaults of a new object.
    static qint32 CorPadrao(int slot);
    static qint32 TextoCorPadrao(int slot);

    // Listing numbers offered by the listing chooser: order listings (EC) and detail
    // listings (DT). ListagemEC(i) counts from 1 and gives 0 outside 1 to TamanhoEC.
    qint16 TamanhoEC() const { return static_cast<qint16>(m_listagemEC.size()); }
    qint16 TamanhoDT() const { return static_cast<qint16>(m_listagemDT.size()); }
    qint32 ListagemEC(int i) const;
    qint32 ListagemDT(int i) const;
    // Append a listing number; return the new size.
    qint16 AddMapaEC(qint32 n);
    qint16 AddMapaDT(qint32 n);
    void ClearListasMapas();

    // --- Station codes and work stations -----------------------------------------------------

    // The i-th station code (1 to NumLocais); "" outside.
    QString GetWPT(int i) const;
    // Appends a station code (an entry with only its code); returns the new NumLocais.
    qint16 PutWPT(const QString &codigo);
    // The station codes 1 to NumLocais in order (what the editor's list box shows; the
    // caller selects the first entry when there is one).
    QStringList LoadLista() const;
    // Runs Limpar, then appends the codes in order with PutWPT. Every setting is back at its
    // default afterwards: a caller saving a whole configuration calls this first.
    void SaveLista(const QStringList &codigos);

    // The station codes as an SQL list for "IN": "(''" then ", 'code'" for each, then ")".
    // For display and for the plant's own scripts: the terminal's statements bind the codes
    // (LotesPostos) instead.
    QString GetSQLLista() const;

    // The configuration is read from its file before the database is known (and when it
    // cannot be reached), so the object keeps no connection: the two station loaders take
    // the one they read, never opened or closed here. A closed one is reported as a failure.

    // Loads the active stations whose codes the object holds, once each, in code order,
    // each with its associated (twin) station. True when at least one was found and, on a
    // shipping terminal, the packing station was found too. Errors: the error box
    // "CARREGAR INFORMAÇÃO DOS POSTOS" and false.
    bool LoadDadosPontos(Connection &adoCn);
    // Looks up the packing station EmbalagemPosto among the active stations. Not found:
    // its id and type become 0, Expedicao false, result false. Errors: the error box
    // "CARREGAR POSTO EXPEDIÇÃO", false, nothing changed.
    bool LoadExpedicaoID(Connection &adoCn);

    qint16 NumLocais() const { return static_cast<qint16>(m_postos.size()); }
    // The selected station, 1 to NumLocais (0 selects the empty entry).
    qint16 Posto() const { return m_posto; }
    void setPosto(qint16 v) { m_posto = v; }

    // The selected station's fields; while Gemeo is true, its associated station's.
    // A Posto outside 0 to NumLocais answers like the empty entry (and logs a warning).
    QString CODIGO() const;
    QString Designacao() const;
    qint16 Tipo() const;
    bool Concluir() const;
    qint32 ID() const;
    // Always the associated station's type and id.
    qint16 TipoAss() const;
    qint32 IdAss() const;
    // CODIGO + " - " + Designacao.
    QString Titulo() const;

    qint32 EmbalagemPostoID() const { return m_embalagemPostoID; }
    void setEmbalagemPostoID(qint32 v) { m_embalagemPostoID = v; }
    qint16 EmbalagemPostoTipo() const { return m_embalagemPostoTipo; }
    void setEmbalagemPostoTipo(qint16 v) { m_embalagemPostoTipo = v; }

    // The terminal's scratch tables: "Z_PTPE" / "Z_PTGR" + NumeroPosto in at least 8 digits.
    QString NomeTabelaPecas() const;
    QString NomeTabelaProduto() const;

    // --- Hand-over fields --------------------------------------------------------------------
    qint16 StatusSaida() const { return m_statusSaida; }
    void setStatusSaida(qint16 v) { m_statusSaida = v; }
    qint32 DocID() const { return m_docID; }
    void setDocID(qint32 v) { m_docID = v; }
    bool Grupo() const { return m_grupo; }
    void setGrupo(bool v) { m_grupo = v; }
    QString DocNumero() const { return m_docNumero; }
    void setDocNumero(const QString &v) { m_docNumero = v; }
    QString DocSemana() const { return m_docSemana; }
    void setDocSemana(const QString &v) { m_docSemana = v; }
    QString DocCliente() const { return m_docCliente; }
    void setDocCliente(const QString &v) { m_docCliente = v; }
    QString DocClienteFinal() const { return m_docClienteFinal; }
    void setDocClienteFinal(const QString &v) { m_docClienteFinal = v; }
    QString DocEntrega() const { return m_docEntrega; }
    void setDocEntrega(const QString &v) { m_docEntrega = v; }
    qint16 DocEstado() const { return m_docEstado; }
    void setDocEstado(qint16 v) { m_docEstado = v; }
    bool DocAberto() const { return m_docAberto; }
    void setDocAberto(bool v) { m_docAberto = v; }
    bool Gemeo() const { return m_gemeo; }
    void setGemeo(bool v) { m_gemeo = v; }
    qint16 EmbalagemPostoStatus() const { return m_embalagemPostoStatus; }
    void setEmbalagemPostoStatus(qint16 v) { m_embalagemPostoStatus = v; }
    qint16 TipoDt() const { return m_tipoDt; }
    void setTipoDt(qint16 v) { m_tipoDt = v; }
    // Invalid QDate = the zero date.
    QDate DataInferior() const { return m_dataInferior; }
    void setDataInferior(const QDate &v) { m_dataInferior = v; }
    QDate DataSuperior() const { return m_dataSuperior; }
    void setDataSuperior(const QDate &v) { m_dataSuperior = v; }
    QString LastVista() const { return m_lastVista; }
    void setLastVista(const QString &v) { m_lastVista = v; }
    QString LastPesquisa() const { return m_lastPesquisa; }
    void setLastPesquisa(const QString &v) { m_lastPesquisa = v; }
    qint16 LastTipoPesquisa() const { return m_lastTipoPesquisa; }
    void setLastTipoPesquisa(qint16 v) { m_lastTipoPesquisa = v; }
    QString UserCodigo() const { return m_userCodigo; }
    void setUserCodigo(const QString &v) { m_userCodigo = v; }
    QString UserNome() const { return m_userNome; }
    void setUserNome(const QString &v) { m_userNome = v; }

    // --- Operations --------------------------------------------------------------------------

    // Back to the defaults, except MostraGrupo, MenuOutros, MapaEspNumero, MapaEspDesign,
    // AdoCn and the hand-over fields that survive (DocNumero ... LastTipoPesquisa).
    void Limpar();

    // Reads CFGVORTA.txt of `pasta` (the program folder when empty) after Limpar. A missing
    // file is no failure (the defaults stay). Any other failure shows the error box
    // "FALHA AO CARREGAR CONFIGURAÇÕES DO FICHEIRO: CfgVorta.txt", keeps the lines read
    // before it and returns false.
    bool LoadCfgRecolha(const QString &pasta = {});
    // Writes the object to CFGVORTA.txt of `pasta` (the program folder when empty), whole or
    // not at all: on failure the old file stays, the error box "Falha ao gravar ficheiro"
    // shows and the result is false.
    bool EscreverCFgRecolha(const QString &pasta = {});
    // The file's text as EscreverCFgRecolha writes it (lines ending in CR LF), timestamped
    // with Clock::Now().
    QString TextoCfgRecolha() const;

    // CFGVORTA.txt in `pasta`, or in the program folder when empty.
    static QString CaminhoFicheiro(const QString &pasta = {});

private:
    struct PostoTrabalho
    {
        QString codigo;
        QString designacao;
        qint16 tipo = 0;
        qint32 id = 0;
        bool final = false;
        QString codigoAss;
        QString designacaoAss;
        qint16 tipoAss = 0;
        qint32 idAss = 0;
        bool finalAss = false;
    };

    const PostoTrabalho &postoActual() const;
    void aplicaLinha(const QString &linha);
    static int slotIndex(int slot);

    // Terminal settings
    qint32 m_numeroPosto = 0;
    bool m_expedicao = false;
    QString m_embalagemPosto;
    bool m_mostraGrupo = false;
    bool m_menuOutros = false;
    bool m_juntaPostoLinha = false;
    bool m_personalizaVistas = false;
    bool m_impLista = false;
    bool m_filtraLista = false;
    qint32 m_tempoRefresh = 0;
    qint32 m_diasVisiveis = 10;
    bool m_autoImp = true;
    bool m_autoImpGemeo = true;
    QString m_modeloPecas;
    QString m_modeloGemeo;
    qint32 m_mapaEncomenda = 0;
    qint32 m_mapaGrupo = 0;
    qint32 m_mapaVistas = 0;
    qint32 m_mapaEspNumero = 0;
    QString m_mapaEspDesign;
    QList<qint32> m_listagemEC;
    QList<qint32> m_listagemDT;
    qint32 m_cor[NumCores] = {};
    qint32 m_textoCor[NumCores] = {};
    qint16 m_versao = 15;

    // Work stations
    QList<PostoTrabalho> m_postos;
    qint16 m_posto = 0;
    qint32 m_embalagemPostoID = 0;
    qint16 m_embalagemPostoTipo = 0;

    // Hand-over fields
    qint16 m_statusSaida = 1;
    qint32 m_docID = -1;
    bool m_grupo = false;
    QString m_docNumero;
    QString m_docSemana;
    QString m_docCliente;
    QString m_docClienteFinal;
    QString m_docEntrega;
    qint16 m_docEstado = 0;
    bool m_docAberto = false;
    bool m_gemeo = false;
    qint16 m_embalagemPostoStatus = 0;
    qint16 m_tipoDt = -1;
    QDate m_dataInferior;
    QDate m_dataSuperior;
    QString m_lastVista;
    QString m_lastPesquisa;
    qint16 m_lastTipoPesquisa = 0;
    QString m_userCodigo;
    QString m_userNome;
};

// The one terminal configuration of the run. The object stays at the same address for the
// whole process, so a reference taken once stays valid.
clsCfgVorta &CfgVorta();
// Replaces the global configuration by a new object (defaults; the file is not read) and
// returns it. Done by the access screen at each visit.
clsCfgVorta &NovaCfgVorta();

// One active work station as the configuration editor's station combos offer it.
struct PostoActivo
{
    QString codigo;
    QString designacao;
};

// The active stations (WorkPT.ActivoWPT = 1) by code, codes and descriptions trimmed.
// Throws DbError.
QList<PostoActivo> ListaPostosActivos(Connection &cn);
