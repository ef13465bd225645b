#pragma once

#include <QString>

class ArmazemListagem;

// What a section and an object of a definition store share: the binding to column "E" + n
// (with its style), its named texts and its dimension record. An unbound instance reads ""
// and writes nothing.
class ColunaDefinicao
{
public:
    void setGrelha(ArmazemListagem *grelha)
    {
        m_grelha = grelha;
        m_coluna = -1;
    }
    bool SetColumn(qint16 n);
    bool AddColumn(qint16 n);

    float Esquerda() const { return dimensao(2); }
    void setEsquerda(float v) { escreverDimensao(2, v); }
    float Largura() const { return dimensao(3); }
    void setLargura(float v) { escreverDimensao(3, v); }
    float Altura() const { return dimensao(4); }
    void setAltura(float v) { escreverDimensao(4, v); }
    float Topo() const { return dimensao(1); }
    void setTopo(float v) { escreverDimensao(1, v); }

protected:
    bool ligada() const;
    QString texto(const char *nome) const;
    void escrever(const char *nome, const QString &valor);
    float dimensao(int campo) const;
    void escreverDimensao(int campo, float v);

    ArmazemListagem *m_grelha = nullptr;
    qsizetype m_coluna = -1;
};
