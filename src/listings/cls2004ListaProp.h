#pragma once

#include "ContextoListagem.h"

#include <QDate>
#include <QString>

class ArmazemListagem;

// The fixed texts of the sealed records of a definition. They are a format: the same in
// every installation, or definitions do not move between plants; a plant that wants its
// own sets them as settings (every field) before it writes any definition. The defaults
// are assembled at run time, so that none stands in the program in the clear.
struct ChavesListagem
{
    QString ChaveSenha; // 6 characters
    QString Sal; // 10 capital letters
    QString Testemunho; // 5 characters
    QString MarcaData, MarcaVersao, MarcaOpcoes, MarcaTitulo, MarcaSeguranca; // 2 characters each
    QString PrefixoVazio; // 4 characters

    static ChavesListagem Padrao();
};

// One stored listing definition: identity (number, title, version, date), the SQL script,
// the password, author data and display flags, the run switches, and the settings the
// definition format keeps but this system only stores and reloads.
//
// Load and save go through a definition store (ArmazemListagem): the header record, the
// title record, and the sealed password, script, options record, title seal and security
// record. The script opens only in the definition it was sealed for. Nothing here touches
// the database. User-interface thread only.
class cls2004ListaProp
{
public:
    explicit cls2004ListaProp(ContextoListagem contexto = {}, ChavesListagem chaves = ChavesListagem::Padrao());

    qint16 TipoListagem = 0;
    QString Mensagem;
    QString SQLAlerta;
    qint32 Resultado = 0;
    qint16 TipoResultado = 0;
    qint16 Operacao = 0;
    bool Alerta = false;
    qint16 AutoVerDisable = 0;
    qint16 AutoVer = 0;
    qint16 EcraDestino = 0;
    bool EditaSQL = true;
    QString Observacoes;
    QString CodigoSeguranca;
    qint16 VerListagem = 4;
    QString RegOpcoes;
    bool TemIcon = false;
    bool TemImagem = false;
    bool TemLogotipo = false;
    bool Editavel = true;
    bool AutorBloqueado = false;
    QString AutorNome;
    QString AutorCopyright;
    QString cmdSQL;
    bool OldVersao = false;
    qint16 Permissao = 0;
    QString Senha;
    qint32 Numero = 0;
    QString Titulo;
    QString SubGrupo;
    QString Referente;
    QDate DATA;
    QString NomeMenu;
    qint16 Menu = 0;
    QString Versao;

    // "LISTAGENS" 1, "MAPAS" 2, "LISTAMAPAS" 3, "LISTACFG" 4 (any case), else 50.
    void setTabela(const QString &nome);
    QString Tabela() const;
    qint16 TipoUso() const { return m_tipoUso; }
    QString MSG() const { return m_msg; }

    // Gives every property the value of a new definition.
    bool Iniciar();
    // True when the definition was read whole; false when its sealed records did not open
    // (the script is then empty, MSG says which record failed). An old-format definition is
    // rewritten in the store in the current format.
    bool LoadDadosListagem(ArmazemListagem &armazem);
    // Writes the definition into the store in the current format.
    void SaveDadosListagem(ArmazemListagem &armazem, const QString &tabela);

    // The sealing steps (public for their tests).
    QString CodificaSenha(const QString &senha) const;
    QString DescodificaSenha(const QString &guardada) const;
    QString CodificaSQL(const QString &script) const;
    QString DescodificaSQL(const QString &guardado) const;
    void CodificaOpcoes();
    bool DescodificaOpcoes();

private:
    QString chaveScript() const;
    QString chaveOpcoes() const;
    QString chaveTitulo() const;
    QString chaveSeguranca() const;
    QString registoCabecalho() const;
    QString registoOpcoes() const;
    bool abrirSelados();
    void lerCabecalhoAntigo(const QString &h);
    void lerCabecalho(const QString &h);

    ContextoListagem m_ctx;
    ChavesListagem m_chaves;
    qint16 m_tipoUso = 1;
    QString m_msg;
    qint32 m_aplicacao = 24;
    QString m_reservado;
    QString m_opcoesAbertas; // the options record the last load opened; its reserved positions go back
    QString m_seguranca;
    QString m_seloTitulo;
};
