#pragma once

#include "clsCtrImp.h"

#include "base/Currency.h"
#include "listings/Cls2004ListaParSql.h"
#include "listings/ContextoListagem.h"
#include "listings/cls2004ListaFazSQL.h"
#include "platform/db/Recordset.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <memory>

class Connection;
class SaidaImpressora;

// One line of a text listing file, or one total (`Texto` then names the column it sums).
struct LinhaListagem
{
    QString Texto;
    qint16 Nivel = 0;
    Currency Valor;
    bool Quebra = false;
    bool ComMensagem = false;
};

// A group level: the result column whose change of value starts a new group.
struct GrupoListagem
{
    QString Campo;
    bool Primeiro = true;
    QString ValorAnterior;
    bool Activo = false;
};

// The value of a field token before and after its format: empty, a text, an amount or a date.
struct ValorListagem
{
    enum class Tipo { Vazio, Texto, Valor, Data };
    Tipo tipo = Tipo::Vazio;
    QString texto;
    Currency valor;
    QDate data;

    static ValorListagem DeTexto(const QString &t) { return {Tipo::Texto, t, {}, {}}; }
    static ValorListagem DeValor(Currency v) { return {Tipo::Valor, {}, v, {}}; }
    static ValorListagem DeData(const QDate &d) { return {Tipo::Data, {}, {}, d}; }
    // The value as the regional settings write it: an amount with the regional decimal mark,
    // no grouping and no trailing zeros; a date in the short date form; empty as "".
    QString ComoTexto() const;
    // The value formatted by a number or date pattern.
    QString ComPadrao(const QString &padrao) const;
};

// Prints a listing for a character printer: loads <program folder>/<model>.txt (the text
// listing file) and the printer control file it names, prepares the script through the
// listing script processor, runs the final SELECT and writes header, group headers and
// footers, detail lines and footer, record by record, to the printer control file's output
// path; then starts its command.
//
// Messages go through the Prompter (the error box, the touch message box); nothing throws
// out of LoadFicheiro, ImprimirListagem or ImpressaoDirectaListagem. The run uses the
// caller's connection and opens no transaction. User-interface thread only.
class cls2004ListaDOS
{
public:
    explicit cls2004ListaDOS(ContextoListagem contexto = {});
    ~cls2004ListaDOS();
    cls2004ListaDOS(const cls2004ListaDOS &) = delete;
    cls2004ListaDOS &operator=(const cls2004ListaDOS &) = delete;

    bool Directa() const { return m_directa; }
    void setDirecta(bool v) { m_directa = v; }
    // The run's parameters: borrowed, set before printing.
    const Cls2004ListaParSql *Parametros() const { return m_parametros; }
    void setParametros(const Cls2004ListaParSql *v) { m_parametros = v; }
    QString Config() const { return m_config; }
    void setConfig(const QString &v) { m_config = v; }
    QString MsgErro() const { return m_msgErro; }
    void setMsgErro(const QString &v) { m_msgErro = v; }
    QString cmdSQL() const { return m_cmdSQL; }
    void setcmdSQL(const QString &v) { m_cmdSQL = v; }
    QString SQLFinal() const { return m_sqlFinal; }
    void setSQLFinal(const QString &v) { m_sqlFinal = v; }
    bool Activa() const { return m_activa; }
    void setActiva(bool v) { m_activa = v; }
    qint32 Numero() const { return m_numero; }
    void setNumero(qint32 v) { m_numero = v; }
    QString Titulo() const { return m_titulo; }
    void setTitulo(const QString &v) { m_titulo = v; }
    QString DATA() const { return m_data; }
    void setDATA(const QString &v) { m_data = v; }
    QString Versao() const { return m_versao; }
    void setVersao(const QString &v) { m_versao = v; }

    // The company data of the field codes E01 to E09 (name, notes, address, locality, postal
    // code, telephones, share capital, registry office, tax number). The caller fills them.
    std::array<QString, 9> Empresa;
    // Receives the progress of the script's commands; may be null.
    ProgressoComandos *Progresso = nullptr;

