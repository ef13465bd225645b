#pragma once

#include "ColunaDefinicao.h"

#include <QString>

class ArmazemListagem;

// The property names of a store column and its format style, as sections and objects use
// them (ArmazemListagem keeps them as named texts).
namespace PropriedadeColuna {
inline constexpr char Legenda[] = "Caption";
inline constexpr char Visivel[] = "Visible";
inline constexpr char Largura[] = "Width";
inline constexpr char AlinhamentoCabecalho[] = "HeaderAlignment";
inline constexpr char AlinhamentoTexto[] = "TextAlignment";
inline constexpr char Formato[] = "Format";
inline constexpr char FormatoGrupo[] = "GroupFormat";
inline constexpr char PrefixoGrupo[] = "GroupPrefix";
inline constexpr char Extra1[] = "Spare1";
inline constexpr char Filtro[] = "FilterText";
inline constexpr char Defeito[] = "DefaultValue";
inline constexpr char Opcao[] = "SpareFlag";
inline constexpr char Descricao[] = "Description";
inline constexpr char Extra2[] = "Spare2";
inline constexpr char CorFundo[] = "BackColor";
inline constexpr char Cor[] = "ForeColor";
inline constexpr char LetraNome[] = "FontName";
inline constexpr char LetraTamanho[] = "FontSize";
inline constexpr char LetraNegrito[] = "FontBold";
inline constexpr char LetraItalico[] = "FontItalic";
inline constexpr char LetraSublinhado[] = "FontUnderline";
inline constexpr char LetraRiscado[] = "FontStrikethru";
inline constexpr char LetraCharset[] = "FontCharset";
} // namespace PropriedadeColuna

// One report section (1 to 11) of a definition store: column "E" + n. Bind with SetColumn
// (or AddColumn for a new definition), then read or write. Reading an unbound instance
// gives zeros and false; writing one does nothing. UI thread only.
class cls2004ListaObjSeccao : public ColunaDefinicao
{
public:
    qint16 Orientacao() const;
    void setOrientacao(qint16 v);
    float Inferior() const;
    void setInferior(float v);
    bool Seguidos() const { return flag(8); }
    void setSeguidos(bool v) { escreverFlag(8, v); }
    qint16 Repetir() const { return digito(7); }
    void setRepetir(qint16 v) { escreverDigito(7, v); }
    qint16 JuntoCom() const { return digito(6); }
    void setJuntoCom(qint16 v) { escreverDigito(6, v); }
    bool MaterJunto() const { return flag(5); }
    void setMaterJunto(bool v) { escreverFlag(5, v); }
    QString campo() const;
    void setcampo(const QString &v);
    qint16 SaltoColuna() const { return digito(4); }
    void setSaltoColuna(qint16 v) { escreverDigito(4, v); }
    qint16 EspColunas() const;
    void setEspColunas(qint16 v);
    qint16 DirColunas() const { return digito(3); }
    void setDirColunas(qint16 v) { escreverDigito(3, v); }
    qint16 NumColunas() const;
    void setNumColunas(qint16 v);
    bool Colunas() const { return flag(2); }
    void setColunas(bool v) { escreverFlag(2, v); }
    bool Visivel() const;
    void setVisivel(bool v);
    qint16 SaltoPagina() const { return digito(1); }
    void setSaltoPagina(qint16 v) { escreverDigito(1, v); }
    bool PodeCrescer() const;
    void setPodeCrescer(bool v);

private:
    bool flag(int posicao) const;
    void escreverFlag(int posicao, bool v);
    qint16 digito(int posicao) const;
    void escreverDigito(int posicao, qint16 v);
};

// Finds or adds column "E" + n (and its style) of a store; -1 when absent and not added.
qsizetype ColunaListagem(ArmazemListagem &grelha, qint16 n, bool acrescentar);