    // The detail level the current record asks for (its column "VerEstaLinha"); 0 when none.
    qint16 ctrLinha() const;
    // Loads the listing file and its printer control file. False with MsgErro set; a line
    // wider than a printer line (clsCtrImp::MaximoColunas) refuses the file with the error box
    // "CARREGAR LISTAGEM".
    bool LoadFicheiro(const QString &ficheiro);
    // Loading a listing and reading what it asks for need no database: the connection of
    // the run is handed to the print itself, so a print can never go without one.
    // Runs SQLFinal on `adoCn` and prints. Reports its own outcome.
    void ImprimirListagem(Connection &adoCn);
    // Prepares cmdSQL from the parameters alone and prints on `adoCn`. Always false.
    bool ImpressaoDirectaListagem(Connection &adoCn);
    // True when the last ImprimirListagem wrote its whole output.
    bool Impresso() const { return m_impresso; }

    // Number formats of pre-printed boxes.
    static QString CVFormatoPOSValor(const QString &valor, const QString &formato, const qint16 &n);
    static QString CVFormatoPOSValorZ(const QString &valor, const QString &formato, const qint16 &n);

    // --- The line operations (public so that they can be tested alone) -----------------------
    // A field's value with one format applied; a failing step leaves the value as it was.
    static ValorListagem FormataCampo(const ValorListagem &valor, const QString &formato, const qint16 &largura);
    static QString FormatoEspacado(const QString &valor, const QString &formato, const qint16 &n);
    static QString InverteTexto(const QString &texto);
    // The bytes of a line with every token replaced (text in windows-1252).
    QByteArray ExpandeLinha(const LinhaListagem &linha);
    QByteArray ExpandeCampo(const QString &token);
    ValorListagem ValorCampo(const QString &fonte, const QString &nome);

    // The loaded state, for the editor and tests.
    const clsCtrImp &CtrImp() const { return *m_ctrImp; }
    const QList<LinhaListagem> &LinhasDetalhe() const { return m_linhasDetalhe; }
    const GrupoListagem &Grupo(int nivel) const { return m_grupos[size_t(nivel)]; }
    // The current record of a run (tests set one to expand lines without a database).
    Recordset &Registos() { return m_registos; }

private:
    bool CarregaFicheiro(const QString &ficheiro);
    void Imprime(Connection &db);
    void LimparListagem();
    void LerLinhaFicheiro(const QString &linha);
    // Why a printed line of the listing asks for more columns than a printer line holds (its
    // text, blanks and field widths); empty when every line fits.
    QString LinhaMaisLarga() const;
    void ImprimeCabecalhoGrupo(qint16 nivel);
    void ImprimeRodapeGrupo(qint16 nivel);
    void ImprimeCabecalho();
    void ImprimeRodape();
    void QuebraImpressao(const LinhaListagem &linha);
    void EscreveLinha(const LinhaListagem &linha);
    void EscreveBytes(const QByteArray &texto);
    void EscreveVazias(const QString &numero);
    void ImprimeLista(const QList<LinhaListagem> &lista, qint16 nivel);
    QList<LinhaListagem> &Totais(int nivel) { return m_totais[size_t(nivel)]; }

    ContextoListagem m_ctx;
    std::unique_ptr<clsCtrImp> m_ctrImp;
    std::unique_ptr<cls2004ListaFazSQL> m_ClsSQL;
    std::unique_ptr<SaidaImpressora> m_saida;
    Recordset m_registos;
    std::array<GrupoListagem, 4> m_grupos;
    QList<LinhaListagem> m_linhasCabecalho, m_linhasDetalhe, m_linhasRodape, m_linhasGrupo, m_linhasFimGrupo;
    std::array<QList<LinhaListagem>, 4> m_totais;
    const Cls2004ListaParSql *m_parametros = nullptr;
    QString m_versao, m_data, m_titulo, m_cmdSQL, m_sqlFinal, m_msgErro, m_config;
    QString m_ficheiroListagem; // the file the last load read
    qint32 m_numero = 0;
    bool m_activa = false;
    bool m_directa = false;
    bool m_impresso = false;
    bool m_sequenciaTomada = false;
};
